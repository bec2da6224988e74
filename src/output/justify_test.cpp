// Justification on lines built directly in the line buffer with their stretch points:
// the division of free columns, the alternation, amax, fill points, blank forms, the
// byte limit, and the widths of enlarged characters.
#include "format/enginetest.h"
#include "output/justify.h"

namespace zam {
namespace {

// One output line: its text, its stretch points {column, kind}, and its folds.
struct LineSpec {
    std::string text;
    std::vector<std::pair<int, int>> points;
    int folds = 1;   // linebreak: non-zero for a line ended by folding
};

struct JustifyCase {
    const char* name;
    std::function<void()> set;
    std::vector<LineSpec> lines;
    std::string expect;
};

// The engine fixture with an empty stretch table as well.
class Justify : public EngineTest {
protected:
    void checkrows(const std::vector<JustifyCase>& rows);
};

// Builds each line as the formatting loop leaves it and writes it with outline.
void writelines(const std::vector<LineSpec>& lines) {
    for (const LineSpec& l : lines) {
        lreset();
        clearstretch();
        line.bindent = line.findent = line.aindent = line.bodypos = 0;
        lputs(l.text.c_str());
        for (auto [column, kind] : l.points) addstretch(column, kind);
        line.linebreak = l.folds;
        outline();
    }
}

// Writes the lines of each row under its settings and compares the output.
void Justify::checkrows(const std::vector<JustifyCase>& rows) {
    for (const JustifyCase& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        align = AlignState{};
        if (row.set) row.set();
        writelines(row.lines);
        EXPECT_EQ(visible(output()), visible(row.expect));
    }
}

TEST_F(Justify, Lines) {
    const LineSpec three{"ab cd ef", {{3, gappoint}, {6, gappoint}}};
    auto width = [](int w, int amax) {
        return [w, amax] {
            settings.width = w;
            settings.amax = amax;
        };
    };
    const std::string right = "ab       cd        ef\r\n", left = "ab        cd       ef\r\n";
    const std::vector<JustifyCase> rows = {
        {"width 20: both gaps get 6 blanks", width(20, 6), {three},
         "ab       cd       ef\r\n"},
        {"width 21: the surplus alternates, starting on the right", width(21, 7),
         {three, three, three}, right + left + right},
        {"a plain line in between starts the right again", width(21, 7),
         {three, {"abc", {}, 0}, three}, right + "abc\r\n" + right},
        {"a refused line does not change the alternation", width(21, 7),
         {three, {"a b", {{2, gappoint}}, 1}, three}, right + "a b\r\n" + left},
        {"the last line of a paragraph is not spread", width(20, 6), {{three.text, three.points, 0}},
         "ab cd ef\r\n"},
        {"amax refuses gaps wider than it allows", width(20, 5), {three}, "ab cd ef\r\n"},
        {"ab spreads them anyway, the last line too",
         [] {
             settings.width = 20;
             settings.abflag = 255;
         },
         {{three.text, three.points, 0}}, "ab       cd       ef\r\n"},
        {"pj: blanks are two-byte half-width spaces",
         [] {
             settings.width = 8;
             settings.pjflag = 255;
         },
         {{"ab cd", {{3, gappoint}}}},
         "\x85\x81\x85\x82\x86\x40\x86\x40\x86\x40\x86\x40\x85\x83\x85\x84\r\n"},
        {"trailing blanks count, then are removed", width(10, 5),
         {{"ab cd  ", {{3, gappoint}}}}, "ab    cd\r\n"},
        {"sn keeps them", [] { settings.width = 10; settings.snflag = 255; },
         {{"ab cd  ", {{3, gappoint}}}}, "ab    cd  \r\n"},
        {"a fill point repeats the character before it", width(12, 5),
         {{"Total.12", {{6, fillprev}}, 0}}, "Total.....12\r\n"},
        {"or the one after it", width(8, 5), {{"ab-x", {{2, fillnext}}, 0}}, "ab-----x\r\n"},
        {"a fill point at the line end fills to the margin", width(10, 5),
         {{"Total.", {{6, fillprev}}, 0}}, "Total.....\r\n"},
        {"with a fill point the gap points are ignored", width(12, 5),
         {{"a b.12", {{2, gappoint}, {4, fillprev}}, 1}}, "a b.......12\r\n"},
        {"a full-width fill takes two columns per copy", width(10, 5),
         {{"ab\x81\x45" "9", {{4, fillprev}}, 0}}, "ab\x81\x45\x81\x45\x81\x45" "9\r\n"},
        {"a fill point left past the trimmed end writes nothing", width(10, 5),
         {{" ", {{1, fillprev}}, 0}, {"\x81\x40", {{2, fillprev}}, 0}}, "\r\n\r\n"},
        {"wl: no added blanks past the byte limit",
         [] {
             settings.width = 8;
             settings.wlflag = 255;
             settings.wlbytes = 6;
         },
         {{"ab cd", {{3, gappoint}}}}, "ab cd\r\n"},
        {"wl: within the limit they are added",
         [] {
             settings.width = 8;
             settings.wlflag = 255;
             settings.wlbytes = 8;
         },
         {{"ab cd", {{3, gappoint}}}}, "ab    cd\r\n"},
    };
    checkrows(rows);
}

TEST_F(Justify, CentreAndFlushRight) {
    const std::vector<JustifyCase> rows = {
        {"ac: floor(free / 2) blanks before, none after",
         [] { settings.width = 25; settings.acflag = 255; },
         {{"abcdefghij", {}, 0}, {"abcdefghi", {}, 0}}, rep(" ", 7) + "abcdefghij\r\n" +
         rep(" ", 8) + "abcdefghi\r\n"},
        {"ar: every free column before",
         [] { settings.width = 25; settings.arflag = 255; },
         {{"abcdefghij", {}, 0}}, rep(" ", 15) + "abcdefghij\r\n"},
        {"an empty centred line stays empty",
         [] { settings.width = 25; settings.acflag = 255; }, {{"", {}, 0}}, "\r\n"},
    };
    checkrows(rows);
}

TEST_F(Justify, TableHoldsEightyPoints) {
    for (int k = 0; k < maxstretch + 1; ++k) addgap(k + 1);
    EXPECT_EQ(align.nstretch, maxstretch);
    EXPECT_FALSE(align.fixstretch);
    addstretch(5, fillprev);   // dropped, but the line still turns to fill mode
    EXPECT_EQ(align.nstretch, maxstretch);
    EXPECT_TRUE(align.fixstretch);
    clearstretch();
    EXPECT_EQ(align.nstretch, 0);
    EXPECT_FALSE(align.fixstretch);
}

TEST_F(Justify, NextUsablePoint) {
    lputs("abcdefghij");   // xpos 10
    addgap(2);
    addgap(10);            // at the line end: not usable
    addstretch(4, fillnext);
    addgap(6);             // the table keeps column order: 2, 4, 6, 10
    align.stretchlow = 2;  // column 2 is indentation
    align.fixstretch = false;
    EXPECT_EQ(nextstretch(-1), 2);
    EXPECT_EQ(nextstretch(2), align.nstretch);
    align.fixstretch = true;
    EXPECT_EQ(nextstretch(-1), 1);
    EXPECT_EQ(nextstretch(1), align.nstretch);
}

// justify writes the line from point to point, so a point given for an earlier column
// (setaj) must not come after later ones; points of one column keep their order.
TEST_F(Justify, PointsStayInColumnOrder) {
    addgap(8);
    addgap(3);
    addstretch(8, fillprev);
    addgap(0);
    addgap(5);
    const int want[][2] = {{0, gappoint}, {3, gappoint}, {5, gappoint}, {8, gappoint},
                           {8, fillprev}};
    ASSERT_EQ(align.nstretch, 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(align.stretch[k].column, want[k][0]);
        EXPECT_EQ(align.stretch[k].kind, want[k][1]);
    }
}

// A cell of one or two bytes spread over the given columns (enlarged or narrowed).
void putcell(const std::string& bytes, int cols) {
    lreset();
    std::copy(bytes.begin(), bytes.end(), line.linebuf.begin());
    for (int k = 0; k < cols; ++k) line.colpos[k] = 0;
    line.colpos[cols] = static_cast<int>(bytes.size());
    line.xpos = cols;
}

TEST_F(Justify, EnlargedCharacters) {
    struct Row {
        const char* name;
        std::string bytes;
        int cols, pw;
        bool widened, narrowed;
    };
    const std::vector<Row> rows = {
        {"a half-width character over two columns", "a ", 2, 3, true, false},
        {"a full-width character over four", "\x82\xa0  ", 4, 3, true, false},
        {"a full-width character in one", "\x82\xa0", 1, 3, false, true},
        {"a plain full-width character", "\x82\xa0", 2, 3, false, false},
        {"a plain half-width character", "a", 1, 3, false, false},
        {"pw 0 ignores the widths", "a ", 2, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        settings.pwmode = row.pw;
        putcell(row.bytes, row.cols);
        EXPECT_EQ(widened(0), row.widened);
        EXPECT_EQ(narrowed(0), row.narrowed);
    }
}

TEST_F(Justify, WidenFixRewritesPaddedCells) {
    putcell("a ", 2);
    widenfix();
    EXPECT_EQ(std::string(line.linebuf.data(), 2), "\x82\x81");   // the full-width form
    putcell("\x82\xa0  ", 4);
    widenfix();
    EXPECT_EQ(std::string(line.linebuf.data(), 4), " \x82\xa0 ");   // centred in its cell
}

}  // namespace
}  // namespace zam
