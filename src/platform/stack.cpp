// The stack limit of the process, read once per run.
#include "platform/stack.h"

#include <sys/resource.h>

#include <algorithm>

namespace zam {

namespace stackdetail {
const char* base = nullptr;
std::size_t usable = 0;
}  // namespace stackdetail

// The mark is this function's own frame, a few bytes below its caller's.
void markstackbase() {
    // An unlimited stack still meets other mappings somewhere: take the usual 8 MiB.
    constexpr std::size_t fallback = 8u << 20;
    std::size_t limit = fallback;
    struct rlimit rl {};
    if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        limit = static_cast<std::size_t>(rl.rlim_cur);
    limit = std::min<std::size_t>(limit, 1u << 30);
    // A message, the unwinding to a recovery point and the frames above the mark (the
    // program's entry, a test or fuzzing harness) need room of their own.
    std::size_t reserve = std::max<std::size_t>(limit / 8, 256u << 10);
    stackdetail::usable = limit > reserve ? limit - reserve : 0;
    stackdetail::base = static_cast<const char*>(__builtin_frame_address(0));
}

}  // namespace zam
