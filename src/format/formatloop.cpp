// The character loop and its handlers (tabs, blanks, line feeds, text), paragraphs,
// filling decisions, and the start of output lines with prefix and indentation.
#include "format/formatloop.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "expr/value.h"
#include "format/cmdline.h"
#include "format/deco.h"
#include "format/fold.h"
#include "format/kinsoku.h"
#include "format/linebuf.h"
#include "format/replace.h"
#include "format/rules.h"
#include "input/charmodel.h"
#include "input/reader.h"
#include "output/justify.h"
#include "output/pagestate.h"
#include "output/writer.h"
#include "platform/stream.h"

namespace zam {

LoopState loop;

namespace {

bool autoindenting(int ai) { return ai == 3 || ai >= 4; }

// True when a spacing test (sj, ss, as) or the gap-point test of alignment may act
// before a character of running text.
inline bool spacingwanted() {
    const Settings& st = settings;
    return (st.sjflag | st.ssflag | st.asflag | st.aflag | st.abflag) != 0 || loop.alignwas;
}

// What the running-text path may skip. runfast: the character needs none of the
// full path (the line's body began, past its leading part, no replacement stage, no
// spacing or alignment test, so alignwas stays clear); it reads the state of the loop
// and the line, and is worked out again after each character of the full path
// (checkrun). plainset, runfold and runcols are derived from the settings and the
// line's enlargement alone (checksettings): they are worked out again whenever the
// settings' version (every command, system-variable write and mode restore counts one
// more) or the enlargement differs from what they were derived from, which is looked at
// after each character of the full path and after each fold of the running-text path,
// the only places where a command can have run.
bool runfast = false;
bool runfold = false;     // w is on
// The column from which a single-byte character is no longer stored the running-text
// way, as laddc stores it in its common case (no wl, pj or enlargement: else 0).
int runcols = 0;
bool plainset = false;    // no spacing or alignment setting is on
// What plainset, runfold and runcols were derived from.
unsigned long derivedversion = 0;
int derivedwexp = -1;

// The column from which laddc takes single-byte characters: the width (without w, the
// column where a line is written in pieces), and never past the columns colpos holds
// (a width set through its system variable may be larger).
inline int runlimit(bool folding) {
    return std::min(folding ? settings.width : flushcol, maxcols - maxcell + 1);
}

[[gnu::noinline]] void derive() {
    const Settings& st = settings;
    plainset = (st.sjflag | st.ssflag | st.asflag | st.aflag | st.abflag) == 0;
    bool plaincell = (st.wlflag | st.pjflag) == 0 && line.wexpflag == 0;
    runfold = st.wflag != 0;
    runcols = plaincell ? runlimit(runfold) : 0;
    derivedversion = settingsversion;
    derivedwexp = line.wexpflag;
}

inline void checksettings() {
    if (derivedversion != settingsversion || derivedwexp != line.wexpflag) [[unlikely]]
        derive();
}

// Characters the running-text path takes, by their first byte (the lead byte of a
// double-byte character): 1 takes it, 2 takes it unless it is a blank (0x8140,
// 0x8640), 0 leaves it to the full path. An ordinary character is neither blank, tab,
// line end, other control, nor the end of the input (0xFFFF, first byte 0xFF, which
// the single byte 0xFF shares). With the replacement stage on, running text stays on
// this path while no conversion is set and the input line has begun; a character
// whose first byte may start a rule (rplmaystart) is offered to the rules first (3 and
// 4 in place of 1 and 2) and stays on the path when none fires.
struct FastBytes {
    std::array<unsigned char, 256> plain{};
    std::array<unsigned char, 256> staged{};  // plain with the first bytes of rules marked
    unsigned version = ~0u;                   // rule version staged was made for
    const unsigned char* now = nullptr;       // the table in force
    // The bytes takestretch takes, for the table in force and the kanji mode: 1 a byte
    // the running-text path takes one by one (ordinary, no lead byte), 2 the blank
    // 0x20 (taken as runblank takes it when no rule may start at a blank), 4 the lead
    // byte of an ordinary double-byte character, 8 one whose character may be the
    // full-width blank (0x8140, 0x8640), 0 stops. One bit each, so that a test of
    // several bytes at once is one AND.
    std::array<unsigned char, 256> stretch{};
    const unsigned char* stretchof = nullptr; // table stretch was made from
    unsigned stretchversion = ~0u;            // rule version it was made for (staged)
    bool stretchkanji = false;                // kanji mode it was made for
    // Stretches are taken from the input stream with the staged table too: rules start
    // at few single-byte characters. Where they start at many (the first letters of
    // words), a stretch from the stream is cut short so often that looking for one costs
    // more than it saves; pushed text is still taken in stretches.
    bool stagedstream = true;
    FastBytes() {
        for (int b = 0x21; b < 0xFF; ++b) plain[b] = 1;
        plain[0x81] = plain[0x86] = 2;
        now = plain.data();
    }
};
FastBytes fast;
constexpr int fewstarts = 6;   // single-byte characters rules may start at, for stagedstream

inline void checkrun() {
    bool staging = settings.rflag != 0;
    runfast = plainset && !loop.alignwas && !line.osolflag && !line.leadflag &&
              !loop.bypassreq && (!staging || (settings.czmode == 0 && !loop.solflag));
    if (!staging) {
        fast.now = fast.plain.data();
        return;
    }
    if (fast.version != rpl.version) {
        int starts = 0;
        for (int b = 0; b < 256; ++b) {
            unsigned char t = fast.plain[b];
            bool start = rplmaystart(b) && t != 0;
            fast.staged[b] = static_cast<unsigned char>(start ? t + 2 : t);
            if (start && b < 0x80) ++starts;
        }
        fast.stagedstream = starts <= fewstarts;
        fast.version = rpl.version;
    }
    fast.now = fast.staged.data();
}

// A character the running-text path takes (see FastBytes).
inline bool ordinary(Code c) {
    unsigned t = fast.now[c > 0xFF ? c >> 8 : c];
    return t == 1 || (t == 2 && c != 0x8140 && c != 0x8640);
}

// An ordinary character that may start a rule: the running-text path takes it when no
// rule fires.
inline bool rulestart(Code c) {
    unsigned t = fast.now[c > 0xFF ? c >> 8 : c];
    return t == 3 || (t == 4 && c != 0x8140 && c != 0x8640);
}

// laddc's common case inline: a single-byte character that fits the width (without w:
// that needs no flush), on the running-text path. False when laddc has to take it.
inline bool runchar(Code c) {
    int s = line.xpos;
    int pos = line.colpos[s];
    if (c > 0xFF || s >= runcols || pos > linebytemax - 2) return false;
    if (line.kanjimode) {
        line.kanjimode = false;
        ++line.shiftcount;
    }
    line.linebuf[pos] = static_cast<char>(c);
    line.colpos[s + 1] = pos + 1;
    line.xpos = s + 1;
    if (runfold) fold.hangflag = false;
    return true;
}

// Running text: what onchar does for a character after the line's body began and past
// its leading part, when no spacing or alignment test applies. Tests added to onchar
// for running text must be added here too, or their settings kept off this path
// (checkrun).
inline void runningtext(Code c) {
    loop.solflag = loop.sol2flag = 0;
    if (!runchar(c)) {
        int folds = line.linebreak;
        laddc(c);
        if (line.linebreak != folds || line.lineover) {
            checksettings();
            checkrun();
        }
    }
    loop.pprevc = loop.prevc;
    loop.prevc = static_cast<int>(c);
}

// Makes the stretch table (FastBytes::stretch) for the table in force and the kanji mode.
[[gnu::noinline]] const unsigned char* remakestretch(bool kanji) {
    bool staged = fast.now == fast.staged.data();
    for (int b = 0; b < 256; ++b) {
        auto u = static_cast<unsigned char>(b);
        unsigned char t = fast.now[b];
        if (kanji && isleadbyte(u)) {
            fast.stretch[b] = t == 1 ? 4 : t == 2 ? 8 : 0;
        } else {
            fast.stretch[b] = t == 1 ? 1 : 0;
        }
    }
    fast.stretch[0x20] = staged && rplmaystart(0x20) ? 0 : 2;
    fast.stretchof = fast.now;
    fast.stretchversion = fast.version;
    fast.stretchkanji = kanji;
    return fast.stretch.data();
}

// The stretch table for the table in force and the kanji mode.
inline const unsigned char* stretchtable(bool kanji) {
    bool staged = fast.now == fast.staged.data();
    if (fast.stretchof != fast.now || fast.stretchkanji != kanji ||
        (staged && fast.stretchversion != fast.version)) [[unlikely]]
        return remakestretch(kanji);
    return fast.stretch.data();
}

// Column offsets for n columns of single-byte cells (first, first + 1, ...) or, with
// pairs, of double-byte cells, whose two columns hold the cell's first byte (first,
// first + 2, first + 2, first + 4, ...; n even), four at a time.
inline void fillcolumns(int* col, int first, int n, bool pairs) {
    using Four = int __attribute__((vector_size(16)));
    Four v = pairs ? Four{first, first + 2, first + 2, first + 4}
                   : Four{first, first + 1, first + 2, first + 3};
    const Four step = {4, 4, 4, 4};
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        std::memcpy(col + k, &v, sizeof v);
        v += step;
    }
    for (; k < n; ++k) col[k] = first + k + (pairs ? (k & 1) : 0);
}

// Running text ahead of the reader (pushed text, or the bytes the input stream holds in
// its buffer), after a character the running-text path took: the characters it would
// take one by one, taken in one step. Single-byte characters are stored as runchar
// stores them, half-width blanks as runblank does, and double-byte characters of the
// plain two-column rows as laddc does when they fit the width; curc, prevc and pprevc
// move on with them. A blank after a blank stops it (it may open a hanging layout), as
// does a character that would pass the width or the byte room, a character the stage
// must see, and anything else; the loop then reads it as usual. Returns the bytes taken
// from the n at from.
[[gnu::noinline]] std::size_t takestretch(const unsigned char* from, std::size_t n,
                                          const unsigned char* table) {
    int s = line.xpos;
    int pos = line.colpos[s];
    int limit = runcols;
    constexpr int bytemax = linebytemax - 2;
    if (s >= limit || pos > bytemax) return 0;
    const unsigned char* rows = chars.rows.data();
    char* buf = line.linebuf.data();
    int* cols = line.colpos.data();
    bool kanjimode = line.kanjimode;
    int shifts = line.shiftcount;
    bool blank = isblankcode(static_cast<Code>(loop.prevc));
    bool word = false;   // a character other than a blank was taken
    std::size_t at = 0;
    std::size_t last = n, before = n;   // where the last two characters taken start
    for (;;) {
        if (at == n) break;
        unsigned t = table[from[at]];
        if (t == 1 || (t == 2 && !blank)) {
            // A run of single-byte characters and lone blanks, each in a column of its
            // own: columns and bytes advance together.
            auto room = static_cast<std::size_t>(std::min(limit - s, bytemax - pos + 1));
            std::size_t end = std::min(n, at + room);
            std::size_t run = at;
            for (;;) {
                std::size_t word0 = at;
                while (at < end && table[from[at]] == 1) ++at;
                if (at != word0) {
                    blank = false;
                    word = true;
                }
                if (at == end || table[from[at]] != 2 || blank) break;
                ++at;
                blank = true;
            }
            auto taken = static_cast<int>(at - run);
            if (taken == 0) break;
            std::memcpy(buf + pos, from + run, at - run);
            fillcolumns(cols + s + 1, pos + 1, taken, false);
            s += taken;
            pos += taken;
            if (kanjimode) {
                kanjimode = false;
                ++shifts;
            }
            before = taken >= 2 ? at - 2 : last;
            last = at - 1;
            continue;
        }
        if (t == 4 || t == 8) {
            // A run of double-byte characters: each has its lead and trail byte at hand,
            // is of a row of plain two-column characters and is not the full-width blank
            // (0x8140, 0x8640: the lead bytes marked 8). Two columns and two bytes each.
            int fits = std::min((limit - s) / 2, (bytemax - pos) / 2 + 1);
            if (fits <= 0) break;
            std::size_t end = at + 2 * std::min(static_cast<std::size_t>(fits), (n - at) / 2);
            std::size_t run = at;
            while (at < end) {
                unsigned char lead = from[at];
                unsigned u = table[lead];
                unsigned char trail = from[at + 1];
                if (u < 4 || !istrailbyte(trail) || rows[lead] != 0 || (u == 8 && trail == 0x40))
                    break;
                at += 2;
            }
            auto taken = static_cast<int>(at - run);
            if (taken == 0) break;
            std::memcpy(buf + pos, from + run, at - run);
            fillcolumns(cols + s + 1, pos, taken, true);
            s += taken;
            pos += taken;
            if (!kanjimode) {
                kanjimode = true;
                ++shifts;
            }
            before = taken >= 4 ? at - 4 : last;
            last = at - 2;
            blank = false;
            word = true;
            continue;
        }
        break;
    }
    if (at == 0) return 0;
    line.xpos = s;
    line.kanjimode = kanjimode;
    line.shiftcount = shifts;
    if (runfold) fold.hangflag = false;
    loop.solflag = 0;
    if (word) loop.sol2flag = 0;
    auto code = [&](std::size_t i) {
        Code c = from[i];
        if (table[from[i]] >= 4) c = c << 8 | from[i + 1];
        return static_cast<int>(c);
    };
    loop.pprevc = before != n ? code(before) : loop.prevc;
    loop.prevc = code(last);
    loop.curc = loop.prevc;
    return at;
}

// True when the stretch at from (n bytes, n > 0) is worth taking in one step: it starts
// with a character takestretch takes, and not with a single byte the next of which it
// would not take (a rule may start there, a line ends), which the loop takes as cheaply.
inline bool worthstretch(const unsigned char* from, std::size_t n, const unsigned char* table) {
    unsigned t = table[from[0]];
    return t != 0 && (t >= 4 || n == 1 || table[from[1]] != 0);
}

// Takes the running text ahead of the reader (takestretch): the pending pushed text,
// else the bytes the input stream holds.
[[gnu::always_inline]] inline void runahead() {
    if (in.srcptr != srcbufsize) {
        const unsigned char* table = stretchtable(settings.nkflag == 0);
        const auto* p = reinterpret_cast<const unsigned char*>(in.srcbuf.data()) + in.srcptr;
        std::size_t n = srcbufsize - in.srcptr;
        if (worthstretch(p, n, table)) in.srcptr += takestretch(p, n, table);
        return;
    }
    if (fast.now == fast.staged.data() && !fast.stagedstream) return;
    if (in.textonly || drv.infile == nullptr) return;
    std::size_t n = 0;
    const unsigned char* p = drv.infile->buffered(n);
    if (n == 0) return;
    const unsigned char* table = stretchtable(settings.nkflag == 0);
    if (worthstretch(p, n, table)) drv.infile->skip(takestretch(p, n, table));
}

// A half-width blank (0x20) inside running text: what the stage, dispatch and
// onhalfspace do with it when no rule may start at a blank, it opens no hanging layout
// (a second blank under auto-indentation) and it fits: stored as runchar stores it.
// No command runs, so the settings the loop reads stay as they are. False, with
// nothing changed, when the full path has to take it.
inline bool runblank() {
    if (settings.rflag != 0 && rplmaystart(0x20)) return false;
    if (!line.indsetflag && !line.linebreak && autoindenting(settings.aiflag) &&
        isblankcode(static_cast<Code>(loop.prevc)))
        return false;
    if (!runchar(0x20)) return false;
    loop.solflag = 0;
    loop.pprevc = loop.prevc;
    loop.prevc = 0x20;
    return true;
}

// The replacement stage: a command line marked at the start of an input line, then
// the rules, then the intake conversion. 1 when a command line or a rule fired; -1
// when no rule fired at a character of running text and the running-text path took
// it; else 0. Kept out of line, off the loop's common path.
[[gnu::noinline]] int stage(Code c) {
    if (runfast && rulestart(c)) {
        // Running text: not the start of an input line, no intake conversion.
        if (rplinput(c)) return 1;
        runningtext(c);
        return -1;
    }
    if (markedline() || rplinput(c)) return 1;
    if (settings.czmode != 0) convin();
    return 0;
}

// Leading blanks of an output line are dropped under ii, under centring or flush
// alignment without sn, and under ip without ai. A line with a fill point (~> or ~<)
// keeps every blank.
bool dropblank() {
    if (!line.osolflag || align.fixstretch) return false;
    const Settings& st = settings;
    return st.iiflag != 0 || (st.snflag == 0 && (st.acflag || st.arflag || st.abflag)) ||
           (st.ipflag != 0 && st.aiflag == 0);
}

void setautoindent() {
    if (settings.hflag && line.osolflag) {
        line.aindent = line.xpos + settings.hindent;
    } else if (settings.ipflag) {
        line.aindent = std::max(line.xpos - settings.pindent, line.aindent);
    } else {
        line.aindent = line.xpos;
    }
}

// True when code c is in a character set given as Shift-JIS text.
bool inset(Code c, const std::string& set) { return incharset(c, set.c_str()); }

void ontab() {
    loop.solflag = 0;
    if (dropblank()) return;
    lputc(9);
    if (line.indsetflag || line.linebreak) return;
    if (!line.leadflag && (settings.aiflag == 0 || settings.aiflag == 1)) return;
    if (line.xpos >= settings.width - 2) return;
    setautoindent();
    line.leadflag = true;
    if (line.indentc == 0) line.indentc = 9;
}

void onhalfspace() {
    loop.solflag = 0;
    if (dropblank()) return;
    Code p = static_cast<Code>(loop.prevc);
    bool surplus = settings.sjflag && !line.leadflag &&
                   (isblankcode(p) || (isfullsym(p) && inset(p, settings.kschars)));
    if (!surplus) laddc(static_cast<Code>(loop.curc));
    if (line.indsetflag || line.linebreak) return;
    if (!line.leadflag) {
        // A second blank inside the text (a third under ai3 unless the one before is a
        // full-width space) marks where the following text starts: a hanging layout.
        if (settings.sjflag || !autoindenting(settings.aiflag) || !isblankcode(p)) return;
        if (p != 0x8140 && settings.aiflag == 3 && !isblankcode(static_cast<Code>(loop.pprevc)))
            return;
    }
    if (line.xpos >= settings.width - 2) return;
    setautoindent();
    line.leadflag = true;
    if (line.indentc == 0) line.indentc = static_cast<Code>(loop.curc);
}

void addfullspace() {
    if (settings.shflag) {
        laddc(0x20);
        laddc(0x20);
    } else {
        laddc(0x8140);
    }
}

// Without h and ip the full-width space that indents a Japanese paragraph is added
// after the auto-indent is taken, so it is not part of it; with them it is.
void onfullspace() {
    loop.solflag = 0;
    if (dropblank()) return;
    bool early = settings.hflag || settings.ipflag;
    if (early) addfullspace();
    if (!line.indsetflag && !line.linebreak &&
        (line.leadflag ||
         (autoindenting(settings.aiflag) && isspacelike(static_cast<Code>(loop.prevc)))) &&
        line.xpos < settings.width - 2) {
        setautoindent();
        line.leadflag = true;
        if (line.indentc == 0) line.indentc = settings.shflag ? 0x20 : 0x8140;
    }
    if (!early) addfullspace();
}

void onchar(Code c) {
    loop.solflag = loop.sol2flag = 0;
    if (line.osolflag) bodystart();
    // sjspace and ssspace after a half-width blank, the Japanese/Western space of as,
    // and the gap point of alignment.
    if (!line.leadflag && spacingwanted()) {
        if (c >= chars.userfrom && isjoiningdb(c) && line.xpos > line.bindent) [[unlikely]] {
            // A mark or joiner goes into the cell before it: no spacing test sees it, and
            // the character it joins stays the previous one.
            laddc(c);
            loop.curc = 0;
            return;
        }
        textspacing(c);
    }
    loop.alignwas = (settings.aflag | settings.abflag) != 0;
    laddc(c);
    if (!line.leadflag) return;
    // Bullets: the leading part goes on over ki characters after a blank or a bullet.
    Code p = static_cast<Code>(loop.prevc);
    if (!line.indsetflag && settings.aiflag && inset(c, settings.kichars) &&
        (isspacelike(p) || inset(p, settings.kichars)) && line.xpos < settings.width - 2) {
        // A half-width bullet after a blank waits for the blank that follows it.
        if (!(isspacelike(p) && ishalf(c))) line.aindent = std::max(line.aindent, line.xpos);
    } else {
        line.leadflag = false;
    }
}

void onlinefeed() {
    if (settings.ilflag == 1 && loop.sol2flag) return;
    if (settings.ilflag >= 2) skipblank();
    loop.sol2flag = loop.solflag = 1;
    countline();
    if (align.fixstretch) {
        // A line with a fill point (~> or ~<) is never filled.
        line.linebreak = 0;
        line.aindent = line.bindent;
        outline();
        newpara();
        return;
    }
    if (settings.fflag && !line.osolflag && !paraend()) {
        joinline();
        return;
    }
    endpara();
}

void dispatch(Code c) {
    if (c > 0x20 && c < 0x8140) {   // most characters: straight to the text
        onchar(c);
        return;
    }
    switch (c) {
    case 9:
        ontab();
        break;
    case 10:
        onlinefeed();
        break;
    case 11:
    case 12:
    case 13:
        loop.solflag = loop.sol2flag = 1;
        lputc(c);
        break;
    case 0x20:
    case 0x8640:
        onhalfspace();
        break;
    case 0x8140:
        onfullspace();
        break;
    default:
        onchar(c);
    }
}

// Trims trailing blanks unless sn keeps them on a line with body (never under b).
void trimend() {
    if (!settings.bflag && !(settings.snflag && hasbody())) trimtail();
}

// The quote prefix with its %-conversions expanded, kept until the output line number
// or the prefix text changes.
struct PrefixCache {
    bool valid = false;
    bool expanding = false;   // the prefix's own expansion is running
    int lineno = 0;           // line number the expansion was made for
    std::string source;       // prefix text the expansion was made from
    std::string text;         // the expansion
};
PrefixCache prefix;

}  // namespace

