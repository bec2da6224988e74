// The help screen, in Shift-JIS, and the English help of --help.
#pragma once

#include <string>

namespace zam {

// The first line of the help screen: the banner with the program's version.
std::string helpbanner();
// The lines after the banner.
extern const char* const helplines[];
extern const int helplinecount;

// The help of --help outside a Japanese locale: English, ASCII, lines ending in LF.
extern const char* const helpenglish;

}  // namespace zam
