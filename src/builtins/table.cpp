// The built-in table (118 functions, their kinds and handlers) and the calling
// convention: the argument forms, their evaluation by kind, the handler's result as the
// call's text or number, text variables as the fallback. Owns BuiltinState `builtin`.
#include <algorithm>
#include <iterator>
#include <string>

#include "builtins/builtin.h"
#include "builtins/io.h"
#include "expr/call.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/value.h"
#include "input/sjis.h"

namespace zam {

BuiltinState builtin;

namespace {

struct Builtin {
    std::string_view name;
    Handler fn;  // the kind is its index + 2; a null handler reports "Unknown function"
};

// Sorted by name (byte order).
constexpr Builtin builtins[] = {
    {"$",          Fn2{fn_arg}},
    {"_",          Fn6{fn_run}},
    {"abs",        Fn4{fn_abs}},
    {"acos",       Fn4{fn_acos}},
    {"arg",        Fn2{fn_arg}},
    {"argtyp",     Fn2{fn_argtyp}},
    {"asin",       Fn4{fn_asin}},
    {"atan",       Fn4{fn_atan}},
    {"atan2",      Fn5{fn_atan2}},
    {"bindex",     Fn10{fn_bindex}},
    {"brsubstr",   Fn9{fn_brsubstr}},
    {"bsubstr",    Fn9{fn_bsubstr}},
    {"btom",       Fn8{fn_btom}},
    {"cap",        Fn6{fn_cap}},
    {"cap1",       Fn6{fn_cap1}},
    {"ceil",       Fn4{fn_ceil}},
    {"chr",        Fn3{fn_chr}},
    {"close",      Fn6{fn_close}},
    {"cmd",        Fn6{fn_cmd}},
    {"code",       Fn9{fn_code}},
    {"comma",      Fn11{fn_comma}},
    {"cos",        Fn4{fn_cos}},
    {"cput",       Fn7{fn_cput}},
    {"cutsp",      Fn2{fn_cutsp}},
    {"cvt",        Fn10{fn_cvt}},
    {"cwrite",     Fn7{fn_cwrite}},
    {"defined",    Fn6{fn_defined}},
    {"env",        Fn6{fn_env}},
    {"eof",        Fn6{fn_eof}},
    {"error",      Fn6{fn_error}},
    {"eval",       Fn6{fn_eval}},
    {"evalf",      Fn7{fn_evalf}},
    {"exist",      Fn6{fn_exist}},
    {"exit",       Fn2{fn_exit}},
    {"exp",        Fn4{fn_exp}},
    {"expr",       Fn8{fn_expr}},
    {"fb",         Fn6{fn_fb}},
    {"fe",         Fn10{fn_fe}},
    {"ferror",     Fn6{fn_ferror}},
    {"fil",        Fn8{fn_fil}},
    {"floor",      Fn4{fn_floor}},
    {"fn",         Fn10{fn_fn}},
    {"fp",         Fn6{fn_fp}},
    {"get",        Fn2{fn_get}},
    {"han",        Fn6{fn_han}},
    {"han2",       Fn6{fn_han2}},
    {"han3",       Fn6{fn_han3}},
    {"hex",        Fn8{fn_hex}},
    {"identity",   Fn7{fn_identity}},
    {"index",      Fn10{fn_index}},
    {"inkey",      Fn2{fn_inkey}},
    {"input",      Fn6{fn_input}},
    {"int",        Fn4{fn_int}},
    {"jindex",     Fn10{fn_jindex}},
    {"jis",        Fn6{fn_jis}},
    {"jlen",       Fn7{fn_jlen}},
    {"jrsubstr",   Fn9{fn_jrsubstr}},
    {"jstrcspn",   Fn10{fn_jstrcspn}},
    {"jstrrcspn",  Fn10{fn_jstrrcspn}},
    {"jstrrspn",   Fn10{fn_jstrrspn}},
    {"jstrspn",    Fn10{fn_jstrspn}},
    {"jsubstr",    Fn9{fn_jsubstr}},
    {"kan",        Fn7{fn_kan}},
    {"len",        Fn7{fn_len}},
    {"log",        Fn4{fn_log}},
    {"log10",      Fn4{fn_log10}},
    {"ltrim",      Fn10{fn_ltrim}},
    {"lwr",        Fn6{fn_lwr}},
    {"msg",        Fn6{fn_msg}},
    {"mtext",      Fn7{fn_mtext}},
    {"mtob",       Fn8{fn_mtob}},
    {"num",        Fn6{fn_num}},
    {"peek",       Fn4{fn_peek}},
    {"peekb",      Fn4{fn_peekb}},
    {"peekstr",    Fn3{fn_peekstr}},
    {"poke",       Fn3{fn_poke}},
    {"pokeb",      Fn3{fn_pokeb}},
    {"pokestr",    Fn10{fn_pokestr}},
    {"put",        Fn7{fn_put}},
    {"quo",        Fn7{fn_quo}},
    {"quo2",       Fn7{fn_quo2}},
    {"rand",       Fn4{fn_rand}},
    {"read",       Fn2{fn_read}},
    {"rep",        Fn8{fn_rep}},
    {"round",      Fn4{fn_round}},
    {"rpl",        Fn8{fn_rpl}},
    {"rsubstr",    Fn9{fn_rsubstr}},
    {"rtrim",      Fn10{fn_rtrim}},
    {"setaj",      Fn2{fn_setaj}},
    {"setind",     Fn2{fn_setind}},
    {"settime",    Fn6{fn_settime}},
    {"sin",        Fn4{fn_sin}},
    {"sqrt",       Fn4{fn_sqrt}},
    {"srand",      Fn2{fn_srand}},
    {"strcspn",    Fn10{fn_strcspn}},
    {"strrcspn",   Fn10{fn_strrcspn}},
    {"strrspn",    Fn10{fn_strrspn}},
    {"strspn",     Fn10{fn_strspn}},
    {"strz",       Fn6{fn_strz}},
    {"substr",     Fn9{fn_substr}},
    {"sval",       Fn4{fn_sval}},
    {"tan",        Fn4{fn_tan}},
    {"text",       Fn7{fn_text}},
    {"time",       Fn2{fn_time}},
    {"timeval",    Fn6{fn_timeval}},
    {"trim",       Fn10{fn_trim}},
    {"trunc",      Fn4{fn_trunc}},
    {"unget",      Fn7{fn_unget}},
    {"unq",        Fn7{fn_unq}},
    {"upr",        Fn6{fn_upr}},
    {"val",        Fn8{fn_val}},
    {"valtime",    Fn2{fn_valtime}},
    {"varadr",     Fn8{fn_varadr}},
    {"write",      Fn7{fn_write}},
    {"writeln",    Fn7{fn_writeln}},
    {"zen",        Fn6{fn_zen}},
    {"zen2",       Fn6{fn_zen2}},
    {"zen3",       Fn6{fn_zen3}},
};
static_assert(std::size(builtins) == 118);
static_assert(std::ranges::adjacent_find(builtins, std::ranges::greater_equal{},
                                         &Builtin::name) == std::end(builtins),
              "built-in functions must be sorted by name and unique");

// What a call of each kind may write: strings first, then numbers.
struct Shape {
    int strings;
    int numbers;
};
constexpr Shape shapes[] = {
    {0, 1}, {0, 2}, {0, 1}, {0, 2},          // kinds 2 to 5
    {1, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1},  // kinds 6 to 11
};
static_assert(std::size(shapes) == std::variant_size_v<Handler>);

struct Args {
    std::string s[2];               // string arguments, each from its own evaluation buffer
    bool given[2] = {false, false}; // the string was written
    double n[2] = {0, 0};           // number arguments; 0 when omitted
    int nargs = 0;                  // arguments written
};

template <class... F>
struct Visitor : F... {
    using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;  // spelled out for compilers without aggregate deduction

const Builtin* findbuiltin(std::string_view name) {
    auto it = std::ranges::lower_bound(builtins, name, {}, &Builtin::name);
    return it != std::end(builtins) && it->name == name ? it : nullptr;
}

bool present(const Handler& h) {
    return std::visit([](auto f) { return f != nullptr; }, h);
}

// A surplus or malformed argument at p: "Too many arguments" when it starts like an
// expression, else "Invalid argument"; with the name and the text from the list on.
void badargument(std::string_view name, const char* args, const char* p) {
    auto n = static_cast<int>(name.size());
    if (startsexpr(p)) exprerror("Too many arguments: %.*s%s", n, name.data(), args);
    else exprerror("Invalid argument: %.*s%s", n, name.data(), args);
}

// The argument list in parentheses: strings (kinds 6 to 11), then numbers, then ')'.
// Surplus numbers are still evaluated and counted in quiet mode.
const char* collectlist(std::string_view name, const char* args, Shape sh, Args& a) {
    const char* p = skipsp(args + 1);
    auto next = [&] {
        a.nargs++;
        p = skipsp(p);
        if (*p == ',') p = skipsp(p + 1);
    };
    if (sh.strings > 0 && startsexpr(p)) {
        a.s[0] = evalbuf(p, &p, evalassign);
        a.given[0] = true;
        next();
    }
    if (sh.strings > 1 && *p != ')') {
        a.s[1] = evalbuf(p, &p, evalassign);
        a.given[1] = true;
        next();
    }
    for (int i = 0; i < 2; i++) {
        p = skipsp(p);
        if (*p == ')') break;
        if (sh.numbers <= i) badargument(name, args, p);
        a.n[i] = evalnum(p, &p, evalassign);
        next();
    }
    p = skipsp(p);
    if (*p == ')') return p + 1;
    badargument(name, args, p);
    return evalscan(args, evalprimary, scanquiet);
}

// Evaluates the arguments at args by the kind's shape; returns where the call ends.
const char* collect(std::string_view name, const char* args, Shape sh, Args& a) {
    if (*args == '(') return collectlist(name, args, sh, a);
    if (!isopener(*args)) return args;
    const char* end;
    if (sh.strings > 0) {
        a.s[0] = evalbuf(args, &end, evalprimary);
        a.given[0] = true;
    } else {
        a.n[0] = evalnum(args, &end, evalprimary);
    }
    a.nargs = 1;
    return end;
}

// An integer argument: the double truncated toward zero, or 0 outside 32 bits.
int intarg(double x) {
    return x >= -2147483648.0 && x <= 2147483647.0 ? static_cast<int>(x) : 0;
}

// Runs the handler; a double result of kinds 4 and 5 goes to *num when asked for and
// not zero, else it becomes the text.
int invoke(const Handler& h, Out o, Args& a, double* num) {
    builtin.nargs = a.nargs;
    std::string_view s1 = a.s[0];
    std::string_view s2 = a.given[1] ? std::string_view(a.s[1]) : std::string_view();
    auto number = [&](double x) {
        if (num && x != 0) {
            *num = x;
            return 0;
        }
        return putnum(o, x);
    };
    return std::visit(
        Visitor{
            [&](Fn2 f) { return f(o, a.n[0]); },
            [&](Fn3 f) { return f(o, a.n[0], a.n[1]); },
            [&](Fn4 f) { return number(f(a.n[0])); },
            [&](Fn5 f) { return number(f(a.n[0], a.n[1])); },
            [&](Fn6 f) { return f(o, a.s[0].c_str()); },
            [&](Fn7 f) { return f(o, s1); },
            [&](Fn8 f) { return f(o, s1, intarg(a.n[0])); },
            [&](Fn9 f) { return f(o, s1, intarg(a.n[0]), intarg(a.n[1])); },
            [&](Fn10 f) { return f(o, s1, s2); },
            [&](Fn11 f) { return f(o, s1, s2, intarg(a.n[0])); },
        },
        h);
}

// A text variable takes no arguments: an empty pair of parentheses is consumed, any
// other argument is an error (skipped as one primary in quiet mode).
int calltextvar(TextFn f, Out o, std::string_view name, const char* args, const char** end) {
    *end = args;
    if (*args == '(') {
        const char* q = skipsp(args + 1);
        if (*q == ')') {
            *end = q + 1;
        } else {
            badargument(name, args, q);
            *end = evalscan(args, evalprimary, scanquiet);
        }
    } else if (isopener(*args)) {
        badargument(name, args, args);
        *end = evalscan(args, evalprimary, scanquiet);
    }
    return f(o);
}

}  // namespace

int put(Out o, int at, std::string_view bytes) {
    return putbytes(o.p, o.lim, at, bytes.data(), static_cast<int>(bytes.size()));
}

int putnum(Out o, double x) {
    if (x == 0) return put(o, 0, "0");
    return fmtnum(o.p, o.lim, x);
}

int callbuiltin(char* out, const char* lim, std::string_view name, const char* args,
                const char** end, double* num) {
    takestarttime();
    Out o{out, lim};
    const Builtin* b = findbuiltin(name);
    if (!b) {
        if (TextFn f = findtextvar(name)) return endtext(out, calltextvar(f, o, name, args, end));
        return unknowncall(out, lim, name, args, end, num);
    }
    if (!present(b->fn)) return unknowncall(out, lim, name, args, end, num);
    return callhandler(b->fn, o, name, args, end, num);
}

int callhandler(const Handler& h, Out o, std::string_view name, const char* args,
                const char** end, double* num) {
    if (num) *num = 0;
    Args a;
    *end = collect(name, args, shapes[h.index()], a);
    return endtext(o.p, invoke(h, o, a, num));
}

}  // namespace zam
