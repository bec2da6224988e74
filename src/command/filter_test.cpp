// External filters: captured and uncaptured commands, here-documents with their closing
// line, the write and read forms, environment assignments, the reply, and temporary
// files removed on every path.
#include "command/filter.h"

#include <cstdlib>

#include "command/filetest.h"

namespace zam {
namespace {

class FilterTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        fresh();
    }
    // Fresh engine state with "." as the command-line character, as the embedded-command
    // rule sets it.
    void fresh() {
        reset();
        drv.tmpdir = tmp_.c_str();   // the reset forgets the scratch folder
        settings.escmds.clear();
        settings.eccmds.clear();
        loop.cmddot = '.';
    }
    // Runs the rest of a "!" line; true when it reported an error.
    static bool fails(const std::string& text) {
        try {
            filter(text.c_str());
        } catch (const RecoverableError&) {
            return true;
        }
        return false;
    }
    // The text with {dir} replaced by the scratch folder.
    std::string at(std::string text) const {
        for (std::size_t p; (p = text.find("{dir}")) != std::string::npos;)
            text.replace(p, 5, dir_.string());
        return text;
    }
};

TEST_F(FilterTest, Commands) {
    struct Row {
        const char* text;
        std::string output;
        const char* reply;
    };
    const Row rows[] = {
        {"printf 'b\\na\\n' | sort", "a\r\nb\r\n", "0"},
        {"echo one; echo two", "one\r\ntwo\r\n", "0"},   // every part is captured
        {"  echo spaced", "spaced\r\n", "0"},
        {"echo \"a>b\"", "a>b\r\n", "0"},                 // ">" inside quotes
        {"echo lost >/dev/null", "", "0"},                // its own redirection
        {"echo %%", "%\r\n", "0"},                        // %-conversions first
        {"echo x; exit 5", "x\r\n", "5"},
        {"kill -9 $$", "", "137"},
        {"no-such-command-of-zam 2>/dev/null", "", "127"},
        {"", "", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        fresh();
        EXPECT_FALSE(fails(row.text));
        EXPECT_EQ(visible(output()), visible(row.output));
        EXPECT_EQ(replied(), row.reply);
    }
}

TEST_F(FilterTest, HereDocuments) {
    struct Row {
        const char* text;
        std::string input;
        std::string output;
        std::string rest;    // the input after the document
    };
    const Row rows[] = {
        {"sort {", "b\nc\na\n.}\nrest\n", "a\r\nb\r\nc\r\n", "rest\n"},
        {"sort{", "b\na\n.}\n", "a\r\nb\r\n", ""},
        {"{", "one\n two\n.}\nrest\n", "one\r\n two\r\n", "rest\n"},   // the document itself
        {"tr a-z A-Z {", "abc\ndef\n", "ABC\r\nDEF\r\n", ""},        // never closed
        {"cat {", "100%%\n.}\n", "100%\r\n", ""},                  // lines are expanded
        {"cat {", "a\n  .}\n.  }  \nb\n", "a\r\n  .}\r\n", "b\n"},  // blanks after the dot
        {"cat {", "a\n; .}\n.}\n", "a\r\n; .}\r\n", ""},
        {"echo \\{", "b\na\n", "{\r\n", "b\na\n"},                 // escaped: no document
        {"wc -l | tr -d ' ' {", "1\n2\n3\n.}\n", "3\r\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        fresh();
        input(row.input);
        EXPECT_FALSE(fails(row.text));
        EXPECT_EQ(visible(output()), visible(row.output));
        EXPECT_EQ(rest(), row.rest);
    }
}

TEST_F(FilterTest, DocumentCommandLines) {
    // Inner blocks nest; a continued command line never closes the document; command
    // lines are copied with their dot.
    input("a\n.if 1 {\nb\n.}\n.w40 \\\n}\nc\n.}\nrest\n");
    EXPECT_FALSE(fails(at(">{dir}/doc.txt {")));
    EXPECT_EQ(readfile("doc.txt"), "a\n.if 1 {\nb\n.}\n.w40 \\\n}\nc\n");
    EXPECT_EQ(rest(), "rest\n");
    EXPECT_EQ(exec.blockdepth, 0);
    EXPECT_EQ(output(), "");
}

TEST_F(FilterTest, WriteAndReadForms) {
    input("one\n.}\ntwo\n.}\n");
    EXPECT_FALSE(fails(at(">{dir}/w.txt {")));
    EXPECT_FALSE(fails(at(">>  {dir}/w.txt  {")));
    EXPECT_EQ(readfile("w.txt"), "one\ntwo\n");
    EXPECT_EQ(replied(), "0");
    EXPECT_FALSE(fails(at(">{dir}/w.txt")));      // truncates
    EXPECT_EQ(readfile("w.txt"), "");
    EXPECT_EQ(output(), "");

    writefile("r.txt", "read me\n");
    EXPECT_FALSE(fails(at("<{dir}/r.txt")));
    EXPECT_EQ(visible(output()), visible("read me\r\n"));
    EXPECT_EQ(readfile("r.txt"), "read me\n");     // the user's file stays
    // With its own redirection the file is copied by cat, nothing is formatted.
    EXPECT_FALSE(fails(at("<{dir}/r.txt >{dir}/copy.txt")));
    EXPECT_EQ(readfile("copy.txt"), "read me\n");
    EXPECT_EQ(visible(output()), visible("read me\r\n"));
}

TEST_F(FilterTest, EnvironmentAssignments) {
    struct Row {
        const char* text;
        const char* name;
        const char* value;
    };
    const Row rows[] = {
        {"zamtest1=one", "ZAMTEST1", "one"},
        {"ZAMTEST2=two words", "ZAMTEST2", "two words"},
        {"SET zamtest3=three", "ZAMTEST3", "three"},
        {"set  zamtest4=a=b", "ZAMTEST4", "a=b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        clearreply();
        EXPECT_FALSE(fails(row.text));
        ASSERT_NE(std::getenv(row.name), nullptr);
        EXPECT_STREQ(std::getenv(row.name), row.value);
        EXPECT_EQ(replied(), "0");
    }
    // Later commands see them; an empty value removes the variable.
    EXPECT_FALSE(fails("echo $ZAMTEST2"));
    EXPECT_FALSE(fails("SET ZAMTEST1="));
    EXPECT_EQ(std::getenv("ZAMTEST1"), nullptr);
    EXPECT_EQ(visible(output()), visible("two words\r\n"));
    // "SET" without "=" runs as a command; an empty name is refused.
    EXPECT_FALSE(fails("settle 2>/dev/null"));
    EXPECT_TRUE(fails("=x"));
    for (const char* name : {"ZAMTEST2", "ZAMTEST3", "ZAMTEST4"}) unsetenv(name);
}

TEST_F(FilterTest, FailuresLeaveNoTemporaryFiles) {
    // A document with a bad conversion: the error comes mid-copy.
    input("a\n%(1\n.}\nrest\n");
    EXPECT_TRUE(fails("sort {"));
    EXPECT_EQ(output(), "");

    // No temporary folder: the designed message, nothing run.
    drv.tmpdir = "/nonexistent-folder-of-zam";
    input("b\n.}\n");
    EXPECT_TRUE(fails("echo never"));
    EXPECT_TRUE(fails("sort {"));
    drv.tmpdir = tmp_.c_str();

    EXPECT_TRUE(fails(at(">{dir}/no/such/folder/x")));
    EXPECT_EQ(output(), "");

    // A missing file of the read form is reported by the include, which goes on.
    int before = diag.error;
    EXPECT_FALSE(fails(at("<{dir}/missing.txt")));
    EXPECT_EQ(diag.error, before + 1);
}

TEST_F(FilterTest, TemporaryFolder) {
    // The temporary files go to TMP: the command sees its input there.
    input("x\n.}\n");
    EXPECT_FALSE(fails("ls " + tmp_ + " | wc -l | tr -d ' ' {"));
    EXPECT_EQ(visible(output()), visible("2\r\n"));
}

}  // namespace
}  // namespace zam
