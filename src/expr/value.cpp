// The current value and the number/text conversions of the expression language.
#include "expr/value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/diag.h"
#include "input/sjis.h"

namespace zam {

ValueState val;

void needroom(const char* p, const char* lim, std::size_t n) {
    if (p > lim || static_cast<std::size_t>(lim - p) < n) fatalmsg("Eval buffer over");
}

int fmtnum(char* p, const char* lim, double x) {
    char tmp[numtextroom];
    int n;
    if (x != 0 && x == std::trunc(x) && std::fabs(x) < 1e15) {
        // Whole numbers below 15 digits print as "%.15g" prints them, only faster.
        n = static_cast<int>(std::to_chars(tmp, tmp + sizeof tmp, static_cast<long long>(x)).ptr - tmp);
        tmp[n] = '\0';
    } else {
        n = std::snprintf(tmp, sizeof tmp, "%.15g", x);
    }
    needroom(p, lim, static_cast<std::size_t>(n));
    std::memcpy(p, tmp, static_cast<std::size_t>(n) + 1);
    return n;
}

void assignnum(std::string& s, double x) {
    char buf[numtextroom] = {};
    int n = fmtnum(buf, buf + sizeof buf - 1, x);
    s.assign(buf, static_cast<std::size_t>(n));
}

int setnum(double x) {
    if (val.noeval) return 0;
    val.valnum = x;
    if (x == 0) {
        needroom(val.valbuf, val.valend, 1);
        val.valbuf[0] = '0';
        val.valbuf[1] = '\0';
        val.vallen = 1;
    } else {
        val.valbuf[0] = '\0';
        val.vallen = 0;
    }
    return val.vallen;
}

int setnumtext(double x) {
    if (val.noeval) return 0;
    val.valnum = x;
    val.vallen = fmtnum(val.valbuf, val.valend, x);
    return val.vallen;
}

int needtext(double x) {
    if (val.noeval) return 0;
    if (val.vallen == 0 && x != 0) val.vallen = fmtnum(val.valbuf, val.valend, x);
    return val.vallen;
}

double neednum(double x) {
    if (val.noeval) return 0;
    return x != 0 ? x : strnum(val.valbuf);
}

namespace {

bool isdigitbyte(char c) { return c >= '0' && c <= '9'; }

int digitvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

int prefixbase(char letter) {
    switch (letter | 0x20) {
    case 'b': return 2;
    case 'o': return 8;
    case 'd': return 10;
    case 'x': return 16;
    default: return 0;
    }
}

// Digits of the base at p as a 32-bit integer that saturates at its upper limit.
long prefixed(const char* p, int base, const char** end) {
    std::int64_t n = 0;
    while (digitvalue(*p) < base) {
        n = n * base + digitvalue(*p++);
        if (n > INT32_MAX) n = INT32_MAX;
    }
    *end = p;
    return static_cast<long>(n);
}

// End of the decimal number at p (digits, fraction, exponent), which starts with a
// digit or with a period before a digit. Only this syntax is read: no hexadecimal
// floats, infinities or NaNs.
const char* decimalend(const char* p) {
    while (isdigitbyte(*p)) p++;
    if (*p == '.') {
        p++;
        while (isdigitbyte(*p)) p++;
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') q++;
        if (isdigitbyte(*q)) {
            while (isdigitbyte(*q)) q++;
            p = q;
        }
    }
    return p;
}

}  // namespace

double strnum(const char* text, const char** end) {
    const char* p = text;
    p = skipsp(p);
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    if (end) *end = text;
    if (*text == '\0') return 0;
    if (p[0] == '0' && std::isalpha(static_cast<unsigned char>(p[1])) &&
        std::isxdigit(static_cast<unsigned char>(p[2]))) {
        if (int base = prefixbase(p[1])) {
            const char* e;
            long n = prefixed(p + 2, base, &e);
            if (e > p + 2) {
                if (end) *end = e;
                return negative ? -static_cast<double>(n) : static_cast<double>(n);
            }
        }
    }
    const char* q = *p == '.' ? p + 1 : p;
    if (isdigitbyte(*q)) {
        const char* e = decimalend(p);
        double x = 0;
        // Up to 15 digits and nothing else: an exact whole number (variables of loops
        // hold such texts, read again at every use).
        std::int64_t whole = 0;
        const char* d = p;
        while (d < e && d - p < 15 && isdigitbyte(*d)) whole = whole * 10 + (*d++ - '0');
        if (d == e) {
            x = static_cast<double>(whole);
        } else if (std::from_chars(p, e, x).ec != std::errc{}) {
            std::string digits(p, e);  // out of range: infinity or zero, as strtod gives
            x = std::strtod(digits.c_str(), nullptr);
        }
        if (end) *end = e;
        return negative ? -x : x;
    }
    if (end) return 0;
    auto b0 = static_cast<unsigned char>(text[0]);
    auto b1 = static_cast<unsigned char>(text[1]);
    return b0 * 256.0 + b1;
}

double addround(double a, double b) {
    double s = a + b;
    if (std::fabs(s) > std::fabs(a) * 1e-14) return s;
    // Operands that cancel exactly, or whole ones (which add exactly), need no rounding.
    if (s == 0) return 0;
    constexpr double exact = 9007199254740992.0;   // 2^53
    if (a == std::trunc(a) && b == std::trunc(b) && std::fabs(a) < exact && std::fabs(b) < exact)
        return s;
    char ta[40], tb[40];
    std::snprintf(ta, sizeof ta, "%.15g", a);
    std::snprintf(tb, sizeof tb, "%.15g", b);
    return std::strtod(ta, nullptr) + std::strtod(tb, nullptr) == 0 ? 0 : s;
}

int toint32(double x) {
    if (!std::isfinite(x)) return 0;
    double t = std::fmod(std::trunc(x), 4294967296.0);
    if (t < 0) t += 4294967296.0;
    return static_cast<int>(static_cast<std::uint32_t>(t));
}

}  // namespace zam
