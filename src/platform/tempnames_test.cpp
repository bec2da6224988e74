// Held temporary names: a TempFile is held while it lives and dropped when it goes; the
// signal path removes every held file, from a real signal handler too; and what the
// output streams hold is written out from a handler for an end at once.
#include "platform/tempnames.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/process.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {
namespace {

std::string readfile(const std::string& name) {
    std::string text;
    int fd = ::open(name.c_str(), O_RDONLY);
    char buf[256];
    ssize_t n;
    while (fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    if (fd >= 0) ::close(fd);
    return text;
}

extern "C" void removeonsignal(int) {
    removetemps();
}

OutStream* signalled = nullptr;   // the stream the handler below writes out

extern "C" void flushonsignalhandler(int) {
    signalled->flushonsignal();
}

// Runs the handler as the signal path does: from an actual signal.
void raisewith(void (*handler)(int)) {
    struct sigaction sa {}, old {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGUSR1, &sa, &old);
    std::raise(SIGUSR1);
    sigaction(SIGUSR1, &old, nullptr);
}

TEST(TempNamesTest, HeldWhileTheFileLivesAndRemovedBySignal) {
    int before = heldtemps();
    std::string pattern = tempfolder(nullptr) + "/X$XXXXXX";
    {
        TempFile a, b;
        ASSERT_TRUE(a.create(pattern));
        ASSERT_TRUE(b.create(pattern));
        EXPECT_EQ(heldtemps(), before + 2);
        raisewith(removeonsignal);
        EXPECT_FALSE(exists(a.name()));
        EXPECT_FALSE(exists(b.name()));
    }
    // Their owners went: nothing is held any more, in whatever order they were dropped.
    EXPECT_EQ(heldtemps(), before);
}

TEST(TempNamesTest, DroppedNamesAreKept) {
    std::string pattern = tempfolder(nullptr) + "/X$XXXXXX";
    TempFile kept, removed;
    ASSERT_TRUE(kept.create(pattern));
    ASSERT_TRUE(removed.create(pattern));
    droptemp(kept.name());   // its owner keeps it (as a renamed output would be)
    removetemps();
    EXPECT_TRUE(exists(kept.name()));
    EXPECT_FALSE(exists(removed.name()));
    holdtemp(kept.name());   // so that its destructor's drop finds it again
}

TEST(TempNamesTest, SignalFlushWritesWhatStreamsHold) {
    std::string pattern = tempfolder(nullptr) + "/X$XXXXXX";
    struct Row {
        const char* what;
        bool utf8;
        std::string text, want;
    };
    const Row rows[] = {
        {"Shift-JIS", false, "abc\r\n\x8A\xBF", "abc\r\n\x8A\xBF"},
        {"UTF-8, characters seen before", true, "ab\x8A\xBF", "ab\xE6\xBC\xA2"},
    };
    if (Utf8Codec* codec = utf8codec()) codec->encode("\x8A\xBF");   // looked up once
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.utf8 && !utf8codec()) continue;
        TempFile file;
        ASSERT_TRUE(file.create(pattern));
        OutStream out(::dup(file.fd()), "test");   // the stream closes its copy
        if (row.utf8) out.setutf8(true);
        out.write(row.text.data(), row.text.size());
        signalled = &out;
        raisewith(flushonsignalhandler);
        EXPECT_EQ(readfile(file.name()), row.want);
    }
}

}  // namespace
}  // namespace zam
