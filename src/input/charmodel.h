// The width and kind of the double-byte codes the formatter meets. The two-byte
// half-width forms take one column. In UTF-8 mode the codes given to characters outside
// Shift-JIS take the width of those characters and keep their kind (a letter joins words,
// a combining mark joins the cell before it, a wide one is Japanese), and under ua the
// ambiguous-width characters that Shift-JIS holds as full-width take one column. Owns
// CharModel `chars`.
#pragma once

#include <array>
#include <cstdint>

#include "input/sjis.h"

namespace zam {

// The kind of a code given to a character outside Shift-JIS (UTF-8 mode).
enum CharClass : unsigned char {
    cnone,     // not such a code: a Shift-JIS character
    cwide,     // two columns, Japanese in every respect
    cword,     // one column, a letter or digit: a word character
    cnarrow,   // one column, a symbol or punctuation mark
    cambig,    // ambiguous width symbol: two columns, one under ua
    cmark,     // joins the cell before it: combining mark, variation selector, modifier
    cjoiner,   // joins the cell before it and the character after it (ZWJ, word joiner)
    cnobreak,  // a no-break space: one column, never a break on either side
};

inline constexpr unsigned userfirst = 0xF040;   // the user-defined area of UTF-8 mode
inline constexpr unsigned userlast = 0xF9FC;
inline constexpr int usercodes = 10 * 188;

struct CharModel {
    // The two-byte half-width forms 0x8540..0x869E: five whole words, then 0x8680..0x869E.
    CharModel() {
        for (unsigned w = 0x8540 >> 6; w < 0x8680 >> 6; ++w) narrow[w] = ~std::uint64_t{0};
        narrow[0x8680 >> 6] = (std::uint64_t{1} << (0x869F - 0x8680)) - 1;
        rows[0x85] = rows[0x86] = 1;
    }
    // Lead bytes whose codes the bitmaps below decide; every code of any other row is a
    // plain two-column character (the kanji rows always are).
    std::array<unsigned char, 256> rows{};
    std::array<std::uint64_t, 0x10000 / 64> narrow{};  // a bit per code: one column
    std::array<std::uint64_t, 0x10000 / 64> joining{}; // a bit per mark and joiner
    unsigned userfrom = 0x10000;    // first code with a kind of its own (UTF-8 mode)
    std::array<CharClass, usercodes> kinds{};  // the kind of each user-defined code
    Code bom = 0;          // the code of U+FEFF once it has been seen, else 0
    bool utf8 = false;     // the model of UTF-8 mode is in force (u)
    bool ua = false;       // and ambiguous-width characters are narrow (ua)
};
extern CharModel chars;   // defined in charmodel.cpp

// Brings the model in line with u and ua; called by both commands and at a reset.
void syncchars();

// True when the double-byte code c takes one column.
inline bool isnarrowdb(Code c) { return (chars.narrow[c >> 6] >> (c & 63)) & 1; }
// True when the double-byte code c is a mark or joiner: no column after a cell, else one.
inline bool isjoiningdb(Code c) { return (chars.joining[c >> 6] >> (c & 63)) & 1; }

// The kind of code c; cnone for a Shift-JIS character and in Shift-JIS mode.
inline CharClass charclass(Code c) {
    if (c < chars.userfrom || c > userlast) return cnone;
    unsigned t = c & 0xFF;
    if (t < 0x40 || t == 0x7F || t > 0xFC) return cnone;
    unsigned k = ((c >> 8) - 0xF0) * 188 + (t < 0x80 ? t - 0x40 : t - 0x80 + 63);
    return chars.kinds[k];
}

}  // namespace zam
