// Error reporting with recovery points and console messages; what every layer calls
// when something goes wrong. Owns the error counter and the progress and pager state.
#pragma once

#include <string>

namespace zam {

// Thrown by errmsg inside a run; caught only at the recovery points (runinput, include,
// runtext). The message is already out, so it carries nothing.
struct RecoverableError {};

// Thrown by finish; caught only in main, which returns the status.
struct ExitRequest {
    int status;
};

struct DiagState {
    int error = 0;             // errors reported so far; system variable `error`
    bool progshown = false;    // a progress line stands on the console
    int spinidx = 0;           // next spinner frame
    int progtick = 0;          // output bytes before the next progress refresh
    std::string cachein, cacheout;    // names the display names were made from
    std::string showin, showout;      // display names
    long cachesize = -1;       // size of the input file shown
    int morecount = 22;        // lines left before the next "-- More --"
    int exitstatus = 0;        // worst status finish has been asked for
    bool finishing = false;    // finish has begun: the termination codes are out
    bool writefailed = false;  // a failed write has been reported
    bool failed = false;       // a fatal error, or an error outside a run, was reported:
                               // the output files of o keep their old contents
};
extern DiagState diag;

// Reports a recoverable error; never returns.
[[noreturn]] void errmsg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Reports a fatal error; never returns.
[[noreturn]] void fatalmsg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Reports an error that lets the run go on where it stands (a character the output cannot
// take, written as a replacement): counted and written like an error of errmsg, without
// unwinding to a recovery point.
void errnote(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Ends a standing progress line, then writes the text to the error stream.
void consolemsg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The end of the program belongs to the driver (driver.cpp) and the console display to the
// output layer (progress.cpp); they are declared here because every error may need them.

// Ends the program with the status (0 becomes 1 after reported errors): writes the
// termination codes and throws ExitRequest.
[[noreturn]] void finish(int status);

// Draws the progress line; final after an input has been formatted completely.
void progress(bool final);
// Draws a standing progress line once more and ends it with a line feed.
void endprogress();
// Called for every line that reaches the console: delay and "-- More --".
void moreline();

// Reports "USER ABORT" when the console interrupt has arrived.
void pollbreak();

}  // namespace zam
