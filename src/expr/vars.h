// User variables (named texts, global or local to the running macro) and the access
// by name that expressions use for them and for system variables. Owns VarState `vars`.
#pragma once

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>

namespace zam {

struct Var {
    std::string name;   // the variable's name (at most 127 bytes when set by expressions)
    std::string value;  // its text, never empty; not written yet while textdue
    double num = 0;     // the numeric reading of the text, when hasnum
    bool hasnum = false;  // num is known (a loop reads its counter many times)
    bool numtext = false; // the text is the "%.15g" text of num, a whole number: it can be
                          // made from num alone
    bool textdue = false; // numtext, and the text is made only when it is read: a loop
                          // that counts writes numbers, not texts
};

// A number never handed out before (0 never is).
std::uint64_t newstamp();

// The variables of one list, newest first, with a stamp: a number that changes whenever
// a variable is added to or removed from the list or its contents move to another list,
// so a place in the list found once stays good while the stamp is the same.
struct VarList {
    std::forward_list<Var> list;
    std::uint64_t stamp = newstamp();

    VarList() = default;
    VarList(VarList&& o) noexcept : list(std::move(o.list)), stamp(o.stamp) { o.stamp = newstamp(); }
    VarList& operator=(VarList&& o) noexcept {
        list = std::move(o.list);
        stamp = o.stamp;
        o.stamp = newstamp();
        return *this;
    }
    VarList(const VarList&) = delete;
    VarList& operator=(const VarList&) = delete;

    bool empty() const { return list.empty(); }
    auto begin() { return list.begin(); }
    auto end() { return list.end(); }
};

struct VarState {
    VarList globalvars;  // names not starting with a..z or $: live for the whole run
    VarList localvars;   // names starting with a..z or $: the running macro's own list
};
extern VarState vars;    // defined in vars.cpp

inline constexpr std::size_t varnamemax = 127;  // bytes of a name that count

// The text of a variable, made from its number first when it is due.
std::string_view vartext(Var& v);
// The numeric reading of a variable, read from its text the first time.
double varnum(Var& v);

// Where a parsed expression keeps the variable a name found: valid while the stamp is
// that of the name's list.
struct VarSlot {
    Var* var = nullptr;
    std::uint64_t stamp = 0;
};
// The list of user variables a name belongs to (by its first byte): names starting with
// a..z or $ are the running macro's own.
inline VarList& varlistof(std::string_view name) {
    char c = name.empty() ? '\0' : name[0];
    return (c >= 'a' && c <= 'z') || c == '$' ? vars.localvars : vars.globalvars;
}
// The user variable of a name (already cut to varnamemax; not a system variable) in
// its list, or nullptr, found through the slot while the list has not changed since.
Var* searchslot(VarList& list, std::string_view name, VarSlot& slot);
inline Var* findvarin(VarList& list, std::string_view name, VarSlot& slot) {
    return slot.stamp == list.stamp ? slot.var : searchslot(list, name, slot);
}
// Sets a variable to a whole number below 15 digits (not -0) whose text is made when it
// is read.
inline void setwhole(Var& v, double x) {
    v.num = x;
    v.hasnum = true;
    v.numtext = true;
    v.textdue = true;
}
// setwhole of the user variable of a name (cut as for findvarin), added when there is
// none: the slot alone answers while the list has not changed.
void setvarwholeslow(VarList& list, std::string_view name, VarSlot& slot, double x);
inline void setvarwholein(VarList& list, std::string_view name, VarSlot& slot, double x) {
    if (slot.stamp == list.stamp && slot.var) setwhole(*slot.var, x);
    else setvarwholeslow(list, name, slot, x);
}

// The value of a variable; empty when there is none. It views the whole stored text,
// so its data() is NUL-terminated; valid until the variable changes.
std::string_view getvar(std::string_view name);
// Sets a variable; the empty text deletes it.
void setvar(std::string_view name, std::string_view value);
// Sets a variable to the text of a number; num, when not null, is the exact numeric
// reading of that text, kept so that reading it back needs no conversion.
void setvarnum(std::string_view name, std::string_view value, const double* num);

// Reads the variable named by the bytes (cut to 127). A name starting with a period is
// a system variable: its integer goes to *num and the text is empty. Any other name
// gives its text, and *num (when asked for) its numeric reading.
// An unknown system variable is "Unknown system variable: %s" (quiet mode: 0).
std::string_view readname(std::string_view name, double* num);
// Assigns a text to the variable named by the bytes (cut to 127). A system variable
// receives the numeric reading truncated to 32 bits; the empty text deletes a user one.
void writename(std::string_view name, std::string_view value);
// writename for the text of a number just computed: x is the number whose "%.15g"
// text value is.
void writenamenum(std::string_view name, std::string_view value, double x);

}  // namespace zam
