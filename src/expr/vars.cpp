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

void setvarnum(std::string_view name, std::string_view value, const double* num) {
    VarList& list = listof(name);
    auto before = list.before_begin();
    for (auto it = list.begin(); it != list.end(); before = it++) {
        if (it->name != name) continue;
        if (value.empty()) {
            list.erase_after(before);
            return;
        }
        it->value.assign(value);
        it->hasnum = num != nullptr;
        it->num = num ? *num : 0;
        return;
    }
    if (!value.empty())
        list.push_front(Var{std::string(name), std::string(value), num ? *num : 0, num != nullptr});
}

void setvar(std::string_view name, std::string_view value) {
    setvarnum(name, value, nullptr);
}

std::string_view readname(std::string_view name, double* num) {
    name = cutname(name);
    if (!name.empty() && name[0] == '.') {
        const SysVar* v = sysvarof(name);
        if (num) *num = v ? sysvalue(*v) : 0;
        return {};
    }
    for (Var& v : listof(name)) {
        if (v.name != name) continue;
        if (num) {
            if (!v.hasnum) {
                v.num = strnum(v.value.c_str());
                v.hasnum = true;
            }
            *num = v.num;
        }
        return v.value;
    }
    if (num) *num = 0;
    return {};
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

void writenamenum(std::string_view name, std::string_view value, double x) {
    // A whole number below 15 digits is written exactly, so its text reads back as x.
    bool exact = x == std::trunc(x) && std::fabs(x) < 1e15 && !(x == 0 && std::signbit(x));
    if (!exact || (!name.empty() && name[0] == '.')) {
        writename(name, value);
        return;
    }
    setvarnum(cutname(name), value, &x);
}

}  // namespace zam
