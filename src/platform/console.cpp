// Keyboard through /dev/tty with termios; Ctrl+C through SIGINT, stops through SIGTSTP
// and SIGCONT. Owns the keyboard descriptor, the terminal's own mode while the program
// has changed it, and the state of the terminal's current line.
#include "platform/console.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/stream.h"
#include "platform/tempnames.h"
#include "platform/utf8.h"

namespace zam {

volatile int breakflag = 0;
void (*breakhook)() = nullptr;

namespace {

constexpr int escapewait = 50;   // ms the rest of an escape sequence may take to arrive
constexpr int charwait = 200;    // ms the rest of a multi-byte character may take

int kbfd = -2;                    // the terminal device, -1 when there is none
volatile sig_atomic_t breaks = 0; // interrupts since the handler was installed
volatile sig_atomic_t ttyline = ttyempty;   // what stands on the terminal's line
int heldbyte = -1;                // a byte read past a key, the start of the next one

// How the program has set the terminal: not at all, raw (no line editing, no echo) for
// keys, or cooked (line editing and echo) for a typed line. The terminal's own mode is
// kept so that a stop, the end and a signal can put it back.
enum Mode : int { nomode = 0, rawmode = 1, cookedmode = 2 };
volatile sig_atomic_t modeset = nomode;
struct termios ownmode;

// The terminal is opened on first use, so a filter without a terminal never needs one.
int ttyfd() {
    if (kbfd == -2) kbfd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return kbfd;
}

// Sets the program's mode from the terminal's own (async-signal-safe).
void applymode() {
    struct termios t = ownmode;
    if (modeset == rawmode) {
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
    } else {
        t.c_lflag |= ICANON | ECHO;
    }
    tcsetattr(kbfd, TCSANOW, &t);
}

// The program's mode for the life of the object; the terminal's own mode after it.
class TermMode {
public:
    TermMode(int fd, Mode mode) {
        if (fd < 0 || modeset != nomode || tcgetattr(fd, &ownmode) != 0) return;
        modeset = mode;
        applymode();
        mine_ = true;
    }
    ~TermMode() {
        if (!mine_) return;
        tcsetattr(kbfd, TCSANOW, &ownmode);
        modeset = nomode;
    }
    TermMode(const TermMode&) = delete;
    TermMode& operator=(const TermMode&) = delete;

private:
    bool mine_ = false;
};

void unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Ends the program by the signal's own default action, so the parent sees how it ended.
[[noreturn]] void diewith(int sig) {
    std::signal(sig, SIG_DFL);
    unblock(sig);
    std::raise(sig);
    _exit(128 + sig);
}

void sethandler(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

// Takes a signal over only while its handling is the default (or already ours): one
// that is ignored (nohup ignores SIGHUP) or handled by whoever runs the program
// in-process stays as it was.
void sethandlerifdefault(int sig, void (*handler)(int), int flags) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (old.sa_handler != SIG_DFL && old.sa_handler != handler) return;
    sethandler(sig, handler, flags);
}

// The first interrupt is reported from ordinary code; a second one ends at once.
extern "C" void onbreak(int sig) {
    breakflag = 1;
    breaks = breaks + 1;
    if (breaks < 2) return;
    endnow();
    diewith(sig);
}

// A signal whose default action ends the program: what endnow can do, then that end.
extern "C" void onend(int sig) {
    endnow();
    diewith(sig);
}

// Ctrl+Z: the terminal gets its own mode back while the program is stopped.
extern "C" void onstop(int) {
    int saved = errno;
    if (modeset != nomode) tcsetattr(kbfd, TCSANOW, &ownmode);
    std::signal(SIGTSTP, SIG_DFL);
    unblock(SIGTSTP);
    std::raise(SIGTSTP);
    // Continued (oncont has run): stop the same way next time.
    sethandler(SIGTSTP, onstop, SA_RESTART);
    errno = saved;
}

// The program continues (after Ctrl+Z and fg, or any stop): its mode again.
extern "C" void oncont(int) {
    int saved = errno;
    if (modeset != nomode) applymode();
    errno = saved;
}

// The next byte from the keyboard: the held one, or one read within wait ms (blocking
// when wait is negative). -1 at the end, on a timeout or when interrupted.
int nextbyte(int fd, int wait) {
    if (heldbyte >= 0) {
        int b = heldbyte;
        heldbyte = -1;
        return b;
    }
    if (wait >= 0) {
        struct pollfd p{fd, POLLIN, 0};
        int r;
        while ((r = ::poll(&p, 1, wait)) < 0 && errno == EINTR && !breakflag) {}
        if (r <= 0) return -1;
    }
    unsigned char c;
    ssize_t n;
    while ((n = ::read(fd, &c, 1)) < 0 && errno == EINTR && !breakflag) {}
    return n == 1 ? c : -1;
}

void keep(Key& key, int b) {
    if (key.len < Key::maxbytes) key.bytes[key.len++] = static_cast<unsigned char>(b);
}

bool issjislead(int b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Bytes that follow a lead byte in the terminal's code set.
int trailcount(int b) {
    if (!localeutf8()) return issjislead(b) ? 1 : 0;
    if (b >= 0xC2 && b <= 0xDF) return 1;
    if (b >= 0xE0 && b <= 0xEF) return 2;
    if (b >= 0xF0 && b <= 0xF4) return 3;
    return 0;
}

// The rest of a character whose first byte is b. A byte that cannot continue it in
// UTF-8 is held as the start of the next key.
void readchar(int fd, Key& key, int b) {
    for (int k = trailcount(b); k > 0; --k) {
        int t = nextbyte(fd, charwait);
        if (t < 0) return;
        if (localeutf8() && (t < 0x80 || t > 0xBF)) {
            heldbyte = t;
            return;
        }
        keep(key, t);
    }
}

// The rest of an escape sequence after its ESC: CSI (ESC [ parameters final), SS3
// (ESC O and one byte), ESC and a character (an Alt key), or ESC before another
// sequence. Nothing arriving in time means ESC alone.
void readescape(int fd, Key& key) {
    int b;
    do {   // ESC before ESC: an Alt key, or ESC pressed twice
        b = nextbyte(fd, escapewait);
        if (b < 0) return;
        key.escape = true;
        keep(key, b);
    } while (b == 27 && key.len < Key::maxbytes);
    if (b == '[') {
        for (int n = 0; n < 64; ++n) {   // parameters and intermediates, then the final
            int c = nextbyte(fd, escapewait);
            if (c < 0) return;
            keep(key, c);
            if (c >= 0x40 && c <= 0x7E) return;
            if (c < 0x20) return;
        }
    } else if (b == 'O') {
        int c = nextbyte(fd, escapewait);
        if (c >= 0) keep(key, c);
    } else if (b != 27) {
        readchar(fd, key, b);
    }
}

}  // namespace

bool isconsole(int fd) {
    return ::isatty(fd) != 0;
}

bool haskeyboard() {
    return ttyfd() >= 0;
}

bool keypending() {
    int fd = ttyfd();
    if (fd < 0) return false;
    if (heldbyte >= 0) return true;
    TermMode raw(fd, rawmode);
    struct pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool readwholekey(Key& key) {
    key = Key{};
    int fd = ttyfd();
    if (fd < 0) return false;
    TermMode raw(fd, rawmode);
    int b = nextbyte(fd, -1);
    if (b < 0) return false;
    keep(key, b);
    if (b == 27) readescape(fd, key);
    else readchar(fd, key, b);
    return true;
}

std::string keytext(const Key& key) {
    std::string text(key.text());
    if (key.escape || key.len < 2 || !localeutf8() || !isutf8(text)) return text;
    Utf8Codec* codec = utf8codec();
    return codec ? codec->decode(text) : text;
}

bool readconsoleline(std::string& line, std::size_t max) {
    line.clear();
    int fd = ttyfd();
    if (fd < 0) return false;
    TermMode cooked(fd, cookedmode);
    bool got = false, ended = false;
    if (heldbyte >= 0 && max > 0) {
        line += static_cast<char>(heldbyte);
        heldbyte = -1;
        got = true;
    }
    while (line.size() < max) {
        char c;
        if (::read(fd, &c, 1) != 1) break;
        got = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        line += c;
    }
    // A line ended by Return leaves the cursor on a fresh line; typing cut off by Ctrl+C
    // or Ctrl+D leaves what was echoed (and "^C") standing.
    if (ended || line.size() >= max) ttyline = ttyempty;
    else if (got || breakflag) ttyline = ttyother;
    return got;
}

// Installed without SA_RESTART, so a blocking read of the keyboard or a pipe returns
// and the reader can report the interrupt at once.
void installbreak() {
    breaks = 0;
    sethandler(SIGINT, onbreak, 0);
    sethandlerifdefault(SIGTSTP, onstop, SA_RESTART);
    sethandlerifdefault(SIGCONT, oncont, SA_RESTART);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) sethandlerifdefault(sig, onend, 0);
}

void endnow() {
    flushonsignal();
    if (modeset != nomode) tcsetattr(kbfd, TCSANOW, &ownmode);
    if (ttyline != ttyempty && ::isatty(2)) {
        ssize_t n = ::write(2, "\n", 1);
        (void)n;
    }
    removetemps();
}

void notettywrite(const void* data, std::size_t n, bool message) {
    if (n == 0) return;
    unsigned char last = static_cast<const unsigned char*>(data)[n - 1];
    if (last == '\n' || last == '\r') ttyline = ttyempty;
    else ttyline = message ? ttymessage : ttyother;
}

void notettyline(TtyLine what) {
    ttyline = what;
}

void freshline(bool evenmessage) {
    if (ttyline == ttyempty || (ttyline == ttymessage && !evenmessage)) return;
    if (!::isatty(2)) return;
    ssize_t n = ::write(2, "\n", 1);
    (void)n;
    ttyline = ttyempty;
}

int termcolumns(int fd) {
    struct winsize ws {};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return 0;
    return ws.ws_col;
}

void shortdelay() {
    ::usleep(1000);
}

}  // namespace zam
