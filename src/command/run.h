// Reading and running a command line: what the command layer offers the formatting
// layer beneath it, which meets command lines in the text and in the rule strings of
// saved modes.
#pragma once

#include <string>

namespace zam {

// The flags the "-" prefix turns off; "~{" in the text runs the same line.
inline constexpr const char* resetcmds =
    "w- f- a- sj- aj- ac- ar- ab- ai- af- as- ss- al- h- ip- ii- il-";

// Reads a command line from the input at the current position, joining the lines that
// end with a continuation mark "\"; comments are cut off.
std::string readcmdline();

// readcmdline, except that a line whose bytes and surroundings match one kept by the
// running macro body (command/keptlines.h) gives the kept text, which lasts as long as
// the body runs, and leaves hold alone. Any other line is read into hold (and kept
// when a body runs and its store has room), and hold's text is returned.
const char* nextcmdline(std::string& hold);

// Executes a command line: commands separated by blanks, each with its prefixes.
void runcmdline(const char* text);

}  // namespace zam
