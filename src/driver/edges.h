// The run at home on a UTF-8 system: the console following the terminal's code set, the
// note that suggests -u, command-line texts in UTF-8 mode, --help and --version.
#pragma once

#include <string>

namespace zam {

// Start-up: installs the hooks of the UTF-8 conversion and converts the text of a standard
// output or error that is a UTF-8 terminal.
void setupedges();

// The text of an option as the formatter reads it: converted from UTF-8 in UTF-8 mode.
std::string optiontext(const char* arg);

// The ZAM value as the formatter reads it: converted from UTF-8 when its first command
// is u (the mode it switches on covers the rest of the line too).
std::string zamtext(const char* value);

// The exact words --help and --version, recognised before the argument scan: 1 help,
// 2 version, 0 neither (the first one found counts).
int helpword(int argc, char** argv);

}  // namespace zam
