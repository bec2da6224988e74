// Replacement rules below the formatting loop: parsing searches into patterns and
// anchors, the order of buckets and rules, wildcard matching with its captures, whole
// string lookup, and the code buffer.
#include "format/enginetest.h"
#include "format/deco.h"
#include "format/replace.h"
#include "format/rules.h"

namespace zam {
namespace {

class Rules : public EngineTest {};

// A pattern with its wildcard tokens spelled out: * ** ? _ (one blank) = (blanks).
std::string spelled(const std::string& pattern) {
    std::string s;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] != '\0') {
            s += pattern[k];
            continue;
        }
        switch (static_cast<unsigned char>(pattern[++k])) {
        case wildgroup: s += "<**>"; break;
        case wildrun: s += "<*>"; break;
        case wildone: s += "<?>"; break;
        case wildblank: s += "<_>"; break;
        case wildblanks: s += "<=>"; break;
        default: s += "<bad>";
        }
    }
    return s;
}

TEST_F(Rules, SearchPatternsAndAnchors) {
    struct Row {
        const char* source;
        int re;
        const char* pattern;
        int flags;
        const char* rest;   // what follows the search
    };
    const Row rows[] = {
        {"cat/x", 2, "cat", 0, "/x"},
        {"^cat/", 2, "cat", rfsol, "/"},
        {"^^cat/", 2, "cat", rfblankstart, "/"},
        {"^{cat/", 2, "cat", rfblankstart, "/"},
        {"{cat}/", 2, "cat", rfwordstart | rfwordend, "/"},
        {"{{cat}}/", 2, "cat", rfspacebefore | rfspaceafter, "/"},
        {"cat$/", 2, "cat", rfeol, "/"},
        {"cat$$/", 2, "cat", rfblankend, "/"},
        {"cat}$/", 2, "cat", rfblankend, "/"},
        {"ab\\$/", 2, "ab$", 0, "/"},
        {"\"ab$\"/", 2, "ab", rfeol, "/"},      // quotes do not protect an anchor
        {"\"a/b\"/", 2, "a/b", 0, "/"},
        {"a*b/", 2, "a<*>b", rfwild, "/"},
        {"a***b?/", 2, "a<**>b<?>", rfwild, "/"},
        {"a b  c/", 2, "a<_>b<=>c", rfwild, "/"},
        {"\"a b\"/", 2, "a<_>b", rfwild, "/"},  // wildcards work inside quotes
        {"a*/", 1, "a*", 0, "/"},
        {"^a$/", 0, "^a$", 0, "/"},
        {"~\\}/", 2, "~}", 0, "/"},              // an escaped brace is no anchor
        {"a\\tb", 2, "a\tb", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        settings.remode = row.re;
        std::string pattern;
        int flags = 0;
        const char* end = rplsearch(row.source, pattern, flags);
        EXPECT_EQ(spelled(pattern), row.pattern);
        EXPECT_EQ(flags, row.flags);
        EXPECT_STREQ(end, row.rest);
    }
}

// The keys and searches of a list, bucket by bucket.
std::string listing(const RuleList& list) {
    std::string s;
    for (const Bucket& b : list.buckets) {
        s += "[" + std::to_string(b.key) + "]";
        for (const auto& r : b.rules) s += " " + spelled(r->search) + "/" + std::to_string(r->flags & rfidentity);
    }
    return s;
}

TEST_F(Rules, BucketsAndRulesKeepTheirOrder) {
    rpldefine("cat/1//car/2//ca/3//^cat/4//Cab/5//b/6//x*/7//ch/8//Z/9/");
    EXPECT_EQ(listing(rpl.rules),
              "[90] Z/0[88] x<*>/0[67] ch/0 cat/128 cat/0 car/0 ca/0 Cab/0[66] b/0");
    // Mode Z rules whose first character has two widths go to the key 0 bucket, which
    // comes last; hiragana has one width and keeps its lead byte.
    rplclear(rpl.rules);
    rpldefine("abc/x/Z/\x82\x60/y/Z/q/z//\x82\xa0/w/Z/");
    EXPECT_EQ(listing(rpl.rules), "[130] \x82\xa0/0[81] q/0[0] \x82\x60/0 abc/0");
}

TEST_F(Rules, RedefineAndDelete) {
    rpldefine("cat/dog//^cat/owl/");
    rpldefine("cat/emu/N/");
    ASSERT_EQ(rpl.rules.buckets.size(), 1u);
    const auto& rules = rpl.rules.buckets[0].rules;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[1]->repl, "emu");
    EXPECT_EQ(rules[1]->action, 1);
    rpldefine("cat");   // deletes only the rule without anchors
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]->flags, rfsol);
    rpldefine("^cat");
    EXPECT_TRUE(rpl.rules.buckets.empty());
    rpldefine("dog/x/S/");   // a deletion falls through to the second list
    rpldefine("dog");
    EXPECT_TRUE(rpl.rules2.buckets.empty());
    rpldefine("nothing");   // deleting what does not exist does nothing
}

