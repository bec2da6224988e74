// The character reader: stream bytes, pushed text, buffer limits, look-ahead,
// captures, line counting and nested sources.
#include "input/reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/diag.h"
#include "driver/driver.h"

namespace zam {
namespace {

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    void reset() {
        resetstate();
        stream_.reset();
    }

    // Makes the bytes the input stream, read through a temporary file.
    void source(const std::string& bytes, bool textmode = true) {
        // ASSERT_* in this helper returns from source only, not from the test, so a failed setup
        // lets the test go on without a stream.
        char name[] = "/tmp/zamreaderXXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        // The name is unlinked at once; the open descriptor keeps the bytes reachable, and the
        // file disappears when the descriptor is closed.
        unlink(name);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // The write leaves the offset at the end, so it is moved back to 0 or the stream would see
        // no bytes at all.
        ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
        stream_ = std::make_unique<InStream>(fd, textmode);
        // drv.infile points at the stream owned by the fixture, so a reset, which drops stream_,
        // also ends what drv.infile may use.
        drv.infile = stream_.get();
    }

    // Reads n codes.
    static std::vector<Code> readn(std::size_t n) {
        std::vector<Code> codes;
        // Exactly n reads are made even after the end, so callers can check that the end of input
        // repeats.
        for (std::size_t i = 0; i < n; i++) codes.push_back(readc());
        return codes;
    }

    // Takes iptr bytes rather than reading up to a NUL, so it shows what a capture stored so far.
    static std::string ibuf() { return std::string(in.ibuf.data(), in.iptr); }

    // The rest of the input as bytes.
    static std::string rest() {
        std::string s;
        for (Code c = readc(); c != endofinput; c = readc()) {
            char b[2];
            // putcode writes a code as one or two bytes and returns that count; two bytes are
            // enough for any code below endofinput.
            s.append(b, static_cast<std::size_t>(putcode(b, c)));
        }
        return s;
    }

