// Shift-JIS (code page 932) character helpers: byte classes, walking, skipping,
// spans from either end, copies, and the half-width/full-width conversions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace zam {

// A character code: a byte 0..255, or lead byte * 256 + trail byte; 0xFFFF ends input.
using Code = unsigned;
inline constexpr Code endofinput = 0xFFFF;

// Lead and trail bytes of code page 932, ignoring non-kanji mode.
inline bool isleadbyte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool istrailbyte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
// A lead byte under the current mode: never one in non-kanji mode (nk).
inline bool islead(unsigned char b) {
    return settings.nkflag == 0 && isleadbyte(b);
}

// Reads one character from a string and advances the pointer past it. A lead byte
// forms a pair only when a trail byte follows.
inline Code getcode(const unsigned char*& p) {
    unsigned char b = *p++;
    if (islead(b) && istrailbyte(*p)) return (static_cast<Code>(b) << 8) | *p++;
    return b;
}
inline Code getcode(const char*& p) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    Code c = getcode(u);
    p = reinterpret_cast<const char*>(u);
    return c;
}
// Number of bytes of the character at p (1 or 2).
inline int charlen(const char* p) {
    auto b = static_cast<unsigned char>(p[0]);
    return islead(b) && istrailbyte(static_cast<unsigned char>(p[1])) ? 2 : 1;
}
// Stores the bytes of a code (lead first); returns the number of bytes stored.
inline int putcode(char* p, Code c) {
    if (c > 0xFF) {
        p[0] = static_cast<char>(c >> 8);
        p[1] = static_cast<char>(c & 0xFF);
        return 2;
    }
    p[0] = static_cast<char>(c);
    return 1;
}

// Skipping and trimming (byte-wise white space: space, \t \n \v \f \r). skipsp is
// inline: the expression parser skips white space before every operator it tries.
inline bool isblankbyte(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}
inline const char* skipsp(const char* s) {
    while (isblankbyte(*s)) s++;
    return s;
}
// The text without the white space at its end.
inline std::string_view trimright(std::string_view s) {
    while (!s.empty() && isblankbyte(s.back())) s.remove_suffix(1);
    return s;
}
const char* backsp(const char* begin, const char* end);
std::size_t trimspn(char* s, std::size_t len);
std::size_t trimsp(char* s);
const char* skipsym(const char* s);
const char* skipname(const char* s);
const char* skipdigit(const char* s);
const char* skipxdigit(const char* s);

// Spans in bytes; a null set means " \f\n\r\t\v". Double-byte aware unless nk; a NUL
// ends a span. The spans from the end find characters by walking from the start.
std::size_t jspn(const char* s, const char* set = nullptr);
std::size_t jcspn(const char* s, const char* set = nullptr);
std::size_t jrspn(const char* s, std::size_t len, const char* set = nullptr);
std::size_t jrcspn(const char* s, std::size_t len, const char* set = nullptr);
// True when the character c is in the set (a NUL-terminated Shift-JIS string).
bool incharset(Code c, const char* set);
// Start of the last character among the first len bytes of s (counted from the start).
const char* lastchar(const char* s, std::size_t len);

// Copies; return lengths in bytes. Destinations are terminated.
std::size_t copystr(char* dst, const char* src);
std::size_t copyrange(char* dst, const char* begin, const char* end);
std::size_t copybytes(char* dst, const char* src, std::size_t len);
// New copies; an absent text gives an empty string.
inline std::string dupstr(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string duprange(const char* begin, const char* end) { return std::string(begin, end); }
inline std::string dupbytes(const char* s, std::size_t len) { return std::string(s, len); }

// Half-width and full-width conversions. The reverse ones (tohana, tohan, tohank)
// look up only symbols, digits, Latin letters, kana and codes from 0xEA9F.
Code tozen(Code c);
Code tozena(Code c);
// Joins a following voiced mark: used becomes 0xDE or 0xDF when next was taken, else 0.
Code tozenk(Code c, Code next, Code& used);
Code tohana(Code c);
Code tohan(Code c);
// Splits a voiced kana: mark becomes 0xDE or 0xDF to be written after the result, else 0.
Code tohank(Code c, Code& mark);
// Replaces the full-width form of a half-width character; returns the old one, or 0
// (and changes nothing) when half or full is out of range.
Code setzen(Code half, Code full);
Code ank2w(Code c);
Code w2ank(Code c);
Code w2zen(Code c);
// What sjistojis gives for a code that has no JIS X 0208 form: 0, or what the
// arithmetic makes of it, each byte masked to 8 bits (the writer sends the printer the
// bytes of every double-byte character, the user area's too).
enum class OutsideJis { zero, masked };
// Shift-JIS and JIS X 0208 by the published arithmetic mapping between the two; 0 for a
// code that has no form in the other set (a JIS row or cell outside 0x21..0x7E), unless
// masked is asked for.
Code sjistojis(Code c, OutsideJis outside = OutsideJis::zero);
Code jistosjis(Code c);
// Writes one decimal digit in Roman notation (a symbol 0 means none); returns the
// position after it. Nothing is terminated.
char* romandigit(char* buf, char one, char five, char ten, int digit);
// Resets both conversion tables to their built-in contents.
void resetzentables();
// Current full-width form of a half-width character (0x20..0x7E, 0xA1..0xDF); 0 for
// any other code.
Code zenof(Code half);

}  // namespace zam
