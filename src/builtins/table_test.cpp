// Tests of the calling convention: the argument forms of each kind, what the handler
// receives, surplus and malformed arguments, quiet mode, results of kinds 4 and 5, and
// the dispatch to built-ins, text variables and unknown names.
#include <gtest/gtest.h>

#include <string>

#include "builtins/builtin.h"
#include "expr/call.h"
#include "expr/exprtest.h"

namespace zam {
namespace {

// Recording handlers: each writes what it received as "[string]" (or "null" for a
// null view), numbers as they arrived, and nargs.
std::string show(std::string_view s) {
    return s.data() ? "[" + std::string(s) + "]" : "null";
}
std::string shown(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}
int record(Out o, const std::string& s) {
    return put(o, 0, s + " #" + std::to_string(builtin.nargs));
}
int r2(Out o, double a) { return record(o, shown(a)); }
int r3(Out o, double a, double b) { return record(o, shown(a) + " " + shown(b)); }
double r4(double a) { return a * 2; }
double r5(double a, double b) { return a - b; }
int r6(Out o, const char* s) { return record(o, show(s)); }
int r7(Out o, std::string_view s) { return record(o, show(s)); }
int r8(Out o, std::string_view s, int a) { return record(o, show(s) + " " + std::to_string(a)); }
int r9(Out o, std::string_view s, int a, int b) {
    return record(o, show(s) + " " + std::to_string(a) + " " + std::to_string(b));
}
int r10(Out o, std::string_view s, std::string_view t) { return record(o, show(s) + " " + show(t)); }
int r11(Out o, std::string_view s, std::string_view t, int a) {
    return record(o, show(s) + " " + show(t) + " " + std::to_string(a));
}

class CallTest : public ExprTest {
protected:
    struct Result {
        std::string text;
        std::string rest;   // the text after the call
        double num = 0;
        std::string error;
    };
    Result call(const Handler& h, const char* name, const char* args, bool asknum = false) {
        Result r;
        char buf[1024] = {};
        const char* end = args;
        double num = 0;
        Outcome o = capture([&] {
            int n = callhandler(h, Out{buf, buf + sizeof buf - 1}, name, args, &end,
                                asknum ? &num : nullptr);
            return std::string(buf, static_cast<std::size_t>(n));
        });
        r.text = o.text;
        r.rest = end;
        r.num = num;
        r.error = o.error;
        return r;
    }
};

TEST_F(CallTest, ArgumentFormsByKind) {
    struct Case {
        Handler h;
        const char* name;
        const char* args;
        const char* text;
        const char* rest;
    };
    const Case cases[] = {
        {Fn7{r7}, "len", "()+1", "[] #0", "+1"},
        {Fn7{r7}, "len", "( )", "[] #0", ""},
        {Fn7{r7}, "len", "( \"ab\" , )", "[ab] #1", ""},
        {Fn7{r7}, "len", "\"ab\"rest", "[ab] #1", "rest"},
        {Fn7{r7}, "len", "@v x", "[xy] #1", " x"},
        {Fn7{r7}, "len", "{a%(1+1)}", "[a2] #1", ""},
        {Fn7{r7}, "len", "[1, 2] z", "[2] #1", " z"},
        {Fn6{r6}, "upr", "(v \"z\")", "[xyz] #1", ""},
        {Fn8{r8}, "rep", "(\"a\", 3.9)", "[a] 3 #2", ""},
        {Fn8{r8}, "rep", "(\"a\", -3.9)", "[a] -3 #2", ""},
        {Fn8{r8}, "rep", "(\"a\", 1e10)", "[a] 0 #2", ""},
        {Fn8{r8}, "rep", "(\"a\", -2147483648)", "[a] -2147483648 #2", ""},
        {Fn9{r9}, "substr", "(\"s\", 1)", "[s] 1 0 #2", ""},
        {Fn9{r9}, "substr", "(\"s\", 1, 2)", "[s] 1 2 #3", ""},
        {Fn9{r9}, "substr", "(, 1)", "[] 0 1 #2", ""},
        {Fn10{r10}, "index", "(\"a\")", "[a] null #1", ""},
        {Fn10{r10}, "index", "(\"a\", \"\")", "[a] [] #2", ""},
        {Fn10{r10}, "index", "()", "[] null #0", ""},
        {Fn10{r10}, "index", "\"a\"", "[a] null #1", ""},
        {Fn11{r11}, "comma", "(\"1234\", \".\", -2)", "[1234] [.] -2 #3", ""},
        {Fn11{r11}, "comma", "(\"1234\")", "[1234] null 0 #1", ""},
        {Fn2{r2}, "chr", "(65)", "65 #1", ""},
        {Fn2{r2}, "chr", "'A'", "65 #1", ""},
        {Fn2{r2}, "chr", "(\"12abc\")", "12 #1", ""},
        {Fn2{r2}, "chr", "()", "0 #0", ""},
        {Fn3{r3}, "poke", "(1, 2)", "1 2 #2", ""},
        {Fn3{r3}, "poke", "(1)", "1 0 #1", ""},
        {Fn2{r2}, "chr", "x", "0 #0", "x"},   // no opener: no arguments
        {Fn2{r2}, "chr", " (1)", "0 #0", " (1)"},
    };
    vars = VarState{};
    setvar("v", "xy");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.args);
        Result r = call(c.h, c.name, c.args);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.rest, c.rest);
    }
}

