// Pagination: the page break with its footer, form feed and next header, the header and
// footer lines with their three fields, and the page range that decides which pages are
// written. The counters and flags live in the page state (output/pagestate.h).
#pragma once

#include <string>

namespace zam {

// Ends the current page and starts the next: footer, form feed (or mode-P codes),
// page numbers, pending footer texts, page range, header. Does nothing under px.
void pagebreak();
// Captures the header and footer width and printer state (at the first break, and ps).
void pagestate();
void pageheader();
void pagefooter();
// Puts the pending footer texts (pf) in force.
void footswitch();
// Decides whether the page now starting is written; ends the program once the page
// after the last page of the range starts.
void pagerange();
// True when the current page number, in the form the range compares, equals the bound.
bool pagematch(const std::string& bound);
// The first page-number conversion of a header or footer text: "%p", "%i", "%I", or
// an empty text when it has none.
std::string pageform(const std::string& text);

// Expands the %-conversions of a header or footer text. Defined by the formatting layer
// (format/pagetext.cpp), which reaches the expression evaluator.
std::string pageexpand(const std::string& text);

}  // namespace zam
