// Command lines kept with a body: a line given from the store is exactly what reading
// it again would give (text, read position, input line buffer, unclosed mark), and the
// store is passed over wherever reading again could give something else.
#include "command/keptlines.h"

#include <gtest/gtest.h>

#include <string>

#include "command/cmdtest.h"
#include "core/diag.h"
#include "expr/parser.h"
#include "input/reader.h"

namespace zam {
namespace {

struct Read {
    bool failed = false;
    std::string text;
    std::string rest;   // the pending text afterwards
    std::string ibuf;
    std::size_t iptr = 0;
    int unclosed = 0;
};

bool operator==(const Read& a, const Read& b) {
    return a.failed == b.failed && a.text == b.text && a.rest == b.rest && a.ibuf == b.ibuf &&
           a.iptr == b.iptr && a.unclosed == b.unclosed;
}

void PrintTo(const Read& r, std::ostream* os) {
    *os << (r.failed ? "failed " : "") << '"' << r.text << "\" rest \"" << r.rest << "\" ibuf \""
        << r.ibuf << "\" iptr " << r.iptr << " unclosed " << r.unclosed;
}

class KeptLinesTest : public CommandTest {
protected:

    // Reads one command line from input pushed alone, at expression nesting depth,
    // through store (null: no body runs).
    static Read readfrom(const std::string& input, KeptLines* store, int depth = 0) {
        in = InputState{};
        in.textonly = true;
        pushtext(input);
        in.ibuf.fill('#');   // what the read leaves there must be its own
        in.iptr = 99;
        parse.unclosed = 7;
        parse.depth = depth;
        Read r;
        KeptScope scope(store);
        std::string hold;
        try {
            r.text = nextcmdline(hold);
        } catch (const RecoverableError&) {
            r.failed = true;
        }
        parse.depth = 0;
        r.rest.assign(srcpending(), srclen());
        r.ibuf = in.ibuf.data();
        r.iptr = in.iptr;
        r.unclosed = parse.unclosed;
        return r;
    }
};

// Lines read through a store, kept, and given again from it: the same as a plain read.
TEST_F(KeptLinesTest, KeptLinesGiveWhatReadingGives) {
    const char* inputs[] = {
        "w60 f\nnext line\n",
        "w60 \\\n   f\nx\n",        // continued: the buffer holds the last line only
        "w60 ; a comment\nf\n",
        "?\"a quote left open\n",   // the scans' unclosed mark
        "#x = (1 +\n",
        "w60",                       // no line feed: read to the end of the text
        "w60 \\\n",                  // a mark, then the end of the text
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        KeptLines store;
        Read fresh = readfrom(input, nullptr);
        EXPECT_EQ(readfrom(input, &store), fresh);
        ASSERT_EQ(store.lines.size(), 1u);
        EXPECT_EQ(readfrom(input, &store), fresh);   // from the store
        EXPECT_EQ(store.lines.size(), 1u);
    }
}

// The same place with other bytes, another kanji mode, more text after a line read to
// the end, or a deeper nesting: read again, as if nothing were kept.
TEST_F(KeptLinesTest, ReadAgainWhereTheResultCouldDiffer) {
    KeptLines store;
    std::string group = "w60 " + std::string(12, '(') + "1 ;2" + std::string(12, ')') + "\n";
    struct Row {
        const char* name;
        std::string kept;    // read first, at depth 0 in kanji mode
        std::string again;   // then read through the store
        bool nk;
        int depth;
    };
    const Row rows[] = {
        {"other bytes at the same place", "?\"one\"\nx\n", "?\"two\"\nx\n", false, 0},
        {"bytes after the line do not matter", "w60 f\nabc\n", "w60 f\nxyz\n", false, 0},
        // 0x83 0x5C: one character in kanji mode; a byte and a continuation mark in
        // non-kanji mode, which joins the next line.
        {"non-kanji mode", "w60 \x83\x5C\nf\n", "w60 \x83\x5C\nf\n", true, 0},
        {"more text after a read to the end", "w60 \\\n", "w60 \\\nf\n", false, 0},
        // The group is scanned whole at depth 0; near the bound its scan fails, the
        // word ends at the blank and ";2..." is a comment.
        {"near the nesting bound", group, group, false, maxexprdepth - 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = KeptLines{};
        readfrom(row.kept, &store);
        settings.nkflag = row.nk ? 255 : 0;
        Read fresh = readfrom(row.again, nullptr, row.depth);
        EXPECT_EQ(readfrom(row.again, &store, row.depth), fresh);
        settings.nkflag = 0;
    }
    // The group line read near the bound differs from its reading at depth 0.
    Read shallow = readfrom(group, nullptr);
    EXPECT_NE(readfrom(group, nullptr, maxexprdepth - 6), shallow);
}

}  // namespace
}  // namespace zam
