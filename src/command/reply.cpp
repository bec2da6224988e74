// The reply of queries and expression commands, printed for program options.
#include "command/reply.h"

#include <string>

#include "core/runstate.h"
#include "core/settings.h"
#include "expr/compiled.h"
#include "expr/eval.h"
#include "expr/value.h"
#include "platform/stream.h"

namespace zam {

// The single reply shared by queries and expression commands. reply, replynum and the eval forms
// overwrite it, and replytext reads it.
ReplyState replystate;

// A deferred number is written into cmdreply through assignnum on the first read, and numdue is
// dropped. Later reads therefore return the same text without formatting it again.
const std::string& replytext() {
    if (replystate.numdue) {
        assignnum(replystate.cmdreply, replystate.replynum);
        replystate.numdue = false;
    }
    return replystate.cmdreply;
}

void reply(std::string_view text) {
    std::string copy(text);
    replystate.cmdreply = copy;
    replystate.numdue = false;
    // The text goes to the output only when command echo is on and an output file is open.
    // Standard input is then no longer read.
    if (drv.cmdecho && drv.outfile) {
        drv.outfile->write(copy.data(), copy.size());
        // Lines end in LF in UTF-8 mode, like every line written then.
        if (settings.uflag) drv.outfile->write("\n", 1);
        else drv.outfile->write("\r\n", 2);
        drv.readstdin = false;
    }
}

void replynum(long n) {
    reply(std::to_string(n));
}

void clearreply() {
    replystate.cmdreply.clear();
    replystate.numdue = false;
}

// evalwhole returns whether the result is a number with deferred text. The number is stored either
// way, and replytext uses it only while numdue holds.
void evalreply(const char* text, int mode) {
    double x = 0;
    replystate.numdue = evalwhole(text, mode, replystate.cmdreply, &x);
    replystate.replynum = x;
}

void evalreply(HeldTree& held, const char* text, int mode) {
    double x = 0;
    replystate.numdue = evalwhole(held, text, mode, replystate.cmdreply, &x);
    replystate.replynum = x;
}

void alonereply(AloneWalks& walks, const HeldTree& held) {
    double x = 0;
    replystate.numdue = walks.whole(held, replystate.cmdreply, &x);
    replystate.replynum = x;
}

}  // namespace zam
