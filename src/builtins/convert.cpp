// Conversion functions: letter case and capitals, full width and half width (through
// the tables hz can change), JIS codes, kanji numerals, quoting in the literal syntax of
// expressions and its reverse, one value by a format spec, and the evaluation of a text
// as %-conversions (evalf) or as an expression (eval).
//
// Every handler walks its text character by character, so a double-byte character is
// never split, and writes through put, which checks the room left in the evaluation
// buffer: a result that outgrows it is the fatal "Eval buffer over".
#include <cstdio>
#include <string>

#include "builtins/builtin.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/pct.h"
#include "input/sjis.h"

namespace zam {

namespace {

bool isalnumbyte(unsigned char b) {
    return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
}
bool ispunctbyte(unsigned char b) {
    return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
           (b >= 0x7B && b <= 0x7E);
}
bool ishexbyte(unsigned char b) {
    return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'f');
}

// Writes a code: one byte below 256, else two bytes, high byte first.
int putcodeat(Out o, int at, Code c) {
    char bytes[2];
    return put(o, at, std::string_view(bytes, static_cast<std::size_t>(putcode(bytes, c))));
}

// Writes every character of s through a code conversion.
template <class F>
int mapcodes(Out o, const char* s, F conv) {
    int at = 0;
    while (*s != '\0') at += putcodeat(o, at, conv(getcode(s)));
    return at;
}

// Single bytes through a byte mapping; double-byte characters copied.
template <class F>
int mapbytes(Out o, const char* s, F conv) {
    int at = 0;
    while (*s != '\0') {
        int k = charlen(s);
        if (k == 1) {
            char c = static_cast<char>(conv(static_cast<unsigned char>(*s)));
            at += put(o, at, std::string_view(&c, 1));
        } else {
            at += put(o, at, std::string_view(s, 2));
        }
        s += k;
    }
    return at;
}

// Capitals: the first letter or digit of a word upper case; with words, every single
// byte but a letter, a digit, ' and " starts a new word.
int capitals(Out o, const char* s, bool words) {
    bool start = true;
    return mapbytes(o, s, [&](unsigned char b) -> unsigned char {
        if (isalnumbyte(b)) {
            bool first = start;
            start = false;
            return first && b >= 'a' && b <= 'z' ? b - 0x20 : b;
        }
        if (words && b != '\'' && b != '"') start = true;
        return b;
    });
}

// Quotes s as a string literal that reads back as s; with all, blanks and punctuation
// are escaped too.
int quote(Out o, std::string_view s, bool all) {
    int at = put(o, 0, "\"");
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0u;
        bool more = i + 1 < s.size();
        if (b == '?' && next == '?') {
            at += put(o, at, "\\?\\?");
            i += 2;
            continue;
        }
        if (b == '"' || b == '\\' || (all && (b == ' ' || ispunctbyte(b)))) {
            char esc[2] = {'\\', static_cast<char>(b)};
            at += put(o, at, std::string_view(esc, 2));
        } else if (b == '\f' || b == '\n' || b == '\r' || b == '\t') {
            char esc[2] = {'\\', b == '\f' ? 'f' : b == '\n' ? 'n' : b == '\r' ? 'r' : 't'};
            at += put(o, at, std::string_view(esc, 2));
        } else if (b == ' ' || isalnumbyte(b) || ispunctbyte(b) || (b >= 0xA1 && b <= 0xDF)) {
            at += put(o, at, s.substr(i, 1));
        } else if (more && islead(b) && istrailbyte(static_cast<unsigned char>(next))) {
            at += put(o, at, s.substr(i, 2));
            i++;
        } else if (b == 0) {
            at += put(o, at, "\\0");
            // A decimal digit after \0 would be read as part of the escape.
            if (more && next >= '0' && next <= '9') at += put(o, at, "\"\"");
        } else {
            char esc[8];
            int n = std::snprintf(esc, sizeof esc, "\\x%02x", b);
            at += put(o, at, std::string_view(esc, static_cast<std::size_t>(n)));
            // A hexadecimal digit after \xhh would be read as part of the escape.
            if (more && ishexbyte(static_cast<unsigned char>(next))) at += put(o, at, "\"\"");
        }
        i++;
    }
    return at + put(o, at, "\"");
}

}  // namespace

