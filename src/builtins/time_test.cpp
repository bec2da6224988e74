// Tests of the clocks: the input file's time is its modification time and follows the
// current input; without a file with a time the start time serves; local time follows TZ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "builtins/time.h"
#include "expr/exprtest.h"
#include "platform/stream.h"

namespace zam {
namespace {

class ClockTest : public ExprTest {
protected:
    void SetUp() override {
        ExprTest::SetUp();
        const char* tz = std::getenv("TZ");
        oldtz_ = tz ? tz : "";
        hadtz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadtz_) setenv("TZ", oldtz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        ExprTest::TearDown();
    }
    // A temporary file whose modification time is t.
    std::string fileat(long t) {
        char name[] = "/tmp/zamclockXXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        timeval tv[2] = {{t, 0}, {t, 0}};
        EXPECT_EQ(futimes(fd, tv), 0);
        close(fd);
        names_.push_back(name);
        return name;
    }
    ~ClockTest() override {
        for (const std::string& n : names_) unlink(n.c_str());
    }

    std::string oldtz_;
    bool hadtz_ = false;
    std::vector<std::string> names_;
};

TEST_F(ClockTest, FileTimeIsTheModificationTimeOfTheCurrentInput) {
    eval("settime(\"1994/3/5 7:08:09\")");
    std::string a = fileat(946684800);  // 2000-01-01 00:00:00 UTC, a Saturday
    std::string b = fileat(951868800);  // 2000-03-01 00:00:00 UTC
    auto sa = InStream::open(a, true);
    auto sb = InStream::open(b, true);
    drv.infile = sa.get();
    drv.inname = a;
    EXPECT_EQ(eval("time(1)").text, "2000-01-01 00:00:00");
    EXPECT_EQ(eval("Year() M() Day() Youbi()").text, "200011st\x93\x79");
    EXPECT_EQ(eval("year() m() day()").text, "199435th");  // the start time
    EXPECT_EQ(eval("valtime(timeval(\"1\"))").text, "2000-01-01 00:00:00");
    drv.infile = sb.get();
    drv.inname = b;  // a new input: its time is taken again
    EXPECT_EQ(eval("time(1)").text, "2000-03-01 00:00:00");
    EXPECT_EQ(eval("{%Mon %Day %W %T %AMPM}").text, "Mar 1st Wed 0:00 AM");
}

TEST_F(ClockTest, WithoutAFileTimeTheStartTimeServes) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    InStream pipein(fds[0], true);
    drv.infile = &pipein;
    drv.inname = "(stdin)";
    EXPECT_EQ(eval("settime(\"2001/2/3 4:05:06\"), time(1)").text, "2001-02-03 04:05:06");
    EXPECT_EQ(eval("settime(\"2002/2/3\"), Year()").text, "2002");
    drv.infile = nullptr;
    close(fds[1]);
}

TEST_F(ClockTest, LocalTimeFollowsTz) {
    EXPECT_EQ(eval("valtime(0)").text, "1970-01-01 00:00:00");
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(eval("valtime(0)").text, "1970-01-01 09:00:00");
    EXPECT_EQ(eval("timeval(\"1970/1/1 9:00\")").text, "0");
}

// The start time is taken from the clock at the first call and kept.
TEST_F(ClockTest, StartTimeIsTakenOnceAtTheFirstCall) {
    long long before = std::time(nullptr);
    eval("int(1)");
    long long start = times.starttime;
    EXPECT_GE(start, before);
    EXPECT_LE(start, std::time(nullptr));
    eval("time(0)");
    EXPECT_EQ(times.starttime, start);
}

}  // namespace
}  // namespace zam
