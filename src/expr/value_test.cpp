// Tests of the value model: numeric readings, value states, variables and system
// variables.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "expr/exprtest.h"
#include "expr/sysvars.h"
#include "format/line.h"
#include "output/pagestate.h"

namespace zam {
namespace {

// Without an end pointer, a text that holds no number reads as the code of its first two bytes. So
// "abc" is 0x61 * 256 + 0x62 = 24930, and "a" pairs 0x61 with its NUL for 24832. "-a" gives 45 *
// 256 + 97 = 11617, because the fallback reads text[0] and text[1], the sign byte included. "inf",
// "nan" and the blank-only "  " land here as well.
TEST(StrnumTest, ReadsWholeValues) {
    struct Row { const char* text; double num; };
    // A prefix needs a letter of b, o, d or x, a hex digit after it and at least one digit of its
    // base. Otherwise "0x", "0xg", "0b2", "0q5" and "0x.8" read as the decimal 0 before the
    // letter. "0xFFFFFFFFFF" saturates at 2147483647, which "-0x80000000" then negates to
    // -2147483647.
    const Row rows[] = {
        {"12abc", 12}, {" 12", 12}, {"0x1F", 31}, {"0X1f", 31}, {"-0x10", -16},
        {"+0x10", 16}, {"0b101", 5}, {"0o17", 15}, {"0d99", 99}, {".5", 0.5},
        {"-.5", -0.5}, {"1e3", 1000}, {"2.5E-1", 0.25}, {"1e", 1}, {"5.", 5},
        {"abc", 24930}, {"a", 24832}, {"-a", 11617}, {"", 0}, {"  ", 0x2020},
        {"0x", 0}, {"0xg", 0}, {"0b2", 0}, {"0q5", 0}, {"0x.8", 0},
        {"0x7FFFFFFF", 2147483647}, {"0xFFFFFFFFFF", 2147483647}, {"-0x80000000", -2147483647},
        {"\x82\xa0", 0x82A0}, {"inf", 0x696E}, {"nan", 0x6E61},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(strnum(r.text), r.num);
    }
}

// The end stays at the start of the text when nothing is read ("-", ".", "abc", ""). " -3.5e2x"
// ends at 7, after the skipped blank, the sign and the exponent. "0b12" stops at the 2, which is
// no binary digit, so it reads as 1 with end 3.
TEST(StrnumTest, ReportsTheEndOfTheNumber) {
    struct Row { const char* text; int end; double num; };
    const Row rows[] = {
        {"12abc", 2, 12}, {" -3.5e2x", 7, -350}, {"0x1Fg", 4, 31}, {"abc", 0, 0},
        {"", 0, 0}, {"0xg", 1, 0}, {"-", 0, 0}, {".", 0, 0}, {"0b12", 3, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const char* end = nullptr;
        EXPECT_EQ(strnum(r.text, &end), r.num);
        EXPECT_EQ(end - r.text, r.end);
    }
}

TEST(AddroundTest, CancelsToFifteenDigits) {
    EXPECT_EQ(addround(0.1 + 0.2, -0.3), 0);
    EXPECT_EQ(addround(1, -1), 0);
    EXPECT_EQ(addround(1, 2), 3);
    EXPECT_NE(addround(1e-20, -2e-20), 0);
}

// 4294967297 wraps to 1, and 2147483648 wraps to the pattern 0x80000000, the smallest int.
TEST(Toint32Test, TruncatesAndWraps) {
    EXPECT_EQ(toint32(3.9), 3);
    EXPECT_EQ(toint32(-3.9), -3);
    EXPECT_EQ(toint32(4294967297.0), 1);
    EXPECT_EQ(toint32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(toint32(INFINITY), 0);
    EXPECT_EQ(toint32(NAN), 0);
}

class ValueTest : public ExprTest {
protected:
    char buf[64] = {};
    void SetUp() override {
        ExprTest::SetUp();
        val.valbuf = buf;
        // valend is the last byte of buf, so a 63-byte text still has room for its NUL.
        val.valend = buf + sizeof buf - 1;
    }
};

// Zero always gets the text "0", negative zero too, while a nonzero number from setnum has no text
// until needtext writes it. An empty text with number 0 stays empty, which keeps the empty value
// apart from zero.
TEST_F(ValueTest, ZeroAndEmptyStayDistinct) {
    EXPECT_EQ(setnum(0), 1);
    EXPECT_STREQ(buf, "0");
    EXPECT_EQ(setnum(-0.0), 1);
    EXPECT_STREQ(buf, "0");
    EXPECT_EQ(setnum(2.5), 0);
    EXPECT_EQ(val.valnum, 2.5);
    EXPECT_EQ(needtext(val.valnum), 3);
    EXPECT_STREQ(buf, "2.5");
    // 1/3 to 15 significant digits is "0." followed by fifteen threes, 17 bytes.
    EXPECT_EQ(setnumtext(1.0 / 3), 17);
    EXPECT_STREQ(buf, "0.333333333333333");
    val.vallen = 0;
    buf[0] = '\0';
    EXPECT_EQ(needtext(0), 0);  // the empty value stays empty
    std::snprintf(buf, sizeof buf, "ab");
    // With number 0 the text is read instead: "ab" gives 0x61 * 256 + 0x62 = 24930.
    EXPECT_EQ(neednum(0), 24930);
    EXPECT_EQ(neednum(7), 7);
}

// neednum(0) gives 0 here rather than the reading of "x" (120 * 256 = 30720), and no write reaches
// buf.
TEST_F(ValueTest, SkipModeProducesNothing) {
    val.noeval = 1;
    std::snprintf(buf, sizeof buf, "x");
    EXPECT_EQ(setnum(0), 0);
    EXPECT_EQ(setnumtext(5), 0);
    EXPECT_EQ(neednum(0), 0);
    EXPECT_STREQ(buf, "x");
}

// Names compare byte for byte, so count and Count are two separate variables. varlistof picks the
// list for each name, and deleting count leaves one local variable.
TEST_F(ExprTest, VariablesLiveInTheirLists) {
    setvar("count", "1");
    setvar("Count", "2");
    setvar("$x", "3");
    setvar("_y", "4");
    setvar("\x82\xa0", "5");
    EXPECT_EQ(std::distance(vars.localvars.begin(), vars.localvars.end()), 2);
    EXPECT_EQ(std::distance(vars.globalvars.begin(), vars.globalvars.end()), 3);
    EXPECT_EQ(getvar("count"), "1");
    EXPECT_EQ(getvar("Count"), "2");
    setvar("count", "11");
    EXPECT_EQ(getvar("count"), "11");
    // An empty value deletes the variable instead of storing an empty text.
    setvar("count", "");
    EXPECT_EQ(getvar("count"), "");
    EXPECT_EQ(std::distance(vars.localvars.begin(), vars.localvars.end()), 1);
    setvar("none", "");  // deleting a missing variable changes nothing
    EXPECT_EQ(getvar("none"), "");
}

// Both names cut to the same 127 bytes, so a write through one is read through the other. getvar
// takes the bare 127-byte name uncut and finds the same variable.
TEST_F(ExprTest, NamesAreCutTo127Bytes) {
    std::string a = std::string(127, 'n') + "first";
    std::string b = std::string(127, 'n') + "second";
    writename(a, "7");
    double num = 0;
    EXPECT_EQ(readname(b, &num), "7");
    EXPECT_EQ(num, 7);
    EXPECT_EQ(getvar(std::string(127, 'n')), "7");
}

// A system variable has no text: readname returns an empty one and delivers the field through num.
TEST_F(ExprTest, SystemVariablesReadAndWriteTheirFields) {
    double num = 0;
    EXPECT_EQ(readname(".width", &num), "");
    EXPECT_EQ(num, 72);
    // A field no command sets takes the number truncated toward zero.
    writename(".ppflag", "3.9");
    EXPECT_EQ(page.ppflag, 3);
    writename(".ppflag", "-3.9");
    EXPECT_EQ(page.ppflag, -3);
    // A text that holds no number is stored as its two-byte code, 24930.
    writename(".ppflag", "abc");
    EXPECT_EQ(page.ppflag, 24930);
    writename(".width", "3.9");
    EXPECT_EQ(settings.width, 3);
    // lineno is read unsigned, so the pattern of -1 reads as 4294967295.
    page.lineno = -1;
    readname(".lineno", &num);
    EXPECT_EQ(num, 4294967295.0);  // unsigned
    page.lineno = 1;
    readname(".pageno", &num);
    EXPECT_EQ(num, 1);
}

// Every entry of the table, written below and above its range: a field a command sets
// keeps that command's range (w, i and the indentation columns, ps, pl, pg, ln), a
// count stays clear of the 32-bit ends, xpos stays within the line built so far, and
// the rest take any integer. The first rows are the values that once overflowed the
// formatter's arithmetic.
TEST_F(ExprTest, SystemVariableWritesKeepTheirBounds) {
    // This is written as -2147483647 - 1 because 2147483648 alone is not an int literal.
    constexpr int lo = -2147483647 - 1;
    constexpr int hi = 2147483647;
    struct Row {
        const char* name;
        int low, lowstored;
        int high, highstored;
    } rows[] = {
        {"bindent", lo, 0, hi, 70},         {"pagelines", -1, 0, hi, 255},
        {"width", lo, 6, hi, 250},          {"pwidth", lo, 0, hi, 250},
        {"aindent", lo, 0, 71, 70},         {"findent", -1, 0, 100, 70},
        {"indent", lo, 0, 71, 70},          {"pageno", -1, 0, 32768, 32767},
        {"lineno", -1, 0, 59, 58},          {"xpos", -1, 0, 6, 5},
        {"apageno", lo, -1000000000, hi, 1000000000},
        {"error", lo, -1000000000, hi, 1000000000},
        {"linebreak", lo, -1000000000, hi, 1000000000},
        {"linespaced", lo, -1000000000, hi, 1000000000},
        {"spacelines", lo, -1000000000, hi, 1000000000},
        {"argc", lo, lo, hi, hi},           {"indsetflag", lo, lo, hi, hi},
        {"ppflag", lo, lo, hi, hi},         {"vexpflag", lo, lo, hi, hi},
        {"wexpflag", lo, lo, hi, hi},       {"solflag", lo, lo, hi, hi},
        {"sol2flag", lo, lo, hi, hi},       {"cmddot", lo, lo, hi, hi},
        {"mcmddot", lo, lo, hi, hi},        {"curc", lo, lo, hi, hi},
        {"prevc", lo, lo, hi, hi},          {"ilineno", lo, lo, hi, hi},
    };
    // The count is tied to the 27 names that SystemVariableTableIsComplete looks up.
    static_assert(std::size(rows) == 27, "one row per system variable");
    for (const Row& r : rows) {
        for (auto [value, stored] : {std::pair{r.low, r.lowstored}, std::pair{r.high, r.highstored}}) {
            SCOPED_TRACE(std::string(r.name) + " = " + std::to_string(value));
            // The ranges that depend on other fields: width 72 with indent 4 (so the
            // width is at least 6 and an indentation at most 70), 58 lines a page, a
            // line of 5 columns.
            settings.width = 72;
            settings.indent = 4;
            settings.pagelines = 58;
            line.xpos = 5;
            // The fields are reset before every write because writes move the bounds of other
            // entries. A width write changes the limit of every indentation row, and an xpos write
            // changes the line length that xpos is held within. Hence lineno 59 stores 58 only
            // while the page has 58 lines.
            const SysVar* v = findsysvar(r.name);
            ASSERT_NE(v, nullptr);
            writename(std::string(".") + r.name, std::to_string(value));
            // The field is read directly as an int, so each stored value compares exactly whatever
            // the entry's type.
            EXPECT_EQ(*v->field, stored);
        }
    }
}

TEST_F(ExprTest, SystemVariableTableIsComplete) {
    const char* names[] = {"argc", "pageno", "apageno", "width", "pwidth", "pagelines", "xpos",
                           "indent", "aindent", "indsetflag", "bindent", "findent", "ppflag",
                           "vexpflag", "wexpflag", "solflag", "sol2flag", "linebreak", "cmddot",
                           "mcmddot", "error", "linespaced", "spacelines", "curc", "prevc",
                           "ilineno", "lineno"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        const SysVar* v = findsysvar(n);
        ASSERT_NE(v, nullptr);
        // Only these four entries are read unsigned.
        bool isunsigned = std::string(n) == "curc" || std::string(n) == "prevc" ||
                          std::string(n) == "ilineno" || std::string(n) == "lineno";
        EXPECT_EQ(v->type, isunsigned ? SysType::Unsigned : SysType::Signed);
    }
    // Lookup is exact: a different case or a prefix of a name finds nothing.
    EXPECT_EQ(findsysvar("Width"), nullptr);
    EXPECT_EQ(findsysvar("widt"), nullptr);
}

TEST_F(ExprTest, UnknownSystemVariableIsReported) {
    Outcome o = capture([] {
        double num;
        readname(".nosuch", &num);
        return std::string();
    });
    // The message keeps the period of the name as written.
    EXPECT_EQ(o.error, "Unknown system variable: .nosuch");
    // With nwflag set nothing is reported. The read still stores 0 in num, replacing the 5, and
    // the write is dropped, so the text is to_string(0.0).
    settings.nwflag = 1;
    o = capture([] {
        double num = 5;
        readname(".nosuch", &num);
        writename(".nosuch", "1");
        return std::to_string(num);
    });
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.text, "0.000000");
}

}  // namespace
}  // namespace zam
