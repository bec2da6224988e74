// The line-breaking rules on lines built directly in the line buffer: break columns,
// hanging, sentence ends, joining separators and the spacing tests.
#include "format/enginetest.h"
#include "format/kinsoku.h"
#include "output/justify.h"

namespace zam {
namespace {

// More Shift-JIS characters used below.
const std::string KATA = "\x83\x4a\x83\x5e";  // カタ
const std::string MARU = "\x81\x42";  // 。
const std::string TEN = "\x81\x41";   // 、
const std::string KAGI = "\x81\x75";  // 「
const std::string TOJI = "\x81\x76";  // 」
const std::string ZSP = "\x81\x40";   // full-width space
const std::string ZA = "\x82\x60";    // Ａ
const std::string ZB = "\x82\x61";    // Ｂ
const std::string ZC = "\x82\x62";    // Ｃ
const std::string ELL = "\x81\x63";   // …
const std::string LDR = "\x81\x64";   // ‥

// The engine fixture with an empty stretch table as well.
class Kinsoku : public EngineTest {};

// Puts text into an empty line with folding off, so nothing is cut while it is built.
void putline(const std::string& text, int bindent = 0) {
    lreset();
    lputs(std::string(static_cast<std::size_t>(bindent), ' ').c_str());
    line.bindent = bindent;
    lputs(text.c_str());
}

struct BreakCase {
    const char* name;
    std::string text;
    int width;
    std::function<void()> set;
    int expect;   // break column for the character that starts at the line's last cell
};

TEST_F(Kinsoku, FindBreak) {
    auto flag = [](int Settings::*f) { return [f] { settings.*f = 255; }; };
    const std::vector<BreakCase> rows = {
        {"a word moves whole: the cut goes before its blank", "abc def", 5, nullptr, 3},
        {"before the first blank of a run", "ab   cd", 5, nullptr, 2},
        {"kx cuts at the overflowing character", "abc def", 5, flag(&Settings::kxflag), 6},
        {"a word longer than the line is cut where it overflows", "abcdefg", 5, nullptr, 6},
        {"without a blank, kh is the fallback: after the hyphen", "ab-cdef", 5, nullptr, 3},
        {"a closing mark may not begin a line", A + I + U + MARU, 6, nullptr, 4},
        {"an opening bracket may not end a line", A + I + KAGI + U, 6, nullptr, 4},
        {"kd characters may not begin a line", A + I + U + E, 6,
         [] { settings.kdchars = E; }, 4},
        {"no cut at a blank that a closing mark follows", A + I + "a) " + TOJI, 6, nullptr, 4},
        {"nor at a run of blanks before a kd character", A + I + U + "  " + E, 8,
         [] { settings.kdchars = E; }, 4},
        {"a blank before an ordinary character is a cut", A + I + "a) " + U, 6, nullptr, 6},
        {"with no other cut, the one before a blank stays though a closing mark follows",
         "abc) " + TOJI + TEN, 8, flag(&Settings::koflag), 4},
        {"kb: no cut between two of the same", A + I + ELL + ELL, 6,
         [] { settings.kbchars = ELL + LDR; }, 4},
        {"kb: two different members may part", A + I + ELL + LDR, 6,
         [] { settings.kbchars = ELL + LDR; }, 6},
        {"kb is empty by default", A + I + ELL + ELL, 6, nullptr, 6},
        {"a full-width word stays whole", A + ZA + ZB + ZC, 6, nullptr, 2},
        {"kn splits full-width words", A + ZA + ZB + ZC, 6, flag(&Settings::knflag), 6},
        {"ka characters form words", A + I + KATA, 6, [] { settings.kachars = KATA; }, 4},
        {"kc: half-width words split under kh, within the limit", "abcdef", 2,
         [] { settings.kcflag = settings.khflag = 255; }, 4},
        {"without kc they stay whole, so the last fallback cuts", "abcdef", 2,
         flag(&Settings::khflag), 5},
        {"kj: no cut between half-width and full-width", A + "ab" + I, 4,
         flag(&Settings::kjflag), 2},
        {"without kj that cut is allowed", A + "ab" + I, 4, nullptr, 4},
        {"kk: only after a kt character", A + I + TEN + U + E + O, 8,
         flag(&Settings::kkflag), 6},
        {"kk without punctuation falls back", A + I + U + E + O, 6, flag(&Settings::kkflag), 8},
        {"kz: only before a space", A + I + ZSP + U + E, 6, flag(&Settings::kzflag), 4},
        {"kz without spaces falls back", A + I + U + E, 4, flag(&Settings::kzflag), 6},
        {"the hanging width is the limit", A + I + U + E + O, 6, nullptr, 8},
        {"ko: the width is the limit", A + I + U + E + O, 6, flag(&Settings::koflag), 6},
        {"the fold limit caps the cut", A + I + U + E + O, 6, [] { fold.foldlimit = 4; }, 4},
        {"two-byte half-width forms are tested as single bytes", A + I + "\x85\x4d", 4,
         nullptr, 2},
    };
    for (const BreakCase& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        putline(row.text);
        settings.wflag = 255;
        settings.width = row.width;
        if (row.set) row.set();
        EXPECT_EQ(findbreak(colstart(line.xpos)), row.expect);
    }
}

TEST_F(Kinsoku, FindBreakStopsAtTheBodyStart) {
    putline("abcdef", 4);
    settings.width = 6;
    EXPECT_EQ(findbreak(8), 8);   // no cut inside the body: the last fallback
    EXPECT_EQ(findbreak(4), 4);   // at the body start itself
    putline("ab cdef", 4);
    EXPECT_EQ(findbreak(9), 6);
}

// When the blanks at a cut reach the line end, the character the input holds after
// them decides; the input is left as it was.
TEST_F(Kinsoku, FindBreakLooksAtTheInputAfterBlanks) {
    const std::vector<std::pair<std::string, int>> rows = {
        {"  " + TOJI + "x", 4},   // a closing mark would begin the continuation line
        {"  " + U, 6},            // an ordinary character may
        {"\n" + TOJI, 6},        // the next input line is not judged
    };
    for (const auto& [input, expect] : rows) {
        SCOPED_TRACE(visible(input));
        reset();
        putline(A + I + "a) ");
        settings.width = 6;
        pushtext(input);
        EXPECT_EQ(findbreak(6), expect);
        std::string left;
        char buf[2];
        for (Code c = readc(); c != endofinput; c = readc()) left.append(buf, putcode(buf, c));
        EXPECT_EQ(visible(left), visible(input));
    }
}

struct HangCase {
    const char* name;
    Code c;
    int s;
    std::function<void()> set;
    bool expect;
};

TEST_F(Kinsoku, Hanging) {
    const std::vector<HangCase> rows = {
        {"a closing mark at the margin", 0x8142, 10, nullptr, true},
        {"a half-width period", '.', 10, nullptr, true},
        {"a blank", 0x20, 10, nullptr, true},
        {"a full-width blank", 0x8140, 9, nullptr, true},
        {"a letter does not hang", 'a', 10, nullptr, false},
        {"an opening bracket does not hang", 0x8175, 10, nullptr, false},
        {"only a character that starts within the width", 0x8142, 11, nullptr, false},
        {"one per line", 0x8142, 10, [] { fold.hangflag = true; }, false},
        {"not under ko", 0x8142, 10, [] { settings.koflag = 255; }, false},
        {"not under kx", 0x8142, 10, [] { settings.kxflag = 255; }, false},
        {"kd characters do not hang", 0x8142, 10, [] { settings.kdchars = MARU; }, false},
    };
    for (const HangCase& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        settings.width = 10;
        if (row.set) row.set();
        EXPECT_EQ(canhang(row.c, row.s), row.expect);
    }
}

struct SentenceCase {
    const char* line;
    Code next;
    bool expect;
};

TEST_F(Kinsoku, SentenceEnd) {
    const std::vector<SentenceCase> rows = {
        {"It ended. ", 'T', true},
        {"It ended. ", 't', false},        // the next word must be capitalised
        {"It ended.", 'T', false},         // no blank after the mark
        {"the end. ", 'T', true},          // a lower-case word
        {"See Mr. ", 'S', false},          // a short capitalised word: an abbreviation
        {"in Jan. ", 'T', false},
        {"the USA. ", 'T', true},          // all capitals
        {"the U.S. ", 'A', false},
        {"I. ", 'T', false},
        {"Hello. ", 'T', true},            // five letters
        {"Why? ", 'H', true},
        {"No! ", 'H', true},
        {"(it was.) ", 'S', true},
        {"he said \"no.\" ", 'S', true},
        {"page 3. ", 'N', true},           // a mark after a half-width character
        {". ", 'N', false},                // nothing before the mark
        {"etc; ", 'N', false},
    };
    for (const SentenceCase& row : rows) {
        SCOPED_TRACE(row.line);
        reset();
        putline(row.line);
        EXPECT_EQ(sentend(row.next), row.expect);
    }
}

TEST_F(Kinsoku, SentenceEndStaysInTheBody) {
    putline("x. ", 2);
    EXPECT_TRUE(sentend('T'));
    line.bindent = 3;   // the word lies in the indentation, the mark at the body start
    EXPECT_FALSE(sentend('T'));
}

struct JoinCase {
    const char* name;
    Code last, next;
    std::function<void()> set;
    Code expect;
    bool sentencecheck;
};

TEST_F(Kinsoku, JoinSeparator) {
    const Code ja = 0x93fa, en = 'a', za = 0x8260, dot = 0x8142;
    const std::vector<JoinCase> rows = {
        {"Japanese text joins without a space", ja, ja, nullptr, 0, false},
        {"English words join with a space", en, en, nullptr, 0x20, false},
        {"ke asks for the sentence test", en, 'T', [] { settings.keflag = 255; }, 0x20, true},
        {"English after Japanese", ja, en, nullptr, 0x20, false},
        {"Japanese after English", en, ja, nullptr, 0x20, false},
        {"ss: none between the scripts", ja, en, [] { settings.ssflag = 255; }, 0, false},
        {"ss keeps the space of a full-width word", za, en, [] { settings.ssflag = 255; },
         0x20, false},
        {"a full-width symbol takes no space", dot, en, nullptr, 0, false},
        {"full-width words join with a full-width space", za, za, nullptr, 0x8140, false},
        {"sh: a half-width one", za, za, [] { settings.shflag = 255; }, 0x20, false},
        {"after a blank nothing", 0x20, en, nullptr, 0, false},
        {"kf: never", en, en, [] { settings.kfflag = 255; }, 0, false},
        {"kj: after a half-width end", en, ja, [] { settings.kjflag = 255; }, 0x20, false},
        {"kj: not after a full-width end", ja, en, [] { settings.kjflag = 255; }, 0, false},
        {"kb: two halves of a pair join without a space", '-', '-',
         [] { settings.kbchars = "-="; }, 0, false},
        {"kb: also when they are word characters", 0x8163, 0x8163,
         [] { settings.kbchars = settings.kachars = ELL; }, 0, false},
        {"kb: different members keep their separator", '-', '=',
         [] { settings.kbchars = "-="; }, 0x20, false},
    };
    for (const JoinCase& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        if (row.set) row.set();
        bool check = false;
        EXPECT_EQ(joinsep(row.last, row.next, check), row.expect);
        EXPECT_EQ(check, row.sentencecheck);
    }
}

struct PairCase {
    const char* name;
    Code p, c;
    bool expect;
};

TEST_F(Kinsoku, SpaceBetweenScripts) {
    const std::vector<PairCase> rows = {
        {"Japanese then a letter", 0x93fa, 'a', true},
        {"a letter then Japanese", 'a', 0x93fa, true},
        {"no space after an opening bracket", '(', 0x93fa, false},
        {"no space before a closing mark", 0x93fa, ',', false},
        {"a blank already separates", 0x20, 0x93fa, false},
        {"a full-width symbol is not Japanese", 0x8142, 'a', false},
        {"two letters", 'a', 'b', false},
    };
    for (const PairCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(asspace(row.p, row.c), row.expect);
    }
}

TEST_F(Kinsoku, GapPoints) {
    const std::vector<PairCase> rows = {
        {"after a blank", 0x20, 'a', true},
        {"after a full-width blank", 0x8140, 0x93fa, true},
        {"after a ks symbol", 0x8141, 0x93fa, true},
        {"not before a ks symbol", 0x20, 0x8142, false},
        {"before a kp bracket", 0x93fa, 0x8175, true},
        {"not between two kp brackets", 0x8175, 0x8175, false},
        {"not after a tab", 9, 'a', false},
        {"not inside a word", 'a', 'b', false},
    };
    for (const PairCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isgap(row.p, row.c), row.expect);
    }
}

// The spacing steps as the formatting loop runs them, also on the running-text path.
TEST_F(Kinsoku, SpacingInRunningText) {
    runcases({
        {"as inserts the space", "\x93\xfa\x96\x7b" "abc" "\x93\xfa\n",
         [] { settings.asflag = 255; }, "\x93\xfa\x96\x7b abc \x93\xfa\r\n"},
        {"ss removes the space", "\x93\xfa\x96\x7b abc \x93\xfa\n",
         [] { settings.ssflag = 255; }, "\x93\xfa\x96\x7b" "abc" "\x93\xfa\r\n"},
        {"sj removes the blank before a bracket", "ab " + KAGI + "c" + TOJI + "\n",
         [] { settings.sjflag = 255; }, "ab" + KAGI + "c" + TOJI + "\r\n"},
        {"sj with ke keeps two blanks after a sentence", "end.  The  x\n",
         [] { settings.sjflag = settings.keflag = 255; }, "end.  The x\r\n"},
    });
}

TEST_F(Kinsoku, SpacingKeepsBlanksThatHoldCodes) {
    putline("\x93\xfa ");
    lputcode("<C>", 3);
    loop.prevc = 0x20;
    settings.ssflag = 255;
    ssspace('a');
    EXPECT_EQ(line.xpos, 3);   // the blank stays: its cell holds the codes
    putline("\x93\xfa ");
    loop.prevc = 0x20;
    ssspace('a');
    EXPECT_EQ(line.xpos, 2);
    EXPECT_EQ(loop.prevc, 0x93fa);
}

TEST_F(Kinsoku, GapPointsRecordedWhileAligning) {
    settings.aflag = 255;
    loop.prevc = 12;
    putline("");
    line.leadflag = false;
    for (Code c : {Code{'a'}, Code{0x20}, Code{'b'}, Code{0x8141}, Code{0x93fa}}) {
        textspacing(c);
        laddc(c);
        loop.prevc = static_cast<int>(c);
    }
    ASSERT_EQ(align.nstretch, 2);
    EXPECT_EQ(align.stretch[0].column, 2);   // after the blank
    EXPECT_EQ(align.stretch[1].column, 5);   // after 、
}

}  // namespace
}  // namespace zam
