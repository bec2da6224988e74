// The output line being assembled, as the formatter builds it and the writer reads it:
// its bytes, the byte position of every column and the indentation and line-state
// variables. Owns LineState `line`. This is what the formatting layer offers the output
// layer beneath it; the operations that build a line are in linebuf.h.
#pragma once

#include <array>
#include <cstddef>

#include "input/charmodel.h"
#include "input/sjis.h"

namespace zam {

inline constexpr int linebufsize = 1026;  // bytes of linebuf
inline constexpr int linebytemax = 1024;  // bytes a line may hold, decoration codes included
inline constexpr int maxcols = 260;       // last column colpos can describe
inline constexpr int flushcol = 250;      // without w, a longer line is written in pieces
inline constexpr int maxcell = 4;         // widest cell (a full-width character drawn double)

struct LineState {
    std::array<char, linebufsize> linebuf{};  // bytes of the line
    std::array<int, maxcols + 1> colpos{};    // offset of each column in linebuf [bytes]
    int xpos = 0;          // width of the line [cols]; system variable
    int bindent = 0;       // body start column of this output line; system variable
    int findent = 0;       // body start column of the paragraph's first line; system variable
    int aindent = 0;       // indentation of continuation lines [cols]; system variable
    int bodypos = 0;       // offset of the body start, colpos[bindent] when the line began
    int indsetflag = 0;    // the indentation was set by ~/; system variable
    int linebreak = 0;     // automatic folds in this paragraph so far; system variable
    bool osolflag = true;  // no body character yet
    bool leadflag = false; // still in the leading part (indentation, bullets)
    Code indentc = 0;      // first white character of the input indentation, 0 if none
    bool lineover = false; // the line passed 250 columns without w and went out in pieces
    bool nolineend = false;  // the next output of this line gets no line end
    bool setup = false;    // startline is putting the prefix and indentation
    bool kanjimode = false;  // the last character added was double-byte (wl accounting)
    int shiftcount = 0;    // single/double-byte changes in the line (wl accounting)
    int shiftcost = 0;     // bytes counted per change [bytes] (wk value or kanji-in length)
    int byteroom = 0;      // bytes left under wl [bytes]
    int vexpflag = 0;      // a vertical enlargement decoration is open; system variable
    int wexpflag = 0;      // a horizontal enlargement decoration is open; system variable
};
extern LineState line;     // defined in linebuf.cpp

// Character classes of the formatter. Half-width is every one-column character: in UTF-8
// mode the narrow characters outside Shift-JIS too (charmodel.h).
inline bool ishalf(Code c) { return c < 0x100 || isnarrowdb(c); }
inline bool isblankcode(Code c) { return c == 0x20 || c == 9 || c == 0x8140 || c == 0x8640; }
inline bool isspacelike(Code c) {
    return (c >= 9 && c <= 13) || c == 0x20 || c == 0x8140 || c == 0x8640;
}
// A wide character outside Shift-JIS (UTF-8 mode: emoji, rare kanji) is Japanese.
inline bool isjapanese(Code c) {
    return (c >= 0x829F && c <= 0x839E) || (c >= 0x889F && c <= 0xEAFC) ||
           (c >= 0x8152 && c <= 0x815B) || (c >= chars.userfrom && charclass(c) == cwide);
}
// Full-width symbols: in UTF-8 mode not those that are narrow or Japanese there.
inline bool isfullsym(Code c) {
    if (!((c >= 0x8141 && c <= 0x824E) || c > 0xEA9E)) return false;
    if (!chars.rows[c >> 8]) return true;
    CharClass k = charclass(c);
    return !isnarrowdb(c) && (k == cambig || k == cnone);
}
// Columns a character takes before enlargement.
inline int colwidth(Code c) { return ishalf(c) || isjoiningdb(c) ? 1 : 2; }

// The line as the writer and justification read it (defined in linebuf.cpp).
void lreset();
void trimtail();
int colstart(int c);
int colnext(int c);
bool cellmore(int c);

// Bytes in the line so far.
inline int linebytes() { return line.colpos[line.xpos]; }
// The character whose cell starts at column c.
Code charat(int c);
// True when the line holds body text (the writer's test for a non-empty line).
inline bool hasbody() { return line.lineover || linebytes() > line.bodypos; }

// The mode stack's line countdown, run by the writer at every line end (modestack.cpp).
void modecountdown();

}  // namespace zam
