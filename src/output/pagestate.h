// Page state shared by the output writer and pagination: page and line counters and
// the pending-break flags. The driver resets it before the first command.
#pragma once

#include <string>

#include "output/codelists.h"

namespace zam {

struct PageState {
    int pageno = 1;          // page number shown by %p; system variable
    int apageno = 1;         // absolute page count; system variable
    int lineno = 1;          // next body line of the page; system variable
    int pwidth = 0;          // header and footer width [cols], 0 until captured (ps)
    int ppflag = 1;          // the current page is written; system variable
    int pagepending = 1;     // a page break is due before the next output line
    int pagebroke = 0;       // the page has just filled up; empty lines are dropped
    int initpending = 1;     // initialisation codes (modes r, R) not written yet
    int firstpage = 1;       // no page has been started yet
    int hfchanged = 0;       // ph or pf was given since the last page break
    int ppwait = 1;          // the first page of the range has not begun
    int ppdone = 0;          // the last page of the range has begun
    int ppcount = 0;         // pages since the last written page
    int spacelines = 0;      // consecutive empty lines written; system variable
    int linespaced = 0;      // drop empty lines until a line with text (sp); system variable
    std::string footleft, footcentre = "- %p -", footright;  // footer texts in force
    int hfpj = 0;            // header and footer single bytes as 2-byte half-width codes
    CodeList hfkin, hfkout;  // mode-k and mode-K codes of headers and footers (ps)
    CodeList hfdeco;         // the mode-f decorations of headers and footers (ps)
    std::string ppform = "%p";   // page-number form the range bounds are compared with
};
extern PageState page;       // defined in pagestate.cpp

// The driver's reset before the first command (counters, pending flags).
void resetpage();

}  // namespace zam
