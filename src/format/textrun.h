// Running a text through the formatting loop as a nested source: what the macro layer
// (which defines it) offers the layers beneath it, for bodies, replacement texts and
// the text built-ins.
#pragma once

#include <cstddef>

namespace zam {

// Formats the text as input of its own: its text lines are formatted and its marked
// command lines run. An error inside ends only this text (the loop-control flag then
// reads as a return). Defined in macro/body.cpp.
void runtext(const char* text, std::size_t len);

}  // namespace zam
