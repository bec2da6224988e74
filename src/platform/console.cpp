// Keyboard through /dev/tty with termios; Ctrl+C through SIGINT.
#include "platform/console.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zam {

volatile int breakflag = 0;
void (*breakhook)() = nullptr;

namespace {

// The terminal is opened on first use, so a filter without a terminal never needs one.
int ttyfd() {
    static int fd = -2;
    if (fd == -2) fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd;
}

// The default handling returns with SA_RESETHAND, so a second Ctrl+C ends the program.
extern "C" void onbreak(int) {
    breakflag = 1;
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
    struct termios saved, raw;
    bool term = tcgetattr(fd, &saved) == 0;
    if (term) {
        raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        tcsetattr(fd, TCSANOW, &raw);
    }
    struct pollfd p{fd, POLLIN, 0};
    bool ready = ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
    if (term) tcsetattr(fd, TCSANOW, &saved);
    return ready;
}

int readkey() {
    int fd = ttyfd();
    if (fd < 0) return -1;
    struct termios saved, raw;
    bool term = tcgetattr(fd, &saved) == 0;
    if (term) {
        raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &raw);
    }
    unsigned char c;
    ssize_t n = ::read(fd, &c, 1);
    if (term) tcsetattr(fd, TCSANOW, &saved);
    return n == 1 ? c : -1;
}

bool readconsoleline(std::string& line, std::size_t max) {
    line.clear();
    int fd = ttyfd();
    if (fd < 0) return false;
    struct termios saved, cooked;
    bool term = tcgetattr(fd, &saved) == 0;
    if (term) {
        cooked = saved;
        cooked.c_lflag |= ICANON | ECHO;
        tcsetattr(fd, TCSANOW, &cooked);
    }
    bool got = false;
    while (line.size() < max) {
        char c;
        if (::read(fd, &c, 1) != 1) break;
        got = true;
        if (c == '\n') break;
        line += c;
    }
    if (term) tcsetattr(fd, TCSANOW, &saved);
    return got;
}

// Installed without SA_RESTART, so a blocking read of the keyboard or a pipe returns
// and the reader can report the interrupt at once.
void installbreak() {
    struct sigaction sa {};
    sa.sa_handler = onbreak;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
}

void shortdelay() {
    ::usleep(1000);
}

}  // namespace zam
