// Cutting argument texts into items, and reading blocks from the input.
#include "macro/args.h"

#include <string>
#include <vector>

#include "command/cmdtest.h"
#include "format/formatloop.h"
#include "input/reader.h"
#include "macro/macro.h"

namespace zam {
namespace {

class Args : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        macro.curname = "m";
    }
    // The items as "type:text", entry 0 first.
    static std::vector<std::string> shown(const ArgList& list) {
        std::vector<std::string> v;
        for (const ArgItem& item : list) v.push_back(std::to_string(item.type) + ":" + item.text);
        return v;
    }
};

using Items = std::vector<std::string>;

TEST_F(Args, CutByModeAndStyle) {
    struct Row {
        const char* text;
        int mode, maxargs, style;
        Items expect;
    };
    const Row rows[] = {
        {"  (x) a b c", moderaw, 100, ststyle, {"1:(x) a b c", "1:(x) ", "1:a ", "1:b ", "1:c"}},
        {"(x)  a", moderaw, 100, cmdstyle, {"1:(x)  a", "1:(x)", "1:a"}},
        {"(1+1) \"a b\" {1} plain", modedefault, 100, cmdstyle,
         {"1:(1+1) \"a b\" {1} plain", "4:2", "3:a b", "4:1", "3:plain"}},
        {"\"a b\" (1+1)", modeunquote, 100, cmdstyle, {"1:\"a b\" (1+1)", "3:a b", "3:(1+1)"}},
        {"\"a b\" (1+1)", 0, 100, cmdstyle, {"1:\"a b\" (1+1)", "3:a b", "3:(1+1)"}},
        {"1+2, (3, 4)", modeexpr, 100, cmdstyle, {"1:1+2, (3, 4)", "4:3", "4:4"}},
        {"x %(1+1)  y", modeexpand, 100, cmdstyle, {"1:x %(1+1)  y", "2:x 2  y"}},
        {"1+2, \"a b\"", modedefault, 100, funcstyle, {"1:1+2, \"a b\"", "4:3", "4:a b"}},
        {"1+2, \"a b\"", moderaw, 100, funcstyle, {"1:1+2, \"a b\"", "1:1+2", "1:\"a b\""}},
        {", 2,", modedefault, 100, funcstyle, {"1:, 2,", "4:", "4:2"}},
        {"1 2, 3", modeexpr, 100, cmdstyle, {"1:1 2, 3", "4:12", "4:3"}},
        {"a b c", modedefault, -1, cmdstyle, {"1:a b c"}},
        {"", modedefault, 3, cmdstyle, {"1:"}},
        {"a \\{", moderaw, 100, cmdstyle, {"1:a \\{", "1:a", "1:\\{"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        ArgList list;
        int n = collectargs(list, r.text, r.mode, r.maxargs, r.style);
        EXPECT_EQ(shown(list), r.expect);
        EXPECT_EQ(n, static_cast<int>(r.expect.size()) - 1);
    }
}

TEST_F(Args, CountErrors) {
    std::string many;
    for (int i = 1; i <= 101; ++i) many += std::to_string(i) + " ";
    struct Row {
        std::string text;
        int maxargs, style;
    };
    const Row rows[] = {
        {"a", 0, cmdstyle},          // Too many arguments: m a
        {"1, 2", 1, funcstyle},      // Too many arguments: m(1, 2)
        {many, 100, cmdstyle},       // Invalid argument: more than 100
        {many, 200, cmdstyle},
        {"a {", -1, cmdstyle},       // a call that takes no arguments cannot take a block
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        ArgList list;
        EXPECT_THROW(collectargs(list, r.text.c_str(), moderaw, r.maxargs, r.style),
                     RecoverableError);
    }
    many.resize(many.find(" 101"));   // exactly 100 arguments are fine
    ArgList list;
    EXPECT_EQ(collectargs(list, many.c_str(), moderaw, 100, ststyle), 100);
}

TEST_F(Args, BlocksFromTheInput) {
    loop.cmddot = '.';
    const std::string input =
        "text line\n"
        ".cmd one \\\n"
        "   two\n"
        "  .not a command line\n"
        ".if (x) {\n"
        "inner\n"
        ".}\n"
        ".escaped \\{\n"
        ".} else {\n"
        "second\n"
        ".}\n"
        "after\n";
    pushtext(input);
    ArgList list;
    int n = collectargs(list, "(x) a{", moderaw, 100, ststyle);
    const std::string m = "\xff";
    EXPECT_EQ(shown(list), (Items{"1:(x) a{", "1:(x) ", "1:a", "5:text line\n" + m + "cmd one two\n" +
                                      "  .not a command line\n" + m + "if (x) {\ninner\n" + m +
                                      "}\n" + m + "escaped \\{\n",
                                  "1:else ", "5:second\n"}));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(readline(), 6u);   // the input goes on after the closing line
    EXPECT_STREQ(in.ibuf.data(), "after\n");
}

TEST_F(Args, BlockArgumentsByMode) {
    pushtext("\xffw60\nvalue %(1+1)\n\xff}\n");
    ArgList list;
    collectargs(list, "{", modedefault, 100, cmdstyle);
    EXPECT_EQ(shown(list), (Items{"1:{", "6:\xffw60\nvalue 2\n"}));
    // Comma-separated expressions in command style take a block too, kept as written.
    pushtext("value %(1+1)\n\xff}\n");
    collectargs(list, "1+2, {", modeexpr, 100, cmdstyle);
    EXPECT_EQ(shown(list), (Items{"1:1+2, {", "4:3", "5:value %(1+1)\n"}));
}

TEST_F(Args, BlockEndsWithTheInput) {
    // A block left open at the end of the input ends there; an inner block left open
    // before does not carry its depth into the next block.
    pushtext("line\n\xff" "if (1) {\n");
    std::string following;
    EXPECT_EQ(readblock(following), "line\n\xff" "if (1) {\n");
    EXPECT_EQ(following, "");
    pushtext("\xff}\n");
    EXPECT_EQ(readblock(following), "");
}

}  // namespace
}  // namespace zam
