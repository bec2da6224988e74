// Handles of variable values (varadr, peek, poke and the rest). A handle is a number
// that names a slot of a table and a byte offset: slot k holds the name of a user
// variable (and, for a local one, the macro call it belongs to), so an access reads
// the variable's value as it is now and never keeps an address. Owns HandleState
// `handles`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zam {

// A handle is (slot + 1) * handlestride + offset: every value has 65,536 addressable
// bytes and every handle fits a signed 32-bit number.
inline constexpr long handlestride = 65536;
inline constexpr std::size_t maxhandles = 32767;   // variables that can get a handle

struct HandleSlot {
    std::string name;         // the variable's name
    std::uint64_t frame = 0;  // a local variable's scope (the macro call), else 0
};

struct HandleState {
    std::vector<HandleSlot> slots;   // one per variable given a handle, at most maxhandles
    std::map<std::pair<std::string, std::uint64_t>, std::size_t> slotof;  // (name, frame)
};
extern HandleState handles;          // defined in handles.cpp

}  // namespace zam
