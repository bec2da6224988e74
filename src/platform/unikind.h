// What a Unicode character is for the line model: how many columns it takes and how it
// meets its neighbours. A table of ranges made from the Unicode database.
#pragma once

#include <cstdint>

namespace zam {

enum class UniKind : unsigned char {
    wide,       // two columns, written like Japanese (East Asian Width W or F)
    word,       // one column, a letter, digit or spacing mark: part of a word
    narrow,     // one column, a symbol or punctuation mark
    ambig,      // ambiguous width symbol or punctuation mark
    ambigword,  // ambiguous width letter or digit (Greek, Cyrillic, accented Latin)
    mark,       // no column: a combining mark, variation selector or emoji modifier
    joiner,     // no column, never a break on either side (ZWJ, word joiner, U+FEFF)
    nobreak,    // a no-break space: one column, never a break on either side
};

// The kind of a code point; ASCII is narrow or a word character as it is a letter or not.
UniKind unikind(std::uint32_t cp);

}  // namespace zam
