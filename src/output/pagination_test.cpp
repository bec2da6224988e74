// Page breaks made by commands while formatting (p, n, ph between breaks, px), the
// page-number conversion search and the form the page range compares.
#include "output/pagination.h"

#include "command/executor.h"
#include "expr/call.h"
#include "format/enginetest.h"

namespace zam {
namespace {

using Pagination = EngineTest;

// Short pages: no top margin, no header, a one-line footer with the page number.
void shortpages() {
    settings.pgflag = 255;
    settings.pagelines = 3;
    settings.ptlines = 0;
    settings.phlines = 0;
    settings.pflines = 1;
    settings.pfcentre = page.footcentre = "%p";
    settings.width = page.pwidth = 3;
}

struct CommandCase {
    const char* name;
    std::vector<const char*> commands;   // run between the two lines "a" and "b"
    std::string expect;
};

TEST_F(Pagination, CommandsBetweenLines) {
    const std::string foot1 = " 1\r\n\f", foot2 = " 2\r\n\f";
    const std::vector<CommandCase> rows = {
        {"p breaks the page", {"p"}, "a\r\n\r\n\r\n" + foot1 + "b\r\n\r\n\r\n" + foot2},
        {"p twice breaks once", {"p", "p"}, "a\r\n\r\n\r\n" + foot1 + "b\r\n\r\n\r\n" + foot2},
        {"a changed header makes a page of its own",
         {"p", "ph//H//1", "p"},
         "a\r\n\r\n\r\n" + foot1 + "\r\n\r\n\r\n" + foot2 + " H\r\n" + "b\r\n\r\n\r\n" +
             " 3\r\n\f"},
        {"p with a number names the next page", {"p9"},
         "a\r\n\r\n\r\n" + foot1 + "b\r\n\r\n\r\n" + " 9\r\n\f"},
        {"n breaks when fewer lines are left", {"n3"},
         "a\r\n\r\n\r\n" + foot1 + "b\r\n\r\n\r\n" + foot2},
        {"n keeps the page when enough are left", {"n2"}, "a\r\nb\r\n\r\n" + foot1},
        {"n- does nothing", {"n9-"}, "a\r\nb\r\n\r\n" + foot1},
        {"without automatic breaks p still breaks", {"pl0", "p"},
         "a\r\n" + foot1 + "b\r\n" + foot2},
        {"px: p and n do nothing", {"px", "p", "n9"}, "a\r\nb\r\n"},
    };
    for (const CommandCase& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        shortpages();
        format("a\n");
        for (const char* c : row.commands) runcmd(c);
        format("b\n");
        drv.alldone = true;
        pagebreak();
        EXPECT_EQ(visible(output()), visible(row.expect));
    }
}

// A footer given before the first body line applies to that page; one given after it
// waits for the next line, which the page break then shows.
TEST_F(Pagination, FooterTextsTakeEffectAtTheNextLine) {
    shortpages();
    format("a\n");
    runcmd("pf//x//1");
    EXPECT_EQ(page.footcentre, "%p") << "pending until a line is written";
    format("b\n");
    EXPECT_EQ(page.footcentre, "x");
}

// A header text whose expansion asks for a page break (a macro running p) does not
// start another page break from inside this one.
CallFn othercalls = nullptr;
int breakingcall(char* out, const char* lim, std::string_view name, const char* args,
                 const char** end, double* num) {
    if (name != "brk") return othercalls(out, lim, name, args, end, num);
    runcmd("p");
    *end = args;
    if (out) *out = '\0';
    return 0;
}

TEST_F(Pagination, PageBreakInsideAHeaderIsIgnored) {
    shortpages();
    settings.phlines = 1;
    settings.phcentre = "%brk";
    othercalls = calls.dispatch;
    calls.dispatch = breakingcall;
    format("a\n");
    runcmd("p");
    calls.dispatch = othercalls;
    EXPECT_EQ(visible(output()), visible(" \r\na\r\n\r\n\r\n 1\r\n\f \r\n"));
    EXPECT_EQ(page.pageno, 2);
}

TEST(PageForm, FindsThePageNumberConversion) {
    const struct {
        const char* text;
        const char* form;
    } rows[] = {
        {"- %p -", "%p"}, {"%5p", "%p"}, {"Page %i", "%i"}, {"%I.", "%I"},
        {"%pa %i", "%i"}, {"%x %I", "%I"}, {"%p2", ""}, {"100%", ""}, {"", ""},
        {"%F %2i", "%i"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(pageform(row.text), row.form);
    }
}

TEST_F(Pagination, RangeComparesTheFormTheTextsShow) {
    page.pageno = 4;
    page.apageno = 2;
    page.hfchanged = 1;
    page.footcentre = "";
    settings.phright = "%I";
    EXPECT_TRUE(pagematch("IV"));
    EXPECT_EQ(page.ppform, "%I");
    page.hfchanged = 0;
    settings.phright = "";
    EXPECT_TRUE(pagematch("IV")) << "the form chosen last stays";
    settings.ppdigits = 1;
    EXPECT_TRUE(pagematch("2")) << "digits compare the absolute count";
    EXPECT_FALSE(pagematch("4"));
}

TEST_F(Pagination, CaptureTakesWidthAndCodes) {
    settings.width = 30;
    settings.pjflag = 255;
    codes.k = "\x1b$B";
    codes.K = "\x1b(B";
    runcmd("ps");
    EXPECT_EQ(settings.pgflag, 255);
    EXPECT_EQ(page.pwidth, 30);
    EXPECT_EQ(page.hfpj, 1);
    EXPECT_EQ(page.hfkin, codes.k);
    EXPECT_EQ(page.hfkout, codes.K);
    settings.width = 20;
    runcmd("ps-");
    EXPECT_EQ(page.pwidth, 30) << "ps- captures nothing";
}

}  // namespace
}  // namespace zam
