// varadr, peek, peekb, poke, pokeb, peekstr and pokestr: bytes of user variables' values
// reached through handles. An access finds the variable by its slot's name each time:
// a byte outside the value as it is now (past its end, in a variable since deleted, a
// local variable of a call that has ended, a number that is no handle) reads as 0 and
// takes no write. Writes go through setvar, so the stored text stays the variable's
// own; they never change a value's length.
#include "builtins/handles.h"

#include <cmath>
#include <string>
#include <utility>

#include "builtins/io.h"
#include "core/settings.h"
#include "expr/value.h"
#include "expr/vars.h"
#include "input/sjis.h"
#include "macro/macro.h"

namespace zam {

HandleState handles;

namespace {

bool islocalname(std::string_view name) {
    return (name[0] >= 'a' && name[0] <= 'z') || name[0] == '$';
}

// The scope a variable of this name lives in now.
std::uint64_t frameof(std::string_view name) {
    return islocalname(name) ? macro.localframe : 0;
}

// What a handle designates: a variable and a byte offset in its value; name is null
// when the number is no handle or its variable is not reachable from here.
struct Place {
    const std::string* name = nullptr;
    std::size_t offset = 0;
};

Place place(double a) {
    if (!(a >= handlestride && a < (maxhandles + 1) * static_cast<double>(handlestride)))
        return {};
    auto k = static_cast<long>(a);
    auto slot = static_cast<std::size_t>(k / handlestride - 1);
    if (slot >= handles.slots.size()) return {};
    const HandleSlot& h = handles.slots[slot];
    if (h.frame != frameof(h.name)) return {};
    return {&h.name, static_cast<std::size_t>(k % handlestride)};
}

// The byte at a handle plus k, 0 outside a live value.
unsigned byteat(double a, std::size_t k) {
    Place p = place(a);
    if (!p.name) return 0;
    std::string_view v = getvar(*p.name);
    std::size_t at = p.offset + k;
    return at < v.size() ? static_cast<unsigned char>(v[at]) : 0;
}

// Stores the bytes from a handle on; those that fall outside the value are dropped.
void store(double a, std::string_view bytes) {
    Place p = place(a);
    if (!p.name || bytes.empty()) return;
    std::string_view v = getvar(*p.name);
    if (p.offset >= v.size()) return;
    std::string text(v);
    std::size_t n = std::min(bytes.size(), text.size() - p.offset);
    text.replace(p.offset, n, bytes.substr(0, n));
    setvar(*p.name, text);
}

}  // namespace

// A handle of the value of the user variable s; 0 for no name, a system variable, an
// empty value, or when every slot is taken.
int fn_varadr(Out o, std::string_view s, int) {
    std::string_view name = s.substr(0, varnamemax);
    if (name.empty() || name[0] == '.' || getvar(name).empty()) return putnum(o, 0);
    std::pair<std::string, std::uint64_t> key(name, frameof(name));
    auto it = handles.slotof.find(key);
    if (it == handles.slotof.end()) {
        if (handles.slots.size() == maxhandles) return putnum(o, 0);
        handles.slots.push_back({key.first, key.second});
        it = handles.slotof.emplace(std::move(key), handles.slots.size() - 1).first;
    }
    return putnum(o, static_cast<double>(it->second + 1) * handlestride);
}

double fn_peek(double a) {
    if (builtin.nargs != 1) return 0;
    return byteat(a, 0) | byteat(a, 1) << 8;
}

double fn_peekb(double a) {
    return builtin.nargs == 1 ? byteat(a, 0) : 0;
}

int fn_poke(Out, double a, double v) {
    if (builtin.nargs != 2) return 0;
    auto x = static_cast<unsigned>(toint32(v));
    char bytes[2] = {static_cast<char>(x & 0xFF), static_cast<char>((x >> 8) & 0xFF)};
    store(a, {bytes, 2});
    return 0;
}

int fn_pokeb(Out, double a, double v) {
    if (builtin.nargs != 2) return 0;
    char byte = static_cast<char>(toint32(v) & 0xFF);
    store(a, {&byte, 1});
    return 0;
}

// One argument: the character at a (both bytes of a double-byte one). Two: n bytes
// from a, as many as the value holds.
int fn_peekstr(Out o, double a, double n) {
    Place p = place(a);
    if (!p.name) return 0;
    std::string_view v = getvar(*p.name);
    if (p.offset >= v.size()) return 0;
    v.remove_prefix(p.offset);
    std::size_t len;
    if (builtin.nargs < 2) {
        len = v.size() >= 2 && islead(static_cast<unsigned char>(v[0])) &&
                      istrailbyte(static_cast<unsigned char>(v[1]))
                  ? 2
                  : 1;
    } else {
        if (!(n >= 1)) return 0;
        len = n < static_cast<double>(v.size()) ? static_cast<std::size_t>(n) : v.size();
    }
    std::string bytes(v.substr(0, len));
    return put(o, 0, bytes);
}

// The handle is read from the text of a; the bytes of s are stored from there on,
// without a NUL.
int fn_pokestr(Out, std::string_view a, std::string_view s) {
    if (builtin.nargs != 2) return 0;
    std::string at(a);
    store(strnum(at.c_str()), s);
    return 0;
}

}  // namespace zam
