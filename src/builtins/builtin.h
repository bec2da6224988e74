// The built-in functions: their handler shapes by kind, the calling state the handlers
// read, and the handlers of each group. The table and the calling convention are in
// table.cpp; the handlers in one file per group. Owns BuiltinState `builtin` and
// RandState `randstate`.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace zam {

// Where a handler writes its text: an evaluation buffer. lim is the last byte the
// text's NUL may take; a text that does not fit is the fatal "Eval buffer over".
struct Out {
    char* p;
    const char* lim;
};
// Writes the bytes at o.p + at after checking their room; returns their count.
int put(Out o, int at, std::string_view bytes);
// Writes x as a number text ("%.15g", zero as "0" whatever its sign); returns its length.
int putnum(Out o, double x);

// Handler shapes, one per kind (the kind is the index in Handler plus 2). A string
// the call omits arrives empty; the second string of kinds 10 and 11, when omitted,
// arrives as a null view (data() == nullptr). Text results are written at the Out and
// their length returned; kinds 4 and 5 return a double.
using Fn2 = int (*)(Out, double);
using Fn3 = int (*)(Out, double, double);
using Fn4 = double (*)(double);
using Fn5 = double (*)(double, double);
using Fn6 = int (*)(Out, const char*);
using Fn7 = int (*)(Out, std::string_view);
using Fn8 = int (*)(Out, std::string_view, int);
using Fn9 = int (*)(Out, std::string_view, int, int);
using Fn10 = int (*)(Out, std::string_view, std::string_view);
using Fn11 = int (*)(Out, std::string_view, std::string_view, int);
using Handler = std::variant<Fn2, Fn3, Fn4, Fn5, Fn6, Fn7, Fn8, Fn9, Fn10, Fn11>;

// Calls a handler the way a call of its kind is made: evaluates the arguments at args
// (a parenthesised list, one primary, or none), runs it, and writes the call's text at
// o. *end receives where the call ends; *num, when asked for, the double of kinds 4 and
// 5 unless it is 0 (the text is then empty). Returns the text's length.
int callhandler(const Handler& h, Out o, std::string_view name, const char* args,
                const char** end, double* num);

struct BuiltinState {
    int nargs = 0;          // arguments written in the current call, strings and numbers
};
extern BuiltinState builtin;  // defined in table.cpp

// The pseudo-random generator of rand and srand.
struct RandState {
    std::uint32_t next = 1;  // the generator's state
    bool randfresh = true;   // not seeded yet: the first rand seeds it from the clock
};
extern RandState randstate;  // defined in math.cpp

// Numeric functions (math.cpp).
double fn_int(double x);
double fn_trunc(double x);
double fn_round(double x);
double fn_abs(double x);
double fn_sval(double x);
double fn_rand(double n);
double fn_acos(double x);
double fn_asin(double x);
double fn_atan(double x);
double fn_atan2(double y, double x);
double fn_ceil(double x);
double fn_cos(double x);
double fn_exp(double x);
double fn_floor(double x);
double fn_log(double x);
double fn_log10(double x);
double fn_sin(double x);
double fn_sqrt(double x);
double fn_tan(double x);
int fn_srand(Out o, double n);
int fn_val(Out o, std::string_view s, int base);
int fn_hex(Out o, std::string_view s, int base);

// Date and time (time.cpp).
int fn_time(Out o, double k);
int fn_valtime(Out o, double t);
int fn_timeval(Out o, const char* s);
int fn_settime(Out o, const char* s);
// Fixes the start time from the clock unless it is set (the first call of the run).
void takestarttime();
// Marks the bottom of the machine stack for the text variable stackptr (the driver's
// start).
void markstack();

// String functions (string.cpp).
int fn_len(Out o, std::string_view s);
int fn_jlen(Out o, std::string_view s);
int fn_code(Out o, std::string_view s, int n, int m);
int fn_chr(Out o, double n, double m);
int fn_strz(Out o, const char* s);
int fn_identity(Out o, std::string_view s);
int fn_substr(Out o, std::string_view s, int n, int m);
int fn_rsubstr(Out o, std::string_view s, int n, int m);
int fn_bsubstr(Out o, std::string_view s, int n, int m);
int fn_brsubstr(Out o, std::string_view s, int n, int m);
int fn_jsubstr(Out o, std::string_view s, int n, int m);
int fn_jrsubstr(Out o, std::string_view s, int n, int m);
int fn_index(Out o, std::string_view s, std::string_view t);
int fn_bindex(Out o, std::string_view s, std::string_view t);
int fn_jindex(Out o, std::string_view s, std::string_view t);
int fn_strspn(Out o, std::string_view s, std::string_view t);
int fn_strcspn(Out o, std::string_view s, std::string_view t);
int fn_strrspn(Out o, std::string_view s, std::string_view t);
int fn_strrcspn(Out o, std::string_view s, std::string_view t);
int fn_jstrspn(Out o, std::string_view s, std::string_view t);
int fn_jstrcspn(Out o, std::string_view s, std::string_view t);
int fn_jstrrspn(Out o, std::string_view s, std::string_view t);
int fn_jstrrcspn(Out o, std::string_view s, std::string_view t);
int fn_ltrim(Out o, std::string_view s, std::string_view t);
int fn_rtrim(Out o, std::string_view s, std::string_view t);
int fn_trim(Out o, std::string_view s, std::string_view t);
int fn_btom(Out o, std::string_view s, int n);
int fn_mtob(Out o, std::string_view s, int n);
int fn_rep(Out o, std::string_view s, int n);
int fn_fil(Out o, std::string_view s, int n);
int fn_comma(Out o, std::string_view s, std::string_view t, int n);
int fn_num(Out o, const char* s);
int fn_expr(Out o, std::string_view s, int n);
int fn_arg(Out o, double n);
int fn_argtyp(Out o, double n);
int fn_defined(Out o, const char* s);
int fn_env(Out o, const char* s);

// Conversions (convert.cpp).
int fn_upr(Out o, const char* s);
int fn_lwr(Out o, const char* s);
int fn_cap(Out o, const char* s);
int fn_cap1(Out o, const char* s);
int fn_zen(Out o, const char* s);
int fn_zen2(Out o, const char* s);
int fn_zen3(Out o, const char* s);
int fn_han(Out o, const char* s);
int fn_han2(Out o, const char* s);
int fn_han3(Out o, const char* s);
int fn_jis(Out o, const char* s);
int fn_kan(Out o, std::string_view s);
int fn_quo(Out o, std::string_view s);
int fn_quo2(Out o, std::string_view s);
int fn_unq(Out o, std::string_view s);
int fn_cvt(Out o, std::string_view f, std::string_view v);
int fn_evalf(Out o, std::string_view s);
int fn_eval(Out o, const char* s);

// Replacement rules (rpl.cpp).
int fn_rpl(Out o, std::string_view s, int n);

// Text variables (textvars.cpp): the handler that writes a name's text, or nullptr
// when the name is no text variable.
using TextFn = int (*)(Out);
TextFn findtextvar(std::string_view name);

}  // namespace zam
