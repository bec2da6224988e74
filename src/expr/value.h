// The current value of an evaluation, a number and a text at once, and the
// conversions between the two. Owns ValueState `val`.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

namespace zam {

struct ValueState {
    double valnum = 0;        // the number of the current value
    char* valbuf = nullptr;   // where the text of the current value is (or will be) written
    int vallen = 0;           // length of that text [bytes]; 0 when no text is stored
    const char* valend = nullptr;  // last byte of the evaluation buffer: room for the text's NUL
    int noeval = 0;           // skip mode: parse only, produce no value
};
extern ValueState val;        // defined in value.cpp

// Makes sure n bytes and a NUL fit at p before lim (the last byte a NUL may take);
// otherwise the result cannot fit its evaluation buffer: fatal "Eval buffer over".
void needroom(const char* p, const char* lim, std::size_t n);

// Value operations; in skip mode they do nothing and return 0.
int setnum(double x);       // the number x: text "0" for zero, else number only
int setnumtext(double x);   // the number x with its "%.15g" text written at once
int needtext(double x);     // writes the text of a number-only value; returns vallen
double neednum(double x);   // x, or the numeric reading of the text when x is 0

// Numeric reading of a text. With end, *end receives the position after the number
// (the start of the text when none was read); without end, a text that holds no
// number reads as the code of its first two bytes.
double strnum(const char* text, const char** end = nullptr);

// Bytes that hold any number's "%.15g" text and its NUL: with this much room left, a
// value may stay a number alone and get its text only where it is needed, and no
// "Eval buffer over" is missed.
inline constexpr int numtextroom = 40;

// True for a whole number below 15 digits (not -0): its text reads back as the number.
inline bool iswhole(double x) {
    if (!(x > -1e15 && x < 1e15)) return false;
    auto whole = static_cast<long long>(x);
    return static_cast<double>(whole) == x && (whole != 0 || !std::signbit(x));
}
// The current value is a whole number without a text of its own: the text needtext
// would write is the number's, so the number may stand for it.
inline bool wholealone() {
    return val.vallen == 0 && val.valnum != 0 && iswhole(val.valnum);
}

// Writes x with "%.15g" at p (bounded by lim); returns the length.
int fmtnum(char* p, const char* lim, double x);
// Makes s the "%.15g" text of x (a number kept without its text, read as text).
void assignnum(std::string& s, double x);

// a + b, made exactly 0 when the operands cancel to 15 significant digits.
double addround(double a, double b);

// x truncated toward zero and wrapped to a 32-bit pattern; 0 for infinities and NaN.
int toint32(double x);

}  // namespace zam
