// Maps keyed by a text that are looked up with a string_view, without making a string
// of the key (the stores of parsed expressions and of statement items).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zam {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace zam
