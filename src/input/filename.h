// File-name helpers for includes, temporary files, the output file and the progress
// line: extensions, directory joins and base names, all aware of Shift-JIS trail bytes
// (a trail byte 0x5C is part of a character, never a "\" separator).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

// Position of the extension's "." (the last one, unless a "\" or "/" follows it);
// npos when the name has none.
std::size_t extof(std::string_view name);
// True when the name says where it lives: it starts with ".", "/" or "\", or names a
// drive ("X:"). Such a name is never looked for in the include folder.
bool hasdir(std::string_view name);
// Appends the name to the folder in dir: trailing white space is removed and a "/"
// added unless the folder is empty or already ends in "\" or "/".
void joindir(std::string& dir, std::string_view name);
// The folder and the name joined as joindir does.
std::string newjoin(std::string_view dir, std::string_view name);
// The name with its extension replaced (or added): ext with or without its ".".
std::string newext(std::string_view name, std::string_view ext);
// The part after a drive prefix and the last "\" or "/".
std::string basename(std::string_view name);
// True when the names are equal, ignoring the case of ASCII letters.
bool samename(std::string_view a, std::string_view b);

}  // namespace zam
