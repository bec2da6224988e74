// The stores of parsed and kept forms switched off and on: the same program must give the
// same output, messages and status both ways, and only the run with the stores uses them.
// Each program leans on one store: tight loops, statement items and joined runs, kept
// command lines of bodies, call sites with their element cuts, the name cache, quiet
// scans and the kanji mode switched under kept texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/keptforms.h"
#include "driver/driver.h"
#include "expr/compiled.h"

namespace zam {
namespace {

struct Outcome {
    int status = 0;
    std::string out, err;
    long long walked = 0;   // evaluations that walked a parsed form
    bool operator==(const Outcome& o) const {
        return status == o.status && out == o.out && err == o.err;
    }
};

std::string slurp(FILE* f) {
    std::fflush(f);
    std::string s;
    std::rewind(f);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    return s;
}

// Runs the program in the file as zam -/ -r -#.mcmddot=46 FILE, with its output and
// messages caught.
Outcome runprogram(const std::string& name, bool keep) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    std::fflush(stdout);
    int savedout = dup(1);
    dup2(fileno(out), 1);
    // Messages are caught at the descriptor: the program may put a stream of its own
    // (one that converts or tracks the terminal) in place of stderr.
    std::fflush(stderr);
    int savederr = dup(2);
    dup2(fileno(err), 2);
    keepforms = keep;
    std::vector<std::string> args = {"zam", "-/", "-r", "-#.mcmddot=46", name};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Outcome o;
    o.status = run(static_cast<int>(args.size()), argv.data());
    o.walked = compiled.runs;   // the run starts from a reset state
    keepforms = true;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savederr, 2);
    close(savederr);
    dup2(savedout, 1);
    close(savedout);
    o.out = slurp(out);
    o.err = slurp(err);
    std::fclose(out);
    std::fclose(err);
    return o;
}

// The program in a file of its own for the life of the object.
struct ProgramFile {
    explicit ProgramFile(const std::string& program) {
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, program.data(), program.size()),
                  static_cast<ssize_t>(program.size()));
        close(fd);
    }
    ~ProgramFile() { unlink(name); }
    char name[32] = "/tmp/zamkept-XXXXXX";
};

TEST(KeptForms, SwitchedOffTheyChangeNothing) {
    struct Row {
        const char* name;
        const char* program;
    } rows[] = {
        {"tight loops and loops that call",
         ".for (i = 0; i < 50; i++) #x = x * 3 % 97 + i\n"
         ".?\"x \" x\n"
         ".#n = 0\n"
         ".while (n < 5) #s = s n, n++\n"
         ".?\"s \" s \" \" ret()\n"
         ".for (i = 3; i > -3; i--) #z = 6 / i\n"
         ".?\"z \" z\n"},
        {"statement items, joined runs and if/else chains",
         ".for (i = 0; i < 6; i++) if (i % 3 == 0) ?\"a\" i else if (i % 3 == 1) #y += i else ?\"c\" i\n"
         ".?\"y \" y\n"
         ".for (i = 0; i < 4; i++) {\n"
         ".if (i == 1) {\n"
         ".continue\n"
         ".}\n"
         "line of text i=~%i\n"
         ".}\n"},
        {"kept command lines of a body, changed between calls",
         ".##b(n) {\n"
         ".?\"b \" n \" \" (n * 2)\n"
         ".if (n > 0) b (n - 1)\n"
         ".}\n"
         ".b 3\n"
         ".nk\n"
         ".b 2\n"
         ".nk-\n"
         ".##b(n) {\n"
         ".?\"new b \" n\n"
         ".}\n"
         ".b 1\n"},
        {"call sites and element cuts in expressions, recursion",
         ".##f(u v) {\n"
         ".return u * 10 + v\n"
         ".}\n"
         ".##fib(n) {\n"
         ".if (n < 2) return n\n"
         ".return fib(n - 1) + fib(n - 2)\n"
         ".}\n"
         ".for (i = 0; i < 4; i++) #t = t f(i, i + 1) \",\"\n"
         ".?t \" \" fib(12)\n"
         ".for (i = 0; i < 3; i++) #w = f((i), \"(\" i \")\")\n"
         ".?w\n"},
        {"names cached while definitions come and go",
         ".##g {\n"
         ".#r = \"first\"\n"
         ".}\n"
         ".for (i = 0; i < 3; i++) {\n"
         ".g\n"
         ".?r\n"
         ".##g {\n"
         ".#r = \"second\" i\n"
         ".}\n"
         ".}\n"
         ".##g\n"
         ".for (i = 0; i < 2; i++) g\n"
         ".?\"after delete \" r\n"},
        {"quiet mode and errors inside kept lines",
         ".for (i = 0; i < 3; i++) #q = i / (i - 1)\n"
         ".nw\n"
         ".for (i = 0; i < 3; i++) #q = nosuch(i) + 1\n"
         ".nw-\n"
         ".for (i = 0; i < 2; i++) #q = nosuch(i) + 1\n"
         ".?\"q \" q \" error \" .error\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ProgramFile file(r.program);
        Outcome off = runprogram(file.name, false);
        Outcome on = runprogram(file.name, true);
        EXPECT_EQ(off.status, on.status);
        EXPECT_EQ(off.out, on.out);
        EXPECT_EQ(off.err, on.err);
        EXPECT_EQ(off.walked, 0);   // the switch reaches the trees
        EXPECT_GT(on.walked, 0);    // and the stores are used when it is on
    }
}

}  // namespace
}  // namespace zam
