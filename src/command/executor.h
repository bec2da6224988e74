// The command-line executor: command lines read from the input with comments and
// continuation lines, cut into commands, their prefixes, and single commands.
// Owns ExecState `exec`.
#pragma once

#include <string>

#include "command/run.h"

namespace zam {

struct ExecState {
    std::string curcmd;      // the command being executed, shown in messages
    int blockdepth = 0;      // nested blocks open while a block is read line by line
};
extern ExecState exec;

// The flag "--" turns off besides those of the "-" prefix (resetcmds, run.h).
inline constexpr const char* reset2cmds = "r-";

// Reads a command line from the input at the current position, joining the lines
// that end with a continuation mark "\"; comments are cut off.
std::string readcmdline();
// End of the command text of one physical line: comments and the continuation mark
// are excluded. `continued` is set for the second and later lines of a chain.
const char* cmdend(const char* text, bool continued);
// End of one command word: groups and delimited string parameters are taken whole.
const char* wordend(const char* text);
// How the command text at text starts (at a byte that is no white space), as the
// executor decides it once the prefixes before it are handled: an expression line ("#", not "##"), whose
// expression runs and nothing else of the line; or a leading name that the statement
// and macro layer is offered with the rest of the line (a word that starts with a
// letter, "_" or a byte from 0x80 up, with no primary opener after it); or neither.
struct CmdHead {
    const char* expr = nullptr;      // the expression after "#", or null
    const char* name = nullptr;      // the leading name, or null
    const char* nameend = nullptr;   // where the name ends: the rest of the line
};
CmdHead cmdhead(const char* text);
// Handles the prefixes at the start of the rest of a line; returns where the next
// ordinary command starts, or nullptr when the rest of the line has been consumed.
const char* runprefixes(const char* text);
// Executes exactly one command.
void runcmd(const char* text);
// Runs a command line from within a command (a setting's command text), keeping the
// current command for later messages.
void runnested(const std::string& text);
// True when the text starts with one of the primary openers of expressions.
bool isexprstart(const char* text);
// Closing-brace test for blocks read line by line: true when the line closes the
// outermost open block (end receives the position after the "}"); counts nested
// blocks that open at the line end (position: the end of the line's command text).
bool blockend(const char* text, const char* position, bool inside, const char** end);

}  // namespace zam