TEST_F(Rules, CommandCharacterFollowsItsRule) {
    rpldefine("^./x/./");
    EXPECT_EQ(loop.cmddot, '.');
    rpldefine("^;/x/./");   // another one does not take over
    EXPECT_EQ(loop.cmddot, '.');
    rpldefine("^.");
    EXPECT_EQ(loop.cmddot, 0);
    rpldefine("^;/x/./ ^./x/./");
    rplclear(rpl.rules);
    EXPECT_EQ(loop.cmddot, 0);
}

TEST_F(Rules, PrinterCodesGoToTheirLists) {
    rpldefine("/<k>/k//<k2>/k//<T>/T//<T>/T//<U>/T//<e>/A3/");
    EXPECT_EQ(codes.k.items.size(), 1u);
    EXPECT_EQ(codes.k.items[0].code, "<k2>");
    ASSERT_EQ(codes.T.items.size(), 2u) << "the same code twice in a row is kept once";
    EXPECT_EQ(codes.ends[kinda].items[0].ident, 3);
    rpldefine("/<T>/T-/");
    ASSERT_EQ(codes.T.items.size(), 1u);
    EXPECT_EQ(codes.T.items[0].code, "<U>");
    rpldefine("x/<x>/L/");
    rpldefine("x");   // deleting a rule takes its code out of the list
    EXPECT_TRUE(codes.L.empty());
}

struct MatchCase {
    const char* rule;      // a definition for rpldefine
    const char* text;      // the text read ahead
    int matchlen;          // -1: no match
    const char* captures;  // the wildcard matches, separated by "|"
};

TEST_F(Rules, MatchingAndCaptures) {
    const MatchCase rows[] = {
        {"a*b/x/", "aXXb aYb", 4, "XX"},
        {"a*b/x/", "ab", 2, ""},
        {"a*b/x/", "aX\nb", -1, ""},          // a run never crosses a line end
        {"a*c*e/x/", "abcdcde", 7, "b|dcd"},   // the shortest runs that let the rest match
        {"(**)/x/", "(a(b)c) z", 7, "a(b)c"},  // a group is taken whole
        {"(**)/x/", "(a)b)", 3, "a"},
        {"[**]/x/", "[a\"]\"] z", 6, "a\"]\""},
        {"x?y/x/", "x y", 3, " "},
        {"x?y/x/", "x\ny", -1, ""},
        {"p q/x/", "pq", 2, ""},
        {"p q/x/", "p \t q", 5, ""},
        {"p  q/x/", "pq", -1, ""},
        {"w*/x/", "word rest", 1, ""},        // a run at the end is empty unless it starts
        {"*/x/", "word rest", 1, "w"},
        {"w*}/x/", "words, rest", 5, "ords"},
        {"w*$/x/", "w to the end\nnext", 12, " to the end"},
        {"w*}}/x/", "w-x y", 3, "-x"},
        {"{cat}/x/", "cat.", 3, ""},
        {"{cat}/x/", "cats", -1, ""},
        {"cat}}/x/", "cat\t", 3, ""},
        {"CAT/x/i/", "cAt", 3, ""},
        {"\x82\x60\x82\x61/x/Z/", "AB", 2, ""},           // ＡＢ matches AB
        {"AB/x/Z/", "\x82\x60\x82\x61", 4, ""},           // and the other way round
        {"ab/x/Z/", "\x82\x60\x82\x61", -1, ""},          // case needs i
        {"ab/x/I/", "\x82\x60\x82\x61", 4, ""},
        {"\x83\x4b/x/Z/", "\xb6\xde", 2, ""},             // ガ matches ｶﾞ
        {"\xb6\xde/x/Z/", "\x83\x4b", 2, ""},
        {"\x82\x81/x/i/", "\x82\x60", 2, ""},             // ａ and Ａ under i
    };
    for (const MatchCase& row : rows) {
        SCOPED_TRACE(row.rule);
        SCOPED_TRACE(row.text);
        rplclear(rpl.rules);
        rpldefine(row.rule);
        const Rule& rule = *rpl.rules.buckets[0].rules[0];
        match.inmatch = true;
        std::string text = row.text;
        bool hit = rplmatch(text.c_str(), text.size(), rule);
        EXPECT_EQ(hit ? match.matchlen : -1, row.matchlen);
        std::string caps;
        for (std::size_t k = 0; hit && k < match.captures.size(); ++k) {
            caps += (k ? "|" : "") + std::string(match.captures[k]);
        }
        EXPECT_EQ(caps, row.captures);
    }
}

