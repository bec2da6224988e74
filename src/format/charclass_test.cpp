// The character classes in UTF-8 mode (narrow letters, wide characters, marks, no-break
// spaces, ambiguous ones under ua) and the line-breaking rules that read them.
#include "format/enginetest.h"
#include "format/kinsoku.h"
#include "input/charmodel.h"
#include "platform/utf8.h"

namespace zam {
namespace {

class CharClasses : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(utf8codec(), nullptr);
        utf8(true, false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        syncchars();   // settings were reset: back to the Shift-JIS model
    }
    static void utf8(bool u, bool ua) {
        settings.uflag = u ? 255 : 0;
        settings.uaflag = ua ? 255 : 0;
        syncchars();
    }
};

// The Shift-JIS side of a UTF-8 text, as the reader sees it in UTF-8 mode.
std::string sj(const char* text) { return utf8codec()->decode(text); }
Code code(const char* text) {
    std::string s = sj(text);
    const char* p = s.c_str();
    return getcode(p);
}

struct ClassRow {
    const char* text;
    bool half, japanese, word, fullsym;
    int width;
};

void checkclasses(const std::vector<ClassRow>& rows) {
    for (const ClassRow& r : rows) {
        SCOPED_TRACE(r.text);
        Code c = code(r.text);
        EXPECT_EQ(ishalf(c), r.half);
        EXPECT_EQ(isjapanese(c), r.japanese);
        EXPECT_EQ(iswordchar(c), r.word);
        EXPECT_EQ(isfullsym(c), r.fullsym);
        EXPECT_EQ(colwidth(c), r.width);
    }
}

TEST_F(CharClasses, Utf8Mode) {
    checkclasses({
        {"é", true, false, true, false, 1},
        {"ß", true, false, true, false, 1},
        {"ć", true, false, true, false, 1},
        {"€", false, false, false, true, 2},        // ambiguous symbol: wide without ua
        {"«", true, false, false, false, 1},       // neutral, not ambiguous
        {"¿", false, false, false, true, 2},
        {"😀", false, true, false, false, 2},       // wide: Japanese in every respect
        {"𠮷", false, true, false, false, 2},
        {"\u00a0", true, false, false, false, 1},   // no-break space
        {"\u0301", false, false, true, false, 1},   // a mark alone takes a column
        {"\u200d", false, false, false, false, 1},
        {"’", false, false, false, true, 2},        // held by Shift-JIS as full-width
        {"α", false, false, true, false, 2},
        {"日", false, true, false, false, 2},
        {"a", true, false, true, false, 1},
    });
}

TEST_F(CharClasses, AmbiguousNarrowUnderUa) {
    utf8(true, true);
    checkclasses({
        {"’", true, false, false, false, 1},
        {"“", true, false, false, false, 1},
        {"…", true, false, false, false, 1},
        {"°", true, false, false, false, 1},
        {"α", true, false, true, false, 1},
        {"ж", true, false, true, false, 1},
        {"€", true, false, false, false, 1},
        {"é", true, false, true, false, 1},
        {"日", false, true, false, false, 2},
        {"。", false, false, false, true, 2},
        {"😀", false, true, false, false, 2},
    });
    utf8(true, false);   // and back
    checkclasses({{"’", false, false, false, true, 2}, {"α", false, false, true, false, 2}});
}

// In Shift-JIS mode the user-defined area is full-width symbols again and ua changes
// nothing.
TEST_F(CharClasses, ShiftJisModeKeepsItsClasses) {
    Code e = code("é");
    Code q = code("’");
    utf8(false, true);
    EXPECT_FALSE(ishalf(e));
    EXPECT_TRUE(isfullsym(e));
    EXPECT_FALSE(iswordchar(e));
    EXPECT_EQ(colwidth(e), 2);
    EXPECT_FALSE(ishalf(q));
    EXPECT_EQ(colwidth(q), 2);
    EXPECT_TRUE(ishalf(0x8540));   // the two-byte half-width forms stay one column
}

// Codes given out while UTF-8 mode is off are learnt when it comes on.
TEST_F(CharClasses, CodesSeenBeforeUtf8ModeAreLearnt) {
    utf8(false, false);
    Code c = code("ŵ");   // first seen now
    utf8(true, false);
    EXPECT_TRUE(ishalf(c));
    EXPECT_TRUE(iswordchar(c));
}

TEST_F(CharClasses, KcMakesNarrowLettersNoWordCharacters) {
    settings.kcflag = 255;
    EXPECT_FALSE(iswordchar(code("é")));
    EXPECT_FALSE(iswordchar(code("a")));
}

struct Utf8Break {
    const char* name;
    const char* text;   // UTF-8
    int width;
    bool kh;
    int expect;   // break column for the character at the line's last cell
};

TEST_F(CharClasses, FindBreak) {
    const std::vector<Utf8Break> rows = {
        {"a word with accented letters moves whole", "ab cafés", 6, false, 2},
        {"and under kh too", "ab cafés", 6, true, 2},
        {"a narrow letter and a kanji may part", "abcdé日", 5, false, 5},
        {"no cut at a no-break space", "ab 10\u00a0EU", 7, true, 2},
        {"nor after it", "ab 10\u00a0E", 6, true, 2},
        {"no cut after a joiner in the cell before", "ab 😀\u200d😀", 5, false, 2},
        {"no cut at an apostrophe between letters", "ab qu’il", 7, true, 2},
        {"nor before an apostrophe between letters", "ab don't", 6, true, 2},
        {"an apostrophe after a blank may be cut after", "abc ’x", 5, true, 6},
        {"wide characters part as kanji do", "ab😀😀😀", 6, false, 6},
    };
    for (const Utf8Break& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        utf8(true, false);
        lreset();
        line.bindent = 0;
        lputs(sj(row.text).c_str());
        settings.wflag = 255;
        settings.width = row.width;
        settings.khflag = row.kh ? 255 : 0;
        EXPECT_EQ(findbreak(colstart(line.xpos)), row.expect);
    }
}

// A mark takes no column after a body character and stays in its cell; at the start of
// the body it takes a column of its own.
TEST_F(CharClasses, MarksJoinTheCellBefore) {
    line.osolflag = false;
    lputs(sj("e\u0301x").c_str());
    EXPECT_EQ(line.xpos, 2);
    EXPECT_TRUE(cellmore(0));
    EXPECT_EQ(charat(0), static_cast<Code>('e'));
    lreset();
    line.osolflag = false;
    lputs(sj("\u0301x").c_str());
    EXPECT_EQ(line.xpos, 2);
    EXPECT_FALSE(cellmore(0));
}

}  // namespace
}  // namespace zam
