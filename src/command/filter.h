// External command filters: the "!" prefix runs a command through the command
// interpreter and formats its output in place; the lines after it can be its standard
// input (a here-document ending at a "}" command line) or go to a file.
#pragma once

namespace zam {

// Executes the rest of a command line after "!". The reply becomes the command's exit
// status (0 when nothing ran).
void filter(const char* text);

}  // namespace zam