void resetloop() {
    loop = LoopState{};
    prefix = PrefixCache{};
    fast = FastBytes{};
}

namespace {

// Expands the prefix for the line about to start: a line that will open the next page
// (a page break is pending) sees that page's numbers and line 1.
void expandprefix() {
    int pageno = page.pageno, apageno = page.apageno, lineno = page.lineno;
    bool nextpage = settings.pgflag && page.pagepending && page.lineno > settings.pagelines;
    auto restore = [&] {
        prefix.expanding = false;
        page.pageno = pageno;
        page.apageno = apageno;
        page.lineno = lineno;
    };
    if (nextpage) {
        page.pageno++;
        page.apageno++;
        page.lineno = 1;
    }
    prefix.expanding = true;
    prefix.valid = false;
    try {
        prefix.text = expandbuf(settings.qstring.c_str());
    } catch (...) {
        restore();
        throw;
    }
    restore();
    prefix.source = settings.qstring;
    prefix.lineno = lineno;
    prefix.valid = true;
}

// Puts the quote prefix.
void putprefix() {
    if (!settings.qflag) {
        prefix.valid = false;
        prefix.text.clear();
        return;
    }
    if (prefix.expanding) return;
    if (!prefix.valid || prefix.lineno != page.lineno || prefix.source != settings.qstring) {
        expandprefix();
        lreset();
    }
    lputs(prefix.text.c_str());
}

// Fills the continuation indent with the indentation character of the input.
void fillindent(int add) {
    Code ic = line.indentc;
    if (ic == 0 || (ic == 9 && settings.tflag)) {
        lrepeat(0x20, add);
    } else if (ic == 9) {
        int t = settings.tabwidth;
        int n = line.aindent - line.xpos / t * t;
        lrepeat(9, n / t);
        lrepeat(0x20, n % t);
    } else if (ishalf(ic)) {
        lrepeat(ic, add);
    } else {
        lrepeat(ic, add / 2);
        if (add > 0 && add % 2 != 0) laddc(0x20);
    }
}

// Marks the prefix and indentation being put, for laddc, on every exit.
struct SetupScope {
    SetupScope() { line.setup = true; }
    ~SetupScope() { line.setup = false; }
    SetupScope(const SetupScope&) = delete;
    SetupScope& operator=(const SetupScope&) = delete;
};

// A byte-order mark that opens a UTF-8 input is not text: it is skipped, so a command
// line on line 1 is still one, and written back when the output begins with this input.
void skipbom() {
    Code c = readc();   // the conversion learns the mark's code as it reads it
    if (chars.bom == 0 || c != chars.bom) {
        unreadc(c);
        return;
    }
    if (drv.outfile && drv.outfile->offset() == 0) outchar(c);
}

}  // namespace