    std::unique_ptr<InStream> stream_;
};

constexpr Code eoi = endofinput;

TEST_F(ReaderTest, ReadsTheStream) {
    struct Row {
        const char* name;
        std::string bytes;
        bool textmode;
        int bflag, nkflag;
        std::vector<Code> codes;   // then the end of input
        int rawlines;
    };
    // Each row gives the codes before the end of input. For example, "\x82\xA0" joins into (0x82
    // << 8) | 0xA0 = 0x82A0. A lead byte followed by a line feed, a space, ^Z or the end of the
    // file is delivered alone.
    const Row rows[] = {
        {"ascii and line feeds", "ab\nc\n", true, 0, 0, {'a', 'b', '\n', 'c', '\n'}, 2},
        {"double-byte character", "\x82\xA0x", true, 0, 0, {0x82A0, 'x'}, 0},
        {"trail byte below 0x80", "\x83\x5C", true, 0, 0, {0x835C}, 0},
        {"lead byte at the end of the file", "a\x82", true, 0, 0, {'a', 0x82}, 0},
        {"lead byte and a line feed", "\x82\nx", true, 0, 0, {0x82, '\n', 'x'}, 1},
        {"lead byte and a space", "\x82 x", true, 0, 0, {0x82, ' ', 'x'}, 0},
        {"lead byte and ^Z in text mode", std::string("\x82\x1A" "x"), true, 0, 0, {0x82}, 0},
        {"^Z ends a text file", "a\x1A" "b\n", true, 0, 0, {'a'}, 0},
        {"^Z in binary mode with b", "a\x1A" "b", false, 255, 0, {'a', 26, 'b'}, 0},
        {"^Z without b ends a binary stream", "a\x1A" "b", false, 0, 0, {'a'}, 0},
        {"lead and ^Z without b in a binary stream", "\x82\x1A", false, 0, 0, {0x82}, 0},
        {"lead and ^Z with b", "\x82\x1A", false, 255, 0, {0x82, 26}, 0},
        {"CR LF in text mode", "a\r\nb\r\n", true, 0, 0, {'a', '\n', 'b', '\n'}, 2},
        {"CR LF in binary mode", "a\r\nb", false, 255, 0, {'a', '\r', '\n', 'b'}, 1},
        {"lone CR stays", "a\rb", true, 0, 0, {'a', '\r', 'b'}, 0},
        {"nk reads single bytes", "\x82\xA0", true, 0, 255, {0x82, 0xA0}, 0},
        {"half-width kana", "\xB1\xDE", true, 0, 0, {0xB1, 0xDE}, 0},
        {"odd bytes", std::string("\0\x7F\x80\xA0\xFD\xFF\t", 7), true, 0, 0,
         {0, 0x7F, 0x80, 0xA0, 0xFD, 0xFF, '\t'}, 0},
        {"empty file", "", true, 0, 0, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        // The flags are set after reset and before any byte is read, so they govern the whole row.
        settings.bflag = r.bflag;
        settings.nkflag = r.nkflag;
        source(r.bytes, r.textmode);
        std::vector<Code> want = r.codes;
        want.push_back(eoi);
        // want includes the end of input, so any extra code before the end makes the row fail.
        EXPECT_EQ(readn(want.size()), want);
        // Only line feeds read from the stream count. A lone CR adds nothing; CR LF in binary mode
        // adds one, for its LF.
        EXPECT_EQ(in.rawlines, r.rawlines);
    }
}

TEST_F(ReaderTest, NothingAfterTheEndMarkOfATextFile) {
    source("a\x1A" "b\n");
    // After ^Z ends a text file, every later read gives the end of input, even though "b\n"
    // follows it in the file.
    EXPECT_EQ(readn(4), (std::vector<Code>{'a', eoi, eoi, eoi}));
    reset();
    source("\x82\x1A" "b\n");
    EXPECT_EQ(readn(3), (std::vector<Code>{0x82, eoi, eoi}));
}

TEST_F(ReaderTest, ReadsPushedTextFirst) {
    struct Row {
        const char* name;
        std::vector<std::string> pushes;   // pushed in this order
        std::string stream;
        std::vector<Code> codes;           // then the end of input
    };
    const Row rows[] = {
        {"pushed text before the stream", {"ab"}, "cd", {'a', 'b', 'c', 'd'}},
        {"last pushed is read first", {"ab", "cd"}, "", {'c', 'd', 'a', 'b'}},
        {"pair in pushed text", {"\x82\xA0"}, "", {0x82A0}},
        {"lead not joined with the stream", {"\x82"}, "\xA0", {0x82, 0xA0}},
        {"pushes join in the buffer", {"\xA0", "\x82"}, "", {0x82A0}},
        {"lead before a non-trail byte", {"\x82 "}, "", {0x82, ' '}},
        {"^Z in pushed text is a character", {"\x1A"}, "x", {26, 'x'}},
        {"empty push", {""}, "x", {'x'}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        source(r.stream);
        // Each push goes in front of the pending text. Pushing "\xA0" and then "\x82" leaves
        // "\x82\xA0", which is read as 0x82A0.
        for (const std::string& s : r.pushes) pushtext(s);
        std::vector<Code> want = r.codes;
        want.push_back(eoi);
        EXPECT_EQ(readn(want.size()), want);
    }
}

TEST_F(ReaderTest, UnreadsCodes) {
    source("z\n");
    EXPECT_EQ(readc(), 'z');
    unreadc('z');
    unreadc(0x889F);
    unreadc(eoi);                          // ignored
    // 'z' and the two bytes of 0x889F make 3 pending bytes; the end-of-input code adds none.
    EXPECT_EQ(srclen(), 3u);
    EXPECT_EQ(readn(4), (std::vector<Code>{0x889F, 'z', '\n', eoi}));
    EXPECT_EQ(in.rawlines, 1);             // only the stream's line feed counts
    unreadc('\n');
    // A line feed read back from pushed text leaves rawlines unchanged.
    EXPECT_EQ(readc(), '\n');
    EXPECT_EQ(in.rawlines, 1);
}

TEST_F(ReaderTest, EndsWithoutAStream) {
    // With no stream and nothing pushed, the first read is already the end of input, yet text
    // pushed afterwards is still read.
    EXPECT_EQ(readc(), eoi);
    pushtext("a", 1);
    EXPECT_EQ(readn(2), (std::vector<Code>{'a', eoi}));
}

TEST_F(ReaderTest, TextOnlyHidesTheStream) {
    source("stream");
    pushtext("ab", 2);
    in.textonly = true;
    EXPECT_EQ(readn(4), (std::vector<Code>{'a', 'b', eoi, eoi}));
    in.textonly = false;
    // Clearing textonly makes the stream readable again from where it stood, here its first byte.
    EXPECT_EQ(readc(), 's');
}

// The bytes at hand are those readc delivers next: the pending pushed text alone, else
// the stream's buffered bytes, translated (CR LF as LF, nothing past ^Z); none when the
// stream is hidden or missing.
TEST_F(ReaderTest, PeeksAtTheBytesAtHand) {
    auto peek = [] {
        // n starts at 99 to show that peekahead sets it. When n is 0 the pointer may be null, so
        // it is not used.
        std::size_t n = 99;
        const char* p = peekahead(n);
        return n == 0 ? std::string() : std::string(p, n);
    };
    EXPECT_EQ(peek(), "") << "no stream";
    source("ab\r\ncd\x1A" "ef");
    EXPECT_EQ(peek(), "") << "nothing buffered before the first read";
    EXPECT_EQ(readc(), 'a');
    // After the first read, the buffer shows "ab\r\ncd\x1A" translated and without the byte
    // already read: CR LF has become LF, and nothing past ^Z is shown.
    EXPECT_EQ(peek(), "b\ncd");
    pushtext("xy", 2);
    EXPECT_EQ(peek(), "xy") << "pushed text comes first";
    EXPECT_EQ(readn(3), (std::vector<Code>{'x', 'y', 'b'}));
    EXPECT_EQ(peek(), "\ncd");
    in.textonly = true;
    EXPECT_EQ(peek(), "");
}

TEST_F(ReaderTest, SourceBufferHolds4096Bytes) {
    const std::string full(srcbufsize, 'x');
    pushtext(full);
    EXPECT_EQ(srclen(), srcbufsize);
    // With all srcbufsize bytes pending there is no room for one more, and the error does not
    // disturb the full text, which is read back next.
    EXPECT_THROW(unreadc('y'), ExitRequest);
    EXPECT_EQ(rest(), full);

    EXPECT_THROW(pushtext(std::string(srcbufsize + 1, 'x')), ExitRequest);
    // A push that cannot fit fails without leaving any of its bytes pending.
    EXPECT_TRUE(srcempty());

    // A double-byte code needs room for both bytes.
    pushtext(std::string(srcbufsize - 1, 'x'));
    // srcbufsize - 1 pending bytes leave one free byte, but a double-byte code needs two.
    EXPECT_THROW(unreadc(0x889F), ExitRequest);
}

TEST_F(ReaderTest, ReadsLines) {
    source("one\ntwo");
    EXPECT_EQ(readline(), 4u);
    EXPECT_STREQ(in.ibuf.data(), "one\n");
    EXPECT_EQ(readline(), 3u);
    EXPECT_STREQ(in.ibuf.data(), "two");
    // At the end readline returns 0 and leaves ibuf as an empty string.
    EXPECT_EQ(readline(), 0u);
    EXPECT_STREQ(in.ibuf.data(), "");
}

TEST_F(ReaderTest, ReadlineLimit) {
    struct Row {
        const char* name;
        std::string line;
        bool fits;
    };
    // 2045 bytes plus a line feed makes 2046 = readlinemax and fits; 2047 does not. A pair that
    // starts at byte 2046 may end at byte 2047, but a line feed after such a pair fails.
    const Row rows[] = {
        {"2046 bytes with the line feed", std::string(2045, 'a') + "\n", true},
        {"2047 bytes with the line feed", std::string(2046, 'a') + "\n", false},
        {"2046 bytes without a line feed", std::string(2046, 'a'), true},
        {"a pair as the 2046th and 2047th byte", std::string(2045, 'a') + "\x88\x9F", true},
        {"a line feed after that pair", std::string(2044, 'a') + "\x88\x9F\n", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        source(r.line);
        if (r.fits) {
            EXPECT_EQ(readline(), r.line.size());
            EXPECT_EQ(std::string(in.ibuf.data()), r.line);
        } else {
            EXPECT_THROW(readline(), ExitRequest);
        }
    }
}

TEST_F(ReaderTest, ReadsAhead) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t limit;
        int flags;
        std::string stored;
    };
    const std::string letters = "abcdefghijklmnop\nnext";
    // With limit 10, byte 10 of "abcdefghi  jkl" is a blank, so the blanks and one more character
    // are taken: 12 bytes. A pair that starts at the limit is kept whole. With flags 3 and limit
    // 4, "a\nb\nc" reaches the limit inside a line, so reading goes on to that line's end.
    const Row rows[] = {
        {"limit ends the stretch", letters, 10, 0, "abcdefghij"},
        {"flag 2 reads the whole line", letters, 10, 2, "abcdefghijklmnop\n"},
        {"line end before the limit", "ab\ncd\n", 10, 0, "ab\n"},
        {"flag 1 crosses line ends", "ab\ncd\nef", 5, 1, "ab\ncd"},
        {"flag 1 stops at the limit", "ab\ncd", 3, 1, "ab\n"},
        {"flag 1 stops at the limit inside a line", "abc\nd", 3, 1, "abc"},
        {"flag 3 stops at a line end past the limit", "ab\ncd\nef", 2, 3, "ab\n"},
        {"flag 3 crosses line ends within the limit", "a\nb\ncdefg\nh", 4, 3, "a\nb\ncdefg\n"},
        {"trailing blank takes the blanks and one more", "abcdefghi  jkl\n", 10, 0, "abcdefghi  j"},
        {"trailing full-width blank", "\x81\x40\x81\x40" "xy", 2, 0, "\x81\x40\x81\x40x"},
        {"trailing blanks to the end", "ab \t", 3, 0, "ab \t"},
        {"a blank line feed is not a blank", "ab\n \n", 10, 0, "ab\n"},
        {"a pair crosses the limit", "a\x88\x9F\x88\x9F", 2, 0, "a\x88\x9F"},
        {"end of input", "abc", 10, 0, "abc"},
        {"limit 0 reads nothing", "abc", 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        source(r.text);
        EXPECT_EQ(readahead(r.limit, r.flags), r.stored.size());
        EXPECT_EQ(std::string(in.ibuf.data()), r.stored);
        // The rest of the input must be exactly the bytes that were not stored, so readahead
        // consumed nothing beyond what it returned.
        EXPECT_EQ(rest(), r.text.substr(r.stored.size()));
    }
}

TEST_F(ReaderTest, ReadaheadLimit) {
    source(std::string(2046, 'a') + "\n");
    // 2046 bytes and a line feed store 2047 bytes; one byte more reaches readaheadmax (2048) and
    // is fatal.
    EXPECT_EQ(readahead(10, 2), 2047u);
    reset();
    source(std::string(2047, 'a') + "\n");
    EXPECT_THROW(readahead(10, 2), ExitRequest);
}

TEST_F(ReaderTest, UnreadsTheTailOfALookAhead) {
    source("abcdef\nrest");
    EXPECT_EQ(readahead(20, 0), 7u);
    // The last 4 stored bytes, "def\n", go back, which leaves iptr at 3.
    unreadlast(4);
    EXPECT_EQ(in.iptr, 3u);
    EXPECT_EQ(std::string(in.ibuf.data()), "abcdef\n");   // the bytes stay for the caller
    // Only the 3 bytes still counted by iptr remain, so "abc" is pushed in front of "def\n".
    unreadlast(99);                                        // no more than was stored
    EXPECT_EQ(rest(), "abcdef\nrest");
}

TEST_F(ReaderTest, CapturesAndRewinds) {
    source("a\x88\x9F" "bc");
    EXPECT_EQ(capturec(), 'a');
    EXPECT_EQ(capturec(), 0x889Fu);
    EXPECT_TRUE(in.icapture);
    EXPECT_EQ(ibuf(), "a\x88\x9F");
    rewindcap();
    EXPECT_FALSE(in.icapture);
    EXPECT_EQ(in.iptr, 0u);
    // The first capturec after a rewind starts a new capture in an empty ibuf.
    EXPECT_EQ(capturec(), 'a');   // a new capture after the rewind
    EXPECT_EQ(ibuf(), "a");
    rewindcap();
    EXPECT_EQ(rest(), "a\x88\x9F" "bc");
    // At the end no bytes are captured, so the rewind that follows pushes nothing.
    EXPECT_EQ(capturec(), eoi);
    EXPECT_EQ(ibuf(), "");
    rewindcap();
    EXPECT_TRUE(srcempty());
}

TEST_F(ReaderTest, RewindWithoutACapturePushesNothing) {
    source("line\nmore");
    readline();
    // readline fills ibuf without starting a capture, so the rewind leaves "line\n" consumed.
    rewindcap();
    EXPECT_EQ(rest(), "more");
}

TEST_F(ReaderTest, CaptureLimit) {
    source(std::string(3000, 'a'));
    // readaheadmax - 1 = 2047 captured bytes are allowed; the 2048th is fatal.
    for (std::size_t i = 0; i < readaheadmax - 1; i++) capturec();
    EXPECT_EQ(in.iptr, readaheadmax - 1);
    EXPECT_THROW(capturec(), ExitRequest);
}

TEST_F(ReaderTest, SkipsBlanks) {
    struct Row {
        const char* name;
        std::string text;
        std::string after;
        std::size_t pushed;   // bytes given back
    };
    // pushed is the count of bytes given back: 1 for a single byte, 2 for a pair, and 0 at the
    // end, since the end-of-input code is not pushed.
    const Row rows[] = {
        {"all four blanks", "\t \x81\x40\x86\x40x y", "x y", 1},
        {"no blanks", "x", "x", 1},
        {"a line feed is not a blank", " \n", "\n", 1},
        {"a pair is given back whole", " \x88\x9F", "\x88\x9F", 2},
        {"end of input", "  ", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        source(r.text);
        skipblanks();
        EXPECT_EQ(srclen(), r.pushed);
        EXPECT_EQ(rest(), r.after);
    }
}

TEST_F(ReaderTest, CountsLines) {
    source("a\nb\n\x82\nc");
    EXPECT_EQ(rest(), "a\nb\n\x82\nc");
    // The line feed after the lone lead byte 0x82 still counts, which makes 3.
    EXPECT_EQ(in.rawlines, 3);
    countline();                   // in step with the stream
    EXPECT_EQ(drv.ilineno, 4);
    pushtext("x\n", 2);
    countline();                   // pushed text pending: one more line
    EXPECT_EQ(drv.ilineno, 5);
    in.textonly = true;
    countline();                   // a text run does not count lines
    EXPECT_EQ(drv.ilineno, 5);
    in.textonly = false;
    rest();
    countline();
    // With nothing pending, the line number follows the stream again: 4, one past its three line
    // feeds, even though 5 had been reached.
    EXPECT_EQ(drv.ilineno, 4);
}

TEST_F(ReaderTest, NestedSourceRestoresTheInput) {
    source("outer\n");
    drv.ilineno = 7;
    in.rawlines = 6;
    drv.inname = "outer.txt";
    // After 'p' is read, "ending" is the pending text that the nested source sets aside and puts
    // back.
    pushtext("pending", 7);
    EXPECT_EQ(readc(), 'p');
    InStream* outer = drv.infile;
    {
        NestedSource nested;
        EXPECT_TRUE(srcempty());
        nested.usetext("inner", 5);
        EXPECT_TRUE(in.textonly);
        drv.ilineno = 1;
        in.rawlines = 0;
        EXPECT_EQ(readn(3), (std::vector<Code>{'i', 'n', 'n'}));
        // Text still pending when the nested source ends is dropped, so this 'z' never reaches the
        // outer input.
        unreadc('z');              // left behind by the nested source: dropped
    }
    EXPECT_EQ(drv.infile, outer);
    EXPECT_EQ(drv.inname, "outer.txt");
    EXPECT_EQ(drv.ilineno, 7);
    EXPECT_EQ(in.rawlines, 6);
    EXPECT_FALSE(in.textonly);
    EXPECT_EQ(rest(), "endingouter\n");
}

TEST_F(ReaderTest, NestedSourceRestoresAfterAnError) {
    source("outer");
    pushtext("ab", 2);
    in.textonly = true;
    try {
        NestedSource nested;
        // A duplicate descriptor gives the inner stream its own handle on the same file, separate
        // from the fixture's stream.
        auto inner = std::make_unique<InStream>(dup(stream_->fd()), true);
        nested.usefile(inner.get(), "inner.txt");
        EXPECT_FALSE(in.textonly);
        EXPECT_EQ(drv.inname, "inner.txt");
        pushtext("junk", 4);
        throw RecoverableError{};
    } catch (const RecoverableError&) {
    }
    EXPECT_EQ(drv.infile, stream_.get());
    // The name in effect before the nested source began is restored, as well as textonly and the
    // pending "ab"; the "junk" pushed inside is gone.
    EXPECT_EQ(drv.inname, "(input)");
    EXPECT_TRUE(in.textonly);
    EXPECT_EQ(readn(3), (std::vector<Code>{'a', 'b', eoi}));
}

TEST_F(ReaderTest, NestedSourcesNest) {
    pushtext("1", 1);
    {
        NestedSource a;
        a.usetext("2", 1);
        {
            NestedSource b;
            b.usetext("3", 1);
            // Each level sees only its own text and then the end of input, because textonly hides
            // the outer levels; the outer texts come back in reverse order.
            EXPECT_EQ(readn(2), (std::vector<Code>{'3', eoi}));
        }
        EXPECT_EQ(readn(2), (std::vector<Code>{'2', eoi}));
    }
    EXPECT_EQ(readn(2), (std::vector<Code>{'1', eoi}));
}

}  // namespace
}  // namespace zam