int fn_upr(Out o, const char* s) {
    return mapbytes(o, s, [](unsigned char b) { return b >= 'a' && b <= 'z' ? b - 0x20 : b; });
}

int fn_lwr(Out o, const char* s) {
    return mapbytes(o, s, [](unsigned char b) { return b >= 'A' && b <= 'Z' ? b + 0x20 : b; });
}

int fn_cap(Out o, const char* s) {
    return capitals(o, s, true);
}

int fn_cap1(Out o, const char* s) {
    return capitals(o, s, false);
}

int fn_zen(Out o, const char* s) {
    return mapcodes(o, s, tozena);
}

int fn_zen2(Out o, const char* s) {
    int at = 0;
    while (*s != '\0') {
        if (charlen(s) == 2) {
            at += put(o, at, std::string_view(s, 2));
            s += 2;
            continue;
        }
        Code used = 0;
        Code c = tozenk(static_cast<unsigned char>(s[0]), static_cast<unsigned char>(s[1]), used);
        at += putcodeat(o, at, c);
        s += used ? 2 : 1;
    }
    return at;
}

int fn_zen3(Out o, const char* s) {
    return mapcodes(o, s, tozen);
}

int fn_han(Out o, const char* s) {
    return mapcodes(o, s, tohana);
}

int fn_han2(Out o, const char* s) {
    int at = 0;
    while (*s != '\0') {
        Code mark = 0;
        at += putcodeat(o, at, tohank(getcode(s), mark));
        if (mark) at += putcodeat(o, at, mark);
    }
    return at;
}

int fn_han3(Out o, const char* s) {
    return mapcodes(o, s, tohan);
}

int fn_jis(Out o, const char* s) {
    int at = 0;
    while (*s != '\0') {
        Code c = getcode(s);
        if (c <= 0xFF) {
            at += putcodeat(o, at, c);
            continue;
        }
        Code j = sjistojis(c);
        // A code without a JIS form gives one 0x00 byte.
        at += j ? putcodeat(o, at, j) : put(o, at, std::string_view("", 1));
    }
    return at;
}

int fn_kan(Out o, std::string_view s) {
    return kanjidigits(o.p, o.lim, s);
}

int fn_quo(Out o, std::string_view s) {
    return quote(o, s, false);
}

int fn_quo2(Out o, std::string_view s) {
    return quote(o, s, true);
}

int fn_unq(Out o, std::string_view s) {
    const char* p = s.data();
    const char* end = p + s.size();
    int at = 0;
    while (p < end) {
        if (*p == '"') {
            p++;
        } else if (*p == '\\') {
            p++;  // a backslash at the very end stands for nothing, as in literals
            at += escape(o.p + at, o.lim, p);
        } else {
            int k = p + 1 < end ? charlen(p) : 1;
            at += put(o, at, std::string_view(p, static_cast<std::size_t>(k)));
            p += k;
        }
    }
    return at;
}

// An empty f (none written) is an empty format specification: the value's text unchanged.
int fn_cvt(Out o, std::string_view f, std::string_view v) {
    return fmtvalue(o.p, o.lim, f.substr(0, maxspec), v);
}

// Copies s with every %-conversion expanded.
int fn_evalf(Out o, std::string_view s) {
    std::string text(s);  // the expansion reads on to a NUL
    return expandnto(o.p, o.lim, text.c_str(), text.size());
}

int fn_eval(Out o, const char* s) {
    return evaltext(o.p, static_cast<std::size_t>(o.lim - o.p) + 1, s);
}

}  // namespace zam
