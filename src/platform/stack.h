// The machine stack: how much of it the run has used, so that deep nesting (includes,
// calls, expressions) is refused with its message before the stack runs out.
#pragma once

#include <cstddef>

namespace zam {

// Records where the run's stack starts (the caller's frame) and how much of the stack
// it may use: the process's stack limit, less a reserve for reporting and unwinding.
void markstackbase();

namespace stackdetail {
extern const char* base;      // the frame markstackbase was called from
extern std::size_t usable;    // bytes the run may take below it
}  // namespace stackdetail

// True when the stack in use below the mark has reached what the run may use. Always
// false before markstackbase.
inline bool stacklow() {
    if (!stackdetail::base) return false;
    auto here = static_cast<const char*>(__builtin_frame_address(0));
    return here < stackdetail::base &&
           static_cast<std::size_t>(stackdetail::base - here) > stackdetail::usable;
}

}  // namespace zam
