// Shift-JIS walking, skipping, spans and the half-width/full-width conversions.
#include "input/sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace zam {
namespace {

// Each test calls resetstate before and after it runs, because the tests below change shared
// state: settings.nkflag, and the full-width table through setzen.
class SjisTest : public ::testing::Test {
protected:
    void SetUp() override { resetstate(); }
    void TearDown() override { resetstate(); }
};

// Walks by byte count rather than to a NUL, so every byte of the text is decoded. At the last
// byte, getcode may look at the terminating NUL; since 0 is no trail byte, a lead byte at the end
// stays a character of its own.
std::vector<Code> walk(const std::string& s) {
    std::vector<Code> codes;
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end) codes.push_back(getcode(p));
    return codes;
}

// Each row gives a text, the nk flag and the codes expected. For example, "\x82\x20" gives two
// singles: 0x82 is a lead byte, but 0x20 lies below the trail range 0x40..0x7E.
TEST_F(SjisTest, WalksCharacters) {
    struct Row {
        const char* name;
        std::string text;
        int nk;
        std::vector<Code> codes;
    };
    const Row rows[] = {
        {"ascii", "ab", 0, {'a', 'b'}},
        {"kanji pair", "\x88\x9F" "a", 0, {0x889F, 'a'}},
        {"trail byte below 0x80", "\x83\x5C", 0, {0x835C}},
        {"half-width kana stays single", "\xB1\xDE", 0, {0xB1, 0xDE}},
        {"lead before a non-trail byte", "\x82\x20", 0, {0x82, 0x20}},
        {"lead at the very end", "a\x82", 0, {'a', 0x82}},
        {"lead before a line feed", "\x82\n", 0, {0x82, '\n'}},
        {"second lead range", "\xE0\x40", 0, {0xE040}},
        {"0xFD is no lead byte", "\xFD\x40", 0, {0xFD, 0x40}},
        {"trail byte 0x7F is no trail", "\x82\x7F", 0, {0x82, 0x7F}},
        {"non-kanji mode splits pairs", "\x88\x9F", 255, {0x88, 0x9F}},
    };
    // The nk flag is set per row before walking, since islead reads it on every byte.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.nkflag = r.nk;
        EXPECT_EQ(walk(r.text), r.codes);
        const char* p = r.text.c_str();
        // charlen must agree with the walk on the first character: a code above 0xFF came from a
        // pair, so it is 2 bytes long.
        EXPECT_EQ(charlen(p), r.codes[0] > 0xFF ? 2 : 1);
    }
}

// putcode writes the high byte first, so 0x889F is stored as 0x88 then 0x9F; the zeroed third byte
// is never touched.
TEST_F(SjisTest, PutcodeStoresLeadFirst) {
    char buf[3] = {};
    EXPECT_EQ(putcode(buf, 0x889F), 2);
    EXPECT_EQ(std::string(buf, 2), "\x88\x9F");
    EXPECT_EQ(putcode(buf, 'x'), 1);
    EXPECT_EQ(buf[0], 'x');
}

// The six leading bytes are the six blanks isblankbyte accepts, so skipsp lands on the x at offset
// 6.
TEST_F(SjisTest, SkipsAndTrims) {
    const std::string text = " \t\n\v\f\rx y";
    EXPECT_EQ(skipsp(text.c_str()), text.c_str() + 6);
    EXPECT_STREQ(skipsp(""), "");

    const char* s = "ab \t";
    // For "ab \t", backsp steps back over the tab and the space from the end and stops at s+2,
    // just after "b".
    EXPECT_EQ(backsp(s, s + 4), s + 2);
    EXPECT_EQ(backsp(s + 2, s + 4), s + 2);   // never below begin
    const char* blanks = "   ";
    EXPECT_EQ(backsp(blanks, blanks + 3), blanks);

    char buf[] = "ab  \n  cd";
    // Only the first 7 bytes, "ab  \n  ", are trimmed; the result of 2 shows the bytes after them
    // are ignored, and the string is cut there.
    EXPECT_EQ(trimspn(buf, 7), 2u);
    EXPECT_STREQ(buf, "ab");
    char buf2[] = "x y \r\n";
    EXPECT_EQ(trimsp(buf2), 3u);
    EXPECT_STREQ(buf2, "x y");
    // A full-width space is not white space for the byte-wise trims.
    char buf3[] = "a\x81\x40";
    // The pair 0x81 0x40 ends in '@', not a blank byte, so nothing is trimmed and the length stays
    // 3.
    EXPECT_EQ(trimsp(buf3), 3u);
}

