// The reply of queries and expression commands, printed for program options.
#include "command/reply.h"

#include <string>

#include "core/runstate.h"
#include "expr/eval.h"
#include "platform/stream.h"

namespace zam {

ReplyState replystate;

void reply(std::string_view text) {
    std::string copy(text);
    replystate.cmdreply = copy;
    if (drv.cmdecho && drv.outfile) {
        drv.outfile->write(copy.data(), copy.size());
        drv.outfile->write("\r\n", 2);
        drv.readstdin = false;
    }
}

void replynum(long n) {
    reply(std::to_string(n));
}

void clearreply() {
    replystate.cmdreply.clear();
}

std::size_t evalreply(const char* text, int mode) {
    replystate.cmdreply = evalstring(text, mode);
    return replystate.cmdreply.size();
}

}  // namespace zam
