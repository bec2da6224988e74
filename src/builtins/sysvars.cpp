// The system-variable table and its lookup. It points at fields of every subsystem, so it
// sits above them all; the expression engine reaches it through expr/sysvars.h.
#include "expr/sysvars.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/args.h"
#include "format/formatloop.h"
#include "format/line.h"
#include "input/reader.h"
#include "output/pagestate.h"

namespace zam {

namespace {

constexpr SysType S = SysType::Signed;
constexpr SysType U = SysType::Unsigned;

// Counts the program adds to (lines, pages, errors) stay this far from the 32-bit limits,
// so the next increment cannot overflow.
constexpr int countmax = 1'000'000'000;

// Sorted by name.
constexpr SysVar sysvars[] = {
    {"aindent", S, &line.aindent, SysBound::Indent},
    {"apageno", S, &page.apageno, SysBound::Count},
    {"argc", S, &argstate.argc},
    {"bindent", S, &line.bindent, SysBound::Indent},
    {"cmddot", S, &loop.cmddot},
    {"curc", U, &loop.curc},
    {"error", S, &diag.error, SysBound::Count},
    {"findent", S, &line.findent, SysBound::Indent},
    {"ilineno", U, &drv.ilineno},
    {"indent", S, &settings.indent, SysBound::Indent},
    {"indsetflag", S, &line.indsetflag},
    {"linebreak", S, &line.linebreak, SysBound::Count},
    {"lineno", U, &page.lineno, SysBound::Lineno},
    {"linespaced", S, &page.linespaced, SysBound::Count},
    {"mcmddot", S, &loop.mcmddot},
    {"pagelines", S, &settings.pagelines, SysBound::Pagelines},
    {"pageno", S, &page.pageno, SysBound::Pageno},
    {"ppflag", S, &page.ppflag},
    {"prevc", U, &loop.prevc},
    {"pwidth", S, &page.pwidth, SysBound::Pwidth},
    {"sol2flag", S, &loop.sol2flag},
    {"solflag", S, &loop.solflag},
    {"spacelines", S, &page.spacelines, SysBound::Count},
    {"vexpflag", S, &line.vexpflag},
    {"wexpflag", S, &line.wexpflag},
    {"width", S, &settings.width, SysBound::Width},
    {"xpos", S, &line.xpos, SysBound::Xpos},
};
static_assert(std::size(sysvars) == 27);
static_assert(std::ranges::adjacent_find(sysvars, std::ranges::greater_equal{},
                                         &SysVar::name) == std::end(sysvars),
              "system variables must be sorted by name and unique");

}  // namespace

const SysVar* findsysvar(std::string_view name) {
    auto it = std::ranges::lower_bound(sysvars, name, {}, &SysVar::name);
    return it != std::end(sysvars) && it->name == name ? it : nullptr;
}

// The range an assignment to an entry is brought into (the bounds of the command that
// sets the field, where one does).
SysRange sysrange(const SysVar& v) {
    const Settings& s = settings;
    switch (v.bound) {
    case SysBound::Any: break;
    case SysBound::Count: return {-countmax, countmax};
    // The columns of the line are those built so far: an assignment may shorten the line,
    // never point past its bytes.
    case SysBound::Xpos: return {0, line.xpos};
    case SysBound::Width: return {s.indent + 2, 250};
    case SysBound::Indent: return {0, std::max(s.width - 2, 0)};
    case SysBound::Pwidth: return {0, 250};
    case SysBound::Pagelines: return {0, 255};
    case SysBound::Pageno: return {0, 32767};
    case SysBound::Lineno: return {0, s.pagelines};
    }
    return {INT_MIN, INT_MAX};
}

void syswrite(const SysVar& v, int value) {
    SysRange r = sysrange(v);
    *v.field = std::clamp(value, r.min, std::max(r.min, r.max));
    settingschanged();
}

double sysvalue(const SysVar& v) {
    if (v.type == SysType::Unsigned) return static_cast<unsigned>(*v.field);
    return *v.field;
}

}  // namespace zam
