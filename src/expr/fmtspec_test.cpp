// Tests of format specifications: parsing of flags, width, precision and type, every
// type, string cuts that keep Shift-JIS characters whole, bounded widths, the two
// errors; Roman numerals and ordinals; the %:spec and %5name conversions.
#include <gtest/gtest.h>

#include <string>

#include "expr/exprtest.h"
#include "expr/pct.h"

namespace zam {
namespace {

class FmtTest : public ExprTest {
protected:
    Outcome fmt(const std::string& spec, const std::string& text) {
        return capture([&] {
            char buf[1024] = {};
            int n = fmtvalue(buf, buf + sizeof buf - 1, spec, text);
            return std::string(buf, static_cast<std::size_t>(n));
        });
    }
};

TEST_F(FmtTest, SpecsByType) {
    struct Case {
        const char* spec;
        const char* text;
        const char* out;
    };
    const Case cases[] = {
        // strings: cut to the precision, padded to the width
        {"", "abc", "abc"}, {"s", "abc", "abc"}, {"5", "abc", "  abc"}, {"-5", "abc", "abc  "},
        {"05", "abc", "00abc"}, {"-05", "abc", "abc  "}, {".2", "abc", "ab"},
        {"5.2s", "abc", "   ab"}, {"2s", "abcdef", "abcdef"}, {"2", "abcdef", "ab"},
        {"5S", "abcdefgh", "abcde"}, {"5S", "ab", "   ab"}, {"S", "abc", "abc"},
        {"3S", "\x82\xa0\x82\xa2", " \x82\xa0"}, {"3s", "\x82\xa0\x82\xa2", "\x82\xa0\x82\xa2"},
        {".1", "\x82\xa0z", ""}, {"+ #5s", "ab", "   ab"},
        // integers, truncated to 32 bits
        {"d", "42", "42"}, {"5d", "42", "   42"}, {"-5d", "42", "42   "}, {"05d", "42", "00042"},
        {"+d", "42", "+42"}, {" d", "42", " 42"}, {".4d", "-7", "-0007"}, {"d", "3.9", "3"},
        {"d", "-3.9", "-3"}, {"d", "4294967297", "1"}, {"d", "a", "24832"},
        {"u", "-1", "4294967295"}, {"o", "8", "10"}, {"x", "255", "ff"}, {"X", "255", "FF"},
        {"#x", "255", "0xff"}, {"08X", "-1", "FFFFFFFF"},
        // doubles
        {".2f", "3.14159", "3.14"}, {"05.1f", "3.14159", "003.1"}, {"e", "12345", "1.234500e+04"},
        {"E", "0.5", "5.000000E-01"}, {"g", "0.0001", "0.0001"}, {"G", "1e-10", "1E-10"},
        {"+.0f", "2.5", "+2"}, {"#.3g", "1", "1.00"}, {"f", "1e400", "inf"},
        // characters and letters
        {"c", "65", "A"}, {"c", "0x82A0", "\x82\xa0"}, {"3c", "65", "  A"}, {"c", "0", ""},
        {"a", "1", "a"}, {"A", "26", "Z"}, {"A", "27", "27"}, {"3a", "2", "  b"}, {"-3A", "3", "C  "},
        {".0a", "1", "a"}, {"a", "0", "0"},
        // Roman numerals, ordinals
        {"r", "1", "i"}, {"r", "4", "iv"}, {"R", "1994", "MCMXCIV"}, {"r", "3999", "mmmcmxcix"},
        {"R", "4000", "4000"}, {"r", "0", "0"}, {"r", "-5", "-5"}, {"-6r", "9", "ix    "},
        {"O", "1", "1st"}, {"O", "2", "2nd"}, {"O", "3", "3rd"}, {"O", "4", "4th"},
        {"O", "11", "11th"}, {"O", "12", "12th"}, {"O", "13", "13th"}, {"O", "21", "21st"},
        {"O", "22", "22nd"}, {"O", "23", "23rd"}, {"O", "101", "101st"}, {"O", "111", "111th"},
        {"O", "112", "112th"}, {"O", "-1", "-1st"}, {"6O", "2", "   2nd"},
        // grouped digits, kanji digits
        {"C", "1234567", "1,234,567"}, {"C", "-1234567.891", "-1,234,567.891"},
        {"C", "123", "123"}, {"C", "x", "x"}, {"C", "", ""}, {"12C", "1234", "       1,234"},
        {"k", "2024.5", "\x93\xf1\x81\x5a\x93\xf1\x8e\x6c\x81\x45\x8c\xdc"},
        {"k", "\x82\x50\x82\x51", "\x88\xea\x93\xf1"}, {"k", "1,a", "\x88\xea\x81\x41" "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("spec ") + c.spec + " text " + c.text);
        Outcome o = fmt(c.spec, c.text);
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, c.out);
    }
}

TEST_F(FmtTest, BadSpecs) {
    struct Case {
        const char* spec;
        const char* error;
        const char* quiet;  // the result in quiet mode
    };
    const Case cases[] = {
        {"q", "Unknown format type: q", ""},
        {"5x5d", "Invalid Format: 5x5d", "42"},
        {"d5", "Invalid Format: d5", "42"},
        {"5.5.5d", "Invalid Format: 5.5.5d", "42"},
        {"5-d", "Invalid Format: 5-d", "42"},
        {"5_", "Invalid Format: 5_", "42"},
        {"5x5q", "Invalid Format: 5x5q", "42"},
        {"\x82\x60", "Invalid Format: \x82\x60", "42"},  // a trail byte is never a type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        settings.nwflag = 0;
        EXPECT_EQ(fmt(c.spec, "42").error, c.error);
        settings.nwflag = 1;
        Outcome o = fmt(c.spec, "42");
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, c.quiet);
    }
}

// Widths and precisions of any size never write past the buffer nor overflow printf:
// a result that does not fit is "Eval buffer over"; one that does is exact.
TEST_F(FmtTest, HugeWidthsAndPrecisions) {
    for (const char* spec : {"99999999999d", "99999999999", "1024s", ".99999999999d",
                             ".99999999999f", "-99999999999999999999999S", "99999999999e"}) {
        SCOPED_TRACE(spec);
        Outcome o = fmt(spec, "1");
        EXPECT_TRUE(o.fatal);
        EXPECT_EQ(o.error, "Eval buffer over");
    }
    EXPECT_EQ(fmt(".99999999999s", "ab").text, "ab");
    EXPECT_EQ(fmt("1023s", "ab").text.size(), 1023u);
    EXPECT_EQ(fmt(".99999999999g", "0.5").text, "0.5");
    std::string longspec(60, '1');  // only the first 50 bytes of a spec are used
    EXPECT_TRUE(fmt(longspec + "d", "1").fatal);
    std::string zeros(48, '0');
    EXPECT_EQ(fmt(zeros + "3d", "7").text, "007");      // 50 bytes: all of it is used
    EXPECT_EQ(fmt(zeros + "3xd", "255").text, "0ff");   // the 51st byte is left out
}

TEST_F(ExprTest, ConversionsWithSpecs) {
    struct Case {
        const char* text;
        const char* out;
    };
    const Case cases[] = {
        {"[%:5d(42)]", "[   42]"}, {"[%:-5d(42)]", "[42   ]"}, {"[%:05d(42)]", "[00042]"},
        {"[%:x(255)%:X(255)]", "[ffFF]"}, {"[%:.2f(3.14159)]", "[3.14]"},
        {"[%:05.1f(x)]", "[003.1]"}, {"[%:r(1994)]", "[mcmxciv]"}, {"[%:R(.pageno)]", "[I]"},
        {"[%:O(22)]", "[22nd]"}, {"[%:O(13)]", "[13th]"}, {"[%:a(1)%:A(26)%:A(27)]", "[aZ27]"},
        {"[%:c(65)]", "[A]"}, {"[%:C(1234567)]", "[1,234,567]"}, {"[%:5S\"abcdefgh\"]", "[abcde]"},
        {"[%:s'A']", "[65]"}, {"[%:5]", "[]"}, {"[%:d x]", "[ x]"}, {"[%:(1+2)]", "[3]"},
        {"[%:5d{%(40+2)}]", "[   42]"}, {"[%:5d@x]", "[    3]"},
        {"[%5p][%-5p][%05p][%3P]", "[    1][1    ][00001][  1]"},
        {"[%2F]", "[in]"}, {"[%-12F]", "[in.txt      ]"},
    };
    vars = VarState{};
    setvar("x", "3.14159");
    drv.inname = "in.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (std::string(c.text).find("@x") != std::string::npos) setvar("x", "3");
        Outcome o = capture([&] { return expandbuf(c.text); });
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, c.out);
    }
    drv.inname = "(input)";
    EXPECT_EQ(capture([] { return expandbuf("%:q(1)"); }).error, "Unknown format type: q");
    EXPECT_EQ(capture([] { return expandbuf("%:5x5d(1)"); }).error, "Invalid Format: 5x5d");
}

TEST_F(ExprTest, SkippedConversionsCallNothing) {
    Outcome o = eval("0 && {%:5d(x = 1)%nosuch(y = 2)%-3p}, x y");
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.text, "");
}

}  // namespace
}  // namespace zam
