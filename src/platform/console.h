// The console: descriptor tests, the keyboard (the terminal device, raw reads without
// echo), the console interrupt, a short delay. The only code that touches termios.
#pragma once

#include <cstddef>
#include <string>

namespace zam {

// True when the descriptor is a terminal.
bool isconsole(int fd);

// True when a keyboard (the terminal device) can be opened.
bool haskeyboard();
// True when a key is waiting on the keyboard. False when there is no terminal.
bool keypending();
// Reads one byte from the keyboard without echo; blocks. -1 when there is no terminal
// or it is at its end, so callers treat it as the end of input.
int readkey();
// Reads one line typed on the keyboard, edited and echoed by the terminal as usual. The
// line feed is consumed, not stored; at most max bytes are stored and the rest of a
// longer line stays for the next read. False when there is no terminal, or it is at its
// end (or interrupted) before anything was typed, so callers treat it as end of input.
bool readconsoleline(std::string& line, std::size_t max);

// Installs the console interrupt handler. The handler only sets a flag.
void installbreak();
// Set by the interrupt handler; polled by the reader and the writer.
extern volatile int breakflag;
// Reports the interrupt from ordinary code; installed by the driver, never returns.
extern void (*breakhook)();
inline void checkbreak() {
    if (breakflag && breakhook) breakhook();
}

// Waits about a millisecond (the pager's per-line delay polls the keyboard in steps).
void shortdelay();

}  // namespace zam
