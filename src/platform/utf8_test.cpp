// UTF-8 conversion: round trips of what Shift-JIS holds and what it cannot, sequences cut
// between buffers, the user-defined area running out, the UTF-8 guess, and the streams
// converting text while printer codes pass as bytes.
#include "platform/utf8.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "platform/stream.h"

namespace zam {
namespace {

TEST(Utf8, DecodeAndBackAgain) {
    struct Row {
        const char* name;
        std::string utf8;
        std::string sjis;   // empty: only the round trip is checked
    } rows[] = {
        {"ASCII and control bytes", "a b\t\r\n\x1A~\\", "a b\t\r\n\x1A~\\"},
        {"kana and kanji", "日本語のテキスト。", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x81\x42"},
        {"half-width kana are single bytes", "ｱｲｳ", "\xB1\xB2\xB3"},
        {"full-width tilde keeps its code", "～", "\x81\x60"},
        {"wave dash, em dash, yen, overline share codes: user codes", "〜—¥‾", ""},
        {"emoji, accented letters, a rare kanji", "😀é𠮷", ""},
        {"private use character", "\xEE\x80\x80", ""},
        {"bytes that are not UTF-8", "\xFF\xFE\xC0\xAF\xED\xA0\x80 x", ""},
        {"a sequence cut by the end", "ok \xE3\x81", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Utf8Codec c;
        ASSERT_TRUE(c.ready());
        std::string sjis = c.decode(r.utf8);
        if (!r.sjis.empty()) {
            EXPECT_EQ(sjis, r.sjis);
        }
        EXPECT_EQ(c.encode(sjis), r.utf8);
    }
}

// What Shift-JIS cannot hold takes the next user-defined code, the same one each time.
TEST(Utf8, UserCodesInOrder) {
    Utf8Codec c;
    // Before it is given out, a user-defined code written stands for its private-use
    // character; once given out, for the character it was given to.
    EXPECT_EQ(c.encode("\xF0\x40"), "\xEE\x80\x80");
    EXPECT_EQ(c.decode("😀é😀\xFF〜"), "\xF0\x40\xF0\x41\xF0\x40\xF0\x42\xF0\x43");
    EXPECT_EQ(c.encode("\xF0\x40"), "😀");
    EXPECT_EQ(c.userused(), 4);
    // A user-defined code that was not given out stands for its private-use character.
    EXPECT_EQ(c.encode("\xF9\xFC"), "\xEE\x9D\x97");
    // A byte with no UTF-8 form still comes out as UTF-8: 0xA0 (the blank sk writes) as
    // the no-break space, the others as the replacement character.
    EXPECT_EQ(c.encode("\x80\xA0\xFD"), "\xEF\xBF\xBD\xC2\xA0\xEF\xBF\xBD");
    // A byte carried on a user-defined code comes out as that byte.
    EXPECT_EQ(c.encode(c.decode("\x81")), "\x81");
}

// Each user-defined code keeps the kind of its character and tells the hook once; the
// code point it stands for comes back, none for an invalid byte.
TEST(Utf8, UserCodesKeepTheirKind) {
    static std::vector<std::pair<unsigned, std::uint32_t>>* seen = nullptr;
    std::vector<std::pair<unsigned, std::uint32_t>> calls;
    seen = &calls;
    onusercode = [](unsigned code, std::uint32_t cp, UniKind) { seen->emplace_back(code, cp); };
    Utf8Codec c;
    EXPECT_EQ(c.decode("\u00e9\U0001F600\u0301\u00e9\xFF"), "\xF0\x40\xF0\x41\xF0\x42\xF0\x40\xF0\x43");
    onusercode = nullptr;
    EXPECT_EQ(c.userkind(0xF040), UniKind::ambigword);
    EXPECT_EQ(c.userkind(0xF041), UniKind::wide);
    EXPECT_EQ(c.userkind(0xF042), UniKind::mark);
    EXPECT_EQ(c.userkind(0xF043), UniKind::ambig);
    std::vector<std::pair<unsigned, std::uint32_t>> expect = {
        {0xF040, 0xE9}, {0xF041, 0x1F600}, {0xF042, 0x301}, {0xF043, 0}};
    EXPECT_EQ(calls, expect);
    EXPECT_EQ(Utf8Codec::usercodeat(3), 0xF043u);
    EXPECT_EQ(c.codepointof(0xF041), 0x1F600u);
    EXPECT_EQ(c.codepointof(0xF043), 0u);
    EXPECT_EQ(c.codepointof(0x8166), 0x2019u);   // ’ held by Shift-JIS
    EXPECT_EQ(c.codepointof('A'), 0x41u);
}

TEST(Utf8, SequencesCutBetweenBuffers) {
    Utf8Codec c;
    const unsigned char in[] = {'a', 0xE3, 0x81};
    unsigned char out[16];
    std::size_t used;
    EXPECT_EQ(c.decode(in, 3, used, out, sizeof out, false), 1u);
    EXPECT_EQ(used, 1u);   // the cut sequence waits for the rest
    const unsigned char sj[] = {'a', 0x82};
    EXPECT_EQ(c.encode(sj, 2, used, out, sizeof out, false), 1u);
    EXPECT_EQ(used, 1u);   // the lead byte waits for its trail byte
    // At the end a lone lead byte has no UTF-8 form: the replacement character.
    EXPECT_EQ(c.encode(sj, 2, used, out, sizeof out, true), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "a\xEF\xBF\xBD");
}

// The edges of the fast paths: ASCII runs around the width of a word, followed by what
// each path hands on (a character the tables know, one Shift-JIS lacks, an invalid byte,
// an overlong form, a surrogate, a half-width kana among kanji).
TEST(Utf8, AfterAsciiRuns) {
    struct Row {
        const char* name;
        std::string utf8;
        std::string sjis;
    } rows[] = {
        {"a run of a word, then kanji", "abcdefgh日本", "abcdefgh\x93\xFA\x96\x7B"},
        {"a run past a word, then kana", "abcdefghiかな", "abcdefghi\x82\xA9\x82\xC8"},
        {"invalid bytes after a run", "abcdefghi\xFF\xFEx", "abcdefghi\xF0\x40\xF0\x41x"},
        {"outside Shift-JIS after a run", "abcdefgh😀é日", "abcdefgh\xF0\x40\xF0\x41\x93\xFA"},
        {"half-width kana among kanji", "日ｱ本", "\x93\xFA\xB1\x96\x7B"},
        {"an overlong form after kanji: three invalid bytes", "日\xE0\x80\xAF", "\x93\xFA\xF0\x40\xF0\x41\xF0\x42"},
        {"a known character's overlong form after kanji", "§日\xE0\x82\xA7",
         "\x81\x98\x93\xFA\xF0\x40\xF0\x41\xF0\x42"},
        {"a surrogate after kanji: three invalid bytes", "日\xED\xA0\x80", "\x93\xFA\xF0\x40\xF0\x41\xF0\x42"},
        {"a cut sequence after kanji at the end", "日\xE6\x9C", "\x93\xFA\xF0\x40\xF0\x41"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Utf8Codec c;
        std::string sjis = c.decode(r.utf8);
        EXPECT_EQ(sjis, r.sjis);
        EXPECT_EQ(c.encode(sjis), r.utf8);
        // Known now: the same text again takes the table paths and gives the same.
        EXPECT_EQ(c.decode(r.utf8), r.sjis);
        EXPECT_EQ(c.encode(r.sjis), r.utf8);
    }
}

// A run of ASCII ending exactly at the end of the output room: the conversion stops with
// room for one more code (two bytes in, four out) and the next call goes on from there.
TEST(Utf8, AsciiRunAtTheBufferEnd) {
    Utf8Codec c;
    const std::string in = "abcdefgh日";
    unsigned char out[16];
    std::size_t used;
    auto* src = reinterpret_cast<const unsigned char*>(in.data());
    EXPECT_EQ(c.decode(src, 8, used, out, 9, false), 8u);   // the run fills the window
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(c.decode(src, in.size(), used, out, 9, false), 8u);   // no room for 日 after it
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(c.decode(src, in.size(), used, out, 8, false), 7u);   // room kept for a pair
    EXPECT_EQ(used, 7u);
    const std::string sj = "abcdefgh\x93\xFA";
    src = reinterpret_cast<const unsigned char*>(sj.data());
    EXPECT_EQ(c.encode(src, sj.size(), used, out, 11, false), 8u);
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(c.encode(src, sj.size(), used, out, 12, false), 11u);
    EXPECT_EQ(used, 10u);
}

// Converting a text in pieces, as the streams do between refills and flushes, gives what
// converting it whole gives, whatever the window of input and the room for output.
std::string inpieces(Utf8Codec& c, const std::string& text, std::size_t step, std::size_t cap,
                     bool decoding) {
    auto* src = reinterpret_cast<const unsigned char*>(text.data());
    constexpr unsigned char guard = 0x5A;
    std::vector<unsigned char> buf(cap + 8, guard);   // nothing may be written past cap
    std::string out;
    std::size_t pos = 0, avail = 0;
    while (pos < text.size()) {
        if (avail == pos) avail = std::min(text.size(), avail + step);
        bool atend = avail == text.size();
        std::size_t used;
        std::size_t k = decoding ? c.decode(src + pos, avail - pos, used, buf.data(), cap, atend)
                                 : c.encode(src + pos, avail - pos, used, buf.data(), cap, atend);
        out.append(reinterpret_cast<char*>(buf.data()), k);
        if (k > cap || std::count(buf.begin() + static_cast<long>(cap), buf.end(), guard) != 8)
            return out + "(written past the room)";
        pos += used;
        if (used == 0) {
            if (atend) return out + "(stuck)";
            avail = std::min(text.size(), avail + step);   // a cut sequence waits for more
        }
    }
    return out;
}

TEST(Utf8, PiecesConvertAsTheWhole) {
    std::string utf8;
    for (const char* piece : {"abcdefg", "§日本語のテキスト。\xE0\x82\xA7", "abcdefgh", "\xFF", "ｱｲｳ", "abcdefghi",
                              "😀", "é", "〜", "\xE0\x80\xAF", "\xED\xA0\x80", "漢字\n", "abcdefghijklmnopq",
                              "「引用」", "\r\n", "★①", "x"}) {
        utf8 += piece;
    }
    utf8 += utf8 + "日\xE6\x9C";   // known characters the second time; a cut one at the end
    Utf8Codec whole;
    const std::string sjis = whole.decode(utf8);
    std::string sjextra = sjis + "\x82\x0A\xA0\x80\xFD\x85\x41\x82";   // no codes, a lone lead
    const std::string back = whole.encode(sjextra);
    for (std::size_t step : {1, 2, 3, 5, 8, 9, 17, 4096}) {
        for (std::size_t cap : {4, 5, 7, 8, 9, 17, 64}) {
            SCOPED_TRACE("step " + std::to_string(step) + ", room " + std::to_string(cap));
            Utf8Codec c;   // a fresh codec sees the characters in the same order
            EXPECT_EQ(inpieces(c, utf8, step, cap, true), sjis);
            EXPECT_EQ(inpieces(c, sjextra, step, cap, false), back);
        }
    }
}

// A code that is no Shift-JIS code (no lead byte, no trail byte) asked for by number is
// worked out apart: the conversion tables, which text is read through, stay as they were.
TEST(Utf8, CodesOutsideTheTables) {
    Utf8Codec c;
    for (unsigned code : {0x1234u, 0x820Au, 0xA141u, 0x12345u}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(c.codepointof(code), 0u);
        EXPECT_GE(c.encodedlength(code), 1);
    }
    EXPECT_EQ(c.encode("\x82\x0A\xA1\x41"), "\xEF\xBF\xBD\n\xEF\xBD\xA1" "A");
}

TEST(Utf8, HalfWidthCodesWrittenAsTheirCharacter) {
    Utf8Codec c;
    unsigned (*saved)(unsigned) = halfwidthform;
    halfwidthform = [](unsigned code) -> unsigned { return code == 0x8541 ? 'A' : 0x8140; };
    EXPECT_EQ(c.encode("\x85\x41\x85\xE0"), "A\xE3\x80\x80");
    halfwidthform = saved;
}

TEST(Utf8, UserAreaFull) {
    Utf8Codec c;
    static int told = 0;
    void (*saved)() = onuserfull;
    onuserfull = [] { ++told; };
    std::string text;
    for (char32_t cp = 0x1F000; cp < 0x1F000 + Utf8Codec::usercount + 2; ++cp) {
        text += static_cast<char>(0xF0);
        text += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    }
    std::string sjis = c.decode(text);
    EXPECT_EQ(c.userused(), Utf8Codec::usercount);
    EXPECT_EQ(sjis.substr(sjis.size() - 4), "\x81\xAC\x81\xAC");
    EXPECT_EQ(sjis.substr(2 * Utf8Codec::usercount - 2, 2), "\xF9\xFC");
    EXPECT_EQ(told, 1);
    onuserfull = saved;
}

TEST(Utf8, LooksLikeUtf8) {
    struct Row {
        std::string text;
        bool cut;
        bool want;
    } rows[] = {
        {"plain ASCII", false, false},
        {"日本語", false, true},
        {"\x93\xFA\x96\x7B\x8C\xEA", false, false},   // Shift-JIS
        {"日本\xE8\xAA", true, true},                  // cut at the end of the sample
        {"日本\xE8\xAA", false, false},
        {"caf\xC3\xA9 \xFF", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(looksutf8(reinterpret_cast<const unsigned char*>(r.text.data()), r.text.size(),
                            r.cut),
                  r.want);
    }
}

// Reads a stream in UTF-8 mode fed through a pipe in the given pieces.
std::string readutf8(const std::vector<std::string>& chunks) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    InStream s(fds[0], true);
    s.setutf8(true);
    std::string got;
    for (std::size_t i = 0; i < chunks.size(); i++) {
        EXPECT_EQ(write(fds[1], chunks[i].data(), chunks[i].size()),
                  static_cast<ssize_t>(chunks[i].size()));
        if (i + 1 == chunks.size()) break;
        if (int c = s.getbyte(); c >= 0) got += static_cast<char>(c);
    }
    close(fds[1]);
    for (int c; (c = s.getbyte()) >= 0;) got += static_cast<char>(c);
    return utf8codec()->encode(got);
}

TEST(Utf8, InStreamReadsUtf8) {
    struct Row {
        const char* name;
        std::vector<std::string> chunks;
        std::string want;
    } rows[] = {
        {"a character split across reads", {"a\xE6\x97", "\xA5\xE6\x9C\xAC"}, "a日本"},
        {"CR LF split across reads", {"\xE3\x81\x82\r", "\n"}, "あ\n"},
        {"^Z is an ordinary byte of Unix text", {"あ\x1Aい"}, "あ\x1Aい"},
        {"a cut sequence at the end is kept", {"x\xE3\x81"}, "x\xE3\x81"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(readutf8(r.chunks), r.want);
    }
}

TEST(Utf8, OutStreamKeepsCodesApartFromText) {
    FILE* tmp = std::tmpfile();
    ASSERT_NE(tmp, nullptr);
    {
        OutStream s(dup(fileno(tmp)), "(file)");
        s.setutf8(true);
        s.write("\x82\xA0", 2);
        // Codes: a character as UTF-8, a byte carried on a code of its own as that byte.
        std::string code = "\x82\xA0" + utf8codec()->decode("\x82") + "\x1B";
        s.writeraw(code.data(), code.size());
        // A lead byte ending a code does not pair with the text after it.
        s.writeraw("\x82", 1);
        s.write("\xA0", 1);
        // A pair split by a full text buffer still goes out whole.
        std::string fill(OutStream::bufsize - 1, 'x');
        s.write(fill.data(), fill.size());
        s.write("\x82\xA2", 2);
        s.flush();
    }
    std::string got(OutStream::bufsize + 64, '\0');
    ssize_t n = pread(fileno(tmp), got.data(), got.size(), 0);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    std::fclose(tmp);
    EXPECT_EQ(got.substr(0, 13), "ああ\x82\x1B\xEF\xBF\xBD\xC2\xA0");
    EXPECT_EQ(got.substr(got.size() - 3), "い");
    EXPECT_EQ(got.size(), 13 + OutStream::bufsize - 1 + 3);
}


TEST(Utf8, CodingLineOfAFile) {
    struct Row {
        const char* first;
        int want;
    } rows[] = {
        {".; -*- coding: shift_jis -*-\n.kt\n", 0},
        {".; Coding: CP932\n", 0},
        {".;coding:utf-8", 1},
        {".; coding: UTF8 and more\n", 1},
        {".; coding: latin-1\n", -1},
        {".; no mark here\n.; coding: utf-8\n", -1},   // only the first line counts
        {"", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.first);
        FILE* tmp = std::tmpfile();
        ASSERT_NE(tmp, nullptr);
        std::fputs(r.first, tmp);
        std::fflush(tmp);
        // The mark is read where the file starts, whatever the descriptor's offset.
        EXPECT_EQ(codingline(fileno(tmp)), r.want);
        std::fclose(tmp);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], ".; coding: utf-8\n", 17), 17);
    EXPECT_EQ(codingline(fds[0]), -1);   // a pipe has no start to look at
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace zam
