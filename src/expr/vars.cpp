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

// Each call returns a new number, 1 first. A list takes one whenever a variable is added to it or
// removed from it, so a VarSlot stamped earlier no longer matches the list's stamp.
std::uint64_t newstamp() {
    static std::uint64_t last = 0;
    return ++last;
}

namespace {

// Names longer than varnamemax are cut, so two names that share their first varnamemax bytes are
// the same variable.
std::string_view cutname(std::string_view name) {
    return name.substr(0, varnamemax);
}

// The system variable of a name with its period; reports an unknown one.
const SysVar* sysvarof(std::string_view name) {
    if (const SysVar* v = findsysvar(name.substr(1))) return v;
    // With nwflag set an unknown name is dropped silently; callers still get nullptr.
    if (!settings.nwflag) {
        std::string shown(name);
        errmsg("Unknown system variable: %s", shown.c_str());
    }
    return nullptr;
}

// Linear scan from the front, comparing bytes exactly, so case matters.
Var* search(VarList& list, std::string_view name) {
    for (Var& v : list)
        if (v.name == name) return &v;
    return nullptr;
}

}  // namespace

// The number is parsed once and cached. Without an end, a text that is no number reads as its
// two-byte code: "ab" is 24930.
double varnum(Var& v) {
    if (!v.hasnum) {
        v.num = strnum(v.value.c_str());
        v.hasnum = true;
    }
    return v.num;
}

// A number stored without its text gets its "%.15g" text on first read.
std::string_view vartext(Var& v) {
    if (v.textdue) {
        assignnum(v.value, v.num);
        v.textdue = false;
    }
    return v.value;
}

// A missing variable and an empty one both give an empty view, since empty values are never
// stored.
std::string_view getvar(std::string_view name) {
    Var* v = search(varlistof(name), name);
    return v ? vartext(*v) : std::string_view{};
}

void setvarnum(std::string_view name, std::string_view value, const double* num) {
    VarList& vl = varlistof(name);
    auto& list = vl.list;
    auto before = list.before_begin();
    // before trails it so that erase_after can unlink the match from the singly linked list.
    for (auto it = list.begin(); it != list.end(); before = it++) {
        if (it->name != name) continue;
        if (value.empty()) {
            list.erase_after(before);
            vl.stamp = newstamp();
            return;
        }
        // An update in place keeps the node, and with it any VarSlot pointer, so the stamp is left
        // alone.
        it->value.assign(value);
        // A given number is cached, so varnum will not parse the new text again.
        it->hasnum = num != nullptr;
        it->num = num ? *num : 0;
        it->numtext = false;
        it->textdue = false;
        return;
    }
    if (value.empty()) return;
    list.push_front(Var{std::string(name), std::string(value), num ? *num : 0, num != nullptr});
    vl.stamp = newstamp();
}

// The result, possibly null, is recorded with the list's current stamp.
Var* searchslot(VarList& list, std::string_view name, VarSlot& slot) {
    slot = VarSlot{search(list, name), list.stamp};
    return slot.var;
}

void setvarwholeslow(VarList& list, std::string_view name, VarSlot& slot, double x) {
    Var* v = findvarin(list, name, slot);
    if (!v) {
        // A missing variable is added at the front with no text, and the list is restamped before
        // setwhole stores x.
        list.list.push_front(Var{std::string(name), std::string()});
        list.stamp = newstamp();
        v = &list.list.front();
    }
    setwhole(*v, x);
}

void setvar(std::string_view name, std::string_view value) {
    setvarnum(name, value, nullptr);
}

std::string_view readname(std::string_view name, double* num) {
    name = cutname(name);
    // The period test runs after the cut, on the shortened name.
    if (!name.empty() && name[0] == '.') {
        const SysVar* v = sysvarof(name);
        // System variables have no text; an unknown one reads as 0.
        if (num) *num = v ? sysvalue(*v) : 0;
        return {};
    }
    if (Var* v = search(varlistof(name), name)) {
        if (num) *num = varnum(*v);
        return vartext(*v);
    }
    if (num) *num = 0;
    return {};
}

void writename(std::string_view name, std::string_view value) {
    name = cutname(name);
    if (!name.empty() && name[0] == '.') {
        if (const SysVar* v = sysvarof(name)) {
            // The copy gives strnum a NUL-terminated text. toint32 truncates, so "3.9" stores 3
            // and "-3.9" stores -3 before syswrite bounds the value.
            std::string text(value);
            syswrite(*v, toint32(strnum(text.c_str())));
        }
        return;
    }
    setvar(name, value);
}

void writenamenum(std::string_view name, std::string_view value, double x) {
    // A whole number below 15 digits is written exactly, so its text reads back as x.
    if (!iswhole(x) || (!name.empty() && name[0] == '.')) {
        writename(name, value);
        return;
    }
    // The name is cut here because setvarnum does not cut it.
    setvarnum(cutname(name), value, &x);
}

}  // namespace zam
