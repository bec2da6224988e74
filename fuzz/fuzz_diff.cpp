// Fuzz target: the bytes as a macro program (as fuzz_macro runs them), run twice in one
// process: once with every store of parsed and kept forms switched off, so each text is
// read again by the interpreter, and once with them on. The output bytes, the messages
// and the exit status must be the same; any difference is a finding (the program aborts
// with both results described on descriptor 2).
#include <dirent.h>
#include <sys/mman.h>
#include <utility>

#include "core/keptforms.h"
#include "fuzzrun.h"
#include "platform/clock.h"

namespace {

int outfd = -1;           // standard output of the runs: a file in memory
FILE* msgs = nullptr;     // the error stream of the runs
// The environment as the runs start: a filter's assignment ("!SET TMP=...") changes the
// process's environment, which the next run would otherwise see.
std::vector<std::pair<std::string, std::string>> environment;

void saveenvironment() {
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq)
            environment.emplace_back(std::string(*e, static_cast<std::size_t>(eq - *e)), eq + 1);
    }
}

void restoreenvironment() {
    clearenv();
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
}

struct Result {
    int status = 0;
    std::string out, err;
    bool budget = false;   // the processor budget ended the run (its end is not the input's)
};

std::string contents(int fd) {
    std::string s;
    off_t end = lseek(fd, 0, SEEK_END);
    if (end <= 0) return s;
    s.resize(static_cast<std::size_t>(end));
    if (pread(fd, s.data(), s.size(), 0) != end) std::abort();
    return s;
}

// Empties the scratch folder: a file one run makes (o=name) must not be there for the next.
void clearscratch() {
    DIR* d = opendir(".");
    if (!d) return;
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            unlink(e->d_name);
    closedir(d);
}

// Temporary names ("X$" and six characters a random source chooses) differ from run to
// run; a document included by its temporary name shows it in messages.
void samenames(std::string& s) {
    auto namechar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    for (std::size_t i = s.find("X$"); i != std::string::npos; i = s.find("X$", i + 2)) {
        std::size_t k = 0;
        while (k < 6 && i + 2 + k < s.size() && namechar(s[i + 2 + k])) ++k;
        if (k == 6) s.replace(i + 2, 6, "XXXXXX");
    }
}

// The input is written anew for each run: the in-place form of o replaces the input file
// with the run's output (and leaves a backup beside it).
Result runonce(const std::uint8_t* data, std::size_t size, bool keep) {
    clearscratch();
    restoreenvironment();
    const std::string& file = zamfuzz::inputfile(data, size);
    unlink((file + ".BAK").c_str());
    if (ftruncate(outfd, 0) != 0 || lseek(outfd, 0, SEEK_SET) != 0) std::abort();
    std::rewind(msgs);
    if (ftruncate(fileno(msgs), 0) != 0) std::abort();
    zam::keepforms = keep;
    zamfuzz::budgetfired = false;
    Result r;
    r.status = zamfuzz::runzam({"-r", "-#.mcmddot=46", file}, true);
    r.budget = zamfuzz::budgetfired;
    std::fflush(msgs);
    r.out = contents(outfd);
    r.err = contents(fileno(msgs));
    samenames(r.out);
    samenames(r.err);
    zam::keepforms = true;
    return r;
}

// The first difference of two texts, with a little of what surrounds it.
void showdiff(const char* what, const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::size_t from = i > 40 ? i - 40 : 0;
    dprintf(2, "fuzz_diff: %s differ at byte %zu (sizes %zu without stores, %zu with)\n", what, i,
            a.size(), b.size());
    dprintf(2, "  without: %s\n", a.substr(from, 120).c_str());
    dprintf(2, "  with:    %s\n", b.substr(from, 120).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zamfuzz::quiet();
    saveenvironment();
    outfd = memfd_create("zamdiff-out", 0);
    if (outfd < 0 || dup2(outfd, 1) < 0) std::abort();
    close(outfd);
    outfd = 1;
    msgs = std::tmpfile();
    if (!msgs) std::abort();
    stderr = msgs;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    long long before = zam::clocknow();
    Result without = runonce(data, size, false);
    // A run the budget ended, or a pair that straddles a second (dates and times in the
    // text), may differ without a fault. When the first run met the budget the pair is not
    // compared, so the second is not run: such inputs are the slowest.
    if (without.budget) return 0;
    Result with = runonce(data, size, true);
    if (with.budget || zam::clocknow() != before) return 0;
    bool same = true;
    if (without.status != with.status) {
        dprintf(2, "fuzz_diff: status %d without stores, %d with\n", without.status, with.status);
        same = false;
    }
    if (without.out != with.out) {
        showdiff("outputs", without.out, with.out);
        same = false;
    }
    if (without.err != with.err) {
        showdiff("messages", without.err, with.err);
        same = false;
    }
    if (!same) std::abort();
    return 0;
}
