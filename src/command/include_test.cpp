// Include files: the names tried, the nested run with the including source's state put
// back (pushed text included), and failures that leave the including source going.
#include "command/include.h"

#include "command/datafolder.h"
#include "command/filetest.h"
#include "format/line.h"
#include "platform/files.h"
#include "platform/progdir.h"

namespace zam {
namespace {

using IncludeTest = FileTest;

TEST_F(IncludeTest, NamesTried) {
    struct Row {
        const char* name;
        bool exact;
        const char* zampath;
        std::vector<std::string> names;
        std::size_t bases;   // the first names, tried again in the program's data folders
    };
    const Row rows[] = {
        {"macros", false, nullptr, {"macros.ZAM", "macros.zam"}, 2},
        {"macros", true, nullptr, {"macros"}, 0},
        {"m.txt", false, nullptr, {"m.txt"}, 1},
        {"macros", false, "lib", {"macros.ZAM", "macros.zam", "lib/macros.ZAM", "lib/macros.zam"}, 2},
        {"m.txt", false, "lib/ ", {"m.txt", "lib/m.txt"}, 1},
        {"macros", true, "lib", {"macros"}, 0},
        {"./m", false, "lib", {"./m.ZAM", "./m.zam"}, 0},
        {"/abs/m", false, "lib", {"/abs/m.ZAM", "/abs/m.zam"}, 0},
        {"c:m", false, "lib", {"c:m.ZAM", "c:m.zam"}, 0},
        {"a.d/m", false, "lib", {"a.d/m.ZAM", "a.d/m.zam", "lib/a.d/m.ZAM", "lib/a.d/m.zam"}, 2},
    };
    ASSERT_FALSE(datafolders().empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drv.zampath = row.zampath;
        std::vector<std::string> want = row.names;
        for (const std::string& dir : datafolders()) {
            for (std::size_t i = 0; i < row.bases; i++) want.push_back(dir + "/" + row.names[i]);
        }
        EXPECT_EQ(includenames(row.name, row.exact), want);
    }
}

// The installed data folder lies beside the program's folder; a program in the build
// folder (as this test is) also finds the source tree's, which holds the profiles.
TEST_F(IncludeTest, DataFolders) {
    EXPECT_EQ(datafolders("/opt/zam/bin"), std::vector<std::string>{"/opt/zam/bin/../share/zam"});
    EXPECT_TRUE(datafolders("").empty());
    std::vector<std::string> here = datafolders(progdir());
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(here[0], progdir() + "/../share/zam");
    EXPECT_TRUE(fileexists(here[1] + "/jlreq.ZAM"));
}

TEST_F(IncludeTest, RestoresTheIncludingSource) {
    writefile("inc.ZAM", "inside one\ninside two\n");
    input("outer one\nouter two\nouter three\n");
    drv.inname = "outer.txt";
    ASSERT_EQ(readline(), 10u);   // "outer one" has been read
    countline();
    pushtext("pushed\n");          // pending text, as a macro leaves it
    int lineno = drv.ilineno;
    int raw = in.rawlines;
    InStream* infile = drv.infile;

    include(path("inc"), false);

    EXPECT_EQ(visible(output()), visible("inside one\r\ninside two\r\n"));
    EXPECT_EQ(drv.inname, "outer.txt");
    EXPECT_EQ(drv.ilineno, lineno);
    EXPECT_EQ(in.rawlines, raw);
    EXPECT_EQ(drv.infile, infile);
    EXPECT_FALSE(drv.inincl);
    EXPECT_FALSE(in.textonly);
    EXPECT_EQ(rest(), "pushed\nouter two\nouter three\n");
    EXPECT_EQ(diag.error, 0);
}

TEST_F(IncludeTest, KeepsTheLineInProgress) {
    // An include in the middle of a line (an embedded command) finds text in the line.
    writefile("inc.ZAM", "inside\n");
    pushtext("before");
    formatloop();
    ASSERT_TRUE(hasbody());
    include(path("inc"), false);
    EXPECT_EQ(visible(output()), visible("before\r\ninside\r\n"));
}

TEST_F(IncludeTest, FailuresGoOn) {
    struct Row {
        const char* name;
        bool exact;
    };
    writefile("dir.ZAM/x", "");
    writefile("plain", "no extension\n");
    const Row rows[] = {
        {"missing", false},
        {"dir", false},          // a folder is no file
        {"plain", false},        // plain.ZAM is looked for, never plain
        {"missing.txt", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        settings.eccmds.clear();
        input("after\n");
        drv.inname = "outer.txt";
        int before = diag.error;
        include(path(row.name), row.exact);
        EXPECT_EQ(diag.error, before + 1);
        EXPECT_EQ(output(), "");
        EXPECT_EQ(drv.inname, "outer.txt");
        EXPECT_FALSE(drv.inincl);
        EXPECT_EQ(rest(), "after\n");
    }
}

TEST_F(IncludeTest, SearchPathAndSpellings) {
    writefile("lib/found.ZAM", "from lib\n");
    writefile("lower.zam", "lower case\n");
    writefile("lib/both.ZAM", "lib copy\n");
    writefile("both.ZAM", "working copy\n");
    std::string lib = path("lib");
    drv.zampath = lib.c_str();
    // Relative names are searched in the folder: run from the scratch folder.
    std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_);
    include("found", false);
    include("lower", false);
    include("both", false);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(visible(output()), visible("from lib\r\nlower case\r\nworking copy\r\n"));
    EXPECT_EQ(diag.error, 0);
}

}  // namespace
}  // namespace zam
