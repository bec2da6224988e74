// Tests of the entry points: evaluation buffers and their limit, scans, string
// parameters, expansions, and evaluation re-entered through the call seam.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "expr/call.h"
#include "expr/exprtest.h"

namespace zam {
namespace {

// The fatal error ends the program: it is checked in a child process, so that the exit
// status that finish keeps does not reach the other tests.
void expectover(const std::string& text) {
    EXPECT_EXIT(
        {
            try {
                evalbuf(text.c_str());
            } catch (const ExitRequest& e) {
                std::_Exit(e.status);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(3), "Eval buffer over \\*\\*\\* !!");
}

TEST_F(ExprTest, ResultsUpToTheBufferSizeFit) {
    std::string fits = "\"" + std::string(1023, 'a') + "\"";
    Outcome o = eval(fits);
    EXPECT_FALSE(o.fatal);
    EXPECT_EQ(o.text.size(), 1023u);

    std::string over = "\"" + std::string(1024, 'a') + "\"";
    expectover(over);

    settings.evalsize = 2048;
    o = eval(over);
    EXPECT_FALSE(o.fatal);
    EXPECT_EQ(o.text.size(), 1024u);
}

TEST_F(ExprTest, EveryWriterStopsAtTheBufferEnd) {
    settings.evalsize = 8;
    struct Case { const char* expr; bool fits; };
    const Case cases[] = {
        {"\"1234567\"", true}, {"\"12345678\"", false}, {"1234567", true},
        {"1 / 3", false}, {"\"1234\" \"567\"", true}, {"\"1234\" \"5678\"", false},
        {"\"123\" == \"123\"", true}, {"\"1234\" == \"1234\"", false},
        {"{1234567}", true}, {"{12345678}", false}, {"`12345678", false},
        {"x = \"12345\", x x", false}, {"'12345678'", false}, {"\"\\S\\S\\S\\S\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        if (c.fits) {
            EXPECT_FALSE(eval(c.expr).fatal);
        } else {
            expectover(c.expr);
        }
    }
    settings.evalsize = 1;
    EXPECT_EQ(eval("\"\"").text, "");
    expectover("1");
}

TEST_F(ExprTest, EvalnumAndEndPositions) {
    const char* text = "  1 + 2 ;rest";
    const char* end = nullptr;
    EXPECT_EQ(evalnum(text, &end), 3);
    EXPECT_STREQ(end, " ;rest");
    EXPECT_EQ(evalnum("f1, 2", &end, evalassign), 0);
    EXPECT_STREQ(end, ", 2");
    EXPECT_EQ(evalnum("(4)(5)", &end, evalprimary), 4);
    EXPECT_STREQ(end, "(5)");
    EXPECT_EQ(evalnum("   ", &end), 0);
    EXPECT_STREQ(end, "   ");
    char out[16];
    EXPECT_EQ(evalexpr(out, sizeof out, "\"ab\" 1", nullptr, evalcomma), 3);
    EXPECT_STREQ(out, "ab1");
    EXPECT_EQ(evaltext(out, sizeof out, "1 + 2"), 1);
    EXPECT_STREQ(out, "3");
    EXPECT_EQ(evaltextbuf("x = 2, x * x"), "4");
    EXPECT_EQ(eval("1 + 2 )").error, "Invalid expression: 1 + 2 )");
}

TEST_F(ExprTest, ScansFindTheEndWithoutEvaluating) {
    struct Case { const char* text; int mode; int action; int end; };
    const Case cases[] = {
        {"(1 + 2", evalprimary, scanstay, 0},
        {"(1 + 2", evalprimary, scanstep, 1},
        {"(1 + 2", evalprimary, scanquiet, 6},
        {"a + b ; c", evalcomma, scanquiet, 5},
        {"  x(1) + 2, 3", evalassign, scanquiet, 10},
        {"  x(1) + 2, 3", evalcomma, scanquiet, 13},
        {"", evalcomma, scanstay, 0},
        {"   ", evalcomma, scanstep, 3},
        {"\"abc", evalprimary, scanstep, 1},
        {"\x82\xa0(", evalprimary, scanstep, 2},
        {"\"a\" b", evalprimary, scanquiet, 3},
        {"{a}b", evalprimary, scanquiet, 3},
        {"`(1)x", evalprimary, scanquiet, 4},
        {"f(\"a)\") + 1", evalcomma, scanquiet, 11},
        {"1 / 0 + x++ + .width", evalcomma, scanreport, 20},
        {"* 1", evalcomma, scanstay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Outcome o = capture([&] { return std::string(evalscan(c.text, c.mode, c.action)); });
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, std::string(c.text + c.end));
    }
    EXPECT_TRUE(vars.localvars.empty());
    EXPECT_EQ(val.noeval, 0);
    EXPECT_EQ(settings.nwflag, 0);
}

TEST_F(ExprTest, ScanWithReportActionReportsSyntaxErrors) {
    Outcome o = capture([] { return std::string(evalscan("(1", evalprimary, scanreport)); });
    EXPECT_EQ(o.error, "')' expected: (1");
    EXPECT_EQ(val.noeval, 0);  // restored although the error left the scan
    o = capture([] { return std::string(evalscan("(1", evalprimary, scanquiet)); });
    EXPECT_EQ(o.error, "");
}

TEST_F(ExprTest, StringParameters) {
    struct Case { const char* text; int stop; std::string copy; int end; };
    const Case cases[] = {
        {"ab\"c/d\"e/f", '/', "abc/de", 8},
        {"a\\sb c", 0, "a b", 4},
        {"a b\tc", -1, "a b\tc", 5},
        {"\"a b\" c", 0, "a b", 5},
        {"a\\/b/c", '/', "a/b", 4},
        {"x\"y'z", '\'', "x\"y", 3},
        {"\x82/x/", '/', "\x82", 1},
        {"\x95\x5c/", '/', "\x95\x5c", 2},
        {"\"unclosed / x", '/', "unclosed / x", 13},
        {"ab\\", -1, "ab", 3},
        {"\\x2422\\S", -1, "\x82\xa0\x81\x40", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = nullptr;
        std::string s = strparambuf(c.text, &end, c.stop);
        EXPECT_EQ(s, c.copy);
        EXPECT_EQ(end - c.text, c.end);
        char out[32];
        EXPECT_EQ(strparam(out, sizeof out, c.text, &end, c.stop), static_cast<int>(c.copy.size()));
        EXPECT_EQ(std::string(out, c.copy.size()), c.copy);
        EXPECT_EQ(out[c.copy.size()], '\0');
    }
    const char* text = "a\"b c\"d e";
    EXPECT_STREQ(skipstrparam(text), " e");
    settings.nkflag = 1;
    EXPECT_EQ(strparambuf("\x95\x5c/", nullptr, '/'), "\x95/");  // the backslash escapes
}

TEST_F(ExprTest, Expansions) {
    EXPECT_EQ(expandbuf("Page %(1 + 1) of %(n = 3)"), "Page 2 of 3");
    EXPECT_EQ(expandbuf("100%% %<x%> %\\t% x%"), "100% {x} \t% x%");
    EXPECT_EQ(expandbuf("%1%-1%0|"), "|");
    const char* end = nullptr;
    EXPECT_EQ(expandbuf("a{b}c}d", &end, true), "a{b}c");
    EXPECT_STREQ(end, "d");
    EXPECT_EQ(expandnbuf("ab%(1)cd", 6), "ab1");
    EXPECT_EQ(expandnbuf("ab%(12)cd", 6), "ab");  // the conversion runs past the length
    EXPECT_EQ(expandnbuf("a\x82\xa0", 2), "a\x82");
    EXPECT_EQ(pctbuf("(2 * 3)rest", &end), "6");
    EXPECT_STREQ(end, "rest");
    EXPECT_EQ(pctbuf("%x", &end), "%");
    EXPECT_STREQ(end, "x");
    EXPECT_EQ(pctbuf("?", &end), "%");
    EXPECT_STREQ(end, "?");
    setenv("ZAMEXPRTEST", "env value", 1);
    EXPECT_EQ(expandbuf("[%zamexprtest%][%ZAMEXPRTESTNONE%]"), "[env value][]");
    EXPECT_EQ(expandbuf("%p"), "1");  // the page number
    Outcome o = capture([] { return expandbuf("%nosuch"); });
    EXPECT_EQ(o.error, "Unknown function: nosuch");
}

// A dispatcher for the tests: "twice" evaluates its argument primary and writes the
// text twice; "num" returns its argument's number as the numeric result.
int testcall(char* out, const char* lim, std::string_view name, const char* args,
             const char** end, double* num) {
    if (name == "twice" || name == "num") {
        std::string arg = isopener(*args) ? evalbuf(args, end, evalprimary) : std::string();
        if (!isopener(*args)) *end = args;
        double n = val.valnum;
        std::string text = name == "twice" ? arg + arg : std::string();
        if (num && name == "num") *num = n;
        needroom(out, lim, text.size());
        std::memcpy(out, text.c_str(), text.size() + 1);
        return static_cast<int>(text.size());
    }
    return unknowncall(out, lim, name, args, end, num);
}

class CallSeamTest : public ExprTest {
protected:
    void SetUp() override {
        ExprTest::SetUp();
        calls.dispatch = testcall;
    }
};

TEST_F(CallSeamTest, EvaluationIsReentrant) {
    struct Case { const char* expr; const char* text; };
    const Case cases[] = {
        {"x = 3, 1 + twice(x + 1) + 2", "47"},
        {"\"ab\" twice(\"c\") \"d\"", "abccd"},
        {"\"cc\" == twice\"c\"", "1"},
        {"twice(twice(\"ab\" 1)) \"!\"", "ab1ab1ab1ab1!"},
        {"twice[1 ? \"y\" : (z = 2)] z", "yy"},
        {"num(0x10) + 1", "17"},
        {"num(\"\")", ""},
        {"twice@x", ""},
        {"{%twice(7)}", "77"},
        {"{%4twice(7)|%-4twice(7)|%04num(2)}", "  77|77  |0000"},
        {"0 && twice(y = 1), y", ""},
        {"`twice(y = 1)", "twice(y = 1)"},
        {"nosuch(1) + 1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        vars = VarState{};
        Outcome o = eval(c.expr);
        if (std::string(c.expr).rfind("nosuch", 0) == 0) {
            EXPECT_EQ(o.error, "Unknown function: nosuch");
            continue;
        }
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, c.text);
    }
    EXPECT_EQ(parse.depth, 0);
}

}  // namespace
}  // namespace zam
