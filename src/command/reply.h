// The reply: the text answer of the last query, expression command, return or macro
// call. Program options print it to the output.
#pragma once

#include <string>
#include <string_view>

namespace zam {

struct ReplyState {
    std::string cmdreply;    // the reply text; empty when there is none
};
extern ReplyState replystate;

// Stores a copy of the text as the reply (empty clears it); when the command came from
// the program's command line, also writes it and CR LF to the output and stops standard
// input from being read.
void reply(std::string_view text);
// The decimal form of n as the reply.
void replynum(long n);
// Releases the reply.
void clearreply();
// Evaluates the text as an expression (mode 0: a comma expression over the whole text,
// 3: exactly one primary), makes the result the reply and returns its length.
std::size_t evalreply(const char* text, int mode);

}  // namespace zam
