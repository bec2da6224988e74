// Numeric functions: truncation and rounding, absolute value, numbers read from text in
// a base, the pseudo-random generator, the standard mathematical functions.
#include <cmath>
#include <cstdint>
#include <string>

#include "builtins/builtin.h"
#include "expr/value.h"
#include "input/sjis.h"
#include "platform/clock.h"

namespace zam {

RandState randstate;

namespace {

// The generator: the linear congruential one of the C standard's example, yielding
// draws 0..32767, so that a seed gives the same sequence on every platform.

int draw() {
    randstate.next = randstate.next * 1103515245u + 12345u;
    return static_cast<int>((randstate.next / 65536u) % 32768u);
}

void seed(std::uint32_t s) {
    randstate.next = s;
    randstate.randfresh = false;
}

int digitvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return (c | 0x20) - 'a' + 10;
    return 99;
}

// The standard signed conversion of a 32-bit integer in base 2..36: leading white
// space, a sign, "0x" before hexadecimal digits in base 16, saturation at the limits.
// Any other base, or no digit, reads 0.
long readbase(const char* s, int base) {
    if (base < 2 || base > 36) return 0;
    s = skipsp(s);
    bool minus = *s == '-';
    if (*s == '-' || *s == '+') s++;
    if (base == 16 && s[0] == '0' && (s[1] | 0x20) == 'x' && digitvalue(s[2]) < 16) s += 2;
    long long v = 0;
    for (; digitvalue(*s) < base; s++)
        if (v <= 2147483648LL) v = v * base + digitvalue(*s);
    if (minus) v = -v;
    if (v > 2147483647LL) return 2147483647L;
    if (v < -2147483648LL) return -2147483648L;
    return static_cast<long>(v);
}

// The number at the start of s, in base b; 0 reads the program's own number syntax.
int readnumber(Out o, std::string_view s, int base) {
    std::string text(s);
    if (base != 0) return putnum(o, static_cast<double>(readbase(text.c_str(), base)));
    const char* end;
    return putnum(o, strnum(text.c_str(), &end));
}

}  // namespace

double fn_int(double x) { return toint32(x); }
double fn_trunc(double x) { return std::trunc(x); }
double fn_abs(double x) { return std::fabs(x); }
double fn_sval(double x) { return x; }

// To the nearest integer, halves to the even neighbour; a whole number stays itself
// (the rounding of the default floating-point mode, exact at every magnitude).
double fn_round(double x) { return std::nearbyint(x); }

// Without an argument a fraction in [0, 1) with 45 random bits; with n an integer
// (r * n) / 32768, from 0 to n - 1 for n > 0. The product is formed in 64 bits.
double fn_rand(double n) {
    if (randstate.randfresh) seed(static_cast<std::uint32_t>(clocknow()));
    if (builtin.nargs == 0) {
        double a = draw(), b = draw(), c = draw();
        return a / 32768.0 + b / 1073741824.0 + c / 35184372088832.0;
    }
    long long r = draw();
    return static_cast<double>(r * toint32(n) / 32768);
}

int fn_srand(Out, double n) {
    seed(builtin.nargs == 0 ? static_cast<std::uint32_t>(clocknow())
                            : static_cast<std::uint32_t>(toint32(n)));
    return 0;
}

int fn_val(Out o, std::string_view s, int base) { return readnumber(o, s, base); }
int fn_hex(Out o, std::string_view s, int base) { return readnumber(o, s, base == 0 ? 16 : base); }

double fn_acos(double x) { return std::acos(x); }
double fn_asin(double x) { return std::asin(x); }
double fn_atan(double x) { return std::atan(x); }
double fn_atan2(double y, double x) { return std::atan2(y, x); }
double fn_ceil(double x) { return std::ceil(x); }
double fn_cos(double x) { return std::cos(x); }
double fn_exp(double x) { return std::exp(x); }
double fn_floor(double x) { return std::floor(x); }
double fn_log(double x) { return std::log(x); }
double fn_log10(double x) { return std::log10(x); }
double fn_sin(double x) { return std::sin(x); }
double fn_sqrt(double x) { return std::sqrt(x); }
double fn_tan(double x) { return std::tan(x); }

}  // namespace zam
