// The formatting loop under the default and other settings, set directly in the
// settings store: input text in, output bytes out.
#include "format/enginetest.h"

namespace zam {
namespace {

// More Shift-JIS characters used below.
const std::string KA = "\x82\xa9";    // か
const std::string KI = "\x82\xab";    // き
const std::string DOT = "\x81\x45";   // ・ (a full-width bullet)
const std::string ZSP = "\x81\x40";   // full-width space

using Engine = EngineTest;

TEST_F(Engine, DefaultSettings) {
    runcases({
        {"lines end in CR LF", "abc\ndef\n", nullptr, "abc\r\ndef\r\n"},
        {"a last line without newline stays without", "abc\ndef", nullptr, "abc\r\ndef"},
        {"nn ends the last line", "abc\ndef", [] { settings.nnflag = 255; }, "abc\r\ndef\r\n"},
        {"trailing blanks are removed", "abc  \t" + ZSP + "\n", nullptr, "abc\r\n"},
        {"the last line is trimmed too", "abc  ", nullptr, "abc"},
        {"sn keeps trailing blanks", "abc  \t\n", [] { settings.snflag = 255; }, "abc  \t\r\n"},
        {"sn keeps them on the last line", "abc  ", [] { settings.snflag = 255; }, "abc  "},
        {"b keeps blanks and ends lines in LF", "abc  \n", [] { settings.bflag = 255; },
         "abc  \n"},
        {"a blank input line gives an empty line", "a\n\nb\n", nullptr, "a\r\n\r\nb\r\n"},
        {"a line of blanks gives an empty line", "a\n   \nb\n", nullptr, "a\r\n\r\nb\r\n"},
        {"a raw tab passes", "a\tb\n", nullptr, "a\tb\r\n"},
        {"full-width text passes", A + I + "\n", nullptr, A + I + "\r\n"},
        {"form feed mid-line: text without line end, then the feed", "abc\fdef\n", nullptr,
         "abc\fdef\r\n"},
        {"form feed at a line start", "abc\n\fdef\n", nullptr, "abc\r\n\fdef\r\n"},
        {"px drops input form feeds", "abc\fdef\n", [] { settings.pxflag = 255; },
         "abcdef\r\n"},
        {"np drops the form feed", "abc\n\fdef\n", [] { settings.npflag = 255; },
         "abc\r\ndef\r\n"},
        {"a carriage return mid-line is written as it is", "abc\rdef\n", nullptr,
         "abc\rdef\r\n"},
        {"an empty input writes nothing", "", nullptr, ""},
    });
}

TEST_F(Engine, IndentsPrefixAndOffset) {
    runcases({
        {"i indents every line", "ab\ncd\n", [] { settings.indent = 4; }, "    ab\r\n    cd\r\n"},
        {"ip indents the first line and drops the input's blanks", "   ab\n",
         [] { settings.ipflag = 255; }, "  ab\r\n"},
        {"ii ignores the input's indentation", "   ab\n", [] { settings.iiflag = 255; },
         "ab\r\n"},
        {"q puts the prefix", "ab\ncd\n", [] { settings.qflag = 255; }, "> ab\r\n> cd\r\n"},
        {"q with i: the indent counts the prefix", "ab\n",
         [] {
             settings.qflag = 255;
             settings.indent = 4;
         },
         ">   ab\r\n"},
        {"indentation leaving two columns stays", "ab\n",
         [] {
             settings.qflag = 255;
             settings.width = 10;
             settings.indent = 8;
         },
         ">       ab\r\n"},
        {"indentation leaving fewer is dropped, prefix included", "ab\n",
         [] {
             settings.qflag = 255;
             settings.width = 10;
             settings.indent = 9;
         },
         "ab\r\n"},
        {"po offsets lines but not an unfinished last line", "ab\ncd",
         [] { settings.poffset = 4; }, "    ab\r\ncd"},
        {"po is never compressed", "ab\n",
         [] {
             settings.poffset = 8;
             settings.sflag = 255;
         },
         "        ab\r\n"},
        {"s: leading blanks to tabs", rep(" ", 19) + "x\n", [] { settings.sflag = 255; },
         "\t\t   x\r\n"},
        {"sz: leading blanks to full-width spaces", rep(" ", 19) + "x\n",
         [] { settings.szflag = 255; }, rep(ZSP, 9) + " x\r\n"},
        {"s and sz together", rep(" ", 19) + "x\n",
         [] { settings.sflag = settings.szflag = 255; }, "\t\t" + ZSP + " x\r\n"},
        {"sz: indentation is built of full-width spaces", "x\n",
         [] {
             settings.szflag = 255;
             settings.indent = 5;
         },
         ZSP + ZSP + " x\r\n"},
        {"t: tab stops count from the body start", "ab\tc\n",
         [] {
             settings.tflag = 255;
             settings.tabwidth = 4;
             settings.indent = 2;
         },
         "  ab  c\r\n"},
        {"sk: tabs expand with its byte", "ab\tc\n",
         [] {
             settings.tflag = settings.skflag = 255;
             settings.tabwidth = 4;
         },
         "ab\xa0\xa0" "c\r\n"},
        {"sh: a full-width space becomes two blanks", ZSP + "ab\n",
         [] { settings.shflag = 255; }, "  ab\r\n"},
    });
}

TEST_F(Engine, SurplusBlanks) {
    auto sj = [] { settings.sjflag = 255; };
    runcases({
        {"sj: a run of blanks shrinks to one", "a   b\n", sj, "a b\r\n"},
        {"sj: no blank after a full-width comma", "\x81\x41 a\n", sj, "\x81\x41" "a\r\n"},
        {"sj: leading blanks stay", "   a\n", sj, "   a\r\n"},
        {"without sj blanks stay", "a   b\n", nullptr, "a   b\r\n"},
    });
}

TEST_F(Engine, LineEndsAndSpacing) {
    runcases({
        {"l: a blank line after each line", "a\nb\n", [] { settings.lflag = 255; },
         "a\r\n\r\nb\r\n\r\n"},
        {"l2: two blank lines", "a\n",
         [] {
             settings.lflag = 255;
             settings.lspace = 2;
         },
         "a\r\n\r\n\r\n"},
        {"z: a bare CR ends each line", "a\nb\n", [] { settings.zflag = 255; }, "a\rb\r"},
        {"z with l: a CR, then the spacing", "a\n",
         [] { settings.zflag = settings.lflag = 255; }, "a\r\r\n"},
        {"nr: LF alone", "a\nb\n", [] { settings.nrflag = 255; }, "a\nb\n"},
    });
}

TEST_F(Engine, Filling) {
    runcases({
        {"f joins lines with one space; a blank line ends the paragraph",
         "aaa\nbbb\n\nccc\n", [] { settings.fflag = 255; }, "aaa bbb\r\n\r\nccc\r\n"},
        {"f: an indented line starts a paragraph", "aaa\n bbb\n", [] { settings.fflag = 255; },
         "aaa\r\n bbb\r\n"},
        {"f with h: an unindented line starts a paragraph", "aaa\nbbb\n",
         [] { settings.fflag = settings.hflag = 255; }, "aaa\r\nbbb\r\n"},
        {"f with h: an indented line joins, its blanks skipped", "aaa\n bbb\n",
         [] { settings.fflag = settings.hflag = 255; }, "aaa bbb\r\n"},
        {"f1 always joins", "aaa\n bbb\n", [] { settings.fflag = 1; }, "aaa bbb\r\n"},
        {"f2 with ai: an indented line ends the paragraph", "- item\n  more\nnext\n",
         [] {
             settings.fflag = 2;
             settings.aiflag = 255;
         },
         "- item\r\n  more next\r\n"},
        {"f3 with ai: lines indented up to the auto-indent join", "- item\n  more\nnext\n",
         [] {
             settings.fflag = 3;
             settings.aiflag = 255;
         },
         "- item more next\r\n"},
        {"f4 with ai: a line off the auto-indent ends the paragraph", "- item\n  more\nnext\n",
         [] {
             settings.fflag = 4;
             settings.aiflag = 255;
         },
         "- item more\r\nnext\r\n"},
        {"f3: a bullet line starts a paragraph", "aaa\n- bbb\n", [] { settings.fflag = 3; },
         "aaa\r\n- bbb\r\n"},
        {"f1: a bullet line joins", "aaa\n- bbb\n", [] { settings.fflag = 1; },
         "aaa - bbb\r\n"},
        {"kf: joined without a space", "aaa\nbbb\n",
         [] { settings.fflag = settings.kfflag = 255; }, "aaabbb\r\n"},
        {"full-width text joins without a space", A + "\n" + I + "\n",
         [] { settings.fflag = 255; }, A + I + "\r\n"},
        {"a line ending in a blank joins without another", "aaa \nbbb\n",
         [] { settings.fflag = settings.snflag = 255; }, "aaa bbb\r\n"},
        {"the command character at a line start ends the paragraph", "aaa\n.x\n",
         [] {
             settings.fflag = 255;
             loop.cmddot = '.';
         },
         "aaa\r\n.x\r\n"},
        {"without a command character the line joins", "aaa\n.x\n",
         [] { settings.fflag = 255; }, "aaa .x\r\n"},
        {"the macro command marker ends the paragraph", "aaa\n\xff" "x\n",
         [] { settings.fflag = 255; }, "aaa\r\n\xff" "x\r\n"},
        {"al: one blank line between paragraphs", "aaa\nbbb\n", [] { settings.alflag = 255; },
         "aaa\r\n\r\nbbb\r\n"},
        {"al: none added before a blank input line", "aaa\n\nbbb\n",
         [] { settings.alflag = 255; }, "aaa\r\n\r\nbbb\r\n"},
        {"al with il: blank lines of the input give way to al", "aaa\n\n\nbbb\n",
         [] { settings.alflag = settings.ilflag = 255; }, "aaa\r\n\r\nbbb\r\n\r\n"},
        {"il1: blank input lines disappear", "a\n\n\nb\n", [] { settings.ilflag = 1; },
         "a\r\nb\r\n"},
        {"il1: only the line feed of a line of blanks goes", "a\n \nb\n",
         [] { settings.ilflag = 1; }, "a\r\n b\r\n"},
        {"il2: blank input lines disappear", "a\n\n \nb\n", [] { settings.ilflag = 2; },
         "a\r\nb\r\n"},
        {"il1 with f: the blank line still ends the paragraph", "aaa\n\nbbb\n",
         [] {
             settings.fflag = 255;
             settings.ilflag = 1;
         },
         "aaa\r\nbbb\r\n"},
        {"il2 with f: blank lines are skipped before the join", "aaa\n\nbbb\n",
         [] {
             settings.fflag = 255;
             settings.ilflag = 2;
         },
         "aaa bbb\r\n"},
    });
}

TEST_F(Engine, Folding) {
    auto w = [](int width) {
        return [width] {
            settings.wflag = 255;
            settings.width = width;
        };
    };
    runcases({
        {"a line folds at the width", "abcdefghijklmno\n", w(10), "abcdefghij\r\nklmno\r\n"},
        {"full-width text folds at the width", A + I + U + E + O + "\n", w(6),
         A + I + U + "\r\n" + E + O + "\r\n"},
        {"a full-width character passing the margin moves on", A + I + U + "\n", w(5),
         A + I + "\r\n" + U + "\r\n"},
        {"blanks at the cut are skipped", "abcde   fgh\n", w(5), "abcde\r\nfgh\r\n"},
        {"filled lines fold at the joining blank", "aaa bbb\nccc ddd\n",
         [] {
             settings.wflag = settings.fflag = 255;
             settings.width = 7;
         },
         "aaa bbb\r\nccc ddd\r\n"},
        {"continuation lines keep the indent", "abcdefghij\n",
         [] {
             settings.wflag = 255;
             settings.width = 8;
             settings.indent = 2;
         },
         "  abcdef\r\n  ghij\r\n"},
        {"h: continuation lines hang", "abcdefghijkl\n",
         [] {
             settings.wflag = settings.hflag = 255;
             settings.width = 8;
         },
         "abcdefgh\r\n  ijkl\r\n"},
        {"ai: a full-width bullet sets the indent after it", DOT + A + I + U + E + O + KA + "\n",
         [] {
             settings.wflag = settings.aiflag = 255;
             settings.width = 8;
         },
         DOT + A + I + U + "\r\n  " + E + O + KA + "\r\n"},
        {"ai: a hyphen and a blank set the indent after the blank", "- abcdefghijklm\n",
         [] {
             settings.wflag = settings.aiflag = 255;
             settings.width = 12;
             settings.kxflag = 255;   // cut at the column, not before the word
         },
         "- abcdefghij\r\n  klm\r\n"},
        {"ai: two blanks inside the text set the indent", "term  description xx yy\n",
         [] {
             settings.wflag = settings.aiflag = 255;
             settings.width = 20;
         },
         "term  description xx\r\n      yy\r\n"},
        {"ai: a tab indents continuation lines with a tab", "\tabcdefghij\n",
         [] {
             settings.wflag = settings.aiflag = 255;
             settings.width = 12;
         },
         "\tabcd\r\n\tefgh\r\n\tij\r\n"},
        {"a full-width space paragraph start: continuation at the margin",
         ZSP + A + I + U + E + O + "\n",
         [] {
             settings.wflag = settings.aiflag = 255;
             settings.width = 6;
         },
         ZSP + A + I + "\r\n" + U + E + O + "\r\n"},
        {"with h the full-width space counts in the auto-indent",
         ZSP + A + I + U + E + O + KA + KI + "\n",
         [] {
             settings.wflag = settings.aiflag = settings.hflag = 255;
             settings.width = 8;
         },
         ZSP + A + I + U + "\r\n" + ZSP + ZSP + E + O + "\r\n" + ZSP + ZSP + KA + KI + "\r\n"},
        {"ai3: two blanks inside the text are not enough", "ab  cdefghijklm\n",
         [] {
             settings.wflag = 255;
             settings.aiflag = 3;
             settings.width = 12;
             settings.kxflag = 255;   // cut at the column, not before the word
         },
         "ab  cdefghij\r\nklm\r\n"},
        {"ai3: three blanks set the indent", "ab   cdefghijklm\n",
         [] {
             settings.wflag = 255;
             settings.aiflag = 3;
             settings.width = 12;
             settings.kxflag = 255;   // cut at the column, not before the word
         },
         "ab   cdefghi\r\n     jklm\r\n"},
        {"ai1: blanks inside the text set no indent", "ab   cdefghijklm\n",
         [] {
             settings.wflag = 255;
             settings.aiflag = 1;
             settings.width = 12;
             settings.kxflag = 255;   // cut at the column, not before the word
         },
         "ab   cdefghi\r\njklm\r\n"},
        {"kk: a rest carried from far back past the width is folded again",
         A + "\x81\x75" "abc de " + I + U + E + O + "\n",   // 「
         [] {
             settings.wflag = settings.kkflag = 255;
             settings.width = 10;
         },
         A + "\r\n\x81\x75" "abc de\r\n" + I + U + E + O + "\r\n"},
        {"wl folds by bytes", "abcdefghijklmnop\n",
         [] {
             settings.wlflag = 255;
             settings.wlbytes = 10;
         },
         "abcdefghij\r\nklmnop\r\n"},
        {"wl with wk counts the kanji shift", A + I + U + E + O + "\n",
         [] {
             settings.wlflag = settings.wkflag = 255;
             settings.wlbytes = 10;
         },
         A + I + U + E + "\r\n" + O + "\r\n"},
        {"the writer's wl limit counts the offset", "abcdefghij\n",
         [] {
             settings.wlflag = 255;
             settings.wlbytes = 10;
             settings.poffset = 2;
         },
         "  abcdefgh\r\nij\r\n"},
    });
}

TEST_F(Engine, LongLinesWithoutFolding) {
    runcases({
        {"300 columns go out in pieces without a line end between", rep("x", 300) + "\n",
         [] { settings.poffset = 4; }, "    " + rep("x", 300) + "\r\n"},
        {"the last line of 300 columns stays without a line end", rep("x", 300), nullptr,
         rep("x", 300)},
        {"700 columns", rep("xy", 350) + "\n", nullptr, rep("xy", 350) + "\r\n"},
        {"a later piece keeps its leading blanks", rep("x", 251) + rep(" ", 16) + "y\n",
         [] { settings.sflag = 255; }, rep("x", 251) + rep(" ", 16) + "y\r\n"},
        {"a full-width character at column 250", rep("x", 250) + A + "b\n", nullptr,
         rep("x", 250) + A + "b\r\n"},
        {"a raw tab whose stop passes the columns takes one", rep("x", 249) + "\ty\n",
         [] { settings.tabwidth = 248; }, rep("x", 249) + "\ty\r\n"},
        {"a raw tab to column 256, then a full-width character", rep("x", 249) + "\t" + A + "\n",
         nullptr, rep("x", 249) + "\t" + A + "\r\n"},
        {"a raw tab at column 250", rep("x", 250) + "\t\ty\n", nullptr,
         rep("x", 250) + "\t\ty\r\n"},
        {"folding at 250 after a tab past the margin", rep("x", 249) + "\t" + A + "\n",
         [] {
             settings.wflag = 255;
             settings.width = 250;
         },
         rep("x", 249) + "\r\n" + A + "\r\n"},
    });
}

TEST_F(Engine, IntakeConversion) {
    runcases({
        {"cz1: ASCII to full-width", "ab\n",
         [] {
             settings.rflag = 255;
             settings.czmode = 1;
         },
         "\x82\x81\x82\x82\r\n"},
        {"cz2: a half-width kana and its sound mark become one character", "\xb6\xde\n",
         [] {
             settings.rflag = 255;
             settings.czmode = 2;
         },
         "\x83\x4b\r\n"},
        {"ch2: a voiced kana splits into kana and mark", "\x83\x4b\n",
         [] {
             settings.rflag = 255;
             settings.czmode = -2;
         },
         "\xb6\xde\r\n"},
        {"no conversion while replacement is off", "ab\n", [] { settings.czmode = 1; },
         "ab\r\n"},
    });
    EXPECT_EQ(settings.rflag, 0);
    reset();
    settings.rflag = 255;
    settings.czmode = -2;
    format("\x83\x4b" "a\n");
    EXPECT_EQ(settings.rflag, 255) << "the one-character bypass switches replacement back on";
    EXPECT_FALSE(loop.bypassreq);
}

TEST_F(Engine, ForcedBreakAndEndLine) {
    settings.hflag = 255;
    newpara();
    lputs("abc  ");
    breakline();
    EXPECT_EQ(line.linebreak, 1);
    lputs("def");
    endline();
    EXPECT_EQ(visible(output()), visible("abc\r\n  def\r\n"));

    reset();
    newpara();
    breakline();   // nothing to break: no output, the line stays the first
    EXPECT_EQ(line.linebreak, 0);
    EXPECT_EQ(output(), "");
}

TEST_F(Engine, InputStateAtTheEnd) {
    format("ab c\n");
    EXPECT_EQ(loop.prevc, '\n');
    EXPECT_EQ(loop.pprevc, 'c');
    reset();
    settings.fflag = 255;
    format("ab\ncd\n");
    EXPECT_EQ(loop.pprevc, 'd') << "a joined line end does not become prevc";
}

TEST_F(Engine, StreamInput) {
    EXPECT_EQ(visible(formatfile("a\r\n\tb\nc")), visible("a\r\n\tb\r\nc"));
    EXPECT_EQ(drv.ilineno, 3);
    EXPECT_EQ(in.rawlines, 2);
}

TEST_F(Engine, QuotePrefixBounds) {
    settings.qflag = 255;
    settings.qstring = "<\n>";
    EXPECT_EQ(visible(format("ab\n")), visible("<\n>ab\r\n"))
        << "a line end inside the prefix is a character, not a new line";

    reset();
    settings.qflag = settings.wflag = 255;
    settings.qstring = rep("=", 300);
    EXPECT_EQ(visible(format("ab\ncd\n")), visible("ab\r\ncd\r\n"))
        << "a prefix wider than the line is dropped";
}

}  // namespace
}  // namespace zam
