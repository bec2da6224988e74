// Include files: the "@" command, the default extension, the include folder of ZAMPATH
// and the nested formatting run over the file.
#pragma once

#include <string>
#include <vector>

namespace zam {

// The default extension of include names, tried in both spellings since names are
// case-sensitive here.
inline constexpr const char* inclext[] = {"ZAM", "zam"};

// Formats a file in place of the command, as one more piece of the document: only the
// input position (name, stream, line numbers, pushed text) and the include flag are
// restored afterwards. exact: the name as given, no default extension, no search.
void include(const std::string& name, bool exact);

// The names an include tries, in order: the name (with the default extension unless
// exact or it has one), then the same in the ZAMPATH folder and in the program's data
// folders, unless exact or the name says where it lives.
std::vector<std::string> includenames(const std::string& name, bool exact);

}  // namespace zam
