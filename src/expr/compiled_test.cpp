// The parsed form of expressions against the parser: every expression is evaluated
// from the same state once by reading its text and twice from its tree (the first
// compiles it, the second finds it kept), and the results, the messages and the
// variables left behind must be the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "expr/compiled.h"
#include "expr/exprtest.h"
#include "format/line.h"

namespace zam {
namespace {

class CompiledTest : public ExprTest {
protected:
    // The variables in a fixed order, with their texts.
    static std::string dump() {
        std::string s;
        for (VarList* list : {&vars.globalvars, &vars.localvars})
            for (Var& v : *list) s += v.name + "=" + std::string(vartext(v)) + ";";
        return s;
    }

    struct Run {
        Outcome o;
        std::string vars;
        long long walked;
    };

    // Evaluates text after setup, from a fresh variable state and the given depth.
    Run once(const std::string& text, int mode, bool tree, int depth) {
        return onceby([&] { return eval(text, mode); }, tree, depth);
    }

    template <class F>
    Run onceby(F run, bool tree, int depth = 0) {
        vars = VarState{};
        setvar("A", "12");
        setvar("s", "abc");
        setvar("z", "007");
        setvar("f", "2.5");
        line.aindent = 0;   // the system variable the texts use
        parse.depth = depth;
        compiled.enabled = tree;
        long long before = compiled.runs;
        Run r{run(), dump(), 0};
        r.walked = compiled.runs - before;
        parse.depth = 0;
        return r;
    }

