// Error reporting with recovery and console messages. Owns the error counter.
#include "core/diag.h"

#include <cstdarg>
#include <cstdio>

#include "core/runstate.h"
#include "platform/console.h"
#include "platform/stream.h"

namespace zam {

DiagState diag;

namespace {

// The shared body of errmsg and fatalmsg.
[[noreturn]] void report(bool fatal, const char* fmt, va_list ap) {
    diag.error++;
    flushall();
    if (!drv.inrun && !drv.inincl) {
        freshline(true);
        std::fputs("ZAM: \a*** ", stderr);
        std::vfprintf(stderr, fmt, ap);
        std::fputs(" ***\n", stderr);
        // A fatal error while the termination codes are written ends a finished run.
        finish(fatal && diag.finishing ? 3 : 2);
    }
    endprogress();
    freshline(true);
    std::fprintf(stderr, "%s %4u \a*** ", drv.inname.c_str(), static_cast<unsigned>(drv.ilineno));
    if (fmt && *fmt) {
        std::vfprintf(stderr, fmt, ap);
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
    report(false, fmt, ap);
}

void fatalmsg(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    report(true, fmt, ap);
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
