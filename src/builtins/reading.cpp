// Built-ins that read the formatter's input or run text and command lines through it:
// get, read, unget, mtext, text, cmd and _.
#include <cmath>
#include <string>

#include "builtins/io.h"
#include "command/executor.h"
#include "command/reply.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "format/formatloop.h"
#include "format/textrun.h"
#include "input/reader.h"

namespace zam {

namespace {

// Reads characters with readc into o: a line (through its line feed) when count is
// negative, else count characters; stops early at the end of the input. A double-byte
// character is stored as its two bytes. A result that outgrows the buffer is the fatal
// "Eval buffer over" (the characters read are gone either way).
int readchars(Out o, double count) {
    int len = 0;
    char bytes[2];
    for (double k = 0; count < 0 || k < count; k += 1) {
        Code c = readc();
        if (c == endofinput) break;
        len += put(o, len, {bytes, static_cast<std::size_t>(putcode(bytes, c))});
        if (count < 0 && c == '\n') break;
    }
    return len;
}

// How many characters get and read take: -1 for a line (no argument, or -1), 0 for
// nothing (a count of 0 or less, or not a number).
double readcount(double n) {
    if (builtin.nargs == 0 || n == -1) return -1;
    return std::isnan(n) || n <= 0 ? 0 : std::trunc(n);
}

// Runs a command line from inside an expression. The line is not itself a program
// option, so a query in it is not echoed to the output: the reply is the caller's.
void runline(const char* s) {
    bool echo = drv.cmdecho;
    drv.cmdecho = false;
    struct Restore {
        bool echo;
        ~Restore() { drv.cmdecho = echo; }
    } restore{echo};
    clearreply();
    runnested(s);
}

// Runs a text through the formatting loop as input that starts at a line start (its
// first line may be a command line); the position in the input around it is kept, so a
// text that ends inside a line does not hide the command line that follows the call.
void runtextline(std::string_view s) {
    struct Restore {
        int solflag = loop.solflag, sol2flag = loop.sol2flag;
        ~Restore() {
            loop.solflag = solflag;
            loop.sol2flag = sol2flag;
        }
    } restore;
    loop.solflag = loop.sol2flag = 1;
    runtext(s.data(), s.size());
}

}  // namespace

int fn_get(Out o, double n) {
    return readchars(o, readcount(n));
}

// In a text run the pushed text is set aside for the read, so the characters come from
// the input stream beneath it; the text is pending again afterwards.
int fn_read(Out o, double n) {
    double count = readcount(n);
    if (!in.textonly) return readchars(o, count);
    std::string pending(srcpending(), srclen());
    dropsrc();
    in.textonly = false;
    struct Restore {
        std::string& pending;
        ~Restore() {
            in.textonly = true;
            // A byte the read gave back to the stream stays behind the text; it is
            // dropped only where the text would not fit beside it.
            if (pending.size() > in.srcptr) dropsrc();
            pushtext(pending);
        }
    } restore{pending};
    return readchars(o, count);
}

int fn_unget(Out, std::string_view s) {
    pushtext(s.data(), s.size());
    return 0;
}

int fn_mtext(Out, std::string_view s) {
    runtextline(s);
    return 0;
}

// The text is formatted with replacement off; r is back as it was afterwards.
int fn_text(Out, std::string_view s) {
    struct Restore {
        int rflag = settings.rflag;
        ~Restore() { settings.rflag = rflag; }
    } restore;
    settings.rflag = 0;
    runtextline(s);
    return 0;
}

// The reply the command line leaves (a query's answer); empty when it leaves none.
int fn_cmd(Out o, const char* s) {
    runline(s);
    std::string answer = replytext();
    return put(o, 0, answer);
}

int fn_run(Out, const char* s) {
    runline(s);
    return 0;
}

}  // namespace zam