// Each row holds the skipper to call, so one table covers skipsym, skipname, skipdigit and
// skipxdigit. The nk rows show that with pairs off, 0x95 0x5C splits and the 0x5C byte, a
// backslash, ends the name.
TEST_F(SjisTest, SkipsSymbolsNamesAndDigits) {
    struct Row {
        const char* name;
        const char* (*skip)(const char*);
        std::string text;
        int nk;
        std::size_t skipped;
    };
    const Row rows[] = {
        {"sym letters digits _ $", skipsym, "aZ09_$-x", 0, 6},
        {"sym does not need a letter first", skipsym, "9a b", 0, 2},
        {"sym stops at high bytes", skipsym, "ab\x88\x9F", 0, 2},
        {"name takes kanji", skipname, "ab\x88\x9F" "c d", 0, 5},
        {"name takes a pair whose trail is a symbol byte", skipname, "\x95\x5C\x8E\xA6 x", 0, 4},
        {"name takes half-width kana", skipname, "\xB1\xB2.", 0, 2},
        {"name in nk mode keeps high bytes", skipname, "\x88\x9F" "a.", 255, 3},
        {"name in nk mode splits at a symbol trail", skipname, "\x95\x5C" "a", 255, 1},
        {"name stops at a lone lead before a blank", skipname, "a\x82 ", 0, 2},
        {"digits", skipdigit, "0129a", 0, 4},
        {"hex digits", skipxdigit, "09afAFg", 0, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.nkflag = r.nk;
        EXPECT_EQ(static_cast<std::size_t>(r.skip(r.text.c_str()) - r.text.c_str()), r.skipped);
    }
}

// For "  ab \t" with the default set: jspn is 2 (the two leading blanks), jcspn is 0 (the first
// character is a blank), jrspn is 2 (the trailing space and tab) and jrcspn is 0.
TEST_F(SjisTest, Spans) {
    // jspn and jcspn from the start; jrspn and jrcspn at the end of the first len bytes.
    struct Row {
        const char* name;
        std::string text;
        const char* set;
        int nk;
        std::size_t spn, cspn, rspn, rcspn;
    };
    const Row rows[] = {
        {"default set", "  ab \t", nullptr, 0, 2, 0, 2, 0},
        {"no blanks", "abc", nullptr, 0, 0, 3, 0, 3},
        {"empty", "", nullptr, 0, 0, 0, 0, 0},
        {"full-width set member", "\x81\x40\x81\x40" "a\x81\x40", "\x81\x40", 0, 4, 0, 2, 0},
        // 0x835C (ソ) ends in the byte of a backslash: not a backslash character.
        {"trail byte equal to a set byte", "a\x83\x5C", "\\", 0, 0, 3, 0, 3},
        {"same text in nk mode", "a\x83\x5C", "\\", 255, 0, 2, 1, 0},
        {"set pair does not match its bytes alone", "\x83", "\x83\x5C", 0, 0, 1, 0, 1},
        {"lead byte alone at the end", "ab\x83", "\x83", 0, 0, 2, 1, 0},
        {"kanji then blanks", "\x88\x9F\x88\x9F  ", " ", 0, 0, 4, 2, 0},
    };
    // Every row is measured by all four spans over its full byte length, with the nk flag of the
    // row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.nkflag = r.nk;
        const char* s = r.text.c_str();
        EXPECT_EQ(jspn(s, r.set), r.spn);
        EXPECT_EQ(jcspn(s, r.set), r.cspn);
        EXPECT_EQ(jrspn(s, r.text.size(), r.set), r.rspn);
        EXPECT_EQ(jrcspn(s, r.text.size(), r.set), r.rcspn);
    }
}

