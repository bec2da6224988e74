// Line buffer cells, column walking, trimming, raw codes and the buffer bound.
#include "format/enginetest.h"

#include <vector>

namespace zam {
namespace {

using LineBuf = EngineTest;

std::vector<int> columns() {
    return std::vector<int>(line.colpos.begin(), line.colpos.begin() + line.xpos + 1);
}

TEST_F(LineBuf, CellsOfOneAndTwoColumns) {
    lreset();
    laddc('a');
    laddc(0x82A0);   // full-width: two columns sharing one position
    laddc(0x8660);   // two-byte half-width: one column
    EXPECT_EQ(line.xpos, 4);
    EXPECT_EQ(columns(), (std::vector<int>{0, 1, 1, 3, 5}));
    EXPECT_EQ(colstart(4), 3);
    EXPECT_EQ(colstart(3), 1);
    EXPECT_EQ(colstart(2), 1);
    EXPECT_EQ(colstart(1), 0);
    EXPECT_EQ(colstart(0), -1);
    EXPECT_EQ(colnext(0), 1);
    EXPECT_EQ(colnext(1), 3);
    EXPECT_EQ(colnext(3), 4);
    EXPECT_EQ(charat(1), 0x82A0u);
    EXPECT_EQ(charat(3), 0x8660u);
    EXPECT_EQ(line.shiftcount, 1);
    laddc('b');
    EXPECT_EQ(line.shiftcount, 2) << "back to single-byte counts a second change";
}

TEST_F(LineBuf, RawTabCell) {
    lreset();
    lputc('a');
    lputc(9);
    EXPECT_EQ(line.xpos, 8);
    EXPECT_EQ(columns(), (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(colstart(8), 1);
    EXPECT_EQ(colnext(1), 8);
    trimtail();
    EXPECT_EQ(line.xpos, 1);
}

TEST_F(LineBuf, TrimTail) {
    lreset();
    lputs("ab \t\x81\x40\x86\x40 ");
    trimtail();
    EXPECT_EQ(line.xpos, 2);
    lreset();
    lputs("   ");
    trimtail();
    EXPECT_EQ(line.xpos, 0) << "blanks of the indentation go too";
    lreset();
    lputs("ab ");
    lputcode("\x1b[1m", 4);
    lputs("  ");
    trimtail();
    EXPECT_EQ(line.xpos, 3) << "a blank holding codes stops the trim";
    EXPECT_TRUE(cellmore(2));
    EXPECT_FALSE(cellmore(1));
}

TEST_F(LineBuf, RepeatUnderSz) {
    lreset();
    settings.szflag = 255;
    lrepeat(0x20, 5);
    EXPECT_EQ(std::string(line.linebuf.data(), linebytes()), "\x81\x40\x81\x40 ");
    EXPECT_EQ(line.xpos, 5);
    lrepeat('-', 3);
    lrepeat('-', 0);
    lrepeat('-', -2);
    EXPECT_EQ(line.xpos, 8);
}

TEST_F(LineBuf, CountedStrings) {
    lreset();
    lputn("\x82\xa0" "a\x82", 4);   // a lead byte at the end stands alone
    EXPECT_EQ(line.xpos, 4);
    EXPECT_EQ(charat(3), 0x82u);
    lreset();
    lputn("\x82\xa0", 1);
    EXPECT_EQ(line.xpos, 1);
}

TEST_F(LineBuf, RawCodes) {
    lreset();
    lputs("ab");
    lputcode("<b>", 3);
    EXPECT_EQ(line.xpos, 2);
    EXPECT_EQ(std::string(line.linebuf.data(), linebytes()), "ab<b>");
    settings.pnflag = 255;
    lputcode("<c>", 3);
    EXPECT_EQ(linebytes(), 5) << "pn: no codes";
}

TEST_F(LineBuf, CodesFillTheBufferToItsBound) {
    lreset();
    lputs("abc");
    std::string codes(linebytemax - 3, 'c');
    lputcode(codes.data(), codes.size());
    EXPECT_EQ(linebytes(), linebytemax);
    try {
        lputcode("x", 1);
        ADD_FAILURE() << "a code byte past the bound was accepted";
    } catch (const ExitRequest& e) {
        EXPECT_EQ(e.status, 3);
    }
    EXPECT_EQ(linebytes(), linebytemax);
}

TEST_F(LineBuf, TextAfterCodesAtTheBoundIsRefused) {
    lreset();
    std::string codes(linebytemax - 1, 'c');
    lputcode(codes.data(), codes.size());
    try {
        laddc(0x82A0);
        ADD_FAILURE() << "a character past the bound was accepted";
    } catch (const ExitRequest& e) {
        EXPECT_EQ(e.status, 3);
    }
}

TEST_F(LineBuf, FoldKeepsCodesInTheFirstPart) {
    settings.wflag = settings.kxflag = 255;   // cut at the column, not before the word
    settings.width = 5;
    newpara();
    lputs("abcd ");
    lputcode("<C>", 3);
    laddc('f');
    lputs("gh");
    endline();
    EXPECT_EQ(visible(output()), visible("abcd <C>\r\nfgh\r\n"));
}

// The blanks skipped at a cut go, the codes their cells hold stay: each blank's, in
// order, at the start of the continuation line.
TEST_F(LineBuf, FoldCarriesCodesOfSkippedBlanks) {
    settings.wflag = 255;
    settings.width = 5;
    newpara();
    lputs("abc ");
    lputcode("<1>", 3);
    laddc(' ');
    lputcode("<2>", 3);
    lputs("de");
    endline();
    EXPECT_EQ(visible(output()), visible("abc\r\n<1><2>de\r\n"));
}

}  // namespace
}  // namespace zam