TEST_F(Rules, LineStartAnchorsReadTheLoopState) {
    rpldefine("^a/x//^^b/y//{{c/z//{d/w/");
    match.inmatch = true;
    auto rule = [](int key) -> const Rule& {
        for (const Bucket& b : rpl.rules.buckets) {
            if (b.key == key) return *b.rules[0];
        }
        throw std::logic_error("no bucket");
    };
    struct Row {
        int key, solflag, sol2flag, prevc;
        bool hit;
    };
    const Row rows[] = {
        {'A', 1, 1, 12, true},  {'A', 0, 1, ' ', false}, {'B', 0, 1, ' ', true},
        {'B', 0, 0, ' ', false}, {'C', 0, 0, ' ', true}, {'C', 0, 0, 'x', false},
        {'D', 0, 0, '.', true},  {'D', 0, 0, 'x', false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<char>(row.key));
        loop.solflag = row.solflag;
        loop.sol2flag = row.sol2flag;
        loop.prevc = row.prevc;
        std::string text(1, static_cast<char>(row.key | 0x20));
        EXPECT_EQ(rplmatch(text.c_str(), 1, rule(row.key)), row.hit);
    }
}

TEST_F(Rules, LookupCoversTheWholeText) {
    rpldefine("ab/first//abc/second//x*/third/S/");
    EXPECT_EQ(rpllookup("ab", 0), std::string("first"));
    EXPECT_EQ(rpllookup("abc", 0), std::string("second"));
    EXPECT_EQ(rpllookup("abcd", 0), nullptr) << "a rule that matches only a prefix";
    EXPECT_EQ(rpllookup("xyz", 0), std::string("third"));
    EXPECT_EQ(rpllookup("", 0), nullptr);
}

TEST_F(Rules, CodeBufferMergesAndRefusesOverflow) {
    settings.pcflag = 255;
    codeempty();
    codeput({"\x1b[1m"});
    codeput({"\x1b[4m"});
    EXPECT_EQ(std::string(cbuf.buf.data(), cbuf.codelen), "\x1b[1;4m");
    settings.pcflag = 0;
    codeput({"\x1b[7m"});
    codeput({"\x1b[7m"});
    EXPECT_EQ(std::string(cbuf.buf.data(), cbuf.codelen), "\x1b[1;4m\x1b[7m")
        << "the same code twice in a row goes in once";
    codeempty();
    codeput({std::string(1000, 'a')});
    EXPECT_EQ(cbuf.codelen, 1000);
    codeput({std::string(24, 'b')});
    EXPECT_EQ(cbuf.codelen, 1024);
    EXPECT_THROW(codeput({"c"}), ExitRequest) << "fatal in a run, nothing written past";
    EXPECT_EQ(cbuf.codelen, 1024);
    diag.finishing = false;
}