// With len 3, "ab\x88" is seen without its trail byte, so 0x88 is counted as one character. It is
// not "b", which makes jrcspn 1, and it matches the set "\x88", which makes jrspn 1.
TEST_F(SjisTest, SpansFromTheEndOfAPrefix) {
    // The prefix cuts a pair: its lead byte is a character of its own.
    const std::string text = "ab\x88\x9F";
    EXPECT_EQ(jrcspn(text.c_str(), 3, "b"), 1u);
    EXPECT_EQ(jrspn(text.c_str(), 3, "\x88"), 1u);
    // A NUL ends the walk back.
    const std::string withnul("ab\0cd", 5);
    // The NUL at index 2 stops the walk back, so only "cd" is counted, even though len is 5; jspn
    // also stops at that NUL, after 2 bytes.
    EXPECT_EQ(jrcspn(withnul.c_str(), 5, " "), 2u);
    EXPECT_EQ(jrspn(withnul.c_str(), 5, "cd"), 2u);
    EXPECT_EQ(jspn(withnul.c_str(), "abcd"), 2u);
}

// The text "a\x83\x5C\x83" has a pair at offset 1 and a lone lead byte at offset 3, which lets
// each prefix length land on a different case.
TEST_F(SjisTest, FindsTheLastCharacter) {
    const std::string text = "a\x83\x5C\x83";
    const char* s = text.c_str();
    EXPECT_EQ(lastchar(s, 3), s + 1);   // the pair, not its trail byte
    EXPECT_EQ(lastchar(s, 4), s + 3);   // a lone lead byte at the end
    EXPECT_EQ(lastchar(s, 2), s + 1);   // the lead cut from its trail
    EXPECT_EQ(lastchar(s, 0), s);
    // With pairs off, every byte is a character, so the last of the first 3 bytes is the 0x5C at
    // s+2.
    settings.nkflag = 255;
    EXPECT_EQ(lastchar(s, 3), s + 2);
}

// The buffer is filled with 'z' first, so a missing terminator would show in the string checks.
TEST_F(SjisTest, Copies) {
    char buf[16];
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(copystr(buf, "abc"), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(copystr(buf, nullptr), 0u);
    EXPECT_STREQ(buf, "");
    const char* src = "hello";
    EXPECT_EQ(copyrange(buf, src + 1, src + 4), 3u);
    EXPECT_STREQ(buf, "ell");
    // The NUL inside the source is copied like any other byte, and a terminator is written after
    // the 3 bytes, at buf[3].
    EXPECT_EQ(copybytes(buf, "a\0b", 3), 3u);
    EXPECT_EQ(std::string(buf, 4), std::string("a\0b\0", 4));
    EXPECT_EQ(dupstr(nullptr), "");
    EXPECT_EQ(dupbytes("a\0b", 3), std::string("a\0b", 3));
    EXPECT_EQ(duprange(src, src + 2), "he");
}

// tozen converts both ASCII 0x20..0x7E and kana 0xA1..0xDF. tozena converts only the ASCII and
// returns kana unchanged. DEL, control codes, 0xA0 and pairs come back unchanged from both.
TEST_F(SjisTest, ConvertsToFullWidth) {
    struct Row {
        const char* name;
        Code c;
        Code zen, zena;
    };
    const Row rows[] = {
        {"space", 0x20, 0x8140, 0x8140},
        {"double quote", '"', 0x8168, 0x8168},
        {"apostrophe", '\'', 0x8166, 0x8166},
        {"digit 0", '0', 0x824F, 0x824F},
        {"A", 'A', 0x8260, 0x8260},
        {"backslash is yen", '\\', 0x818F, 0x818F},
        {"grave", '`', 0x8165, 0x8165},
        {"z", 'z', 0x829A, 0x829A},
        {"tilde is overline", '~', 0x8150, 0x8150},
        {"DEL unchanged", 0x7F, 0x7F, 0x7F},
        {"control unchanged", '\n', '\n', '\n'},
        {"kana full stop", 0xA1, 0x8142, 0xA1},
        {"kana wo", 0xA6, 0x8392, 0xA6},
        {"kana a", 0xB1, 0x8341, 0xB1},
        {"kana n", 0xDD, 0x8393, 0xDD},
        {"voiced mark", 0xDE, 0x814A, 0xDE},
        {"semi-voiced mark", 0xDF, 0x814B, 0xDF},
        {"0xA0 unchanged", 0xA0, 0xA0, 0xA0},
        {"kanji unchanged", 0x889F, 0x889F, 0x889F},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tozen(r.c), r.zen);
        EXPECT_EQ(tozena(r.c), r.zena);
    }
}

