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

// Runs the ZAM value as one command line, each command read in the mode in force when
// it runs: the commands after one that turns UTF-8 mode on (u, u+, u1 ...) are read as
// UTF-8, those before it as Shift-JIS.
void runzam(const char* value);

// Runs an option (optiontext, then run); an option read as Shift-JIS that holds bytes
// of 128 or more gets a note when UTF-8 mode is turned on after it.
void runoptionnoted(const char* arg, void (*run)(const std::string& text));

// Forgets the texts read as Shift-JIS that a later u would note (a new run starts with
// none).
void resetedges();

// The exact words --help and --version, recognised before the argument scan: 1 help,
// 2 version, 0 neither (the first one found counts).
int helpword(int argc, char** argv);

}  // namespace zam
