// Tests of the expression parser: operators and their recognition, precedence,
// literals and escapes, primaries, assignments, failure messages and quiet mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "expr/exprtest.h"
#include "platform/stack.h"

namespace zam {
namespace {

// One table row: an expression and the text its result must have; check derives the expected
// number from that text, so rows state only the text.
struct Row {
    const char* expr;
    std::string text;  // expected text of the result
};

// Adds check, which runs a whole table of rows through the ExprTest evaluation and checks each
// row's error, text and number.
class ParserTest : public ExprTest {
protected:
    // Evaluates each row in a fresh variable scope and compares texts and numbers.
    void check(const std::vector<Row>& rows) {
        // Each row starts from an empty VarState, so an assignment in one row cannot be seen by a
        // later row. For example, "1 || (x = 5), x" expects an empty x.
        for (const Row& r : rows) {
            SCOPED_TRACE(r.expr);
            vars = VarState{};
            Outcome o = eval(r.expr);
            EXPECT_EQ(o.error, "");
            EXPECT_EQ(o.text, r.text);
            // The expected number is the numeric reading of the expected text. For
            // "0.333333333333333" against 1/3 the difference is about 3.3e-16, inside the
            // tolerance of about 3.3e-15.
            double num = strnum(r.text.c_str());
            // An infinite result needs its own check: with an infinite tolerance, inf minus inf is
            // NaN, and EXPECT_NEAR would fail.
            if (r.text == "inf") {
                EXPECT_TRUE(std::isinf(o.num));
            } else {
                // The tolerance is relative, so an expected 0 allows no difference at all. "0.1 +
                // 0.2 - 0.3" must therefore give exactly 0, not 5.55e-17.
                EXPECT_NEAR(o.num, num, std::fabs(num) * 1e-14) << "number of " << o.text;
            }
        }
    }
};

// The rows fix these rules. % takes the left operand's sign (7 % -3 is 1, -7 % 3 is -1). ** groups
// from the left: 2 ** 3 ** 2 is 8 ** 2 = 64. Unary minus applies after **, so -2 ** 2 is -4. 1e15
// prints as "1e+15", while 1e15 - 1 prints all its digits.
TEST_F(ParserTest, Arithmetic) {
    check({
        {"1 + 2", "3"}, {"7 - 10", "-3"}, {"2 * 3", "6"}, {"7 / 2", "3.5"},
        {"7 % -3", "1"}, {"-7 % 3", "-1"}, {"5.5 % 2", "1.5"}, {"0.1 + 0.2 - 0.3", "0"},
        {"1e300 * 1e300", "inf"}, {"1 / 3", "0.333333333333333"},
        {"2 ** 3 ** 2", "64"}, {"2 ** -1", "0.5"}, {"0 ** -1", "0"}, {"0 ** 0", "1"},
        {"1 ** 1e400", "1"}, {"-2 ** 2", "-4"}, {"2 ** 0.5 * 2 ** 0.5", "2"},
        {"1+2*3", "7"}, {"(1 + 2) * 3", "9"}, {"10 - 4 - 3", "3"}, {"2 * 3 % 4", "2"},
        {"1e15 - 1", "999999999999999"}, {"-1e15 + 1", "-999999999999999"}, {"1e15", "1e+15"},
        {"1e400", "inf"}, {"1e-400", "0"}, {"2.5e-3", "0.0025"}, {"12 / 2 / 3", "2"}, {"1 - -1", "2"}, {"1+-1", "0"}, {"- -3", "3"},
    });
}

// The rows show 32-bit rules. -1 >> 28 is 0xFFFFFFFF >> 28 = 15, and -8 >> 1 is 0xFFFFFFF8 >> 1 =
// 2147483644. 1 << 33 is 2, so the count is taken modulo 32. A negative count shifts the other
// way: 8 >> -2 is 32. Fractions are dropped before bit operations (3 & 5.9 is 1, ~5.7 is -6).
// 4294967297 wraps to 1.
TEST_F(ParserTest, ShiftsAndBitwise) {
    check({
        {"-1 >> 28", "15"}, {"1 << -1", "0"}, {"-8 >> 1", "2147483644"}, {"1 << 33", "2"},
        {"1 << 31", "-2147483648"}, {"8 >> -2", "32"}, {"1 + 1 << 2", "8"},
        {"6 & 3", "2"}, {"6 | 3", "7"}, {"6 ^ 3", "5"}, {"1 | 6 & 3", "3"},
        {"5 ^ 1 | 2", "6"}, {"3 & 5.9", "1"}, {"4294967297 | 0", "1"},
        {"~0", "-1"}, {"~5.7", "-6"}, {"!0", "1"}, {"!5", "0"}, {"!!5", "1"},
        {"!\"\"", "1"}, {"+\"12abc\"", "12"}, {"-\"a\"", "-24832"},
    });
}

// Equality looks at texts. 1 == 1.0 holds because both print "1", but "1.0" == 1 and 0 == "" do
// not. Ordering compares numeric readings, so "abc" < "abd" is 0.
TEST_F(ParserTest, ComparisonsAndEquality) {
    check({
        {"1 < 2 == 1", "1"}, {"2 < 1", "0"}, {"2 <= 2", "1"}, {"3 > 2", "1"},
        {"2 >= 3", "0"}, {"1 != 2", "1"}, {"1 == 1.0", "1"}, {"\"1.0\" == 1", "0"},
        {"\"abc\" == \"abd\"", "0"}, {"\"abc\" < \"abd\"", "0"}, {"0 == \"\"", "0"},
        {"\"0\" == 0", "1"}, {"\"\" == \"\"", "1"}, {"\"ab\" \"cd\" == \"abcd\"", "1"},
        {"0.1 + 0.2 == 0.3", "1"}, {"\"x\" != \"x\"", "0"}, {"1 == 1 == 1", "1"},
        {"\"ab\" == \"ab\" \"\"", "1"},
    });
}

// || and && yield an operand's own value, not 1 or 0: 0 || "abc" is "abc". The middle of ?: may
// hold commas. A skipped operand is never evaluated, so 1 / 0 there raises nothing and (x = 5)
// leaves x empty.
TEST_F(ParserTest, LogicalAndConditional) {
    check({
        {"3 || 4", "3"}, {"0 || \"abc\"", "abc"}, {"0 || \"\"", ""}, {"\"\" && 5", ""},
        {"3 && 4", "4"}, {"0 && 4", "0"}, {"0 || 0 || 7", "7"}, {"1 && 2 || 3", "2"},
        {"1 ? 2 : 3", "2"}, {"0 ? 2 : 3", "3"}, {"0 ? 1 : 0 ? 2 : 3", "3"},
        {"1 ? 0 ? 4 : 5 : 6", "5"}, {"1 ? 2, 5 : 3", "5"}, {"\"\" ? 1 : \"b\"", "b"},
        {"(1, 2, 3)", "3"}, {"1, 2", "2"}, {"[1]", "1"}, {"()", ""}, {"[ ]", ""},
        {"0 && (1 / 0)", "0"}, {"1 || (x = 5), x", ""}, {"1 ? 2 : 1 / 0", "2"},
    });
}

// A skipped operand that is a call or holds a conversion is only scanned: the value
// already decided stays.
TEST_F(ParserTest, SkippedCallsKeepTheValue) {
    // Evaluating nosuch would report "Unknown function" (see FailureMessages). An empty error and
    // the first operand's value therefore show that each skipped call was only scanned.
    check({
        {"1 || nosuch(1)", "1"}, {"-1 || nosuch(1)", "-1"}, {"0 && nosuch(1)", "0"},
        {"2.5 || nosuch(1) || nosuch(2)", "2.5"}, {"1 ? 7 : nosuch(1)", "7"},
        {"0 ? nosuch(1) : 8", "8"}, {"1 || {%(2)}", "1"}, {"1 || {%nosuch}", "1"},
        {"1 || `x`", "1"}, {"3 || f\"a\"", "3"},
    });
}

// Adjacent operands join their texts. The join binds looser than + but tighter than ==: "1 + 2 3"
// is "3" "3", and "1 2 == 12" is 1. The unset a in "a .5" contributes an empty text.
TEST_F(ParserTest, Juxtaposition) {
    check({
        {"\"ab\" \"cd\"", "abcd"}, {"1 2", "12"}, {"1 + 2 3", "33"}, {"\"a\" 1 + 1", "a2"},
        {"x = 5, x \" \" x", "5 5"}, {"a .5", "0.5"}, {"\"a\" !0", "a1"},
        {"\"a\" ~0", "a-1"}, {"\"x\" (1 + 1) [2]", "x22"}, {"1 2 == 12", "1"},
        {"\"a\"\"b\" \"c\"", "abc"}, {"0 \"\"", "0"},
    });
}

// Single quotes give the number of their bytes: 'ab' is 97 * 256 + 98 = 24930, and '' is 0. A
// decimal escape keeps the low byte: \d321 is 321 - 256 = 65, "A". Octal and decimal escapes take
// at most three digits, so \0656 is "A6".
TEST_F(ParserTest, Literals) {
    check({
        {"\"a\\tb\"", "a\tb"},
        {"\"\\a\\b\\f\\n\\r\\t\\v\\e\\c\\s\\q\\y\"", "\a\b\f\n\r\t\v\x1b\x1c \"\\"},
        {"\"\\S\"", "\x81\x40"}, {"\"\\x41\\X42\"", "AB"}, {"\"\\x2422\"", "\x82\xa0"},
        {"\"\\x82a0\"", "\x82\xa0"}, {"\"\\x414243\"", "\x91\x61" "43"},
        {"\"\\X414\"", "A4"}, {"\"\\65\\66\"", "AB"}, {"\"\\d65\"", "A"}, {"\"\\d321\"", "A"},
        {"\"\\0656\"", "A6"}, {"\"\\6566\"", "\x90" "6"}, {"\"\\o101\"", "A"}, {"\"\\o1018\"", "A8"},
        {"\"a\\xg\"", "ag"}, {"\"a\\X\"", "a"}, {"\"a\\dz\"", "az"}, {"\"a\\o\"", "a"},
        {"\"a\\zb\"", "ab"}, {"\"a\\\nb\"", "ab"}, {"\"a\\\r\nb\"", "ab"},
        {"\"\\\\\"", "\\"}, {"\"\\\"\"", "\""}, {"\"\\'\"", "'"}, {"\"\\k\"", "k"},
        {"\"\\\x82\xa0\"", "\x82\xa0"}, {"\"ab\"\"cd\"", "abcd"}, {"\"\"\"\"", ""},
        {"\"\x95\x5c\"", "\x95\x5c"}, {"\"\x95\"", "\x95"}, {"\"a'b\"", "a'b"},
        {"'A'", "65"}, {"'ab'", "24930"}, {"'\x82\xa0'", "33440"}, {"''", "0"},
        {"'\"'", "34"}, {"'\\n'", "10"}, {"'\\x2422'", "33440"}, {"'\\''", "39"},
    });
}

// A leading zero does not make a number octal: 007 is 7. ". 5" is a lone period, which is the
// empty value, joined with 5. The system variable values come from the ExprTest settings.
TEST_F(ParserTest, NumbersAndSystemVariables) {
    check({
        {"0x1F", "31"}, {"0X1f", "31"}, {"0b101", "5"}, {"0o17", "15"}, {"0d99", "99"},
        {".5", "0.5"}, {"1e3", "1000"}, {"1.5e-1", "0.15"}, {"007", "7"},
        {".width", "72"}, {".width + 1", "73"}, {".curc", "12"}, {".mcmddot", "255"},
        {". 5", "5"},
    });
}

// A backquote takes the text after it unevaluated. A bare backquote, or one followed only by
// spaces, is empty. In "`  abc + 1" only "abc" is taken, and 1 is added to its reading: 97 * 256 +
// 98 + 1 = 24931.
TEST_F(ParserTest, RawPrimary) {
    check({
        {"`(1 + 2)", "(1 + 2)"}, {"`  abc + 1", "24931"}, {"`f(1)", "f(1)"},
        {"`\"a b\"", "\"a b\""}, {"`", ""}, {"` ", ""}, {"`{%(x)}", "{%(x)}"},
        {"`.width", ".width"},
    });
}

TEST_F(ParserTest, AtSignsBeforePrimariesAreSkipped) {
    check({{"x = 4, @x", "4"}, {"@ @ 5", "5"}, {"x = 2, (@x + 1)", "3"}});
}

// Inner braces are copied as text, and %% gives % and %< %> give { }. A percent sign followed by a
// space stands for itself, so "{% x}" stays "% x". %1 gives an empty text here.
TEST_F(ParserTest, BraceExpansion) {
    check({
        {"{abc}", "abc"}, {"{a{b}c}", "a{b}c"}, {"{%(1 + 2)}", "3"}, {"{100%%}", "100%"},
        {"{%<%>}", "{}"}, {"{a%\\tb}", "a\tb"}, {"{% x}", "% x"}, {"{%1}", ""},
        {"\"x\" {%(1 + 2)} == \"x3\"", "1"},
    });
}

// The steps share one variable state and run in order, so each step sees the ones before. x += 2
// on an unset x gives 2. n++ yields the old 5 and leaves 6. In "n ++ 1", n++ is joined with 1,
// giving "51".
TEST_F(ExprTest, Assignments) {
    struct Step { const char* expr; const char* text; const char* var; const char* value; };
    const Step steps[] = {
        {"a = b = 3", "3", "b", "3"},
        {"a", "3", "a", "3"},
        {"x += 2", "2", "x", "2"},
        {"x *= 5", "10", "x", "10"},
        {"x /= 4", "2.5", "x", "2.5"},
        {"x %= 2", "0.5", "x", "0.5"},
        {"x -= 0.5", "0", "x", "0"},
        {"x = 6, x <<= 2", "24", "x", "24"},
        {"x >>= 3", "3", "x", "3"},
        {"x **= 2", "9", "x", "9"},
        {"x &= 12", "8", "x", "8"},
        {"x ^= 9", "1", "x", "1"},
        {"x |= 6", "7", "x", "7"},
        {"x = \"\"", "", "x", ""},
        {"s = \"a\" \"b\", s = s s", "abab", "s", "abab"},
        {"n = 5, n++", "5", "n", "6"},
        {"++n", "7", "n", "7"},
        {"n--", "7", "n", "6"},
        {"-- n", "5", "n", "5"},
        {"n ++ 1", "51", "n", "6"},
        {"N = 1", "1", "N", "1"},
        {"\x82\xa0 = 2, \x82\xa0 + 1", "3", "\x82\xa0", "2"},
        {"y = 1 ? 4 : 5", "4", "y", "4"},
        {"z = (1, 2)", "2", "z", "2"},
        {"u = 0", "0", "u", "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expr);
        Outcome o = eval(s.expr);
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, s.text);
        EXPECT_EQ(getvar(s.var), s.value);
    }
    // The global variables are counted by iterating them; two are expected after all the steps.
    EXPECT_EQ(std::distance(vars.globalvars.begin(), vars.globalvars.end()), 2);
    // The stored width ends as the whole number 4, both as text and in settings.width, after 3.9
    // is assigned and 1 added.
    Outcome o = eval(".width = 3.9, .width += 1, .width");
    EXPECT_EQ(o.text, "4");
    EXPECT_EQ(settings.width, 4);
    o = eval(".pageno = \"abc\"");
    EXPECT_EQ(o.text, "abc");
}

TEST_F(ExprTest, SkippedOperandsAssignNothing) {
    // Every assignment sits in a skipped operand, so no variable is created, and x y z join three
    // empty texts.
    Outcome o = eval("0 && (x = 1), 1 || (y = 1), 1 ? 2 : (z = 3), x y z");
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.text, "");
    EXPECT_TRUE(vars.localvars.empty());
}

// Each message quotes the text from where the failing construct starts: leading spaces are dropped
// for "  = 1", and "x = 1 ? 2 ; 3" is quoted from 1. An empty message means evaluation stops at
// the stray text without an error.
TEST_F(ExprTest, FailureMessages) {
    struct Case { const char* expr; const char* message; };
    const Case cases[] = {
        {"1 + 2 )", "Invalid expression: 1 + 2 )"},
        {"*", "Invalid expression: *"},
        {"  = 1", "Invalid expression: ="},
        {"1 +", "Invalid expression: 1 +"},
        {"1 + )", "Invalid expression: 1 + )"},
        {"1 ? 2", "Invalid expression: 1 ? 2"},
        {"x = 1 ? 2 ; 3", "Invalid expression: 1 ? 2 ;"},
        {"1 2 = 3", "Illegal assignment: 1 2 ="}, {"1 2 ! 3", ""},
        {"a; junk", ""},
        {"3 = 4", "Illegal assignment: 3 ="},
        {"(a) = 1", "Illegal assignment: (a) ="},
        {"a + b += 2", "Illegal assignment: a + b +="},
        {"++3", "Illegal assignment: ++3"},
        {"++ (x)", "Illegal assignment: ++ (x)"},
        {"(x)++", "Illegal assignment: (x)++"},
        {"5 / 0", "Can't divide by 0: 5 / 0"},
        {"1 + 6 % (1 - 1) * 2", "Can't divide by 0: 6 % (1 - 1)"},
        {"x = 4, x /= 0", "Can't divide by 0: x /= 0"},
        {"y %= \"\"", "Can't divide by 0: y %= \"\""},
        {"12abc", "Illegal number: 12abc"},
        {"1.5.3 + 1", "Illegal number: 1.5.3"},
        {"0x1FG", "Illegal number: 0x1FG"},
        {"0b12", "Illegal number: 0b12"},
        {"(1", "')' expected: (1"},
        {"(1 + 2 ", "')' expected: (1 + 2"},
        {"[1", "']' expected: [1"},
        {"(1]", "')' expected: (1"},
        {"((1)", "')' expected: ((1)"},
        {"\"abc", "'\"' expected: \"abc"},
        {"\"ab\\", "'\"' expected: \"ab\\"},
        {"\"ab\\\"", "'\"' expected: \"ab\\\""},
        {"\"ab\x82", "'\"' expected: \"ab\x82"},
        {"\"a\"\"b", "'\"' expected: \"a\"\"b"},
        {"'ab", "\"'\" expected: 'ab"},
        {"\"\\x0100\"", "Invalid kanji code: \\x0100"},
        {"\"\\x817f\"", "Invalid kanji code: \\x817f"},
        {".nosuch", "Unknown system variable: .nosuch"},
        {".nosuch = 1", "Unknown system variable: .nosuch"},
        {".nosuch += 1", "Unknown system variable: .nosuch"},
        {"nosuch(1)", "Unknown function: nosuch"},
        {"1 + nosuch\"x\"", "Unknown function: nosuch"},
        {"{abc", "'}' expected: {abc"},
        {"{a{b}", "'}' expected: {a{b}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        vars = VarState{};
        EXPECT_EQ(eval(c.expr).error, c.message);
    }
}

// In quiet mode the error is dropped and evaluation continues with a neutral value. A refused
// division leaves the left operand (5 / 0 is 5), a bad number reads as 0, and an unclosed bracket
// closes at the end of the text.
TEST_F(ExprTest, QuietModeGoesOnWithNeutralResults) {
    settings.nwflag = 1;
    struct Case { const char* expr; std::string text; };
    // The last case needs an explicit length because its expected text holds NUL bytes.
    const Case cases[] = {
        {"5 / 0", "5"}, {"x = 6, x %= 0", "0"}, {"1 +", "1"}, {"1 + )", "1"},
        {"3 = 4", "3"}, {"(3) = x = 4, x", ""}, {"++3", "3"}, {"(2)--", "2"},
        {"12abc", "0"}, {"12abc 7", "07"}, {"(1 + 2", "3"}, {"(1 ; 2) + 1", "2"},
        {"(1 * ] + 1", "1"}, {"(1 (", "10"}, {"\"abc", "abc"}, {"'A", "65"},
        {".nosuch", "0"}, {".nosuch = 2", "2"}, {"nosuch(1)", "1"}, {"nosuch", ""},
        {"1 ? 2 3", "23"}, {"0 ? 2 3", "0"}, {"*", ""}, {"1 2 ) 3", "12"},
        {"{abc", "abc"}, {"\"a\\x0100b\"", std::string("a\0\0b", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        vars = VarState{};
        Outcome o = eval(c.expr);
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(o.text, c.text);
    }
}

TEST_F(ExprTest, DeepNestingIsRefused) {
    // 200 brackets stay well under maxexprdepth (1000). 100000 are refused, and the message quotes
    // the first 40 characters followed by "...".
    std::string ok = std::string(200, '(') + "1" + std::string(200, ')');
    EXPECT_EQ(eval(ok).text, "1");
    std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    Outcome o = eval(deep);
    EXPECT_EQ(o.error, "Expression too deep: " + std::string(40, '(') + "...");
    auto repeat = [](const char* s, int n) {
        std::string r;
        for (int i = 0; i < n; i++) r += s;
        return r;
    };
    // Each text nests through a different construct (unary minus, !, [, ?:, assignment, x[), so
    // every path that raises parse.depth is bounded.
    for (std::string deep2 : {repeat("- ", 50000) + "1", repeat("!", 100000) + "1",
                              std::string(50000, '['),
                              repeat("1?", 20000), repeat("a=", 20000), repeat("x[", 20000)}) {
        SCOPED_TRACE(deep2.substr(0, 10));
        settings.nwflag = 1;  // refused in quiet mode too
        o = eval(deep2);
        EXPECT_EQ(o.error.rfind("Expression too deep: ", 0), 0u) << o.error.substr(0, 40);
        settings.nwflag = 0;
    }
    // Refusals must unwind depth fully; otherwise the next evaluation would start already nested.
    EXPECT_EQ(parse.depth, 0);
    EXPECT_EQ(eval("1 + 1").text, "2");
}

// The stack guard refuses nesting below the count bound when the stack left is short:
// with 16 KiB allowed, 200 brackets are refused with the bound's message; with the
// guard off they evaluate.
TEST_F(ExprTest, NestingStopsWhereTheStackRunsShort) {
    std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
    // The guard counts from this test's frame with 16u << 10 = 16384 bytes usable, which is too
    // little for 200 levels.
    stackdetail::base = static_cast<const char*>(__builtin_frame_address(0));
    stackdetail::usable = 16u << 10;
    Outcome o = eval(deep);
    // The guard is switched off before the checks, so a failing expectation cannot leave later
    // evaluations under it.
    stackdetail::base = nullptr;
    EXPECT_EQ(o.error, "Expression too deep: " + std::string(40, '(') + "...");
    EXPECT_EQ(parse.depth, 0);
    o = eval(deep);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.text, "1");
}

TEST_F(ExprTest, TheEndOfTheTextIsNeverPassed) {
    // Each text is copied into an exact-size heap block so that the sanitizer sees
    // any read past its NUL.
    const char* texts[] = {"\"", "'", "(", "[", "{", "`", "\\", "\"\\", "'\\", "\"\x82",
                           "'\x82", "\x82", "a\x82", "\"\\x", "\"\\x8", "{%", "{%(",
                           "{%\\", "1 ?", "1 ? 2 :", ".", "0x", "a =", "++", "x++ +",
                           "(\"", "[`", "{\"", "`(\"", "@", "@@ @"};
    for (bool quiet : {false, true}) {
        settings.nwflag = quiet;
        for (const char* t : texts) {
            SCOPED_TRACE(t);
            // The copy includes the NUL, and last points at it: any end beyond last has read past
            // the text.
            std::vector<char> copy(t, t + std::strlen(t) + 1);
            const char* last = copy.data() + copy.size() - 1;
            eval(copy.data());
            const char* end = nullptr;
            // end may stay null when the evaluation fails, so it is compared only when set.
            capture([&] { return evalbuf(copy.data(), &end, evalcomma); });
            if (end) {
                EXPECT_LE(end, last);
            }
            // Both scan modes must stop at or before the NUL for every unfinished construct, quiet
            // or not.
            EXPECT_LE(evalscan(copy.data(), evalcomma, scanquiet), last);
            EXPECT_LE(evalscan(copy.data(), evalprimary, scanstep), last);
        }
    }
}

}  // namespace
}  // namespace zam
