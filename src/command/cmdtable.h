// The command table: names of one or two lower-case letters with their handlers.
#pragma once

namespace zam {

// Executes the word when it is a table command and returns true; false otherwise
// (the word is then an expression or an unknown command).
bool runtable(const char* word);

}  // namespace zam
