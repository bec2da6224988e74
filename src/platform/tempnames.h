// Names of the temporary files the program holds, kept where an end at once (a second
// Ctrl+C, "Memory over", a signal that ends the program) can still remove them. Owns the
// list of held names; anything that makes a temporary file holds its name here.
#pragma once

#include <string>

namespace zam {

// Adds a name to the list; the owner removes the file itself on an ordinary end.
void holdtemp(const std::string& name);
// Takes a name off the list (its file was removed, renamed or is kept on purpose).
void droptemp(const std::string& name);
// Removes every file on the list. Async-signal-safe: walks the list and calls only
// unlink, so a signal handler may call it; the list itself is left as it is.
void removetemps();
// Number of names held (for tests).
int heldtemps();

}  // namespace zam