void runinput() {
    drv.ilineno = 1;
    in.rawlines = 0;
    lreset();
    newpara();
    loop.curc = loop.prevc = 12;
    val.noeval = 0;
    if (chars.utf8 && drv.infile && !drv.infile->started()) skipbom();
    for (;;) {
        try {
            loop.solflag = loop.sol2flag = 1;
            formatloop();
            break;
        } catch (const RecoverableError&) {
            val.noeval = 0;
            countline();
        }
    }
    endinput();
}

void endinput() {
    if (!settings.bflag && !settings.snflag) trimtail();
    if (!hasbody()) return;
    if (settings.nnflag) {
        endline();
    } else {
        outtext(line.xpos);
        lreset();
    }
}

void formatloop() {
    checksettings();
    checkrun();
    for (;;) {
        Code c = readc();
        loop.curc = static_cast<int>(c);
        if (runfast && ordinary(c)) [[likely]] {
            runningtext(c);
            if (runfast) runahead();
            continue;
        }
        if (c == 0x20 && runfast && runblank()) {
            runahead();
            continue;
        }
        if (c == endofinput) return;
        bool staged = settings.rflag != 0;
        bool fired = false;
        if (staged) {
            int taken = stage(c);
            if (taken < 0) continue;
            fired = taken > 0;
        }
        if (fired) {
            if (loop.curc == static_cast<int>(endofinput)) loop.curc = 12;
            if (loop.curc != 0 && !isspacelike(static_cast<Code>(loop.curc)))
                line.leadflag = false;
            if (settings.ilflag >= 2 && loop.solflag) skipblank();
        } else {
            dispatch(static_cast<Code>(loop.curc));
        }
        if (loop.bypassreq) {
            if (settings.rflag) {
                settings.rflag = 0;
            } else {
                settings.rflag = 255;
                loop.bypassreq = false;
            }
        }
        if (loop.curc != 0) {
            loop.pprevc = loop.prevc;
            loop.prevc = loop.curc;
        }
        checksettings();
        checkrun();
    }
}

