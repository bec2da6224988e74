// Entry points of the expression engine: evaluate an expression to a text or a
// number, scan one to find its end, expand %-conversions, copy string parameters.
//
// Results that are texts come back as std::string. They are made in an evaluation
// buffer of settings.evalsize bytes (command be): a text of evalsize bytes or more
// does not fit and ends the program with the fatal "Eval buffer over". The number of
// the last evaluated value is left in val.valnum (expr/value.h). In skip mode
// (val.noeval) nothing is evaluated and the texts are empty.
//
// Errors are reported through errmsg and do not return; in quiet mode (settings.nwflag)
// evaluation goes on with a neutral result instead.
#pragma once

#include <cstddef>
#include <string>

#include "expr/compiled.h"

namespace zam {

// Modes: how much of the text is one expression.
inline constexpr int evalcomma = 0;    // a comma expression
inline constexpr int evalassign = 1;   // an assignment expression: no top-level comma
inline constexpr int evalprimary = 3;  // exactly one primary (2 means the same)
// Added to a mode by evalnum: the text of the result is not wanted (it is not written
// when the buffer has room for any number's text, so no "Eval buffer over" is missed).
inline constexpr int evalnumonly = 16;
// Added to a mode by evalwhole: a result that is a whole number alone is not written as
// text (exprto returns -1 then).
inline constexpr int evalkeepnum = 32;

// Failure actions of evalscan: what an unclosed or empty scan returns.
inline constexpr int scanreport = 0;   // report syntax errors; return where the scan stopped
inline constexpr int scanquiet = 1;    // quietly; return where the scan stopped
inline constexpr int scanstay = 2;     // quietly; return the position given
inline constexpr int scanstep = 3;     // quietly; return one character after the start

// Evaluates the expression at text into out (cap bytes, at least 1) and returns the
// result's length. With end, *end receives the position after the expression (before
// trailing white space); without, anything but white space or ';' after it is an error.
int evalexpr(char* out, std::size_t cap, const char* text, const char** end, int mode);

// The text of the expression at text; its number stays in val.valnum.
std::string evalbuf(const char* text, const char** end = nullptr, int mode = evalcomma);
// evalbuf over the whole text, except that a result that is a whole number alone (its
// text that number's own) is not written: true then, with the number in *num and out
// empty; false with the text in out.
bool evalwhole(const char* text, int mode, std::string& out, double* num);
// The number of the expression at text.
double evalnum(const char* text, const char** end = nullptr, int mode = evalcomma);
// evalwhole and evalnum (over the whole text) of a text evaluated again and again,
// through the parsed form its holder keeps (see HeldTree): the same results.
bool evalwhole(HeldTree& held, const char* text, int mode, std::string& out, double* num);
double evalnum(HeldTree& held, const char* text, int mode = evalcomma);
// Where the expression at text ends, without evaluating it (leading white space skipped).
const char* evalscan(const char* text, int mode, int action);

// The built-in eval: the whole text as a comma expression.
int evaltext(char* out, std::size_t cap, const char* text);
std::string evaltextbuf(const char* text);

// The text with its %-conversions expanded; braced stops after the '}' that closes the
// brace the text follows.
std::string expandbuf(const char* text, const char** end = nullptr, bool braced = false);
// Expands the first len bytes of a text; a conversion that runs past them is dropped.
// The text must go on to a NUL (it is a part of a longer text).
std::string expandnbuf(const char* text, std::size_t len);
// One %-conversion; text is what follows the percent sign.
std::string pctbuf(const char* text, const char** end = nullptr);

// Copies a string parameter into out (cap bytes) with escapes decoded and double
// quotes grouping: it stops before the stop character outside quotes (0: before white
// space; -1: never); returns the length. *end receives where it stopped.
int strparam(char* out, std::size_t cap, const char* text, const char** end, int stop);
std::string strparambuf(const char* text, const char** end = nullptr, int stop = -1);
// Where a string parameter that ends at white space ends.
const char* skipstrparam(const char* text);

}  // namespace zam
