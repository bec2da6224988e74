// Temporary files and the command interpreter: names, modes, removal, descriptors and
// the exit status decoded from the wait status.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zam {
namespace {

std::string slurp(int fd) {
    std::string text;
    char buf[256];
    ssize_t n;
    lseek(fd, 0, SEEK_SET);
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
}

TEST(ProcessTest, TempFilesArePrivateAndGoAway) {
    std::string name;
    {
        TempFile t;
        ASSERT_TRUE(t.create(tempfolder(nullptr) + "/X$XXXXXX"));
        name = t.name();
        EXPECT_NE(name.find("/X$"), std::string::npos);
        EXPECT_EQ(name.find("XXXXXX"), std::string::npos);
        struct stat st;
        ASSERT_EQ(stat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(exists(name));
        t.close();
        EXPECT_TRUE(exists(name));
    }
    EXPECT_FALSE(exists(name));

    TempFile bad;
    EXPECT_FALSE(bad.create("/nonexistent-folder-of-zam/X$XXXXXX"));
}

TEST(ProcessTest, TempFolderChoice) {
    const char* saved = std::getenv("TMPDIR");
    std::string keep = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(tempfolder("mine"), "mine");
    EXPECT_EQ(tempfolder(""), "/var/tmp");
    EXPECT_EQ(tempfolder(nullptr), "/var/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(tempfolder(nullptr), "/tmp");
    if (saved) setenv("TMPDIR", keep.c_str(), 1);
}

TEST(ProcessTest, ExitStatus) {
    struct Row {
        const char* command;
        int status;
    };
    const Row rows[] = {
        {"true", 0},
        {"exit 3", 3},
        {"false; true", 0},
        {"kill -9 $$", 128 + 9},
        {"kill -TERM $$", 128 + 15},
        {"no-such-command-of-zam 2>/dev/null", 127},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(runshell(row.command, -1, -1), row.status);
    }
}

TEST(ProcessTest, Descriptors) {
    TempFile in, out;
    ASSERT_TRUE(in.create(tempfolder(nullptr) + "/X$XXXXXX"));
    ASSERT_TRUE(out.create(tempfolder(nullptr) + "/X$XXXXXX"));
    ASSERT_EQ(write(in.fd(), "b\na\n", 4), 4);
    ASSERT_TRUE(in.rewind());
    // Every part of a compound command reads the input and writes the output.
    EXPECT_EQ(runshell("sort; echo end", in.fd(), out.fd()), 0);
    EXPECT_EQ(slurp(out.fd()), "a\nb\nend\n");
}

TEST(ProcessTest, CommandsCanBeSwitchedOff) {
    std::string name = tempfolder(nullptr) + "/zam-never-written";
    allowcommands = false;
    EXPECT_EQ(runshell("touch " + name, -1, -1), 127);
    EXPECT_EQ(createfile(name, false), -1);
    allowcommands = true;
    EXPECT_FALSE(exists(name));
}

TEST(ProcessTest, Environment) {
    setenvvar("ZAMTESTVAR", "one two");
    ASSERT_NE(std::getenv("ZAMTESTVAR"), nullptr);
    EXPECT_STREQ(std::getenv("ZAMTESTVAR"), "one two");
    EXPECT_EQ(runshell("test \"$ZAMTESTVAR\" = 'one two'", -1, -1), 0);
    setenvvar("ZAMTESTVAR", "");
    EXPECT_EQ(std::getenv("ZAMTESTVAR"), nullptr);
}

}  // namespace
}  // namespace zam