TEST_F(CallTest, SurplusAndMalformedArguments) {
    struct Case {
        Handler h;
        const char* name;
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {Fn7{r7}, "len", "(1, 2)", "Too many arguments: len(1, 2)"},
        {Fn7{r7}, "len", "(*)", "Invalid argument: len(*)"},
        {Fn7{r7}, "len", "(\"a\"", "Invalid argument: len(\"a\""},
        {Fn9{r9}, "substr", "(s, 1, 2, 3)", "Too many arguments: substr(s, 1, 2, 3)"},
        {Fn10{r10}, "index", "(a, b, 1)", "Too many arguments: index(a, b, 1)"},
        {Fn11{r11}, "comma", "(a, b, 1, 2)", "Too many arguments: comma(a, b, 1, 2)"},
        {Fn2{r2}, "chr", "(1, 2)", "Too many arguments: chr(1, 2)"},
        {Fn4{r4}, "int", "(1 ; 2)", "Invalid argument: int(1 ; 2)"},
        {Fn3{r3}, "poke", "(1, 2, 3)", "Too many arguments: poke(1, 2, 3)"},
        {Fn3{r3}, "poke", "(1, 2 ; 3)", "Invalid argument: poke(1, 2 ; 3)"},
        {Fn5{r5}, "atan2", "(1,", "Invalid argument: atan2(1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.args);
        EXPECT_EQ(call(c.h, c.name, c.args).error, c.error);
    }
}

TEST_F(CallTest, QuietModeStillEvaluatesSurplusNumbers) {
    settings.nwflag = 1;
    Result r = call(Fn2{r2}, "chr", "(1, x = 5) + 1");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.text, "1 #2");
    EXPECT_EQ(r.rest, " + 1");
    EXPECT_EQ(getvar("x"), "5");
    // A list that is not closed ends where a quiet scan of one primary ends.
    r = call(Fn7{r7}, "len", "(\"a\" ] ) z");
    EXPECT_EQ(r.text, "[a] #3");  // the two surplus numbers read nothing but count
    EXPECT_EQ(r.rest, " ) z");    // the scanned group ends at the ]
    r = call(Fn7{r7}, "len", "(\"a\" ]");
    EXPECT_EQ(r.text, "[a] #3");
    EXPECT_EQ(r.rest, "");
}

TEST_F(CallTest, NumberResults) {
    // Asked for a number (a call from an expression): a non-zero double is the number
    // and the text is empty; from a %-conversion it is written with %.15g. Zero is
    // "0" whatever its sign.
    Result r = call(Fn4{r4}, "twice", "(1.25)", true);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.num, 2.5);
    EXPECT_EQ(call(Fn4{r4}, "twice", "(1.25)").text, "2.5");
    EXPECT_EQ(call(Fn5{r5}, "minus", "(1, 1)", true).text, "0");
    EXPECT_EQ(call(Fn4{r4}, "twice", "(-0.0)", true).text, "0");
    EXPECT_EQ(call(Fn4{r4}, "twice", "(1/3)").text, "0.666666666666667");
}

TEST_F(ExprTest, DispatchToBuiltinsTextVariablesAndUnknownNames) {
    struct Case {
        const char* expr;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"int(3.7)", "3", ""},
        {"int(3.7) + 1", "4", ""},
        {"sin(0)", "0", ""},
        {"sqrt\"4\"", "2", ""},
        {"p()", "1", ""},
        {"p() \"|\" P()", "1|1", ""},
        {"p", "", ""},                   // a variable: no opener follows
        {"p(1)", "", "Too many arguments: p(1)"},
        {"p(*)", "", "Invalid argument: p(*)"},
        {"p\"x\"", "", "Too many arguments: p\"x\""},
        {"nosuch(1)", "", "Unknown function: nosuch"},
        {"len(12)", "2", ""},
        {"upr\"a\"", "A", ""},                     // the call of one primary
        {"upr \"a\"", "a", ""},                   // the variable upr juxtaposed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        Outcome o = eval(c.expr);
        EXPECT_EQ(o.error, c.error);
        if (o.error.empty()) {
            EXPECT_EQ(o.text, c.text);
        }
    }
    EXPECT_EQ(eval("int(3.7)").num, 3);
}

TEST_F(ExprTest, QuietCallsOfUnknownNames) {
    settings.nwflag = 1;
    EXPECT_EQ(eval("nosuch(1)").text, "1");   // the empty text, then (1) juxtaposed
    EXPECT_EQ(eval("p(1) \"|\"").text, "1|");  // the argument is skipped as one primary
}

}  // namespace
}  // namespace zam
