// Runs the real program in-process on one fuzzing input: the input becomes a file, the
// arguments are built per target, and the output and messages are thrown away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <csignal>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "driver/driver.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/utf8.h"

namespace zamfuzz {

// A loop the input asks for may never end; that is the user's choice, and the interrupt
// ends it ("USER ABORT"). After a budget of processor time each run gets that interrupt,
// so only a hang the interrupt cannot end is a finding (the fuzzer's timeout). The budget
// is short: a few kilobytes of text format in a millisecond or two even under the
// sanitizers, and inputs that loop until the interrupt would otherwise take most of the
// campaign's time: at 10 ms they held the text target near 150 executions a second, at
// 3 ms it runs near 380 on the same inputs.
// ZAMFUZZ_BUDGET (microseconds) changes it for a campaign.
inline long budgetusec() {
    static const long usec = [] {
        const char* v = std::getenv("ZAMFUZZ_BUDGET");
        long n = v ? std::atol(v) : 0;
        return n > 0 ? n : 3000L;
    }();
    return usec;
}

// Set when the budget's interrupt arrives; the differential target leaves such runs out.
inline volatile sig_atomic_t budgetfired = 0;

inline void interrupt(int) {
    zam::breakflag = 1;
    budgetfired = 1;
}

// The budget counts the processor time of the thread that runs the program and its
// signal goes to that thread alone. A process-wide timer counted the fuzzer's own thread
// too, and its signal could be taken by that thread while the run was already over, so
// that the interrupt reached the next run unannounced.
inline timer_t budgettimer() {
    static const timer_t id = [] {
        timer_t t{};
        sigevent ev{};
        ev.sigev_notify = SIGEV_THREAD_ID;
        ev.sigev_signo = SIGPROF;
        ev._sigev_un._tid = gettid();   // the thread to signal (sigev_notify_thread_id)
        if (timer_create(CLOCK_THREAD_CPUTIME_ID, &ev, &t) != 0) std::abort();
        return t;
    }();
    return id;
}

inline void setbudget(long usec) {
    itimerspec t{};
    t.it_value.tv_sec = usec / 1000000;
    t.it_value.tv_nsec = usec % 1000000 * 1000;
    if (timer_settime(budgettimer(), 0, &t, nullptr) != 0) std::abort();
}

// Standard output goes to /dev/null, and so does the C error stream the program writes
// its messages to; sanitizer reports still reach descriptor 2.
inline void quiet() {
    int fd = open("/dev/null", O_WRONLY);
    if (fd >= 0) {
        dup2(fd, 1);
        close(fd);
    }
    // The program replaces the C error stream once, at its first run, by one that writes
    // to descriptor 2 (converting in UTF-8 mode); replaced here first, the stream set
    // below stays for every run, and the messages reach it in the program's own code.
    zam::convertstderr(false);
    if (FILE* null = std::fopen("/dev/null", "w")) stderr = null;
    // input() reads standard input when the document is a file: it reads the end at once.
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) {
        dup2(in, 0);
        close(in);
    }
    unsetenv("ZAM");
    unsetenv("ZAMPATH");
    // Output files (o, write) that made-up input names land in a scratch folder, never
    // in the folder the fuzzer was started from.
    char scratch[] = "/tmp/zamfuzz-work-XXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) std::abort();
    std::signal(SIGPROF, interrupt);
    // No terminal: inkey and input() in made-up input must read the end of input, never
    // wait for a key. A new session has no controlling terminal; a process that leads its
    // group (started from a shell) cannot start one and gives up the terminal instead.
    if (setsid() < 0) {
        int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
        if (tty >= 0) {
            ioctl(tty, TIOCNOTTY);
            close(tty);
        }
    }
    // Filters in made-up input ("!rm ...", "!>file") must never run or write anything.
    zam::allowcommands = false;
}

// A file that holds the bytes of the current input, rewritten for each one.
inline const std::string& inputfile(const void* data, std::size_t size) {
    static std::string name = [] {
        // In memory where there is a tmpfs: the file is rewritten for every input.
        char path[] = "/dev/shm/zamfuzz-XXXXXX";
        if (access("/dev/shm", W_OK) != 0) std::strcpy(path, "/tmp/zamfuzz-XXXXXX");
        int fd = mkstemp(path);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(path);
    }();
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return name;
}

// An argument made of fuzzing bytes: a NUL cannot pass through argv, so it becomes a blank.
inline std::string argtext(const std::uint8_t* data, std::size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    for (char& c : s)
        if (c == 0) c = ' ';
    return s;
}

// Runs the program with these arguments (the program name is added); the exit status is
// an outcome, not a finding. With resetafter the state is reset again after the run, so
// that what the run allocated (macro definitions, their kept lines) is freed within it:
// libFuzzer scans the heap for leaks after every run whose allocations and frees do not
// balance. For the macro target that scan took nearly half of the time (one pass over
// 600 of its inputs: 12 s of processor time, 6.8 s with the reset), for the text target a
// quarter (500 inputs: 4.5 s, 3.2 s). The command, expression and rule targets gained
// nothing measurable and would only pay for a second reset.
inline int runzam(std::vector<std::string> args, bool resetafter = false) {
    args.insert(args.begin(), {"zam", "-/"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setbudget(budgetusec());
    int status = zam::run(static_cast<int>(args.size()), argv.data());
    setbudget(0);
    zam::breakflag = 0;
    if (resetafter) zam::resetstate();
    return status;
}

}  // namespace zamfuzz