void convin() {
    Code c = static_cast<Code>(loop.curc);
    Code r = c;
    switch (settings.czmode) {
    case 1:
        r = tozena(c);
        break;
    case 2:
        if (c >= 0xA1 && c <= 0xDF) {
            Code next = readc();
            Code used = 0;
            r = tozenk(c, next, used);
            if (used == 0) unreadc(next);
        } else {
            r = tozen(c);
        }
        break;
    case 3:
        r = tozen(c);
        break;
    case -1:
        r = tohana(c);
        break;
    case -2: {
        Code mark = 0;
        r = tohank(c, mark);
        if (mark != 0) {
            unreadc(mark);
            loop.bypassreq = true;   // the split-off mark is not offered to the rules
        }
        break;
    }
    case -3:
        r = tohan(c);
        break;
    default:
        break;
    }
    loop.curc = static_cast<int>(r);
}

void skipblank() {
    while (restblank()) {
        skipblanks();
        countline();
        if (readc() == endofinput) return;
    }
}

bool restblank() {
    Code c;
    do {
        c = capturec();
    } while (c == 0x20 || c == 0x8640 || c == 9 || c == 0x8140);
    rewindcap();
    return c == 10 || c == endofinput;
}

bool paraend() {
    const Settings& st = settings;
    int f = st.fflag;
    bool aware = f == 3 || f == 4 || (f >= 5 && (st.aiflag || st.afflag));
    bool leadignored = st.iiflag >= 2 || (st.snflag == 0 && (st.acflag || st.arflag || st.abflag));
    // The first two characters of the next line, and its indentation. Most often they
    // are at hand as two printable ASCII bytes, the first not a blank: the line is not
    // blank and has no indentation, and nothing needs to be read and given back.
    int s = 0;
    Code c = endofinput, c2 = endofinput;
    std::size_t n = 0;
    const char* ahead = in.icapture ? nullptr : peekahead(n);
    if (n >= 2 && static_cast<unsigned char>(ahead[0] - 0x21) < 0x5E &&
        static_cast<unsigned char>(ahead[1] - 0x20) < 0x5F) {
        c = static_cast<unsigned char>(ahead[0]);
        c2 = static_cast<unsigned char>(ahead[1]);
    } else {
        if (restblank()) return true;
        c = capturec();
        while ((c == 0x20 || c == 0x8140 || c == 9) && ((aware && !leadignored) || s == 0)) {
            if (c == 0x20) s += 1;
            else if (c == 0x8140) s += 2;
            else s = (s / st.tabwidth + 1) * st.tabwidth;
            c = capturec();
        }
        c2 = c == endofinput ? endofinput : capturec();
        rewindcap();
    }

    if (s == 0 && (c == static_cast<Code>(loop.mcmddot) ||
                   (loop.cmddot != 0 && c == static_cast<Code>(loop.cmddot)))) {
        return true;   // a command line follows
    }
    if (aware && inset(c, st.kichars) &&
        (!ishalf(c) || isspacelike(c2) || inset(c2, st.kichars))) {
        return true;   // the next line starts with a bullet
    }
    if (f == 1 || leadignored) return false;
    int cont = line.aindent - line.bindent;
    if (f == 4 || (f >= 5 && st.afflag)) return s != cont;
    if (f == 3 || (f >= 5 && st.aiflag)) return s > cont;
    return st.hflag ? s == 0 : s > 0;
}

