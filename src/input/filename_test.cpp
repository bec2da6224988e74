// File-name helpers: extensions, folders, joins, base names and name comparison, with
// Shift-JIS names whose trail byte is "\" (0x5C, as in 表 = 0x95 0x5C).
#include "input/filename.h"

#include <gtest/gtest.h>

#include <string>

namespace zam {
namespace {

const std::string hyo = "\x95\x5C";   // 表: its trail byte is "\"

TEST(FileNameTest, Extensions) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t dot;
    };
    const std::size_t none = std::string::npos;
    const Row rows[] = {
        {"no extension", "macros", none},
        {"extension", "list.ZAM", 4},
        {"last dot counts", "a.b.c", 3},
        {"dot of a folder, \\", "dir.d\\name", none},
        {"dot of a folder, /", "dir.d/name", none},
        {"dot before a kanji with trail \\", "a." + hyo, 1},
        {"kanji with trail \\ before the dot", hyo + ".txt", 2},
        {"empty", "", none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(extof(row.text), row.dot);
    }
}

TEST(FileNameTest, NewExtension) {
    struct Row {
        std::string name, ext, expect;
    };
    const Row rows[] = {
        {"list", "ZAM", "list.ZAM"},
        {"list.txt", ".BAK", "list.BAK"},
        {"list.txt", "BAK", "list.BAK"},
        {"a.d/list", "ZAM", "a.d/list.ZAM"},
        {"a.d\\list", "ZAM", "a.d\\list.ZAM"},
        {"x.", "y", "x.y"},
        {"a." + hyo, "ZAM", "a.ZAM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + " " + row.ext);
        EXPECT_EQ(newext(row.name, row.ext), row.expect);
    }
}

TEST(FileNameTest, FoldersAndJoins) {
    struct Row {
        std::string dir, name, joined;
    };
    const Row rows[] = {
        {"", "n", "n"},
        {"lib", "n", "lib/n"},
        {"lib/", "n", "lib/n"},
        {"lib\\", "n", "lib\\n"},
        {"lib \t", "n", "lib/n"},
        {hyo, "n", hyo + "/n"},            // the trail byte is no separator
        {"/usr/share/zam", "x.ZAM", "/usr/share/zam/x.ZAM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dir + " + " + row.name);
        EXPECT_EQ(newjoin(row.dir, row.name), row.joined);
    }

    struct DirRow {
        const char* name;
        bool hasdir;
    };
    const DirRow dirs[] = {
        {"", false}, {"lib", false}, {"a/b", false}, {".x", true},
        {"./x", true}, {"/x", true}, {"\\x", true}, {"c:x", true},
    };
    for (const DirRow& row : dirs) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hasdir(row.name), row.hasdir);
    }
}

TEST(FileNameTest, BaseNames) {
    struct Row {
        std::string name, base;
    };
    const Row rows[] = {
        {"plain", "plain"},
        {"c:\\dir\\f.txt", "f.txt"},
        {"c:f", "f"},
        {"a/b\\c", "c"},
        {"a\\b/c", "c"},
        {"dir/", ""},
        {"dir/" + hyo + ".txt", hyo + ".txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(basename(row.name), row.base);
    }
}

TEST(FileNameTest, SameNameIgnoresCaseOfLettersOnly) {
    struct Row {
        std::string a, b;
        bool same;
    };
    const Row rows[] = {
        {"ABC.txt", "abc.TXT", true},
        {"abc", "abd", false},
        {"ab", "abc", false},
        {"\x82\x41", "\x82\x61", false},    // two characters whose trail bytes differ in case
        {"\x82\x41x", "\x82\x41X", true},
        {"", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.a + " / " + row.b);
        EXPECT_EQ(samename(row.a, row.b), row.same);
    }
}

}  // namespace
}  // namespace zam
