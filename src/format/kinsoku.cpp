// Kinsoku: character sets, word characters, hanging punctuation, the break column
// of a folded line, sentence ends, and the spaces between Japanese and Western text.
#include "format/kinsoku.h"

#include <array>
#include <bitset>
#include <string>

#include "core/settings.h"
#include "format/fold.h"
#include "format/formatloop.h"
#include "format/linebuf.h"
#include "input/reader.h"
#include "output/justify.h"

namespace zam {

namespace {

// A character set as a bit per code, rebuilt when its text (or nk) changes, so a
// lookup does not decode the whole set for every candidate of a break.
struct SetBits {
    std::string text;          // the set the bits were built from
    bool nk = false;           // nk when they were built (it changes the decoding)
    bool built = false;
    std::bitset<0x10000> bits;

    bool has(Code c, const std::string& set) {
        if (!built || nk != (settings.nkflag != 0) || set != text) build(set);
        return c < 0x10000 && bits[c];
    }
    void build(const std::string& set) {
        text = set;
        nk = settings.nkflag != 0;
        built = true;
        bits.reset();
        const char* p = set.c_str();
        while (*p != '\0') bits[getcode(p)] = true;
    }
};
SetBits ktbits, kdbits, kmbits, kabits, ksbits, kpbits, kbbits;

// The character of the cell from column start, whose cell ends at column end.
inline Code cellcode(int start, int end) {
    int pos = line.colpos[start];
    auto b = static_cast<unsigned char>(line.linebuf[pos]);
    if (pos + 1 < line.colpos[end] && islead(b)) {
        auto t = static_cast<unsigned char>(line.linebuf[pos + 1]);
        if (istrailbyte(t)) return static_cast<Code>(b) << 8 | t;
    }
    return b;
}

// Two-byte half-width characters are tested as their single-byte forms.
inline Code asank(Code c) { return c >= 0x8540 && c <= 0x869E ? w2ank(c) : c; }

inline bool isalpha7(Code c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isupper7(Code c) { return c >= 'A' && c <= 'Z'; }
inline bool islower7(Code c) { return c >= 'a' && c <= 'z'; }

// The fallback switches of findbreak, as they stand for one try.
struct BreakRules {
    bool kk;      // break only after a kt or before a km character
    bool kz;      // break only before a space-like character
    bool kh;      // breaks between two half-width characters allowed
    bool ahead;   // a cut before blanks also looks at the character after them
};

// The tests of one candidate column b between p (before it) and c (at it), in order.
// solid is the first character at or after b that is not a blank: the blanks at a cut
// are skipped, so that character is the one that begins the continuation line. Without
// ahead, c itself is tested (a cut before a blank passes whatever follows the blank).
inline bool breakok(int b, int limit, Code p, Code c, Code solid, const BreakRules& r) {
    if (!r.ahead) solid = c;
    if (b > limit) return false;
    if (r.kz && !isspacelike(c)) return false;
    if (!r.kh && ishalf(p) && ishalf(c) && !isspacelike(c)) return false;
    if (isspacelike(p)) return false;   // the cut goes before the first blank of a run
    if (inkm(p) || inkt(solid) || inkd(solid)) return false;
    if (iswordchar(p) && iswordchar(c)) return false;
    if (p == c && inkb(c)) return false;   // …… ‥‥ ―― stay whole
    if (settings.kjflag && ishalf(p) && !ishalf(c)) return false;
    if (r.kk && !inkt(p) && !inkm(c)) return false;
    return true;
}

// The start column of the cell that ends at column b.
inline int cellbefore(int b) {
    int ps = b - 1;
    while (ps > 0 && line.colpos[ps - 1] == line.colpos[ps]) --ps;
    return ps;
}

// A letter or digit on either side of an apostrophe that keeps a word whole: ASCII, the
// narrow letters of UTF-8 mode, Greek and Cyrillic.
inline bool isletter(Code c) {
    return isalpha7(c) || (c >= '0' && c <= '9') || charclass(c) == cword ||
           (c >= 0x839F && c <= 0x849E);
}
inline bool isapostrophe(Code c) { return c == '\'' || c == 0x8166; }

// The character after the cell at column b: from the line, or from the input when the
// cell ends the line.
Code charafter(int b) {
    int n = colnext(b);
    if (n < line.xpos && n > b) return asank(cellcode(n, line.xpos));
    Code c = readc();
    unreadc(c);
    return asank(c);
}

// Characters that belong together in UTF-8 mode: no break at a no-break space, before a
// mark that stands alone, beside a joiner (in the cell before b or alone), nor at an
// apostrophe between two letters (qu’ils, don't).
bool heldtogether(int ps, int b, Code p, Code c) {
    CharClass pk = charclass(p), ck = charclass(c);
    if (pk == cnobreak || ck == cnobreak || pk == cjoiner || ck == cjoiner || ck == cmark)
        return true;
    int start = line.colpos[ps], end = line.colpos[b];
    if (end - start >= 3) {
        auto hi = static_cast<unsigned char>(line.linebuf[end - 2]);
        auto lo = static_cast<unsigned char>(line.linebuf[end - 1]);
        if (charclass(static_cast<Code>(hi) << 8 | lo) == cjoiner) return true;
    }
    if (isapostrophe(p) && isletter(c)) {
        return ps > line.bindent && isletter(asank(cellcode(cellbefore(ps), ps)));
    }
    if (isapostrophe(c) && isletter(p)) return isletter(charafter(b));
    return false;
}

// The first character the input holds after its blanks, which are pushed back with
// it; 0 when a line end or the end of input comes first, or too many blanks (a cut
// there leaves the continuation line to the next input line, which is not judged).
Code peeksolid() {
    constexpr int most = 16;
    std::array<Code, most + 1> seen{};
    int n = 0;
    Code c;
    do c = seen[n++] = readc();
    while (isblankcode(c) && n <= most);
    while (n > 0) unreadc(seen[--n]);
    return isspacelike(c) || c == endofinput ? 0 : c;
}

// The first character at or after column s (the overflowing one) that is not a
// blank, read from the input when the blanks reach the line end.
Code solidfrom(int s) {
    const auto& colpos = line.colpos;
    for (int k = s; k < line.xpos;) {
        Code c = asank(cellcode(k, line.xpos));
        if (!isspacelike(c)) return c;
        int n = k + 1;
        while (n < line.xpos && colpos[n] == colpos[k]) ++n;
        k = n;
    }
    return asank(peeksolid());
}

// Walks back from s to the first candidate that passes; when none does, falls back
// to kk off, then kz off, then kh on. Returns a column at or before the body start when
// no try found a cut.
int findbreakwith(int s, Code solid, const BreakRules& r) {
    int bindent = line.bindent;
    int limit = fold.foldlimit != 0 ? fold.foldlimit
                                    : settings.width + (settings.koflag ? 0 : 2);
    int b = s;
    Code c = asank(cellcode(s, line.xpos));
    Code first = solid;
    while (b > bindent) {
        if (!isspacelike(c)) solid = c;
        int ps = cellbefore(b);   // the start of the character before b
        Code p = asank(cellcode(ps, b));
        if (breakok(b, limit, p, c, solid, r) && !(chars.utf8 && heldtogether(ps, b, p, c)))
            return b;
        b = ps;
        c = p;
    }
    if (r.kk) return findbreakwith(s, first, {false, r.kz, r.kh, r.ahead});
    if (r.kz) return findbreakwith(s, first, {r.kk, false, r.kh, r.ahead});
    if (!r.kh) return findbreakwith(s, first, {r.kk, r.kz, true, r.ahead});
    return bindent;
}

}  // namespace

bool inkt(Code c) { return ktbits.has(c, settings.ktchars); }
bool inkd(Code c) { return !settings.kdchars.empty() && kdbits.has(c, settings.kdchars); }
bool inkb(Code c) { return !settings.kbchars.empty() && kbbits.has(c, settings.kbchars); }
bool inkm(Code c) { return kmbits.has(c, settings.kmchars); }
bool inks(Code c) { return ksbits.has(c, settings.kschars); }
bool inkp(Code c) { return kpbits.has(c, settings.kpchars); }

bool iswordchar(Code c) {
    if (c >= chars.userfrom) {
        // Narrow letters of UTF-8 mode are half-width alphanumerics; a mark goes with its
        // letter.
        CharClass k = charclass(c);
        if (settings.kcflag == 0 && (k == cword || k == cmark)) return true;
    } else if (c < 0x100) {
        if (settings.kcflag == 0 && ((c >= '0' && c <= '9') || isalpha7(c))) return true;
    } else if (settings.knflag == 0) {
        if ((c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A) ||
            (c >= 0x824F && c <= 0x8258) || (c >= 0x839F && c <= 0x849E)) {
            return true;
        }
    }
    return !settings.kachars.empty() && kabits.has(c, settings.kachars);
}

bool canhang(Code c, int s) {
    if (settings.koflag || settings.kxflag || fold.hangflag || s > settings.width) return false;
    return isblankcode(c) || (inkt(c) && !inkd(c));
}

// A cut before blanks is first judged by the character after them too, so that no
// line starts with a kt character that blanks kept from the cut. When that leaves no
// cut at all, the cut the character before the blanks allows is still better than the
// last resort, which cuts at s whatever the characters are (and may start the line
// with the very kt character the first tries kept off it).
int findbreak(int s) {
    int bindent = line.bindent;
    if (settings.kxflag || s <= bindent) return s;
    BreakRules r{settings.kkflag != 0, settings.kzflag != 0, settings.khflag != 0, true};
    Code solid = solidfrom(s);
    int b = findbreakwith(s, solid, r);
    if (b <= bindent) {
        r.ahead = false;
        b = findbreakwith(s, solid, r);
    }
    return b > bindent ? b : s;
}

bool sentend(Code c) {
    if (!isupper7(w2ank(c))) return false;
    int bindent = line.bindent;
    int e = colstart(line.xpos);
    if (e <= bindent || w2ank(charat(e)) != 0x20) return false;
    int at = colstart(e);
    if (at <= bindent) return false;
    Code p = w2ank(charat(at));
    if (p == ')' || p == '\'' || p == '"') {
        at = colstart(at);
        if (at <= bindent) return false;
        p = w2ank(charat(at));
    }
    if (p != '.' && p != '!' && p != '?') return false;
    // The word before the mark: letters counted in n, g the leftmost seen so far.
    int n = 0;
    Code g = 0;
    int k = colstart(at);
    for (; k >= bindent && k >= 0; k = colstart(k)) {
        Code l = w2ank(charat(k));
        if (!isalpha7(l)) break;
        if (p != '.') return true;
        if (isupper7(g) || n == 4) return true;   // an all-capitals word, or a long one
        ++n;
        g = l;
    }
    if (n == 0) return k >= bindent && k >= 0 && ishalf(charat(k));
    return islower7(g);
}

Code joinsep(Code last, Code next, bool& sentencecheck) {
    sentencecheck = false;
    if (settings.kfflag) return 0;
    if (last == next && inkb(last)) return 0;   // the two halves of …… meet again
    if (settings.kjflag) return ishalf(last) ? 0x20 : 0;
    if (isspacelike(last)) return 0;
    bool lh = ishalf(last), nh = ishalf(next);
    if (lh && nh) {
        sentencecheck = settings.keflag != 0;
        return 0x20;
    }
    if (lh) return (isjapanese(next) && !settings.ssflag) || iswordchar(next) ? 0x20 : 0;
    if (nh) return (isjapanese(last) && !settings.ssflag) || iswordchar(last) ? 0x20 : 0;
    if (iswordchar(last) && iswordchar(next)) return settings.shflag ? 0x20 : 0x8140;
    return 0;   // Japanese text is joined without a space
}

void textspacing(Code c) {
    auto p = static_cast<Code>(loop.prevc);
    if (p == 0x20 || p == 0x8640) {
        bool handled = settings.sjflag && sjspace(c);
        if (!handled && settings.ssflag) ssspace(c);
    } else if (settings.asflag && asspace(p, c)) {
        if (!settings.ssflag) laddc(0x20);
        loop.prevc = 0x20;
    }
    if ((settings.aflag | settings.abflag) != 0 || loop.alignwas) {
        if (isgap(static_cast<Code>(loop.prevc), c)) addgap(line.xpos);
    }
}

bool sjspace(Code c) {
    if (isfullsym(c) && inkp(c)) {
        int e = colstart(line.xpos);   // the blank
        int b = colstart(e);           // the character before it
        if (b >= line.bindent) {
            Code blank = charat(e);
            if ((blank == 0x20 || blank == 0x8640) && !cellmore(e)) {
                line.xpos = e;
                loop.prevc = static_cast<int>(charat(b));
            }
            return true;
        }
    }
    if (settings.keflag && sentend(c)) {
        laddc(0x20);
        return true;
    }
    return false;
}

void ssspace(Code c) {
    int e = colstart(line.xpos);
    int b = colstart(e);
    if (b < line.bindent) return;
    Code p = charat(b);
    if (isspacelike(p)) return;
    bool between = (ishalf(c) && isjapanese(p)) || (isjapanese(c) && ishalf(p));
    Code blank = charat(e);
    if (between && (blank == 0x20 || blank == 0x8640) && !cellmore(e)) {
        line.xpos = e;
        loop.prevc = static_cast<int>(p);
    }
}

bool asspace(Code p, Code c) {
    if (ishalf(p)) return isjapanese(c) && !isspacelike(p) && !inkm(p);
    return isjapanese(p) && ishalf(c) && !inkt(c);
}

bool isgap(Code p, Code c) {
    if (p == 0x20 || p == 0x8640 || p == 0x8140 || (isfullsym(p) && inks(p))) {
        return !(isfullsym(c) && inks(c));
    }
    return isfullsym(c) && inkp(c) && !isspacelike(p) && !(isfullsym(p) && inkp(p));
}

}  // namespace zam
