// The console: descriptor tests, the keyboard (the terminal device, raw reads without
// echo, keys read whole), the terminal's modes across a stop, the console interrupt and
// the end at a second one, what stands on the terminal's current line, its width, a
// short delay. The only code that touches termios.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zam {

// True when the descriptor is a terminal.
bool isconsole(int fd);

// True when a keyboard (the terminal device) can be opened.
bool haskeyboard();
// True when a key is waiting on the keyboard. False when there is no terminal.
bool keypending();
// One key as the terminal sent it: a character (one byte, or every byte of a character
// of the terminal's code set: UTF-8 when the locale's is, Shift-JIS otherwise), or the
// escape sequence of a function key (an arrow, PgDn, F1), or ESC alone.
struct Key {
    static constexpr std::size_t maxbytes = 16;   // longer sequences are read and dropped
    unsigned char bytes[maxbytes] = {};
    std::size_t len = 0;
    bool escape = false;    // starts with ESC and has more bytes: a function or Alt key
    std::string_view text() const {
        return {reinterpret_cast<const char*>(bytes), len};
    }
};
// Reads one key whole, without echo; blocks. The bytes of an escape sequence are those
// already waiting after the ESC or arriving within a few milliseconds, so a function key
// leaves nothing behind. False when there is no terminal, at its end or interrupted.
bool readwholekey(Key& key);

// The key's text in Shift-JIS: a character typed on a terminal whose locale is UTF-8
// arrives converted; an escape sequence stays as it came.
std::string keytext(const Key& key);

// Reads one line typed on the keyboard, edited and echoed by the terminal as usual. The
// line feed is consumed, not stored; at most max bytes are stored and the rest of a
// longer line stays for the next read. False when there is no terminal, or it is at its
// end (or interrupted) before anything was typed, so callers treat it as end of input.
bool readconsoleline(std::string& line, std::size_t max);

// Installs the console interrupt handler, and the stop and continue handlers that give
// the terminal its own mode back while the program is stopped and take raw mode again
// when it continues. The first interrupt only sets a flag; a second one ends the program
// at once, after endnow has written what it can.
void installbreak();
// Set by the interrupt handler; polled by the reader and the writer.
extern volatile int breakflag;
// Reports the interrupt from ordinary code; installed by the driver, never returns.
extern void (*breakhook)();
inline void checkbreak() {
    if (breakflag && breakhook) breakhook();
}
// What the program leaves when a signal ends it at once, async-signal-safe: the output
// streams written out, the terminal's own mode back, the console line ended, the
// temporary files removed.
void endnow();

// What stands on the terminal's current line: nothing, text of the message stream (a
// message written without its line end), or anything else (a prompt, a line of output
// not ended, characters typed, the progress line).
enum TtyLine : int { ttyempty = 0, ttymessage = 1, ttyother = 2 };
// Records bytes written to a terminal: the line is empty after a line feed or a carriage
// return, else it holds what was written.
void notettywrite(const void* data, std::size_t n, bool message);
// Records what stands on the line after something the writer of bytes cannot tell (the
// progress line standing, typed text echoed).
void notettyline(TtyLine what);
// Starts a fresh line on the terminal of standard error when its current line holds
// text; text of the message stream itself counts only with evenmessage (an error report
// starts afresh, a message written in pieces joins). Nothing when standard error is not
// a terminal.
void freshline(bool evenmessage);

// The width of the terminal on the descriptor in columns, 0 when unknown.
int termcolumns(int fd);

// Waits about a millisecond (the pager's per-line delay polls the keyboard in steps).
void shortdelay();

}  // namespace zam