void endpara() {
    trimend();
    bool body = hasbody();
    bool blankafter = settings.alflag && body && (settings.ilflag || !restblank());
    line.linebreak = 0;
    outline();
    if (blankafter) outline();
    newpara();
}

void endline() {
    trimend();
    line.linebreak = 0;
    outline();
    newpara();
}

void breakline() {
    trimtail();
    if (!hasbody()) return;
    int folds = line.linebreak;
    line.linebreak = 0;
    outline();
    line.linebreak = folds + 1;
    startline();
}

void newpara() {
    line.leadflag = true;
    line.indsetflag = 0;
    line.lineover = false;
    line.linebreak = 0;
    line.nolineend = false;
    line.indentc = 0;
    if (settings.pmflag) decoforget();
    startline();
}

void startline() {
    decoreset();
    clearstretch();
    lreset();
    fold.foldlimit = 0;
    decoflags();
    line.osolflag = true;
    {
        SetupScope scope;
        putprefix();
        int base = std::max(settings.indent, line.xpos);
        if (line.linebreak == 0 && !settings.aiflag && settings.ipflag && !settings.hflag) {
            base += settings.pindent;
        }
        int add = 0;
        if (line.indsetflag) add = line.aindent - base;
        else if (line.linebreak == 0) add = 0;
        else if (settings.aiflag) add = line.aindent - base;
        else if (settings.hflag) add = settings.hindent;
        lrepeat(0x20, base - line.xpos);
        line.bindent = line.xpos;
        line.bodypos = linebytes();
        if (line.linebreak == 0) line.findent = line.xpos;
        if (add != 0) fillindent(add);
    }
    line.aindent = line.xpos;
    if (settings.hflag && line.linebreak == 0) line.aindent += settings.hindent;
    if (line.linebreak) bodystart();
    if (line.xpos + 2 > settings.width) {
        // Indentation that leaves fewer than two columns is dropped, prefix included.
        lreset();
        line.bindent = line.aindent = 0;
    }
    line.bodypos = line.colpos[line.bindent];
}

void bodystart() {
    decostart();
    line.osolflag = false;
    if (line.linebreak == 0) line.findent = line.xpos;
}

}  // namespace zam
