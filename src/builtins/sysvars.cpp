// The system-variable table and its lookup. It points at fields of every subsystem, so it
// sits above them all; the expression engine reaches it through expr/sysvars.h.
#include "expr/sysvars.h"

#include <algorithm>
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
    {"aindent", S, &line.aindent},
    {"apageno", S, &page.apageno, SysBound::Count},
    {"argc", S, &argstate.argc},
    {"bindent", S, &line.bindent},
    {"cmddot", S, &loop.cmddot},
    {"curc", U, &loop.curc},
    {"error", S, &diag.error, SysBound::Count},
    {"findent", S, &line.findent},
    {"ilineno", U, &drv.ilineno},
    {"indent", S, &settings.indent, SysBound::Indent},
    {"indsetflag", S, &line.indsetflag},
    {"linebreak", S, &line.linebreak, SysBound::Count},
    {"lineno", U, &page.lineno, SysBound::Count},
    {"linespaced", S, &page.linespaced, SysBound::Count},
    {"mcmddot", S, &loop.mcmddot},
    {"pagelines", S, &settings.pagelines},
    {"pageno", S, &page.pageno, SysBound::Count},
    {"ppflag", S, &page.ppflag},
    {"prevc", U, &loop.prevc},
    {"pwidth", S, &page.pwidth},
    {"sol2flag", S, &loop.sol2flag},
    {"solflag", S, &loop.solflag},
    {"spacelines", S, &page.spacelines, SysBound::Count},
    {"vexpflag", S, &line.vexpflag},
    {"wexpflag", S, &line.wexpflag},
    {"width", S, &settings.width},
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

void syswrite(const SysVar& v, int value) {
    switch (v.bound) {
    case SysBound::Any: break;
    case SysBound::Count: value = std::clamp(value, -countmax, countmax); break;
    // No line holds more columns than colpos describes; a larger indentation only
    // overflows the arithmetic of the blanks that make it.
    case SysBound::Indent: value = std::min(value, maxcols); break;
    // The columns of the line are those built so far: an assignment may shorten the line,
    // never point past its bytes.
    case SysBound::Xpos: value = std::clamp(value, 0, line.xpos); break;
    }
    *v.field = value;
}

double sysvalue(const SysVar& v) {
    if (v.type == SysType::Unsigned) return static_cast<unsigned>(*v.field);
    return *v.field;
}

}  // namespace zam
