// The 46 text variables: page and line numbers, file names, date and time parts of the
// start time (lower-case names) or of the input file's time (capitalised names), and a
// few program facts. Read as functions without arguments and in %-conversions (%p).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "builtins/builtin.h"
#include "builtins/time.h"
#include "command/reply.h"
#include "core/runstate.h"
#include "core/version.h"
#include "expr/pct.h"
#include "output/pagestate.h"

namespace zam {

namespace {

constexpr const char* monthnames[] = {"January", "February", "March",     "April",
                                      "May",     "June",     "July",      "August",
                                      "September", "October", "November", "December"};
constexpr const char* daynames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
constexpr const char* youbi[] = {"\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85",
                                 "\x96\xd8", "\x8b\xe0", "\x93\x79"};  // 日月火水木金土

std::uintptr_t stackbase = 0;

int putdec(Out o, long long n) {
    std::string s = std::to_string(n);
    return put(o, 0, s);
}

// Date parts: S is the clock selector (0 start time, 1 file time).
template <int S> int tv_year2(Out o) { return putdec(o, (clockfields(S).tm_year + 1900) % 100); }
template <int S> int tv_year(Out o) { return putdec(o, clockfields(S).tm_year + 1900); }
template <int S> int tv_month(Out o) { return putdec(o, clockfields(S).tm_mon + 1); }
template <int S> int tv_mon(Out o) {
    return put(o, 0, std::string_view(monthnames[clockfields(S).tm_mon]).substr(0, 3));
}
template <int S> int tv_monthname(Out o) { return put(o, 0, monthnames[clockfields(S).tm_mon]); }
template <int S> int tv_day(Out o) { return putdec(o, clockfields(S).tm_mday); }
template <int S> int tv_dayord(Out o) { return ordinal(o.p, o.lim, clockfields(S).tm_mday); }
template <int S> int tv_wday3(Out o) {
    return put(o, 0, std::string_view(daynames[clockfields(S).tm_wday]).substr(0, 3));
}
template <int S> int tv_wday(Out o) { return put(o, 0, daynames[clockfields(S).tm_wday]); }
template <int S> int tv_youbi(Out o) { return put(o, 0, youbi[clockfields(S).tm_wday]); }
template <int S> int tv_hm(Out o) {
    std::tm f = clockfields(S);
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%d:%02d", f.tm_hour, f.tm_min);
    return put(o, 0, std::string_view(buf, static_cast<std::size_t>(n)));
}
template <int S> int tv_hour24(Out o) { return putdec(o, clockfields(S).tm_hour); }
template <int S> int tv_hour12(Out o) { return putdec(o, (clockfields(S).tm_hour + 11) % 12 + 1); }
template <int S> int tv_ampm(Out o) { return put(o, 0, clockfields(S).tm_hour < 12 ? "AM" : "PM"); }
template <int S> int tv_minute(Out o) { return putdec(o, clockfields(S).tm_min); }
template <int S> int tv_second(Out o) { return putdec(o, clockfields(S).tm_sec); }

int tv_pageno(Out o) { return putdec(o, page.pageno); }
int tv_apageno(Out o) { return putdec(o, page.apageno); }
int tv_roman(Out o) { return romannum(o.p, o.lim, page.pageno, false); }
int tv_romanupper(Out o) { return romannum(o.p, o.lim, page.pageno, true); }
int tv_outname(Out o) { return put(o, 0, drv.outname); }
int tv_inname(Out o) { return put(o, 0, drv.inname); }
int tv_lineno(Out o) { return putdec(o, static_cast<unsigned>(page.lineno)); }
int tv_ilineno(Out o) { return putdec(o, static_cast<unsigned>(drv.ilineno)); }
int tv_tmp(Out o) { return put(o, 0, drv.tmpdir ? drv.tmpdir : ""); }
int tv_ret(Out o) { return put(o, 0, replytext()); }
int tv_zamver(Out o) {
    int at = put(o, 0, "ZAM ");
    return at + put(o, at, zamversion);
}
int tv_zamprog(Out o) { return put(o, 0, drv.progpath); }
int tv_coreleft(Out) { return 0; }

// The bytes of machine stack in use below the run's start.
int tv_stackptr(Out o) {
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (stackbase == 0) stackbase = here;
    return putdec(o, static_cast<long long>(stackbase) - static_cast<long long>(here));
}

struct TextVar {
    std::string_view name;
    TextFn fn;
};

// Sorted by name (byte order: capitals first).
constexpr TextVar textvars[] = {
    {"AMPM", tv_ampm<1>},
    {"D", tv_day<1>},
    {"Day", tv_dayord<1>},
    {"F", tv_inname},
    {"H", tv_hour12<1>},
    {"HH", tv_hour24<1>},
    {"I", tv_romanupper},
    {"M", tv_month<1>},
    {"MM", tv_minute<1>},
    {"Mon", tv_mon<1>},
    {"Month", tv_monthname<1>},
    {"N", tv_ilineno},
    {"P", tv_apageno},
    {"SS", tv_second<1>},
    {"T", tv_hm<1>},
    {"W", tv_wday3<1>},
    {"Wday", tv_wday<1>},
    {"Y", tv_year2<1>},
    {"Year", tv_year<1>},
    {"Youbi", tv_youbi<1>},
    {"ampm", tv_ampm<0>},
    {"coreleft", tv_coreleft},
    {"d", tv_day<0>},
    {"day", tv_dayord<0>},
    {"f", tv_outname},
    {"h", tv_hour12<0>},
    {"hh", tv_hour24<0>},
    {"i", tv_roman},
    {"m", tv_month<0>},
    {"mm", tv_minute<0>},
    {"mon", tv_mon<0>},
    {"month", tv_monthname<0>},
    {"n", tv_lineno},
    {"p", tv_pageno},
    {"ret", tv_ret},
    {"ss", tv_second<0>},
    {"stackptr", tv_stackptr},
    {"t", tv_hm<0>},
    {"tmp", tv_tmp},
    {"w", tv_wday3<0>},
    {"wday", tv_wday<0>},
    {"y", tv_year2<0>},
    {"year", tv_year<0>},
    {"youbi", tv_youbi<0>},
    {"zamprog", tv_zamprog},
    {"zamver", tv_zamver},
};
static_assert(std::size(textvars) == 46);
static_assert(std::ranges::adjacent_find(textvars, std::ranges::greater_equal{},
                                         &TextVar::name) == std::end(textvars),
              "text variables must be sorted by name and unique");

}  // namespace

void markstack() {
    stackbase = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

TextFn findtextvar(std::string_view name) {
    auto it = std::ranges::lower_bound(textvars, name, {}, &TextVar::name);
    return it != std::end(textvars) && it->name == name ? it->fn : nullptr;
}

}  // namespace zam
