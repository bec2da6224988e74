// Running a command line: what the command layer offers the formatting layer beneath it,
// which meets command lines in the text and in the rule strings of saved modes.
#pragma once

namespace zam {

// Executes a command line: commands separated by blanks, each with its prefixes.
void runcmdline(const char* text);

}  // namespace zam