// Every printable ASCII code comes back through either pair of conversions, and zenof agrees with
// tozen on the whole half-width range.
TEST_F(SjisTest, ConversionsRoundTrip) {
    for (Code c = 0x20; c <= 0x7E; c++) {
        SCOPED_TRACE(c);
        EXPECT_EQ(tohana(tozena(c)), c);
        EXPECT_EQ(tohan(tozen(c)), c);
        EXPECT_EQ(zenof(c), tozen(c));
    }
    for (Code c = 0xA1; c <= 0xDF; c++) {
        SCOPED_TRACE(c);
        EXPECT_EQ(tohan(tozen(c)), c);
        // tohana looks up only ASCII forms, so the full-width kana from tozen is returned as it
        // is.
        EXPECT_EQ(tohana(tozen(c)), tozen(c));   // kana are not ASCII
        EXPECT_EQ(zenof(c), tozen(c));
    }
    EXPECT_EQ(zenof(0x7F), 0u);
}

// Only ka-row, sa-row, ta-row, ha-row and u kana take the voiced mark 0xDE, and only ha-row kana
// take the semi-voiced mark 0xDF. Otherwise the mark is not used and the result is the plain tozen
// form.
TEST_F(SjisTest, JoinsAndSplitsVoicedMarks) {
    struct Row {
        const char* name;
        Code c, next;
        Code zen, used;
    };
    const Row rows[] = {
        {"ka + voiced", 0xB6, 0xDE, 0x834B, 0xDE},
        {"a does not take the mark", 0xB1, 0xDE, 0x8341, 0},
        {"u + voiced is vu", 0xB3, 0xDE, 0x8394, 0xDE},
        {"to + voiced", 0xC4, 0xDE, 0x8368, 0xDE},
        {"ho + voiced", 0xCE, 0xDE, 0x837B, 0xDE},
        {"ha + semi-voiced", 0xCA, 0xDF, 0x8370, 0xDF},
        {"ho + semi-voiced", 0xCE, 0xDF, 0x837C, 0xDF},
        {"ka + semi-voiced is not joined", 0xB6, 0xDF, 0x834A, 0},
        {"ha without a mark", 0xCA, 'x', 0x836E, 0},
        {"ASCII", 'A', 0xDE, 0x8260, 0},
        {"0xE0 and above unchanged", 0xE0, 0xDE, 0xE0, 0},
        {"kanji unchanged", 0x889F, 0xDE, 0x889F, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // 99 is none of the expected values, so an out-parameter left unwritten would fail the
        // check, even where 0 is expected.
        Code used = 99;
        EXPECT_EQ(tozenk(r.c, r.next, used), r.zen);
        EXPECT_EQ(used, r.used);
        // A joined pair must split back to the same kana and mark, so tohank undoes tozenk.
        if (r.used != 0) {
            Code mark = 99;
            EXPECT_EQ(tohank(r.zen, mark), r.c);
            EXPECT_EQ(mark, r.used);
        }
    }
}

// The three reverse lookups widen in turn: tohana gives back only ASCII; tohan also gives back
// kana and the lone marks; tohank also splits voiced kana. For example, 0x837C (po) becomes 0xCE
// plus the mark 0xDF.
TEST_F(SjisTest, ConvertsToHalfWidth) {
    struct Row {
        const char* name;
        Code c;
        Code hana, han, hank, mark;
    };
    const Row rows[] = {
        {"full-width A", 0x8260, 'A', 'A', 'A', 0},
        {"full-width space", 0x8140, ' ', ' ', ' ', 0},
        {"yen sign", 0x818F, '\\', '\\', '\\', 0},
        {"katakana a", 0x8341, 0x8341, 0xB1, 0xB1, 0},
        {"katakana po", 0x837C, 0x837C, 0x837C, 0xCE, 0xDF},
        {"katakana ga", 0x834B, 0x834B, 0x834B, 0xB6, 0xDE},
        {"katakana vu", 0x8394, 0x8394, 0x8394, 0xB3, 0xDE},
        {"voiced mark", 0x814A, 0x814A, 0xDE, 0xDE, 0},
        {"hiragana is not in the tables", 0x82A0, 0x82A0, 0x82A0, 0x82A0, 0},
        {"half-width kana unchanged", 0xB1, 0xB1, 0xB1, 0xB1, 0},
        {"kanji unchanged", 0x889F, 0x889F, 0x889F, 0x889F, 0},
        {"ASCII unchanged", 'a', 'a', 'a', 'a', 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(tohana(r.c), r.hana);
        EXPECT_EQ(tohan(r.c), r.han);
        Code mark = 99;
        EXPECT_EQ(tohank(r.c, mark), r.hank);
        EXPECT_EQ(mark, r.mark);
    }
}

TEST_F(SjisTest, SetzenChangesTheTable) {
    struct Row {
        const char* name;
        Code half, full;
        bool accepted;
    };
    const Row rows[] = {
        {"kanji refused", 'A', 0x889F, false},
        {"user code accepted", 'A', 0xEA9F, true},
        {"below 0x8140 refused", 'A', 0x813F, false},
        {"single byte refused", 'A', 'B', false},
        {"top of the symbol rows", 'A', 0x829D, true},
        {"gap after the symbol rows", 'A', 0x829E, false},
        {"end of that gap", 'A', 0x833F, false},
        {"katakana row", 'A', 0x8340, true},
        {"end of the katakana row", 'A', 0x839E, true},
        {"after the katakana row", 'A', 0x839F, false},
        {"last refused code", 'A', 0xEA9E, false},
        {"kana entry", 0xB1, 0x8340, true},
        {"hiragana a lies in the gap", 0xB1, 0x82A0, false},
        {"half below the range", 0x1F, 0x8140, false},
        {"DEL", 0x7F, 0x8140, false},
        {"0xA0", 0xA0, 0x8140, false},
        {"0xE0", 0xE0, 0x8140, false},
        {"not a character code", 'A', 0x18140, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The tables are reset per row, so before is always the built-in form and no earlier row's
        // change is seen.
        resetzentables();
        Code before = zenof(r.half);
        Code old = setzen(r.half, r.full);
        if (r.accepted) {
            EXPECT_EQ(old, before);
            EXPECT_EQ(tozen(r.half), r.full);
        } else {
            EXPECT_EQ(old, 0u);
            EXPECT_EQ(zenof(r.half), before);
        }
    }
}

// The steps depend on each other's table state. After 'a' maps to 0x8260, two entries share it,
// and tohana returns 'A', the first. Then 'A' moves to 0xEAA0, which leaves 'a' as the only match.
TEST_F(SjisTest, SetzenIsSeenByTheReverseLookups) {
    EXPECT_EQ(setzen('a', 0x8260), 0x8281u);   // a now also maps to full-width A
    EXPECT_EQ(tohana(0x8260), 'A');            // the first entry wins
    EXPECT_EQ(tohana(0x8281), 0x8281u);        // full-width a is no longer in the table
    EXPECT_EQ(setzen('A', 0xEAA0), 0x8260u);
    EXPECT_EQ(tohana(0x8260), 'a');
    EXPECT_EQ(tohan(0xEAA0), 'A');
    EXPECT_EQ(setzen(0xB1, 0x8395), 0x8341u);
    EXPECT_EQ(tohan(0x8395), 0xB1u);
    EXPECT_EQ(tohan(0x8341), 0x8341u);
    // resetzentables brings back the built-in forms of both ASCII and kana after the changes
    // above.
    resetzentables();
    EXPECT_EQ(tozen('A'), 0x8260u);
    EXPECT_EQ(tozen(0xB1), 0x8341u);
}

// ank2w places 0x21..0x7E from 0x8540, skipping 0x857F, so '_' is 0x857E and '`' is 0x8580. The
// space goes to 0x8640 and kana from 0x859F. Every other byte stays as it is.
TEST_F(SjisTest, TwoByteHalfWidthCodes) {
    struct Row {
        const char* name;
        Code c, w;
    };
    const Row rows[] = {
        {"space", 0x20, 0x8640},  {"!", 0x21, 0x8540},        {"_", 0x5F, 0x857E},
        {"`", 0x60, 0x8580},      {"~", 0x7E, 0x859E},        {"kana full stop", 0xA1, 0x859F},
        {"semi-voiced", 0xDF, 0x85DD}, {"DEL", 0x7F, 0x7F},   {"0xA0", 0xA0, 0xA0},
        {"control", 0x1F, 0x1F},  {"0xE0", 0xE0, 0xE0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ank2w(r.c), r.w);
        EXPECT_EQ(w2ank(r.w), r.c);
    }
    // Codes that no single byte maps to, such as 0x857F, 0x85DE and kanji, are returned unchanged
    // by w2ank.
    EXPECT_EQ(w2ank(0x857F), 0x857Fu);
    EXPECT_EQ(w2ank(0x85DE), 0x85DEu);
    EXPECT_EQ(w2ank(0x889F), 0x889Fu);
    // All 256 single bytes must come back, including those ank2w leaves unchanged.
    for (Code c = 0; c <= 0xFF; c++) {
        SCOPED_TRACE(c);
        EXPECT_EQ(w2ank(ank2w(c)), c);
    }
}

// Per the rows, w2zen takes the two-byte half-width forms to full width and sends a single byte
// through tozen. 0x85DE..0x85FC and 0x8690..0x869E come from tables. 0x85FD..0x867E add 0x5F
// (0x85FD becomes 0x865C), 0x867F..0x868F add 0x5E, and codes before 0x8540 or after 0x869E stay.
TEST_F(SjisTest, TwoByteHalfWidthToFullWidth) {
    struct Row {
        const char* name;
        Code w, zen;
    };
    const Row rows[] = {
        {"space", 0x8640, 0x8140},
        {"!", 0x8540, 0x8149},
        {"A", 0x8560, 0x8260},
        {"tilde", 0x859E, 0x8150},
        {"857F has no single-byte form", 0x857F, 0x857F},
        {"kana a", 0x85AF, 0x8341},
        {"last kana form", 0x85DD, 0x814B},
        {"single byte goes full-width", 'A', 0x8260},
        {"double byte below 0x8540", 0x8480, 0x8480},
        {"first of the 85DE table", 0x85DE, 0x8390},
        {"vu", 0x85E3, 0x8394},
        {"last of the 85DE table", 0x85FC, 0x837C},
        {"85FD + 0x5F", 0x85FD, 0x865C},
        {"867E + 0x5F", 0x867E, 0x86DD},
        {"867F + 0x5E", 0x867F, 0x86DD},
        {"868F + 0x5E", 0x868F, 0x86ED},
        {"first of the 8690 table", 0x8690, 0x814C},
        {"last of the 8690 table", 0x869E, 0x815C},
        {"after the tables", 0x869F, 0x869F},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(w2zen(r.w), r.zen);
    }
}

// A zero five or ten symbol means that form is not used. So 4 with only 'm' gives "mmmm", and 9
// with a five of 'd' but no ten gives "dcccc". 9 with a ten but no five gives "cm".
TEST_F(SjisTest, RomanDigits) {
    struct Row {
        int digit;
        char one, five, ten;
        const char* text;
    };
    const Row rows[] = {
        {0, 'i', 'v', 'x', ""},     {1, 'i', 'v', 'x', "i"},    {3, 'i', 'v', 'x', "iii"},
        {4, 'i', 'v', 'x', "iv"},   {5, 'i', 'v', 'x', "v"},    {8, 'i', 'v', 'x', "viii"},
        {9, 'i', 'v', 'x', "ix"},   {3, 'm', 0, 0, "mmm"},      {4, 'm', 0, 0, "mmmm"},
        {9, 'c', 'd', 0, "dcccc"},  {9, 'c', 0, 'm', "cm"},      {7, 'c', 0, 0, "ccccccc"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.digit);
        char buf[16];
        // romandigit writes no terminator, so the text is taken from buf up to the returned end.
        char* end = romandigit(buf, r.one, r.five, r.ten, r.digit);
        EXPECT_EQ(std::string(buf, end), r.text);
    }
}

TEST_F(SjisTest, JisCodesBothWays) {
    // Every JIS X 0208 row and cell has one Shift-JIS pair and comes back from it; the
    // pairs of the lead bytes 0xF0..0xFC (user area) and every non-pair have no JIS form.
    for (Code j1 = 0x21; j1 <= 0x7E; j1++) {
        for (Code j2 = 0x21; j2 <= 0x7E; j2++) {
            Code s = jistosjis(j1 << 8 | j2);
            // Every one of the 94 by 94 rows and cells must map to a real lead and trail pair.
            ASSERT_TRUE(isleadbyte(static_cast<unsigned char>(s >> 8)) &&
                        istrailbyte(static_cast<unsigned char>(s & 0xFF))) << std::hex << s;
            ASSERT_EQ(sjistojis(s), j1 << 8 | j2) << std::hex << s;
        }
    }
    EXPECT_EQ(jistosjis(0x2422), 0x82A0u);   // あ
    EXPECT_EQ(sjistojis(0x889F), 0x3021u);   // 亜
    // Rejected by jistosjis: cell 0x20, cell 0x7F, row 0x7F, a single byte and a value wider than
    // 16 bits.
    for (Code c : {0x2020u, 0x217Fu, 0x7F21u, 0x2Fu, 0x12422u}) EXPECT_EQ(jistosjis(c), 0u) << std::hex << c;
    // Rejected by sjistojis: the user area from lead byte 0xF0, a trail byte below 0x40, a single
    // byte and a value wider than 16 bits.
    for (Code c : {0xF040u, 0xFCFCu, 0x8120u, 0x41u, 0x1889Fu}) EXPECT_EQ(sjistojis(c), 0u) << std::hex << c;
}

TEST_F(SjisTest, JisCodesMaskedForTheWriter) {
    // Masked, a code with a JIS form converts as before and one without is converted by
    // the same arithmetic, its bytes kept to 8 bits each, instead of giving 0.
    struct Case {
        Code sjis, masked;
    } cases[] = {
        {0x889F, 0x3021},   // 亜, inside JIS: the same either way
        {0x82A0, 0x2422},   // あ
        {0xF040, 0x7F21},   // user area: rows past 0x7E
        {0xFCFC, 0x987E},
        {0x8120, 0x2101},   // a trail byte below the range
    };
    // For example, 0xF040 in the user area comes out as row 0x7F, past the JIS rows, rather than
    // 0. The same arithmetic gives 0x2101 for 0x8120.
    for (const Case& c : cases) {
        EXPECT_EQ(sjistojis(c.sjis, OutsideJis::masked), c.masked) << std::hex << c.sjis;
    }
}

}  // namespace
}  // namespace zam
