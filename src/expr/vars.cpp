// User variables in their two lists, and reading and writing any variable by name.
#include "expr/vars.h"

#include <cmath>
#include <string>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/sysvars.h"
#include "expr/value.h"

namespace zam {

VarState vars;

namespace {

VarList& listof(std::string_view name) {
    char c = name.empty() ? '\0' : name[0];
    return (c >= 'a' && c <= 'z') || c == '$' ? vars.localvars : vars.globalvars;
}

std::string_view cutname(std::string_view name) {
    return name.substr(0, varnamemax);
}

// The system variable of a name with its period; reports an unknown one.
const SysVar* sysvarof(std::string_view name) {
    if (const SysVar* v = findsysvar(name.substr(1))) return v;
    if (!settings.nwflag) {
        std::string shown(name);
        errmsg("Unknown system variable: %s", shown.c_str());
    }
    return nullptr;
}

}  // namespace

std::string_view getvar(std::string_view name) {
    for (const Var& v : listof(name))
        if (v.name == name) return v.value;
    return {};
}

void setvar(std::string_view name, std::string_view value) {
    VarList& list = listof(name);
    auto before = list.before_begin();
    for (auto it = list.begin(); it != list.end(); before = it++) {
        if (it->name != name) continue;
        if (value.empty()) list.erase_after(before);
        else it->value.assign(value);
        return;
    }
    if (!value.empty()) list.push_front(Var{std::string(name), std::string(value)});
}

std::string_view readname(std::string_view name, double* num) {
    name = cutname(name);
    if (!name.empty() && name[0] == '.') {
        const SysVar* v = sysvarof(name);
        if (num) *num = v ? sysvalue(*v) : 0;
        return {};
    }
    std::string_view text = getvar(name);
    if (num) *num = text.empty() ? 0 : strnum(text.data());
    return text;
}

void writename(std::string_view name, std::string_view value) {
    name = cutname(name);
    if (!name.empty() && name[0] == '.') {
        if (const SysVar* v = sysvarof(name)) {
            std::string text(value);
            syswrite(*v, toint32(strnum(text.c_str())));
        }
        return;
    }
    setvar(name, value);
}

}  // namespace zam
