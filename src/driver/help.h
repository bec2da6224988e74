// The lines of the help screen, in Shift-JIS.
#pragma once

namespace zam {

extern const char* const helplines[];
extern const int helplinecount;

}  // namespace zam
