// Error reporting with recovery and console messages. Owns the error counter.
#include "core/diag.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/runstate.h"
#include "platform/console.h"
#include "platform/stream.h"

namespace zam {

DiagState diag;

namespace {

// The message of a report, formatted before anything else happens: the report never
// returns, so its argument list is ended here. Messages fit the fixed buffer but for the
// texts quoted in them, which get a string of their size.
class Message {
public:
    Message(const char* fmt, va_list ap) {
        if (!fmt) return;
        va_list again;
        va_copy(again, ap);
        int n = std::vsnprintf(fixed_, sizeof fixed_, fmt, ap);
        if (n >= static_cast<int>(sizeof fixed_)) {
            long_.resize(static_cast<std::size_t>(n));
            std::vsnprintf(long_.data(), long_.size() + 1, fmt, again);
            text_ = long_.c_str();
        } else if (n >= 0) {
            text_ = fixed_;
        }
        va_end(again);
    }
    const char* text() const { return text_; }

private:
    char fixed_[512];
    std::string long_;
    const char* text_ = "";
};

// The shared body of errmsg and fatalmsg.
[[noreturn]] void report(bool fatal, const char* msg) {
    diag.error++;
    if (fatal || (!drv.inrun && !drv.inincl)) diag.failed = true;
    flushall();
    if (!drv.inrun && !drv.inincl) {
        freshline(true);
        std::fputs("ZAM: \a*** ", stderr);
        std::fputs(msg, stderr);
        std::fputs(" ***\n", stderr);
        // A fatal error while the termination codes are written ends a finished run.
        finish(fatal && diag.finishing ? 3 : 2);
    }
    endprogress();
    freshline(true);
    std::fprintf(stderr, "%s %4u \a*** ", drv.inname.c_str(), static_cast<unsigned>(drv.ilineno));
    if (*msg) {
        std::fputs(msg, stderr);
        std::fputs(" ***", stderr);
    }
    std::fputs(fatal ? " !!\n" : "\n", stderr);
    if (fatal) finish(3);
    moreline();
    throw RecoverableError{};
}

}  // namespace

void errmsg(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    Message msg(fmt, ap);
    va_end(ap);
    report(false, msg.text());
}

void fatalmsg(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    Message msg(fmt, ap);
    va_end(ap);
    report(true, msg.text());
}

void errnote(const char* fmt, ...) {
    diag.error++;
    va_list ap;
    va_start(ap, fmt);
    if (drv.inrun || drv.inincl) {
        endprogress();
        freshline(true);
        std::fprintf(stderr, "%s %4u \a*** ", drv.inname.c_str(), static_cast<unsigned>(drv.ilineno));
    } else {
        freshline(true);
        std::fputs("ZAM: \a*** ", stderr);
    }
    std::vfprintf(stderr, fmt, ap);
    std::fputs(" ***\n", stderr);
    va_end(ap);
}

// A message joins what the message stream left on the line, but not a prompt, typed
// text or a line of output.
void consolemsg(const char* fmt, ...) {
    endprogress();
    freshline(false);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
}

void pollbreak() {
    if (!breakflag) return;
    breakflag = 0;
    fatalmsg("USER ABORT");
}

}  // namespace zam
