// Tests of the string functions beyond the end-to-end tables: results of the substring
// and trim families are whole characters of their argument for every position and
// count, and every result that can grow stops at the evaluation buffer's bound.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "builtins/builtin.h"
#include "expr/exprtest.h"
#include "input/sjis.h"

namespace zam {
namespace {

class StringFnTest : public ExprTest {
protected:
    // Runs a handler into a fresh buffer of the current evaluation size.
    template <class F>
    std::string run(F f) {
        std::vector<char> buf(static_cast<std::size_t>(settings.evalsize));
        int n = f(Out{buf.data(), buf.data() + buf.size() - 1});
        return std::string(buf.data(), static_cast<std::size_t>(n));
    }
};

// Byte offsets where the characters of s start, and its end.
std::set<std::size_t> boundaries(const std::string& s) {
    std::set<std::size_t> b;
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end) {
        b.insert(static_cast<std::size_t>(p - s.c_str()));
        p += end - p >= 2 ? charlen(p) : 1;
    }
    b.insert(s.size());
    return b;
}

// True when r is s[a, b) for two character boundaries a <= b of s (the empty text
// always is).
bool wholechars(const std::string& s, const std::string& r) {
    if (r.empty()) return true;
    auto b = boundaries(s);
    for (std::size_t a : b)
        if (b.count(a + r.size()) && s.compare(a, r.size(), r) == 0) return true;
    return false;
}

TEST_F(StringFnTest, SubstringsAndTrimsNeverSplitACharacter) {
    // Texts of kana, ASCII, trail bytes that look like ASCII (ソ is 0x83 0x5C) and a
    // stray lead byte; every start and count from -2 to past the end.
    const std::vector<std::string> pieces = {"a", "\x82\xa0", "\x83\x5c", "\\", " ", "\x81\x40",
                                             "\xb1", "x"};
    std::mt19937 rng(13);
    using Fn9 = int (*)(Out, std::string_view, int, int);
    const Fn9 fns[] = {fn_substr, fn_rsubstr, fn_jsubstr, fn_jrsubstr};
    for (int round = 0; round < 200; round++) {
        std::string s;
        int parts = static_cast<int>(rng() % 7);
        for (int i = 0; i < parts; i++) s += pieces[rng() % pieces.size()];
        if (rng() % 4 == 0) s += '\x82';  // a lead byte at the end stands alone
        int len = static_cast<int>(s.size());
        for (Fn9 f : fns) {
            for (int n = -2; n <= len + 2; n++) {
                for (int m = -2; m <= len + 2; m++) {
                    for (int nargs : {2, 3}) {
                        builtin.nargs = nargs;
                        std::string r = run([&](Out o) { return f(o, s, n, m); });
                        ASSERT_TRUE(wholechars(s, r)) << "text " << s << " n " << n << " m " << m;
                    }
                }
            }
        }
        for (const char* set : {static_cast<const char*>(nullptr), "\\", "\x83\x5c", " a"}) {
            std::string_view t = set ? std::string_view(set) : std::string_view();
            builtin.nargs = set ? 2 : 1;
            for (auto f : {fn_ltrim, fn_rtrim, fn_trim}) {
                std::string r = run([&](Out o) { return f(o, s, t); });
                ASSERT_TRUE(wholechars(s, r)) << "text " << s;
            }
        }
    }
}

// jsubstr without a count takes the rest of the characters, as a count past the end
// does: a lone lead byte at the end (or a NUL) is no character in either form.
TEST_F(StringFnTest, JsubstrTakesTheSameRestWithAndWithoutACount) {
    struct Row {
        std::string s;
        int n;
        std::string rest;
    } rows[] = {
        {"ab\x86", 0, "ab"},          {"ab\x86", 2, ""},
        {"a\x82\xa0\x82", 1, "\x82\xa0"}, {"\x82", 0, ""},
        {std::string("a\0b", 3), 0, "a"}, {"a\x82\xa0" "b", 1, "\x82\xa0" "b"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.s + " from " + std::to_string(r.n));
        builtin.nargs = 2;
        EXPECT_EQ(run([&](Out o) { return fn_jsubstr(o, r.s, r.n, 0); }), r.rest);
        builtin.nargs = 3;
        EXPECT_EQ(run([&](Out o) { return fn_jsubstr(o, r.s, r.n, 9); }), r.rest);
    }
}

TEST_F(StringFnTest, ResultsStopAtTheEvaluationBuffer) {
    // With be16 a result holds at most 15 bytes: each pair gives 15 bytes (or just
    // below) and 16 bytes or more.
    struct Case {
        const char* fits;
        const char* over;
    } cases[] = {
        {"chr(65, 15)", "chr(65, -16)"},
        {"chr(65, 15)", "chr(65, 2147483647)"},
        {"rep(\"abc\", 5)", "rep(\"a\", 16)"},
        {"rep(\"a\", 15)", "rep(\"ab\", 2147483647)"},
        {"fil(\"ab\", 15)", "fil(\"ab\", 16)"},
        {"fil(\"\x82\xa0" "a\", 16)", "fil(\"\x82\xa0" "a\", 17)"},  // 16 cut to 15
        {"fil(\"\", 15)", "fil(\"\", 2147483647)"},
        {"comma(\"12345678\", \",\", 1)", "comma(\"123456789\", \",\", 1)"},
        {"zen(\"abcdefg\")", "zen(\"abcdefgh\")"},
        {"zen2(\"\xb6\xde\xb6\xde\xb6\xde\xb6\xde\xb6\xde\xb6\xde\xb6\")", "zen2(\"\xb6\xb6\xb6\xb6\xb6\xb6\xb6\xb6\")"},
        {"quo(\"abcdefghijklm\")", "quo(\"abcdefghijklmn\")"},
        {"quo(\"\\x01\\x01\\x01\")", "quo(\"\\x01\\x01\\x01\" \"a\")"},
        {"kan(\"1234567\")", "kan(\"12345678\")"},
    };
    settings.evalsize = 16;
    for (const Case& c : cases) {
        Outcome ok = eval(c.fits);
        EXPECT_FALSE(ok.fatal) << c.fits;
        EXPECT_LE(ok.text.size(), 15u) << c.fits;
        EXPECT_GE(ok.text.size(), 14u) << c.fits;
        Outcome over = eval(c.over);
        EXPECT_TRUE(over.fatal) << c.over;
        EXPECT_EQ(over.error, "Eval buffer over") << c.over;
    }
}

}  // namespace
}  // namespace zam
