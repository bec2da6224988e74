// Run driver: program entry, the argument scan, the run over the inputs and the end.
// The run state it sets up lives in core/runstate.h.
#pragma once

#include <string>

#include "core/runstate.h"

namespace zam {

// The whole program; returns the exit status. main calls nothing else.
int run(int argc, char** argv);

// Restores every subsystem's state to its start, as a new process would find it; run
// does this first, so the library can run again in one process (tests, fuzzing).
void resetstate();

// True when a command-line argument names an input file.
bool isfilearg(const std::string& arg);

}  // namespace zam
