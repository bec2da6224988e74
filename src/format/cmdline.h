// Command lines met in the text: the rest of an input line run as a command line.
#pragma once

namespace zam {

// Reads the rest of the input line (with its continuation lines) and runs it. When the
// command line began at the start of an input line (atstart) and the output line has
// no body yet, a new paragraph starts so that changed settings take effect at once.
void linecmd(bool atstart);

// The command-line marker at the start of an input line: the line is a command line.
// True when curc was taken that way (it then reads as the previous character).
bool markedline();

}  // namespace zam
