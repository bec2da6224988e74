// The kinds of Unicode characters, looked up in a table of ranges.
#include "platform/unikind.h"

#include <algorithm>
#include <iterator>

namespace zam {

namespace {

constexpr std::uint32_t ranges[] = {
#include "platform/unikind_table.inc"
};

}  // namespace

UniKind unikind(std::uint32_t cp) {
    if (cp < 0x80) {
        bool alnum = (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
        return alnum ? UniKind::word : UniKind::narrow;
    }
    // The last range that starts at or before cp.
    auto it = std::upper_bound(std::begin(ranges), std::end(ranges), cp,
                               [](std::uint32_t v, std::uint32_t r) { return v < (r >> 8); });
    return static_cast<UniKind>(*(it - 1) & 0xFF);
}

}  // namespace zam
