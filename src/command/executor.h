// The command-line executor: command lines cut into commands, and single commands.
#pragma once

#include <string>

namespace zam {

struct ExecState {
    std::string curcmd;      // the command being executed, shown in messages
};
extern ExecState exec;

// Executes a command line: commands separated by blanks.
void runcmdline(const char* text);
// Executes exactly one command.
void runcmd(const char* text);

}  // namespace zam
