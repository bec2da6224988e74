// Statement texts kept with their cut items: met again at a deeper expression nesting,
// a text whose word scans meet the nesting bound there reports it as a fresh cut does.
#include "macro/statements.h"

#include <gtest/gtest.h>

#include "command/cmdtest.h"
#include "expr/parser.h"
#include "expr/vars.h"
#include "input/reader.h"
#include "macro/macro.h"

namespace zam {
namespace {

class Statements : public CommandTest {
protected:
    // Runs a command line at expression nesting depth; true when it reported an error.
    static bool failsat(const char* text, int depth) {
        parse.depth = depth;
        bool failed = linefails(text);
        parse.depth = 0;
        return failed;
    }
};

TEST_F(Statements, KeptItemsMetDeeperAreCutAgain) {
    // The group is one word at depth 0; near the bound its scan reports the depth. The
    // condition is false, so nothing else of the text is evaluated.
    const char* kept = "if (0) #y = ((((((((((((1))))))))))))";
    const char* fresh = "if (0)  #y = ((((((((((((1))))))))))))";
    int deep = maxexprdepth - 6;
    EXPECT_FALSE(failsat(kept, 0));
    EXPECT_TRUE(failsat(fresh, deep));
    EXPECT_TRUE(failsat(kept, deep));
    EXPECT_FALSE(failsat(kept, 0));   // still kept, and right at depth 0
}

TEST_F(Statements, JoinedLinesNameAfreshAfterAReset) {
    // The statement text outlives the reset with its joined line; as many definitions
    // are made after the reset as before, and the line must run the new f.
    macro = MacroState{};
    runcmdline("##f #G=1");
    runcmdline("if (1) f");
    EXPECT_EQ(getvar("G"), "1");
    macro = MacroState{};
    runcmdline("##f #G=2");
    runcmdline("if (1) f");
    EXPECT_EQ(getvar("G"), "2");
    macro = MacroState{};
    vars = VarState{};
}

}  // namespace
}  // namespace zam
