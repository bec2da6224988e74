// The formatting-mode stack: saves the formatting switches and values in force and
// brings them back, explicitly or after a count of output lines. Owns `modestack`.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zam {

inline constexpr int modesettings = 51;  // settings one saved mode holds

struct SavedMode {
    std::array<std::uint8_t, modesettings> bytes{};  // one byte per setting
    std::int16_t count = -1;  // output lines until the mode returns by itself, -1 for none
};

struct ModeStack {
    std::vector<SavedMode> entries;  // saved modes, the newest last
};
extern ModeStack modestack;

// Pushes the current mode with a line count (-1 for none).
void modesave(int count);
// Puts a saved mode back in force: which 0 or more takes the newest entry, -1 the
// nearest entry without a line count, -2 the oldest; the entries above it are dropped.
// Does nothing on an empty stack.
void moderestore(int which);
// Called by the writer after each output line end (declared in line.h): counts down the
// newest entry and restores it when its count runs out.

}  // namespace zam