// Rules met by the formatting loop. A character whose first byte may start a rule is
// tested against the bytes at hand before any look-ahead; the rows hold the cases where
// that test could differ from the look-ahead. Each runs from pushed text and from a
// stream.
struct FlowCase {
    const char* name;
    std::string rules;    // definitions for rpldefine
    std::string input;
    std::string expect;
};

TEST_F(Rules, RulesMeetTheInputAsItFlows) {
    const std::string FB = "\x82\x61";   // Ｂ: its trail byte is "a"
    const std::string FA = "\x82\x60";   // Ａ: same lead byte
    const FlowCase rows[] = {
        {"in running text and at a line start", "triggers/TRIGGERS/",
         "the triggers fire; trig trigger triggers\ntriggers\n",
         "the TRIGGERS fire; trig trigger TRIGGERS\r\nTRIGGERS\r\n"},
        {"a start cut by the end of the input", "triggers/TRIGGERS/", "a trigge",
         "a trigge"},
        {"a search across a line end", "end\nstart/X/", "the end\nstart here\nend\nstop\n",
         "the X here\r\nend\r\nstop\r\n"},
        {"a search does not run into the next line", "ab/X/", "a\nb ab\n", "a\r\nb X\r\n"},
        {"the trail byte of a double-byte character starts nothing", "ab/X/",
         FB + "b ab\n", FB + "b X\r\n"},
        {"a double-byte start with another trail byte", FA + "x/X/",
         FB + "x " + FA + "x\n", FB + "x X\r\n"},
        {"letters in either case under i", "triggers/T/i/",
         "TRIGGERS Triggers tRiGgErS trigger\n", "T T T trigger\r\n"},
        {"either width under I", "ab/X/I/", FA + FB + " AB ab aB\n", "X X X X\r\n"},
        {"word anchors", "{cat}/X/", "concat cat cats cat.\n", "concat X cats X.\r\n"},
        {"line-start anchor", "^cat/X/", "cat cat\ncat\n", "X cat\r\nX\r\n"},
        {"line-end anchor", "cat$/X/", "cat cat\ncats\n", "cat X\r\ncats\r\n"},
        {"a longer search first, then its prefix", "abc/1//ab/2/", "abc abd ab\n",
         "1 2d 2\r\n"},
        {"a rule that fails after its literal start gives the text back", "abc}/X//bcdefg/Y/",
         "abcdefg abc\n", "aY X\r\n"},
        {"a wildcard after a literal start", "<*>/T/", "a <b> < c\n", "a T < c\r\n"},
    };
    for (const FlowCase& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool stream : {false, true}) {
            SCOPED_TRACE(stream ? "from a stream" : "from pushed text");
            reset();
            rplclear(rpl.rules);
            settings.rflag = 1;
            rpldefine(row.rules.c_str());
            std::string out = stream ? formatfile(row.input) : format(row.input);
            EXPECT_EQ(visible(out), visible(row.expect));
        }
    }
}

// The stream refills its buffer every 65,536 bytes: a search whose bytes lie on both
// sides of that point is read ahead across it.
TEST_F(Rules, SearchAcrossTheStreamBuffer) {
    for (std::size_t cut = 1; cut < 10; ++cut) {
        SCOPED_TRACE(cut);
        reset();
        rplclear(rpl.rules);
        settings.rflag = 1;
        rpldefine("triggers/[T]//WORTHWHILE/[W]/i/");
        std::string text;
        while (text.size() < 65536 - 40) text += "trig worth then more text here\n";
        text.append(65536 - cut - text.size(), 'x');
        text += " triggers worthwhile\n";
        std::string out = formatfile(text);
        EXPECT_NE(out.find(" [T] [W]\r\n"), std::string::npos);
        EXPECT_EQ(out.find("triggers"), std::string::npos);
    }
}

}  // namespace
}  // namespace zam
