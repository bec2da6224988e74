// Format specifications: a spec's flags, width, precision and type, and a value's text
// formatted by it: string formatting, printf integers and doubles built from checked
// parts (no user text is ever a format string), characters, letters, Roman numerals,
// ordinals, grouped digits and kanji digits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "expr/parser.h"
#include "expr/pct.h"
#include "expr/value.h"
#include "input/sjis.h"

namespace zam {

namespace {

struct Spec {
    bool left = false;       // '-': left-justified
    bool plus = false;       // '+'
    bool blank = false;      // ' '
    bool alt = false;        // '#'
    bool zero = false;       // the first width digit is 0
    bool haswidth = false;
    int width = 0;           // [bytes], at most maxfmtwidth
    bool hasprec = false;
    int prec = 0;            // [bytes], at most maxfmtwidth
    char type = 0;           // the type letter; 0 when none
    bool empty = true;       // nothing was written before the type
};

bool isletter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isdig(char c) { return c >= '0' && c <= '9'; }

// A run of decimal digits, read up to maxfmtwidth.
int readbound(std::string_view s, std::size_t& i) {
    long v = 0;
    for (; i < s.size() && isdig(s[i]); i++)
        if (v < maxfmtwidth) v = v * 10 + (s[i] - '0');
    return v < maxfmtwidth ? static_cast<int>(v) : maxfmtwidth;
}

// The start of the last character of s: a Shift-JIS pair is one character, so its
// trail byte is never taken for a type letter.
std::size_t lastcharat(std::string_view s) {
    std::size_t i = 0, last = 0;
    while (i < s.size()) {
        last = i;
        i += islead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
                     istrailbyte(static_cast<unsigned char>(s[i + 1]))
                 ? 2 : 1;
    }
    return last;
}

// Parses a spec into sp; false when what precedes the type is not flags, width and
// precision in this order.
bool parsespec(std::string_view spec, Spec& sp) {
    if (!spec.empty() && isletter(spec.back()) && lastcharat(spec) == spec.size() - 1) {
        sp.type = spec.back();
        spec.remove_suffix(1);
    }
    sp.empty = spec.empty();
    std::size_t i = 0;
    for (; i < spec.size(); i++) {
        char c = spec[i];
        if (c == '-') sp.left = true;
        else if (c == '+') sp.plus = true;
        else if (c == ' ') sp.blank = true;
        else if (c == '#') sp.alt = true;
        else break;
    }
    if (i < spec.size() && isdig(spec[i])) {
        sp.haswidth = true;
        sp.zero = spec[i] == '0';
        sp.width = readbound(spec, i);
    }
    if (i < spec.size() && spec[i] == '.') {
        i++;
        sp.hasprec = true;
        sp.prec = readbound(spec, i);
    }
    return i == spec.size();
}

int putall(char* out, const char* lim, std::string_view s) {
    putbytes(out, lim, 0, s.data(), static_cast<int>(s.size()));
    return endtext(out, static_cast<int>(s.size()));
}

// The text cut to the precision and padded to the width. The cut never splits a
// Shift-JIS character: it moves back before one that would not fit.
int strformat(char* out, const char* lim, const Spec& sp, std::string_view text) {
    if (sp.empty) return putall(out, lim, text);
    int prec = -1;
    if (sp.hasprec) prec = sp.prec;
    else if (sp.haswidth && (sp.type == 'S' || (sp.type == 0 && sp.width > 0))) prec = sp.width;
    std::size_t keep = text.size();
    if (prec >= 0 && static_cast<std::size_t>(prec) < keep) {
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t k = islead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                                    istrailbyte(static_cast<unsigned char>(text[i + 1]))
                                ? 2 : 1;
            if (i + k > static_cast<std::size_t>(prec)) break;
            i += k;
        }
        keep = i;
    }
    std::size_t width = static_cast<std::size_t>(sp.width);
    std::size_t pad = width > keep ? width - keep : 0;
    needroom(out, lim, keep + pad);
    char fill = sp.zero && sp.width >= 1 && !sp.left ? '0' : ' ';
    char* p = out;
    if (!sp.left) p = std::fill_n(p, pad, fill);
    p = std::copy_n(text.data(), keep, p);
    if (sp.left) p = std::fill_n(p, pad, ' ');
    return endtext(out, static_cast<int>(keep + pad));
}

// The printf form of the format specification's flags, width and precision, then the
// conversion.
std::string printform(const Spec& sp, const char* conv) {
    std::string f = "%";
    if (sp.left) f += '-';
    if (sp.plus) f += '+';
    if (sp.blank) f += ' ';
    if (sp.alt) f += '#';
    if (sp.zero) f += '0';
    if (sp.haswidth) f += std::to_string(sp.width);
    if (sp.hasprec) f += '.' + std::to_string(sp.prec);
    return f + conv;
}

// printf of one value by a format built from checked parts; the length is measured
// first, so a result that does not fit is "Eval buffer over" before anything is written.
template <class T>
int printed(char* out, const char* lim, const std::string& form, T v) {
    int n = std::snprintf(nullptr, 0, form.c_str(), v);
    if (n < 0) n = 0;
    needroom(out, lim, static_cast<std::size_t>(n));
    std::snprintf(out, static_cast<std::size_t>(n) + 1, form.c_str(), v);
    return endtext(out, n);
}

std::string roman(long n, bool upper) {
    if (n < 1 || n > 3999) return std::to_string(n);
    char buf[20];
    char* p = buf;
    p = romandigit(p, 'm', 0, 0, static_cast<int>(n / 1000));
    p = romandigit(p, 'c', 'd', 'm', static_cast<int>(n / 100 % 10));
    p = romandigit(p, 'x', 'l', 'c', static_cast<int>(n / 10 % 10));
    p = romandigit(p, 'i', 'v', 'x', static_cast<int>(n % 10));
    std::string s(buf, p);
    if (upper)
        for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string ordinaltext(long n) {
    long k = (n < 0 ? -n : n) % 100;
    if (k >= 20) k %= 10;
    const char* suffix = k == 1 ? "st" : k == 2 ? "nd" : k == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// Digits grouped by threes: the characters before the first run of ASCII letters and
// digits are kept, the run gets a comma between groups counted from its right end, the
// rest is kept.
std::string grouped(std::string_view t) {
    auto alnum = [](char c) { return isletter(c) || isdig(c); };
    std::size_t i = 0;
    while (i < t.size() && !alnum(t[i]))
        i += islead(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
    if (i > t.size()) i = t.size();
    std::size_t j = i;
    while (j < t.size() && alnum(t[j])) j++;
    std::string s(t.substr(0, i));
    for (std::size_t k = i; k < j; k++) {
        if (k > i && (j - k) % 3 == 0) s += ',';
        s += t[k];
    }
    s += t.substr(j);
    return s;
}

std::string kanji(std::string_view t) {
    static constexpr Code digits[] = {0x815A, 0x88EA, 0x93F1, 0x8E4F, 0x8E6C,
                                      0x8CDC, 0x985A, 0x8EB5, 0x94AA, 0x8BE3};  // 〇一..九
    std::string s;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t k = islead(static_cast<unsigned char>(t[i])) && i + 1 < t.size() &&
                                istrailbyte(static_cast<unsigned char>(t[i + 1]))
                            ? 2 : 1;
        Code c = static_cast<unsigned char>(t[i]);
        if (k == 2) c = tohana((c << 8) | static_cast<unsigned char>(t[i + 1]));
        Code to = 0;
        if (c >= '0' && c <= '9') to = digits[c - '0'];
        else if (c == ',') to = 0x8141;  // 、
        else if (c == '.') to = 0x8145;  // ・
        if (to) {
            s += static_cast<char>(to >> 8);
            s += static_cast<char>(to & 0xFF);
        } else {
            s.append(t.substr(i, k));
        }
        i += k;
    }
    return s;
}

// The character of a code: one byte below 256, else two bytes, high byte first. A
// NUL cannot be part of a text, so zero bytes are left out.
std::string codechar(int code) {
    std::string s;
    auto u = static_cast<std::uint32_t>(code);
    if (u > 0xFF && ((u >> 8) & 0xFF) != 0) s += static_cast<char>((u >> 8) & 0xFF);
    if ((u & 0xFF) != 0) s += static_cast<char>(u & 0xFF);
    return s;
}

}  // namespace

int fmtvalue(char* out, const char* lim, std::string_view spec, std::string_view text) {
    if (val.noeval) return 0;
    if (spec.size() > maxspec) spec = spec.substr(0, maxspec);
    Spec sp;
    bool valid = parsespec(spec, sp);
    std::string owned(text);  // the numeric reading needs the text NUL-terminated
    double num = sp.type == 's' || sp.type == 'S' ? 0 : strnum(owned.c_str());
    if (!valid) {
        exprerror("Invalid Format: %.*s", static_cast<int>(spec.size()), spec.data());
        return putall(out, lim, text);
    }
    int n = toint32(num);
    Spec plain = sp;  // flags and width only, for the letters of a and A
    plain.hasprec = false;
    switch (sp.type) {
    case 0: case 's': case 'S': return strformat(out, lim, sp, text);
    case 'd': return printed(out, lim, printform(sp, "ld"), static_cast<long>(n));
    case 'u': return printed(out, lim, printform(sp, "lu"), static_cast<unsigned long>(static_cast<std::uint32_t>(n)));
    case 'o': return printed(out, lim, printform(sp, "lo"), static_cast<unsigned long>(static_cast<std::uint32_t>(n)));
    case 'x': return printed(out, lim, printform(sp, "lx"), static_cast<unsigned long>(static_cast<std::uint32_t>(n)));
    case 'X': return printed(out, lim, printform(sp, "lX"), static_cast<unsigned long>(static_cast<std::uint32_t>(n)));
    case 'e': return printed(out, lim, printform(sp, "e"), num);
    case 'E': return printed(out, lim, printform(sp, "E"), num);
    case 'f': return printed(out, lim, printform(sp, "f"), num);
    case 'g': return printed(out, lim, printform(sp, "g"), num);
    case 'G': return printed(out, lim, printform(sp, "G"), num);
    case 'c': return strformat(out, lim, sp, codechar(n));
    case 'a': case 'A':
        if (n < 1 || n > 26) return strformat(out, lim, sp, text);
        return strformat(out, lim, plain,
                         std::string(1, static_cast<char>((sp.type == 'a' ? 'a' : 'A') + n - 1)));
    case 'r': case 'R':
        if (n < 1 || n > 3999) return strformat(out, lim, sp, text);
        return strformat(out, lim, sp, roman(n, sp.type == 'R'));
    case 'O': return strformat(out, lim, sp, ordinaltext(n));
    case 'C': return strformat(out, lim, sp, grouped(text));
    case 'k': return strformat(out, lim, sp, kanji(text));
    default:
        exprerror("Unknown format type: %c", sp.type);
        return endtext(out, 0);
    }
}

int romannum(char* out, const char* lim, long n, bool upper) {
    return putall(out, lim, roman(n, upper));
}

int ordinal(char* out, const char* lim, long n) {
    return putall(out, lim, ordinaltext(n));
}

int kanjidigits(char* out, const char* lim, std::string_view text) {
    return putall(out, lim, kanji(text));
}

}  // namespace zam
