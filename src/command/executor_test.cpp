// The command-line executor: comments and continuation marks, word cutting, command
// recognition, the prefixes and block ends.
#include "command/executor.h"

#include <cstring>
#include <functional>

#include "command/cmdtable.h"
#include "command/cmdtest.h"
#include "command/seams.h"
#include "driver/driver.h"
#include "expr/eval.h"
#include "format/line.h"
#include "format/modestack.h"
#include "input/reader.h"

namespace zam {
namespace {

using Executor = CommandTest;

TEST_F(Executor, CommandEnd) {
    struct Row {
        const char* text;
        bool continued;
        const char* command;   // the text before the end
        bool mark;             // the end stands on a continuation mark
    };
    const Row rows[] = {
        {"w60 f ; a note", false, "w60 f", false},
        {"w60 f\t;note", false, "w60 f", false},
        {"w60;f", false, "w60;f", false},
        {"; a comment", false, "", false},
        {"  ;comment", false, "", false},
        {"* a comment", false, "", false},
        {"* continued", true, "* continued", false},
        {"", false, "", false},
        {"w60 \\", false, "w60 ", true},
        {"w60\\", false, "w60", true},
        {"w60 \\\\", false, "w60 \\\\", false},
        {"w60 \\\\\\", false, "w60 \\\\", true},
        {"q/\"a ; b\" f", false, "q/\"a ; b\" f", false},
        {"#(1 ;2) ; c", false, "#(1 ;2)", false},
        // 0x5C as the trail byte of a double-byte character is no mark.
        {"q/\x95\x5C", false, "q/\x95\x5C", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const char* end = cmdend(row.text, row.continued);
        EXPECT_EQ(std::string(row.text, end), row.command);
        EXPECT_EQ(*end == '\\', row.mark);
    }
}

TEST_F(Executor, WordEnd) {
    struct Row {
        const char* text;
        const char* word;
    };
    const Row rows[] = {
        {"w60 f", "w60"},
        {"ph/a b/c", "ph/a"},
        {"ph/\"a b\"/c/2 f", "ph/\"a b\"/c/2"},
        {"#(1 + 2) x", "#(1 + 2)"},
        {"(1 + 2)*3 x", "(1 + 2)*3"},
        {"foo(1, 2) x", "foo(1, 2)"},
        {"{a b} x", "{a b}"},
        {"\"a b\" x", "\"a b\""},
        {"q\\ x y", "q\\ x"},
        {"(1 + 2", "(1 + 2"},
        {"\"open", "\"open"},
        {"w", "w"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(std::string(row.text, wordend(row.text)), row.word);
    }
}

TEST_F(Executor, ContinuationLines) {
    struct Row {
        const char* name;
        const char* input;
        const char* line;
        const char* rest;      // what the reader delivers afterwards
    };
    const Row rows[] = {
        {"a mark joins the next line, its blanks dropped", "w60 \\\n   f\nx\n", "w60 f", "x\n"},
        {"a comment ends the line", "w60 ; note \\\nf\n", "w60", "f\n"},
        {"two backslashes do not continue", "q/\\\\\nf\n", "q/\\\\", "f\n"},
        {"three do", "q/\\\\\\\nf\n", "q/\\\\f", ""},
        {"a continued line may start with *", "w60 \\\n* f\n", "w60 * f", ""},
        {"a continued comment line ends the chain", "w60 \\\n; f\nx\n", "w60 ", "x\n"},
        {"the input ends after a mark", "w60 \\\n", "w60 ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        in = InputState{};
        in.textonly = true;
        pushtext(row.input, std::strlen(row.input));
        EXPECT_EQ(readcmdline(), row.line);
        EXPECT_EQ(std::string(srcpending(), srclen()), row.rest);
    }
    in = InputState{};
}

// A long chain of continuation lines gives one long command line.
TEST_F(Executor, LongContinuationChain) {
    in = InputState{};
    in.textonly = true;
    std::string chain;
    for (int i = 0; i < 300; i++) chain += "f \\\n";
    chain += "w60\n";
    pushtext(chain.data(), chain.size());
    std::string text = readcmdline();
    EXPECT_EQ(text.size(), 300u * 2 + 3);
    runcmdline(text.c_str());
    EXPECT_EQ(settings.width, 60);
    in = InputState{};
}

TEST_F(Executor, Recognition) {
    struct Row {
        const char* word;
        bool table;
    };
    const Row rows[] = {
        {"w60", true},  {"w", true},     {"aj", true},    {"aj-", true}, {"kt=x", true},
        {"wx", false},  {"foo", false},  {"foo(1)", false}, {"W60", false}, {"x", false},
        {"ww", false},  {"w(70)", true}, {"_x", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        exec.curcmd = row.word;
        EXPECT_EQ(runtable(row.word), row.table);
    }
}

TEST_F(Executor, Dispatch) {
    struct Row {
        const char* word;
        const char* reply;
        bool error;
    };
    const Row rows[] = {
        {"(1+2)", "3", false},
        {"\"ab\"", "ab", false},
        {"{1}", "1", false},
        {"foo(1)", "", true},
        {"zz", "", true},
        {"foo", "", true},
        {"wx", "", true},
        {"%", "", true},
        {"w??", "72", false},
        {"w??x", "", true},
        {"w60", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        replystate.cmdreply = "old";
        EXPECT_EQ(fails(row.word), row.error);
        if (!row.error) {
            EXPECT_EQ(replied(), row.reply);
        }
    }
}

TEST_F(Executor, ResetPrefixes) {
    runcmdline("w60 f aj ac r sk");
    EXPECT_TRUE(settings.wflag && settings.fflag && settings.aflag && settings.acflag);
    runcmdline("-");
    EXPECT_EQ(settings.wflag | settings.fflag | settings.aflag | settings.ajflag, 0);
    EXPECT_EQ(settings.acflag | settings.sjflag, 0);
    EXPECT_EQ(settings.width, 60);  // values stay
    EXPECT_EQ(settings.rflag, 1);
    EXPECT_EQ(settings.skflag, 255); // not in the list
    runcmdline("--");
    EXPECT_EQ(settings.rflag, 0);
    runcmdline("-w50");
    EXPECT_EQ(settings.wflag, 255);
    EXPECT_EQ(settings.width, 50);
    runcmdline("v");
    EXPECT_EQ(settings.wflag, 0);
    EXPECT_TRUE(fails("v1"));
}

TEST_F(Executor, ModePrefixes) {
    runcmdline("[ w40 ]");
    EXPECT_EQ(settings.width, 72);
    EXPECT_EQ(settings.wflag, 0);
    runcmdline("[w40 [w30 $]");
    EXPECT_EQ(settings.width, 72);
    EXPECT_TRUE(modestack.entries.empty());
    runcmdline("$w40 f");
    EXPECT_EQ(settings.width, 72);
    EXPECT_EQ(settings.fflag, 0);
    runcmdline("3 ac");
    ASSERT_EQ(modestack.entries.size(), 1u);
    EXPECT_EQ(modestack.entries.back().count, 3);
    EXPECT_EQ(settings.acflag, 255);
    runcmdline("+(1+4) $12");
    ASSERT_EQ(modestack.entries.size(), 3u);
    EXPECT_EQ(modestack.entries[1].count, 5);
    EXPECT_EQ(modestack.entries[2].count, 12);
    runcmdline("+]");
    EXPECT_EQ(settings.acflag, 0);
    EXPECT_TRUE(modestack.entries.empty());
}

TEST_F(Executor, CommentsAndExpressions) {
    runcmdline("w60 ; w50");
    EXPECT_EQ(settings.width, 60);
    runcmdline("* w50");
    EXPECT_EQ(settings.width, 60);
    runcmdline(". . w55");
    EXPECT_EQ(settings.width, 55);
    runcmdline("#1+2, 5 w50");
    EXPECT_EQ(replied(), "5");
    EXPECT_EQ(settings.width, 55);
    // A query leaves its reply; any other table command clears it.
    runcmdline("w?? i??");
    EXPECT_EQ(replied(), "0");
    runcmdline("w?? f");
    EXPECT_EQ(replied(), "");
    // Words after an error on the line are lost; what ran before stays.
    EXPECT_TRUE(linefails("w40 zz w30"));
    EXPECT_EQ(settings.width, 40);
    EXPECT_EQ(exec.curcmd, "zz");
}

TEST_F(Executor, Seams) {
    const char* rows[] = {":sym", "if 1 w60", "while 0"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(linefails(text));
    }
    // Definitions and %-expanded lines are real.
    EXPECT_FALSE(linefails("##zz w50"));
    EXPECT_FALSE(linefails("zz"));
    EXPECT_EQ(settings.width, 50);
    EXPECT_FALSE(linefails("&w6%(0)"));
    EXPECT_EQ(settings.width, 60);
    EXPECT_FALSE(linefails("##zz"));
    EXPECT_TRUE(linefails("zz"));
    // A longer name is no statement, nor is a command word.
    for (const char* text : {"iffy x", "w60"}) {
        SCOPED_TRACE(text);
        CmdHead head = cmdhead(text);
        ASSERT_NE(head.name, nullptr);
        EXPECT_FALSE(cmdstatement(head.name, head.nameend));
    }
}

// What the start of a command text is, as both the executor and the kept statement
// lines of macro bodies take it.
TEST_F(Executor, CommandHead) {
    struct Row {
        const char* text;
        const char* expr;   // the expression of an expression line, or null
        const char* name;   // the leading name, or null
    };
    const Row rows[] = {
        {"#x = 1", "x = 1", nullptr},
        {"#  y", "  y", nullptr},
        {"##def w", nullptr, nullptr},
        {"iffy x", nullptr, "iffy"},
        {"if (x) w60", nullptr, "if"},
        {"_a1 b", nullptr, "_a1"},
        {"if(x)", nullptr, nullptr},
        {"f\"a\"", nullptr, nullptr},
        {"$abc", nullptr, nullptr},        // a prefix, not a name
        {"abc\x82\xA0 x", nullptr, "abc\x82\xA0"},
        {"\x88\x9F x", nullptr, "\x88\x9F"},
        {"ab\x82", nullptr, "ab\x82"},
        {"(x)", nullptr, nullptr},
        {".w60", nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CmdHead head = cmdhead(r.text);
        if (r.expr) EXPECT_STREQ(head.expr, r.expr);
        else EXPECT_EQ(head.expr, nullptr);
        if (r.name) {
            ASSERT_NE(head.name, nullptr);
            EXPECT_EQ(std::string(head.name, head.nameend), r.name);
        } else {
            EXPECT_EQ(head.name, nullptr);
        }
    }
}

TEST_F(Executor, BlockEnd) {
    const char* end = nullptr;
    auto at = [](const char* s) { return s + std::strlen(s); };
    const char* open = "if x {";
    EXPECT_FALSE(blockend(open, at(open), false, &end));
    EXPECT_EQ(exec.blockdepth, 1);
    const char* close = "  } else";
    EXPECT_FALSE(blockend(close, at(close), false, &end));
    EXPECT_EQ(exec.blockdepth, 0);
    EXPECT_TRUE(blockend(close, at(close), false, &end));
    EXPECT_STREQ(end, " else");
    EXPECT_FALSE(blockend(close, at(close), true, &end));
    const char* escaped = "a \\{";
    EXPECT_FALSE(blockend(escaped, at(escaped), false, &end));
    EXPECT_EQ(exec.blockdepth, 0);
}

// Every kind of change to the settings counts a new version: a command (one that
// fails too), a command line (each of its commands), a write of a system variable, a
// mode restored (by prefix or count) and a state reset. Reading the settings does not.
TEST_F(Executor, SettingsVersion) {
    struct Row {
        const char* what;
        std::function<void()> change;
        bool bumps;
    };
    const Row rows[] = {
        {"a command", [] { runcmd("w60"); }, true},
        {"a query", [] { runcmd("w??"); }, true},
        {"a failing command", [] { fails("wx"); }, true},
        {"a command line", [] { linefails("w50 f"); }, true},
        {"a system variable written", [] { evalnum(".width = 40"); }, true},
        {"a compound assignment", [] { evalnum(".width += 2"); }, true},
        {"a system variable read", [] { evalnum(".width + 1"); }, false},
        {"a user variable written", [] { evalnum("x = 5"); }, false},
        {"a mode saved", [] { modesave(-1); }, false},
        {"a mode restored", [] {
             modesave(-1);
             settings.wflag = 0;
             moderestore(-1);
         }, true},
        {"a count prefix running out", [] {
             modesave(1);
             modecountdown();
         }, true},
        {"a state reset", [] { resetstate(); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        resetstate();
        drv.inrun = true;
        unsigned long before = settingsversion;
        r.change();
        if (r.bumps) EXPECT_GT(settingsversion, before);
        else EXPECT_EQ(settingsversion, before);
    }
}

}  // namespace
}  // namespace zam
