// Classification of command-line arguments into input files and options; runs of the
// whole program in one process.
#include "driver/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zam {
namespace {

TEST(Driver, IsFileArg) {
    struct Row {
        const char* arg;
        bool file;
    } rows[] = {
        {".hidden", true}, {"/", false}, {"/x", true}, {"\\", false}, {"\\x", true},
        {"\x82\xA0.txt", true}, {"\xB1", true}, {"a.txt", true}, {"9", true},
        {"$x", true}, {"&", true}, {"#x", true}, {"%", true}, {"'", true}, {"_", true},
        {"^", true}, {"(", true}, {")", true}, {"{", true}, {"}", true}, {"~", true},
        {"!", true}, {"-w60", false}, {"?x", false}, {"@inc", false}, {"=x", false},
        {":x", false}, {"+x", false}, {"[", false}, {"*", false}, {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arg);
        EXPECT_EQ(isfilearg(r.arg), r.file);
    }
}

// What was written to a temporary file, which is closed.
std::string drain(FILE* tmp) {
    std::string out;
    std::rewind(tmp);
    for (int c; (c = std::fgetc(tmp)) != EOF;) out += static_cast<char>(c);
    std::fclose(tmp);
    return out;
}

// Runs the program in this process with the arguments (the program name added) and
// returns what it wrote to standard output; its messages go to *messages when given.
std::string runcaptured(std::vector<std::string> args, std::string* messages = nullptr) {
    std::vector<char*> argv;
    std::string prog = "zam";
    argv.push_back(prog.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    FILE* tmp = std::tmpfile();
    FILE* err = std::tmpfile();
    int saved = dup(1), savederr = dup(2);
    dup2(fileno(tmp), 1);
    dup2(fileno(err), 2);
    run(static_cast<int>(argv.size() - 1), argv.data());
    std::fflush(stderr);
    dup2(saved, 1);
    dup2(savederr, 2);
    close(saved);
    close(savederr);
    std::string said = drain(err);
    if (messages) *messages = said;
    return drain(tmp);
}

// A table that hz changed in one run is back to its default in the next run of the
// same process: full-width A, and the katakana of half-width ｱ.
TEST(Driver, SecondRunStartsWithTheDefaultWidthTables) {
    const std::string query = "-?zen(\"A\") zen2(\"\xB1\")";
    EXPECT_EQ(runcaptured({"-/", "-hz/A\x82\x61\xB1\x83\x43", query}),
              "\x82\x61\x83\x43\r\n\x1A");
    EXPECT_EQ(runcaptured({"-/", query}), "\x82\x60\x83\x41\r\n\x1A");
}

// What one run leaves must not reach the next run of the same process: an option read
// as Shift-JIS is noted when u follows it in its own run only, and u is taken in a run
// after one that wrote output.
TEST(Driver, SecondRunStartsWithoutTheFirstRunsTexts) {
    std::string said;
    runcaptured({"-/", "-#x=\xB1", "-u", "-?1"}, &said);
    EXPECT_NE(said.find("came before u"), std::string::npos) << said;
    EXPECT_EQ(runcaptured({"-/", "-#x=\xB1", "-?1"}, &said), "1\r\n\x1A");
    EXPECT_EQ(runcaptured({"-/", "-u", "-?2"}, &said), "2\n");
    EXPECT_EQ(said.find("came before u"), std::string::npos) << said;
}

}  // namespace
}  // namespace zam
