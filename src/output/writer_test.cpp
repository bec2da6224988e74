// The output writer: byte limit, kanji shift codes, code lists, line and page
// counting, header and write-built-in text, progress ticks.
#include "format/enginetest.h"

namespace zam {
namespace {

using Writer = EngineTest;

TEST_F(Writer, ByteLimitForcesALineEnd) {
    settings.wlflag = 255;
    settings.wlbytes = 10;
    outn("abcdefghijk", 11);
    outeol();   // right after the forced end: not written
    outn("lm", 2);
    outeol();
    EXPECT_EQ(visible(output()), visible("abcdefghij\r\nklm\r\n"));
    EXPECT_EQ(page.lineno, 3) << "a forced line end is not counted";
}

TEST_F(Writer, ByteLimitCountsUtf8BytesInUtf8Mode) {
    // a takes 1 byte in UTF-8, each kana 3: the second kana passes 5 and goes on a new
    // line whole, its two bytes never parted by the forced line end (whose own line end,
    // as with any forced one, is not written).
    settings.uflag = 255;
    settings.wlflag = 255;
    settings.wlbytes = 5;
    outn("a\x82\xa0\x82\xa2", 5);
    outeol();
    EXPECT_EQ(visible(output()), visible("a\x82\xa0\r\n\x82\xa2"));
}

TEST_F(Writer, KanjiShiftCodes) {
    auto kk = [] {
        codes.k = "<k>";
        codes.K = "<K>";
    };
    runcases({
        {"codes around double-byte runs, JIS X 0208 inside", "a\x82\xa0\x82\xa2" "b\n", kk,
         "a<k>\x24\x22\x24\x24<K>b\r\n"},
        {"a line ending in double-byte text closes before CR LF", "\x82\xa0\n", kk,
         "<k>\x24\x22<K>\r\n"},
        {"a user-area character, outside JIS, goes out by the same arithmetic",
         "\xf0\x40\xfc\xfc\n", kk, "<k>\x7f\x21\x98\x7e<K>\r\n"},
        {"pn: no codes, no conversion", "a\x82\xa0" "b\n",
         [kk] {
             kk();
             settings.pnflag = 255;
         },
         "a\x82\xa0" "b\r\n"},
        {"a lone lead byte goes out before the line end", "a\x82\n", kk, "a\x82\r\n"},
        {"wk without codes writes Shift-JIS", "a\x82\xa0\n", [] { settings.wkflag = 255; },
         "a\x82\xa0\r\n"},
        {"nk: every byte plain", "\x82\xa0\n",
         [kk] {
             kk();
             settings.nkflag = 255;
         },
         "\x82\xa0\r\n"},
    });
}

TEST_F(Writer, HalfWidthCodes) {
    codes.k = "<k>";
    codes.K = "<K>";
    codes.j = "<j>";
    codes.J = "<J>";
    Code half = ank2w('A');
    ASSERT_GE(half, 0x8540u);
    std::string text(1, static_cast<char>(half >> 8));
    text += static_cast<char>(half & 0xFF);
    EXPECT_EQ(visible(format(text + "b\n")), visible("<k><j>\x23\x41<K><J>b\r\n"));
}

TEST_F(Writer, KanjiShiftsCountAgainstTheLimit) {
    codes.k = "<k>";
    codes.K = "<K>";
    settings.wlflag = 255;
    settings.wlbytes = 9;
    outn("a\x82\xa0" "b", 4);   // 1 + 3 + 2 + 3 bytes fit, the b passes the limit
    outeol();
    outeol();
    EXPECT_EQ(visible(output()), visible("a<k>\x24\x22<K>\r\nb\r\n"));
}

TEST_F(Writer, LineEndCodes) {
    runcases({
        {"mode-L codes replace CR LF", "a\nb\n", [] { codes.L = "<L>"; }, "a<L>b<L>"},
        {"pn: CR LF again", "a\nb\n",
         [] {
             codes.L = "<L>";
             settings.pnflag = 255;
         },
         "a\r\nb\r\n"},
    });
}

TEST_F(Writer, InitialisationAndLineStartCodes) {
    auto rr = [] {
        codes.r = "<r>";
        codes.R = "<R>";
    };
    runcases({
        {"r once, R with it and on every line", "a\nb\n", rr, "<r><R><R>a\r\n<R>b\r\n"},
        {"an unfinished last line gets no R codes", "a\nb", rr, "<r><R><R>a\r\nb"},
        {"R codes before the offset", "a\n",
         [rr] {
             rr();
             settings.poffset = 2;
         },
         "<r><R><R>  a\r\n"},
    });
    reset();
    codes.r = "<r>";
    outcodes("<x>", 3);
    outcodes("<y>", 3);
    codes.T = "<T>";
    outterm();
    EXPECT_EQ(output(), "<r><x><y><T>");
    EXPECT_EQ(page.initpending, 0);
}

TEST_F(Writer, LinesAndEmptyLinesAreCounted) {
    format("a\n\n\n");
    EXPECT_EQ(page.lineno, 4);
    EXPECT_EQ(page.spacelines, 2);
    reset();
    settings.lflag = 255;
    format("a\nb\n");
    EXPECT_EQ(page.lineno, 5);
    reset();
    settings.zflag = 255;
    format("a\nb\n");
    EXPECT_EQ(page.lineno, 1) << "a bare CR does not count";
}

TEST_F(Writer, EmptyLinesDroppedAfterSpacingAndFullPage) {
    page.linespaced = 1;
    EXPECT_EQ(visible(format("\n\na\n\n")), visible("a\r\n\r\n"));
    EXPECT_EQ(page.linespaced, 0);

    reset();
    settings.pgflag = 255;
    settings.pagelines = 2;
    settings.ptlines = settings.phlines = 0;   // the first page starts with no header
    EXPECT_EQ(visible(format("a\nb\n\n")), visible("a\r\nb\r\n"));
    EXPECT_EQ(page.pagepending, 1);
    EXPECT_EQ(page.pagebroke, 1);
}

TEST_F(Writer, FormFeedCountsAPage) {
    format("a\fb\n");
    EXPECT_EQ(page.pageno, 2);
    EXPECT_EQ(page.apageno, 2);
    EXPECT_EQ(page.lineno, 2);
    runcases({
        {"mode-P codes replace the form feed", "a\fb\n", [] { codes.P = "<P>"; }, "a<P>b\r\n"},
        {"pn: the form feed again", "a\fb\n",
         [] {
             codes.P = "<P>";
             settings.pnflag = 255;
         },
         "a\fb\r\n"},
    });
    reset();
    settings.nextpage = 7;
    format("\f");
    EXPECT_EQ(page.pageno, 7);
    EXPECT_EQ(settings.nextpage, -1);
}

TEST_F(Writer, LeadingBlanks) {
    settings.pjflag = 255;
    outblanks(2);
    settings.pnflag = 255;
    outblanks(1);
    EXPECT_EQ(output(), "\x86\x40\x86\x40 ");
}

TEST_F(Writer, HeaderAndWriteText) {
    Code half = ank2w('a');
    std::string expect(1, static_cast<char>(half >> 8));
    expect += static_cast<char>(half & 0xFF);
    outhf("a\x82\xa0", 3, true);
    outhf("b", 1, false);
    outwrite("c\nd", 3);
    EXPECT_EQ(visible(output()), visible(expect + "\x82\xa0" "bc\r\nd"));
}

TEST_F(Writer, ProgressTicksEvery2048Bytes) {
    outbyte('x');
    EXPECT_EQ(diag.progtick, 2047);
    std::string block(2047, 'x');
    outn(block.data(), block.size());
    EXPECT_EQ(diag.progtick, 0);
    outbyte('x');
    EXPECT_EQ(diag.progtick, 2047);
}

}  // namespace
}  // namespace zam