    // Returns true when the tree was walked (the text compiled).
    bool same(const std::string& text, int mode = evalcomma, int depth = 0) {
        SCOPED_TRACE("expression: " + text);
        Run byparser = once(text, mode, false, depth);
        bool walked = false;
        for (int k = 0; k < 2; ++k) {
            Run bytree = once(text, mode, true, depth);
            EXPECT_EQ(bytree.o.text, byparser.o.text);
            EXPECT_EQ(bytree.o.error, byparser.o.error);
            EXPECT_EQ(bytree.o.fatal, byparser.o.fatal);
            if (byparser.o.error.empty()) {   // the same bits: NaN and -0 included
                EXPECT_EQ(std::bit_cast<std::uint64_t>(bytree.o.num),
                          std::bit_cast<std::uint64_t>(byparser.o.num))
                    << bytree.o.num << " " << byparser.o.num;
            }
            EXPECT_EQ(bytree.vars, byparser.vars);
            walked = walked || bytree.walked > 0;
        }
        EXPECT_EQ(byparser.walked, 0);
        return walked;
    }
};

// Texts the tree evaluates: every operator and the rules of the value model (texts that
// read as numbers, numbers written as texts, juxtaposition, comparisons of texts).
TEST_F(CompiledTest, EveryOperatorGivesTheParsersResult) {
    const char* cases[] = {
        "1 + 2 * 3", "7 / 2", "7 % 3", "-7 % 3", "2 ** 10", "2 ** 0.5", "2 ** 3 ** 2",
        "1 << 4", "-1 >> 28", "1 << -1", "6 & 3", "6 ^ 3", "6 | 3", "~0", "!0", "!5",
        "- -3", "+z", "-z", "z", "s", "A", "f", "undefined", "A + f", "z + 0",
        "0.1 + 0.2", "0.1 + 0.2 - 0.3", "1e15 + 1", "1e300 * 1e300", "1 / 3",
        "A s", "s A s", "z 1", "1 2 3", "-1 2", "(1) (2)", "s == \"abc\"", "z == 7",
        "z == \"007\"", "7 == z", "s != s", "undefined == \"\"", "undefined == 0",
        "1 < 2", "2 <= 2", "3 > 4", "s > 0", "1 < 2 < 3", "1 == 1 == 1", "1 < 2 == 1",
        "0 && x = 1", "1 && 2", "0 || 3", "\"\" || 4", "s && A", "0 || 0 || 5",
        "1 ? 2 : 3", "0 ? 2 : 3", "A ? s : z", "0 ? 1 : 0 ? 2 : 3", "1 ? x = 5 : (y = 6)",
        "x = 5", "x = s", "x = A + 1", "x = undefined", "x = y = 3", "x = 1, y = x + 1",
        "A += 1", "A -= 12", "A *= f", "A /= 5", "A %= 5", "A <<= 2", "A >>= 1",
        "A **= 2", "A &= 4", "A ^= 4", "A |= 1", "s += 1", "z += 0", "f *= 2",
        "i++", "i--", "++i", "--i", "z++", "++z", "f++", "A++ + A", "A + A++",
        "i++, i++, i", "(x = 2) * x", "x = 1, x = x x", "()", "[]", "(1, 2)", "[3]",
        ".", ". 1", "@A", "@@s", "\"a\" \"b\"", "\"a\"\"b\"", "'AB'", "\"\\x41\\n\"",
        "A = \"\"", "x = 0", "x = -0", "x = 0 * -1", "x = 1e20", "x = 1 / 3",
        "x = 123456789012345", "x = 1234567890123456", "x = 0x1F + 0b101", "x = .5",
        "len(s)", "int(f) + 1", "len(\"abc\" s) * 2", "substr(s, 2)", "A; rest",
        "1 +", "(1", "1 2 +", "x = ", "5++", "\"a\"++", "1 = 2", "1 ? 2", "$a = 3",
        "$a += 1", "_x = 4", "1 / 0", "A % 0", "A /= 0", "x = 1, 1 / 0", "3abc",
        "1..2", ".nosuchvariable", ".w", ".w + 1", "nosuchfunction(1)", "1 $",
        "len(s) + int(f)", "len(s) nosuchfunction(1)",
    };
    int walked = 0;
    for (const char* c : cases)
        if (same(c)) walked++;
    // All but the eleven syntax errors take the tree (calls' arguments at least).
    EXPECT_EQ(walked, static_cast<int>(std::size(cases)) - 11);
}

TEST_F(CompiledTest, ModesAndEndsMatchTheParser) {
    struct Case {
        const char* text;
        int mode;
    };
    const Case cases[] = {
        {"x = 1, y = 2", evalassign}, {"(x = 1) + 2 rest", evalprimary},
        {"1 + 2, 3", evalassign}, {"A", evalprimary}, {"s t", evalprimary},
    };
    for (const Case& c : cases) same(c.text, c.mode);

    // An evaluation that stops early reports where: the same from the tree.
    for (const char* text : {"1 + 2 ) rest", "x = 3 ; more", "A s , t", "(1)(2) x"}) {
        SCOPED_TRACE(text);
        const char* endparser = nullptr;
        const char* endtree = nullptr;
        compiled.enabled = false;
        std::string byparser = evalbuf(text, &endparser, evalassign);
        compiled.enabled = true;
        for (int k = 0; k < 2; ++k) {
            std::string bytree = evalbuf(text, &endtree, evalassign);
            EXPECT_EQ(bytree, byparser);
            EXPECT_EQ(endtree, endparser);
        }
    }
}

// The nesting bound is counted from the depth an evaluation starts at (a call inside
// an expression): near it, the tree is not used and the parser reports the bound.
TEST_F(CompiledTest, TheDepthBoundIsReachedWhereTheParserReachesIt) {
    for (int depth : {0, 980, 990, 995, 997, 1000}) {
        SCOPED_TRACE(depth);
        same("((((1))))", evalcomma, depth);
        same("A + (s == 1 ? len(s) : 2)", evalcomma, depth);
    }
    std::string deep(150, '(');
    deep += "1" + std::string(150, ')');
    same(deep);
}

// A text evaluated again after a variable changed from a text to a number and back:
// the number kept beside a variable follows every assignment.
TEST_F(CompiledTest, NumbersKeptBesideVariablesFollowTheirTexts) {
    compiled.enabled = true;
    struct Step {
        const char* expr;
        const char* text;
    };
    const Step steps[] = {
        {"v = 5", "5"}, {"v + 1", "6"}, {"v = \"abc\"", "abc"}, {"v + 0", "24930"},
        {"v = 1 / 4", "0.25"}, {"v * 4", "1"}, {"v += 1e15", "1e+15"},
        {"v = 0.1, v += 0.2", "0.3"}, {"v == 0.3", "1"}, {"v = 007", "7"},
        {"v = \"007\"", "007"}, {"v++", "7"}, {"v", "8"}, {"v = -0 * 1", "0"},
        {"v + 1", "1"}, {"v = \"\"", ""}, {"v + 2", "2"}, {".aindent = 40", "40"},
        {"w = .aindent + 1", "41"}, {"w", "41"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expr);
        EXPECT_EQ(eval(s.expr).text, s.text);
    }
}

// ZAM_RANDOM_SCALE multiplies the number of random texts (a longer run by hand).
int randomscale() {
    const char* scale = std::getenv("ZAM_RANDOM_SCALE");
    return scale && std::atoi(scale) > 0 ? std::atoi(scale) : 1;
}

// Random texts over a small alphabet of tokens, valid and not: the tree and the
// parser agree on every one.
// Texts of random tokens: every operator, the rules of the value model (texts that read
// as numbers, numbers written as texts, juxtaposition, comparisons of texts), calls,
// system variables and a few syntax errors.
std::string randomtext(std::mt19937& rng) {
    static const std::vector<std::string> tokens = {
        "1", "0", "2.5", "007", "A", "s", "z", "x", "i", "+", "-", "*", "/", "%",
        "**", "<<", ">>", "&", "|", "^", "&&", "||", "!", "~", "==", "!=", "<", "<=",
        ">", ">=", "?", ":", "=", "+=", "-=", "*=", "++", "--", "(", ")", ",", "\"t\"",
        "\"\"", ".", "len(s)", " ", "[", "]", ";", "@", "'a'", ".aindent", "1e3", "0x1F",
        "/=", "%=", "**=", "<<=", "f(", "int(", "substr(s,", "\x82\xa0", "\"\\x41\"", "`",
        "{A}", "$v", "..", "1.", "-",
    };
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(1, 9);
    std::string text;
    for (int n = length(rng); n > 0; --n) text += tokens[pick(rng)];
    return text;
}

TEST_F(CompiledTest, RandomTextsAgree) {
    std::mt19937 rng(11);
    int walked = 0;
    for (int k = 0; k < 1500 * randomscale(); ++k)
        if (same(randomtext(rng))) walked++;
    EXPECT_GT(walked, 100);
}

// Texts held by a loop (its condition, its step, an expression line of its body) are
// evaluated again and again through the tree their holder keeps: for the number alone
// and for the value a reply keeps, with evaluation buffers around the size that decides
// whether a number may stay without its text, the results, messages and variables are
// the parser's. So are those of the walks of a loop (AloneWalks) for the texts that
// walk alone.
TEST_F(CompiledTest, HeldTextsAgree) {
    std::mt19937 rng(11);
    int walked = 0;
    int alone = 0;
    for (int k = 0; k < 1500 * randomscale(); ++k) {
        const std::string text = randomtext(rng);
        for (int size : {41, 64}) {
            settings.evalsize = size;
            auto bynum = [&](HeldTree* held) {
                return capture([&] {
                    double x = held ? evalnum(*held, text.c_str()) : evalnum(text.c_str());
                    return std::to_string(std::bit_cast<std::uint64_t>(x));
                });
            };
            auto bywhole = [&](HeldTree* held) {
                return capture([&] {
                    std::string out;
                    double x = 0;
                    bool kept = held ? evalwhole(*held, text.c_str(), evalcomma, out, &x)
                                     : evalwhole(text.c_str(), evalcomma, out, &x);
                    if (kept) assignnum(out, x);   // the text the reply makes of it
                    return out;
                });
            };
            for (bool whole : {false, true}) {
                SCOPED_TRACE("expression: " + text + " size " + std::to_string(size) +
                             (whole ? " value" : " number"));
                auto run = [&](HeldTree* held) { return whole ? bywhole(held) : bynum(held); };
                Run byparser = onceby([&] { return run(nullptr); }, false);
                HeldTree held;
                for (int n = 0; n < 3; ++n) {
                    Run byheld = onceby([&] { return run(&held); }, true);
                    EXPECT_EQ(byheld.o.text, byparser.o.text);
                    EXPECT_EQ(byheld.o.error, byparser.o.error);
                    EXPECT_EQ(byheld.o.fatal, byparser.o.fatal);
                    EXPECT_EQ(byheld.vars, byparser.vars);
                    if (byheld.walked > 0) walked++;
                }
                // A text that walks alone gives the same through the walks of a loop.
                if (!walksalone(held, text.c_str(), evalcomma)) continue;
                alone++;
                for (int n = 0; n < 2; ++n) {
                    Run byalone = onceby([&] {
                        return capture([&] {
                            AloneWalks walks;
                            if (!whole)
                                return std::to_string(std::bit_cast<std::uint64_t>(walks.num(held)));
                            std::string out;
                            double x = 0;
                            if (walks.whole(held, out, &x)) assignnum(out, x);
                            return out;
                        });
                    }, true);
                    EXPECT_EQ(byalone.o.text, byparser.o.text);
                    EXPECT_EQ(byalone.o.error, byparser.o.error);
                    EXPECT_EQ(byalone.o.fatal, byparser.o.fatal);
                    EXPECT_EQ(byalone.vars, byparser.vars);
                }
            }
        }
    }
    EXPECT_GT(walked, 500);
    EXPECT_GT(alone, 100);
}

// A held tree is looked for again when the stores have been emptied (a loop's body met
// more texts than they hold): the one it had is gone (the sanitizers see a use of it).
TEST_F(CompiledTest, AHeldTreeOutlivesNoEmptiedStore) {
    settings.evalsize = 64;
    setvar("A", "12");
    const std::string text = "A * 2";
    HeldTree held;
    EXPECT_EQ(evalnum(held, text.c_str()), 24);
    for (int k = 0; k < 2; ++k) {
        clearcompiled();
        for (int n = 0; n < 20; ++n) evalnum(("A + " + std::to_string(n)).c_str());
        setvar("A", std::to_string(13 + k));
        EXPECT_EQ(evalnum(held, text.c_str()), 26 + 2 * k);
    }
}

// Quiet scans keep their result by text: the end and the unclosed mark come out as a
// scan of the text gives them, in every mode, the first time and from the store.
TEST_F(CompiledTest, ScansKeptByTextEndWhereTheScanEnds) {
    const char* texts[] = {
        "1 + 2) rest", "f(a, b) c", "\"abc", "(1 + (2", "x = 1, y", "'a' b", "  A  ",
        "len(s) + \"x\" )", "[1, 2] 3", ")", "", "1 +", "a ? b : c, d", "`raw text",
        "{%A} 1",
    };
    for (const char* text : texts) {
        for (int mode : {evalcomma, evalassign, evalprimary}) {
            for (int action : {scanquiet, scanstay, scanstep}) {
                SCOPED_TRACE(std::string(text) + " mode " + std::to_string(mode) +
                             " action " + std::to_string(action));
                compiled.enabled = false;
                const char* byscan = evalscan(text, mode, action);
                int unclosed = parse.unclosed;
                compiled.enabled = true;
                for (int k = 0; k < 2; ++k) {
                    EXPECT_EQ(evalscan(text, mode, action), byscan);
                    EXPECT_EQ(parse.unclosed, unclosed);
                }
            }
        }
    }
}

// A brace's %-conversions are only stepped over by a scan: no variable, macro argument,
// environment variable or call is read, so where the scan ends does not change with
// them, and texts with braces are kept as any other (as the command lines kept with
// macro bodies keep them). Each text is scanned under two states that would expand
// differently: by the parser each time, and through the store, which keeps it once.
TEST_F(CompiledTest, BraceScansReadNoStateAndAreKept) {
    const char* texts[] = {
        "{%A} 1",          "{a %(s) b} c) d", "{%:5d(A)} z",    "{%ZAMBRACEENV% %1} q",
        "{%len(s)} r",     "{%5A}x",          "{%s%}(1) y",     "{{%A}} {%(A + 1)} w",
        "{%A",             "{%(A} v",         "{%\x41} u",     "(1 + {%A}) t",
    };
    auto state = [](int k) {
        setvar("A", k == 0 ? "12" : "((");
        setvar("s", k == 0 ? "abc" : "\"");
        setenv("ZAMBRACEENV", k == 0 ? "x" : "}}", 1);
    };
    for (const char* text : texts) {
        for (int mode : {evalcomma, evalprimary}) {
            SCOPED_TRACE(std::string(text) + " mode " + std::to_string(mode));
            compiled.enabled = false;
            state(0);
            const char* byscan = evalscan(text, mode, scanquiet);
            int unclosed = parse.unclosed;
            state(1);
            EXPECT_EQ(evalscan(text, mode, scanquiet), byscan);
            EXPECT_EQ(parse.unclosed, unclosed);
            compiled.enabled = true;
            std::size_t before = compiled.scans;
            std::size_t kept = 0;
            for (int k = 0; k < 2; ++k) {
                state(k);
                EXPECT_EQ(evalscan(text, mode, scanquiet), byscan);
                EXPECT_EQ(parse.unclosed, unclosed);
                if (k == 0) kept = compiled.scans;
            }
            EXPECT_GT(kept, before);           // the text is kept (its calls' scans too)
            EXPECT_EQ(compiled.scans, kept);   // and found again under the other state
        }
    }
    unsetenv("ZAMBRACEENV");
}

// A number asked for alone still meets the buffer bound its text would meet: a buffer
// too small for the text of 1/3 ends the program as a text result does.
TEST_F(CompiledTest, NumbersAskedForAloneMeetTheBufferBound) {
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree);
        compiled.enabled = tree;
        settings.evalsize = 8;
        EXPECT_EXIT(
            {
                try {
                    evalnum("1 / 3");
                } catch (const ExitRequest& e) {
                    std::_Exit(e.status);
                }
                std::_Exit(0);
            },
            testing::ExitedWithCode(3), "Eval buffer over");
        settings.evalsize = 40;
        EXPECT_EQ(evalnum("x = 1 / 3, x++"), 0.333333333333333);
        EXPECT_EQ(getvar("x"), "1.33333333333333");
    }
}

}  // namespace
}  // namespace zam
