// Argument lists: an argument text cut into items by mode and call style, and the
// multi-line blocks in braces read from the input.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "expr/keptkey.h"

#include "expr/args.h"

namespace zam {

// Argument modes, as a parameter list selects them.
inline constexpr int moderaw = 1;      // ":" words kept as written
inline constexpr int modeexpand = 2;   // "&" the whole text, %-conversions expanded
inline constexpr int modeunquote = 3;  // "^" words with quotes and escapes decoded
inline constexpr int modeexpr = 4;     // "#" comma-separated expressions, evaluated
inline constexpr int modedefault = 7;  // words; evaluated when they start with ( or {

// Item types.
inline constexpr int itemraw = 1;
inline constexpr int itemexpanded = 2;
inline constexpr int itemunquoted = 3;
inline constexpr int itemvalue = 4;
inline constexpr int itemblock = 5;
inline constexpr int itemexpblock = 6;

// Where the elements of a function-style argument text end, as its quiet scans found
// them, in order from the first: offsets in the text (white space at its start skipped),
// each with the key it was cut under. The scans depend on nothing but the bytes, so the
// same bytes are cut alike while an element's key holds; elements are kept only while
// quiet mode (nw) is off. A cut belongs to one text (its call site).
struct ElementCut {
    struct Element {
        std::size_t end = 0;    // where the element's text ends
        std::size_t next = 0;   // where the next element begins
        KeptKey key;            // what the cut holds under
    };
    std::vector<Element> elements;
};

// Cuts an argument text into list (entry 0 the whole text, then the arguments) and
// returns the number of arguments. A word that ends the line with an unescaped "{"
// reads a block from the input. maxargs below 0: the text is not cut. More than
// maxargs arguments is "Too many arguments", more than 100 "Invalid argument".
// cut (function style only, may be null): the cut of this text so far; its elements are
// taken from it while they hold (ElementCut), and elements cut after them are added.
int collectargs(ArgList& list, const char* text, int mode, int maxargs, int style,
                ElementCut* cut = nullptr);

// Reads a block from the input up to its closing "}" command line (or the end of the
// input): text lines as read, command lines as the marker byte mcmddot, the command
// text and a line feed. following receives the text after the "}" (empty when none).
std::string readblock(std::string& following);

// True when [begin, end) ends with a "{" of its own: a single byte that no backslash
// escapes.
bool opensblock(const char* begin, const char* end);

}  // namespace zam
