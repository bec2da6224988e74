// Line buffer operations: adding character cells, tabs and control characters,
// raw code bytes, trimming, and walking the line by columns.
#include "format/linebuf.h"

#include <algorithm>
#include <cstring>

#include "core/diag.h"
#include "core/settings.h"
#include "format/fold.h"
#include "format/formatloop.h"
#include "format/kinsoku.h"
#include "output/codelists.h"
#include "output/pagination.h"
#include "output/writer.h"
#include "platform/utf8.h"

namespace zam {

LineState line;

namespace {

// A line that would pass its bytes or columns ends the run: nothing is written past
// linebuf and no text is dropped silently.
[[noreturn]] void linefull() {
    fatalmsg("Line buffer over");
}

// Without w, a line that passes column 250 is written without a line end and the
// text goes on in the emptied buffer on the same output line.
void flushline() {
    line.nolineend = true;
    outline();
    line.lineover = true;
}

// A tab without t: byte 9 whose cell runs to the next multiple of the t value. Near
// the end of the column array it is stored as a one-column character instead.
void rawtab() {
    int s = line.xpos;
    int stop = (s / settings.tabwidth + 1) * settings.tabwidth;
    if (s >= flushcol || stop > maxcols - maxcell) {
        laddc(9);
        return;
    }
    int pos = line.colpos[s];
    if (pos >= linebytemax) linefull();
    line.linebuf[pos] = 9;
    if (line.kanjimode) {
        line.kanjimode = false;
        ++line.shiftcount;
    }
    for (int k = s + 1; k < stop; ++k) line.colpos[k] = pos;
    line.colpos[stop] = pos + 1;
    line.xpos = stop;
}

// A tab with t: blanks (or the sk byte) to the next stop counted from the body start.
void expandtab() {
    int n = line.xpos < line.bindent ? line.xpos : line.xpos - line.bindent;
    Code fill = settings.skflag ? static_cast<Code>(settings.skchar) : 0x20;
    lrepeat(fill, settings.tabwidth - n % settings.tabwidth);
}

}  // namespace

void lreset() {
    line.xpos = 0;
    line.colpos[0] = 0;
    line.kanjimode = false;
    line.shiftcount = 0;
    line.shiftcost = settings.wkflag ? settings.wkbytes
                                     : codelength(codes.k);
    line.byteroom = settings.wlbytes;
}

void lputc(Code c) {
    switch (c) {
    case 9:
        if (settings.tflag) expandtab();
        else rawtab();
        return;
    case 10:
    case 11:
    case 12:
    case 13:
        // A line end inside the quote prefix is kept as a character: acting on it
        // would start the line again from inside its own start.
        if (line.setup) {
            laddc(c);
            return;
        }
        if (c == 10) {
            outline();
            newpara();
            return;
        }
        if (hasbody()) {
            line.nolineend = true;
            outline();
        }
        // A form feed ends the page: with pagination on, with its footer and the next
        // header; without, it is passed on and counts a page.
        if (c == 12) pagebreak();
        else outbyte(static_cast<unsigned char>(c));
        newpara();
        return;
    default:
        laddc(c);
    }
}

namespace {

// Enlargement decorations: a cell is drawn double width while a w or q decoration is
// open and half width while an h decoration is; under pw 1 and 2 the printer expects
// fill spaces inside the widened cell. Ends the cell of width w at column s whose bytes
// end at pos, and returns the new line end [cols]. Out of line, so that pos stays in a
// register on the common path.
[[gnu::noinline]] int enlarge(Code c, int w, int s, int pos) {
    if (wideopen()) w *= 2;
    if (halfopen() && w >= 2) w /= 2;
    int fill = 0;
    if (settings.pwmode == 1 || settings.pwmode == 2) {
        if (w == 4) fill = 2;
        else if (w == 2 && ishalf(c)) fill = 1;
    }
    if (pos + fill > linebytemax) linefull();
    for (; fill > 0; --fill) line.linebuf[pos++] = ' ';
    for (int k = s + 1; k < s + w; ++k) line.colpos[k] = line.colpos[s];
    line.xpos = s + w;
    line.colpos[s + w] = pos;
    return s + w;
}

// A combining mark, variation selector or joiner (UTF-8 mode) after a body character is
// stored in that character's cell and takes no column: it is never parted from it. At the
// start of a line it takes a column of its own.
[[gnu::noinline]] bool joincell(Code c, int s, int pos) {
    if (line.setup || s <= line.bindent || line.osolflag) return false;
    if (!line.kanjimode) {
        line.kanjimode = true;
        ++line.shiftcount;
    }
    line.linebuf[pos] = static_cast<char>(c >> 8);
    line.linebuf[pos + 1] = static_cast<char>(c);
    line.colpos[s] = pos + 2;
    return true;
}

// Stores the cell of c at column s (byte pos) and returns the new line end [cols]; a
// double-byte c takes one column when narrow is set. Inline: laddc runs it for every
// character.
[[gnu::always_inline]] inline int putcell(Code c, int s, int pos, bool narrow) {
    int w = 1;
    if (c < 0x100) {
        if (line.kanjimode) {
            line.kanjimode = false;
            ++line.shiftcount;
        }
        line.linebuf[pos++] = static_cast<char>(c);
    } else {
        if (!line.kanjimode) {
            line.kanjimode = true;
            ++line.shiftcount;
        }
        line.linebuf[pos] = static_cast<char>(c >> 8);
        line.linebuf[pos + 1] = static_cast<char>(c);
        pos += 2;
        if (!narrow) {
            w = 2;
            line.colpos[s + 1] = line.colpos[s];
        }
    }
    if (line.wexpflag && settings.pwmode != 0 && !line.osolflag) [[unlikely]]
        return enlarge(c, w, s, pos);
    line.xpos = s + w;
    line.colpos[s + w] = pos;
    return s + w;
}

// The character that starts at column s passed the margin: the line is folded, unless
// it is the one closing mark (or blank) of the line that may hang in the margin.
void overmargin(int s) {
    if (canhang(charat(s), s)) {
        fold.hangflag = true;
        return;
    }
    foldline(s);
    fold.hangflag = false;
}

// Prefix and indentation that reach width - 2 are dropped by startline anyway, so
// while they are put they are neither folded nor stored past that column.
void setupcell(Code c) {
    int s = line.xpos;
    int pos = line.colpos[s];
    if (s + 2 <= settings.width && s <= maxcols - maxcell && pos <= linebytemax - 2) {
        putcell(c, s, pos, c > 0xFF && (isnarrowdb(c) || isjoiningdb(c)));
    }
}

// With wl: the character that leaves no byte room is folded to the next line.
void bytelimit(int s, int xpos) {
    int bytes = line.colpos[xpos];
    // In UTF-8 mode the limit counts the bytes the line takes once written as UTF-8.
    if (Utf8Codec* codec = settings.uflag ? utf8codec() : nullptr) {
        const auto* p = reinterpret_cast<const unsigned char*>(line.linebuf.data());
        bytes = static_cast<int>(codec->encodedsize(p, static_cast<std::size_t>(bytes)));
    }
    line.byteroom = settings.wlbytes - bytes - line.shiftcount * line.shiftcost;
    if (line.byteroom < 0) {
        foldline(s);
        fold.hangflag = false;
    } else if (settings.wflag) {
        if (xpos <= settings.width) fold.hangflag = false;
        else overmargin(s);
    } else if (xpos > flushcol) {
        flushline();
    }
}

// After the cell of the character at column s, the line ending at column xpos: the
// byte limit, the margin, the flush of a long line without w.
[[gnu::always_inline]] inline void settle(int s, int xpos) {
    if (settings.wlflag) return bytelimit(s, xpos);
    if (settings.wflag) {
        if (xpos <= settings.width) fold.hangflag = false;
        else overmargin(s);
    } else if (xpos > flushcol) {
        flushline();
    }
}

// A code of a row the character model decides that is not narrow: two columns, or a mark
// or joiner that joins the cell before it.
[[gnu::noinline]] void laddmodel(Code c, int s, int pos) {
    bool narrow = isnarrowdb(c);
    if (!narrow && isjoiningdb(c)) {
        if (joincell(c, s, pos)) return;
        narrow = true;   // no cell before it: a column of its own
    }
    settle(s, putcell(c, s, pos, narrow));
}

}  // namespace

// The common path (a half-width letter, w on, no wl, no pj) is kept short: it runs
// for nearly every byte of the input.
void laddc(Code c) {
    if (settings.pjflag && c < 0x100 && !settings.pnflag) c = ank2w(c);
    if (line.setup) return setupcell(c);
    int s = line.xpos;
    int pos = line.colpos[s];
    if (s > maxcols - maxcell || pos > linebytemax - 2) linefull();
    if (c < 0x100) return settle(s, putcell(c, s, pos, false));
    // Kanji and the other plain rows take two columns; the rest the character model
    // decides (the two-byte half-width forms, and the codes of UTF-8 mode).
    if (chars.rows[c >> 8]) [[unlikely]] {
        if (isnarrowdb(c)) return settle(s, putcell(c, s, pos, true));
        return laddmodel(c, s, pos);
    }
    settle(s, putcell(c, s, pos, false));
}

void lrepeat(Code c, int n) {
    if (n <= 0) return;
    // While the prefix and indentation are put, cells past the margin are dropped, and
    // each repeat takes a column: a count beyond the columns of a line (an indentation
    // a macro set with setind) would only spin.
    if (line.setup) n = std::min(n, maxcols);
    if (settings.szflag && (c == 0x20 || c == 0x8640)) {
        for (int k = n / 2; k > 0; --k) lputc(0x8140);
        n %= 2;
    }
    for (; n > 0; --n) lputc(c);
}

void lputs(const char* s) {
    while (*s != '\0') lputc(getcode(s));
}

void lputn(const char* s, std::size_t len) {
    const char* end = s + len;
    while (s < end) {
        auto b = static_cast<unsigned char>(*s++);
        if (s < end && islead(b) && istrailbyte(static_cast<unsigned char>(*s))) {
            lputc(static_cast<Code>(b) << 8 | static_cast<unsigned char>(*s++));
        } else {
            lputc(b);
        }
    }
}

void lputcode(const char* s, std::size_t len) {
    if (settings.pnflag || len == 0) return;
    int end = linebytes();
    if (len > static_cast<std::size_t>(linebytemax - end)) linefull();
    std::memcpy(line.linebuf.data() + end, s, len);
    line.colpos[line.xpos] = end + static_cast<int>(len);
}

void trimtail() {
    while (line.xpos > 0) {
        int s = colstart(line.xpos);
        if (!isblankcode(charat(s)) || cellmore(s)) return;
        line.xpos = s;
    }
}

int colstart(int c) {
    if (c <= 1) return c - 1;
    int s = c - 1;
    while (s > 0 && line.colpos[s - 1] == line.colpos[s]) --s;
    return s;
}

int colnext(int c) {
    int n = c + 1;
    while (n < line.xpos && line.colpos[n] == line.colpos[c]) ++n;
    return n < line.xpos ? n : line.xpos;
}

Code charat(int c) {
    int pos = line.colpos[c];
    auto b = static_cast<unsigned char>(line.linebuf[pos]);
    if (pos + 1 < line.colpos[colnext(c)] && islead(b)) {
        auto t = static_cast<unsigned char>(line.linebuf[pos + 1]);
        if (istrailbyte(t)) return static_cast<Code>(b) << 8 | t;
    }
    return b;
}

bool cellmore(int c) {
    int bytes = line.colpos[colnext(c)] - line.colpos[c];
    return bytes > (charat(c) > 0xFF ? 2 : 1);
}

}  // namespace zam
