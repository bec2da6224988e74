// The reply: the text answer of the last query, expression command, return or macro
// call. Program options print it to the output.
#pragma once

#include <string>
#include <string_view>

namespace zam {

struct HeldTree;
class AloneWalks;

struct ReplyState {
    std::string cmdreply;    // the reply text; empty when there is none (read replytext)
    double replynum = 0;     // while numdue: the reply is the text of this whole number
    bool numdue = false;     // the text is made when the reply is read: a loop's
                             // expression commands reply numbers nobody reads
};
extern ReplyState replystate;

// The reply text, made first when the reply is a number kept alone.
const std::string& replytext();

// Stores a copy of the text as the reply (empty clears it); when the command came from
// the program's command line, also writes it and CR LF to the output and stops standard
// input from being read.
void reply(std::string_view text);
// The decimal form of n as the reply.
void replynum(long n);
// Releases the reply.
void clearreply();
// Evaluates the text as an expression (mode 0: a comma expression over the whole text,
// 3: exactly one primary) and makes the result the reply.
void evalreply(const char* text, int mode);
// evalreply of a text run again and again, through the parsed form its holder keeps.
void evalreply(HeldTree& held, const char* text, int mode);
// evalreply of a held text that walks alone (see walksalone), by one of the walks.
void alonereply(AloneWalks& walks, const HeldTree& held);

}  // namespace zam
