// Pieces of the %-conversions that built-in functions share: value formatting by a
// format specification, Roman numerals, ordinals, kanji digits, environment variables. Each writes a
// text at out (lim is the last byte its NUL may take; a text that does not fit is the
// fatal "Eval buffer over"), terminates it and returns its length.
#pragma once

#include <cstddef>
#include <string_view>

namespace zam {

// Longest format specification that is used; the rest of a longer one is ignored.
inline constexpr std::size_t maxspec = 50;
// Widths and precisions are read up to this bound: any larger one gives a text that no
// evaluation buffer (at most 32,767 bytes) holds, so the result is unchanged by it.
inline constexpr int maxfmtwidth = 65535;

// Formats a value's text by a format specification: flags "-+ #", width, precision and a type letter.
// Reports "Invalid Format: %s" and "Unknown format type: %c".
int fmtvalue(char* out, const char* lim, std::string_view spec, std::string_view text);
// n in Roman numerals for 1..3999 (lower or upper case), else in decimal.
int romannum(char* out, const char* lim, long n, bool upper);
// n in decimal with its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 21st.
int ordinal(char* out, const char* lim, long n);
// The text with its digits as kanji numerals and ',' '.' as 、 and ・ (full-width
// digits and punctuation count as their ASCII forms).
int kanjidigits(char* out, const char* lim, std::string_view text);
// The value of an environment variable, its name (at most 127 bytes) in upper case;
// empty when unset.
int envtext(char* out, const char* lim, std::string_view name);

}  // namespace zam
