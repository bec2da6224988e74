// The output writer: finished lines to bytes on the output stream, with line-start
// codes, left offset, leading-blank compression, kanji shifts, the wl byte limit and
// line ends. Owns WriterState `writer` and the code lists `codes`.
#pragma once

#include <cstddef>
#include <string_view>

#include "input/sjis.h"
#include "output/codelists.h"

namespace zam {

struct WriterState {
    int heldlead = -1;      // Shift-JIS lead byte waiting for its trail byte, -1 if none
    bool inkanji = false;   // kanji-in codes (or a counted shift) written, no kanji-out yet
    bool inhalf = false;    // mode-j codes written, no mode-J codes yet
    int outcount = 0;       // bytes on this output line counted against wl [bytes]
    bool wlforced = false;  // the last line end was forced by wl; nothing written since
    bool toldnojis = false; // a character without a JIS code was reported (UTF-8 mode)
};
extern WriterState writer;    // defined in writer.cpp

// Writes the current line of the line buffer, ends it and empties the buffer.
void outline();
// Ends an output line: the line ends of the line spacing, counted into the page.
void outeol();
// Writes one line end: CR LF, LF, or the mode-L codes.
void outnl();
// Writes one text byte through the kanji-shift and byte-limit logic.
void outbyte(unsigned char c);
void outn(const char* s, std::size_t n);
// Writes a code of 256 or more as two bytes, high first, else one byte.
void outchar(Code c);
void outrepeat(Code c, int n);
// Writes the line's bytes up to column `column`, compressing leading blanks.
void outtext(int column);
// Writes n leading blank columns (s, sz and pj compression).
void outblanks(int n);
// Writes raw code bytes: not shifted, not counted against wl.
void outcodes(const char* s, std::size_t n);
// Builds a code list in the code buffer and writes it (nothing under pn).
void outcodelist(const CodeList& list);
// Writes the end codes of the open decorations of one kind.
void outdecoend(const CodeList& open, const CodeList& ends);
void outinit();
void outterm();
// Header or footer text; with half, single-byte characters as two-byte half-width codes.
void outhf(const char* text, std::size_t n, bool half);
// Text of the write built-ins: each LF ends an output line.
void outwrite(const char* text, std::size_t n);

}  // namespace zam
