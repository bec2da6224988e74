// Text-mode reading at the stream level: CR LF pairs split across reads, a CR at the end,
// the ^Z mark, and binary mode passing every byte.
#include "platform/stream.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/console.h"

namespace zam {
namespace {

// Feeds the chunks through a pipe; after each chunk but the last one byte is read, so
// the stream refills with exactly that chunk. Returns every byte delivered.
std::string readchunks(const std::vector<std::string>& chunks, bool textmode) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    InStream s(fds[0], textmode);
    std::string got;
    for (std::size_t i = 0; i < chunks.size(); i++) {
        EXPECT_EQ(write(fds[1], chunks[i].data(), chunks[i].size()),
                  static_cast<ssize_t>(chunks[i].size()));
        if (i + 1 == chunks.size()) break;
        if (int c = s.getbyte(); c >= 0) got += static_cast<char>(c);
    }
    close(fds[1]);
    for (int c; (c = s.getbyte()) >= 0;) got += static_cast<char>(c);
    return got;   // the stream closes the reading end
}

TEST(Stream, TextAndBinaryReading) {
    struct Row {
        const char* name;
        std::vector<std::string> chunks;
        bool textmode;
        std::string want;
    } rows[] = {
        {"CR LF becomes LF", {"a\r\nb\r\n"}, true, "a\nb\n"},
        {"CR LF split across reads", {"a\r", "\nb"}, true, "a\nb"},
        {"a CR before another byte stays", {"a\r", "b"}, true, "a\rb"},
        {"a CR at the end stays", {"a\r"}, true, "a\r"},
        {"^Z ends the stream", {"ab\x1A" "cd\n"}, true, "ab"},
        {"nothing after ^Z is read, later chunks included", {"a\x1A", "more"}, true, "a"},
        {"runs between CRs move up as pairs shrink", {"ab\r\ncd\r\ref\r\r\ngh"}, true,
         "ab\ncd\r\ref\r\ngh"},
        {"a CR just before ^Z stays a CR", {"a\r\x1A" "b"}, true, "a\r"},
        {"a CR held from the last read, then ^Z", {"a\r", "\x1A" "\nb"}, true, "a\r"},
        {"a held CR, then CR LF", {"a\r", "\r\nb"}, true, "a\r\nb"},
        {"a chunk of only ^Z after text", {"ab", "\x1A"}, true, "ab"},
        {"binary mode passes every byte", {"a\r\n\x1A" "b\r"}, false, std::string("a\r\n\x1A" "b\r")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(readchunks(r.chunks, r.textmode), r.want);
    }
}

int breaksseen = 0;

void countbreak() {
    breakflag = 0;
    breaksseen++;
}

// A long output made without reading anything (rules, headers) still meets Ctrl+C: the
// interrupt is looked at before the buffered bytes are written.
TEST(Stream, WritingLooksAtTheInterrupt) {
    int fd = open("/dev/null", O_WRONLY);
    ASSERT_GE(fd, 0);
    void (*saved)() = breakhook;
    breakhook = countbreak;
    breaksseen = 0;
    {
        OutStream out(fd, "null");
        std::string block(OutStream::bufsize, 'x');
        out.write(block.data(), block.size());
        out.write(block.data(), block.size());
        EXPECT_EQ(breaksseen, 0);   // no interrupt, nothing to see
        breakflag = 1;
        out.write(block.data(), block.size());
        out.flush();
        EXPECT_EQ(breaksseen, 1);
    }
    breakhook = saved;
    breakflag = 0;
}

std::vector<std::string> writeerrors;

void recordwriteerror(const std::string& name, int err) {
    writeerrors.push_back(name + ": " + std::to_string(err));
}

// A file whose close fails (the file system reports a lost write only then) is reported
// as a failed write; a close that succeeds reports nothing, and a closed stream writes
// nothing more. The descriptor closed behind the stream's back makes close fail.
TEST(Stream, CloseReportsTheFileSystemsError) {
    auto saved = onwriteerror;
    onwriteerror = recordwriteerror;
    writeerrors.clear();
    {
        int fd = open("/dev/null", O_WRONLY);
        ASSERT_GT(fd, 2);
        OutStream good(fd, "good");
        good.write("abc", 3);
        good.close();
        EXPECT_TRUE(writeerrors.empty());
        good.write("more", 4);
        good.flush();
        EXPECT_TRUE(writeerrors.empty());
    }
    {
        int fd = open("/dev/null", O_WRONLY);
        ASSERT_GT(fd, 2);
        OutStream lost(fd, "lost");
        ::close(fd);
        lost.close();
        ASSERT_EQ(writeerrors.size(), 1u);
        EXPECT_EQ(writeerrors[0], "lost: " + std::to_string(EBADF));
    }
    onwriteerror = saved;
}

}  // namespace
}  // namespace zam
