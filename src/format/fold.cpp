// Folding at the margin and joining of input lines: the kinsoku rules choose the cut
// and the separator, the rest of a folded line is carried to the continuation line.
#include "format/fold.h"

#include <array>
#include <cstring>

#include "core/diag.h"
#include "core/settings.h"
#include "format/deco.h"
#include "format/formatloop.h"
#include "format/kinsoku.h"
#include "format/linebuf.h"
#include "input/reader.h"
#include "output/writer.h"

namespace zam {

FoldState fold;

namespace {

// The rest of a folded line while the continuation line is started.
struct HeldRest {
    std::array<char, linebufsize> bytes{};
    std::array<int, maxcols + 1> cols{};   // offset of each column in bytes
    int len = 0;                           // bytes held
    int ncols = 0;                         // columns held
    int from = 0;                          // column of the first held cell in the old line
};
HeldRest held;

// First column after the cell that starts at column c, at most end.
int cellafter(int c, int end) {
    int n = c + 1;
    while (n < end && line.colpos[n] == line.colpos[c]) ++n;
    return n;
}

// The character at the start of the cell at column c (before the cell end).
Code codeat(int c, int end) {
    int pos = line.colpos[c];
    auto b = static_cast<unsigned char>(line.linebuf[pos]);
    if (pos + 1 < line.colpos[cellafter(c, end)] && islead(b)) {
        auto t = static_cast<unsigned char>(line.linebuf[pos + 1]);
        if (istrailbyte(t)) return static_cast<Code>(b) << 8 | t;
    }
    return b;
}

// Holds the blanks at the cut from column b on without their own bytes, so only the
// codes their cells hold stay, and then the rest up to column e.
void holdrest(int b, int e) {
    held.len = 0;
    while (b < e) {
        Code c = codeat(b, e);
        if (!isspacelike(c)) break;
        int own = line.colpos[b] + (c > 0xFF ? 2 : 1);
        b = cellafter(b, e);
        int more = line.colpos[b] - own;
        std::memcpy(held.bytes.data() + held.len, line.linebuf.data() + own, more);
        held.len += more;
    }
    int from = line.colpos[b] - held.len;   // the codes begin the first held cell
    std::memcpy(held.bytes.data() + held.len, line.linebuf.data() + line.colpos[b],
                line.colpos[e] - line.colpos[b]);
    held.len = line.colpos[e] - from;
    held.ncols = e - b;
    held.from = b;
    held.cols[0] = 0;
    for (int k = 1; k <= held.ncols; ++k) held.cols[k] = line.colpos[b + k] - from;
}

// True when the held rest has no double-byte character (no byte above 0x7F).
bool singlebytes() {
    unsigned char any = 0;
    for (int k = 0; k < held.len; ++k) any |= static_cast<unsigned char>(held.bytes[k]);
    return any < 0x80;
}

// Appends the held rest to the continuation line and counts its byte-width changes.
void putrest() {
    int start = linebytes();
    int s = line.xpos;
    if (start + held.len > linebytemax || s + held.ncols > maxcols - maxcell) {
        fatalmsg("Line buffer over");
    }
    std::memcpy(line.linebuf.data() + start, held.bytes.data(), held.len);
    for (int k = 0; k <= held.ncols; ++k) line.colpos[s + k] = start + held.cols[k];
    line.xpos = s + held.ncols;
    if (singlebytes()) {
        if (line.kanjimode) {
            line.kanjimode = false;
            ++line.shiftcount;
        }
        return;
    }
    for (int k = s; k < line.xpos; k = cellafter(k, line.xpos)) {
        bool dbl = codeat(k, line.xpos) > 0xFF;
        if (dbl != line.kanjimode) {
            line.kanjimode = dbl;
            ++line.shiftcount;
        }
    }
}

// Cuts the line once for the character at column s; returns the column at which the
// carried rest begins on the continuation line, or -1 when nothing was carried.
int foldonce(int s) {
    int e = line.xpos;
    int b = findbreak(s);
    line.xpos = b;
    trimtail();
    decoat();
    ++line.linebreak;
    int room = line.indsetflag ? settings.width : b;
    if (room - 2 <= line.aindent) line.aindent = line.bindent;
    line.byteroom += line.colpos[e] - linebytes();

    // Skip the blanks at the cut; bytes a blank's cell holds beyond the blank stay.
    holdrest(b, e);

    outline();
    startline();
    int at = line.xpos;
    if (held.ncols == 0) {
        if (held.len > 0) lputcode(held.bytes.data(), held.len);
        skipblanks();
        decoback(e, at);
        at = -1;
    } else {
        putrest();
        decoback(held.from, at);
    }
    if (!deco.open[kindv].empty() || !deco.open[kindq].empty()) line.vexpflag = 1;
    if (wideopen() || halfopen()) line.wexpflag = 1;
    return at;
}

// The first cell of the carried rest, from column at, that passes the width and may not
// hang there, as if its characters were added one by one; -1 when the rest keeps to
// the width but for one hanging character.
int overflowfrom(int at) {
    fold.hangflag = false;
    for (int k = at; k < line.xpos;) {
        int n = cellafter(k, line.xpos);
        if (n <= settings.width) {
            fold.hangflag = false;
        } else if (canhang(codeat(k, line.xpos), k)) {
            fold.hangflag = true;
        } else {
            return k;
        }
        k = n;
    }
    return -1;
}

}  // namespace

// A rest carried far back can itself pass the width: it is folded again, as often as it
// takes. Each fold cuts after the body start, so the rest gets shorter every time.
void foldline(int s) {
    for (;;) {
        int at = foldonce(s);
        if (at < 0 || !settings.wflag || line.xpos <= settings.width) return;
        s = overflowfrom(at);
        if (s <= line.bindent) return;   // none, or the body's first cell is too wide
    }
}

void joinline() {
    Code last = line.xpos > 0 ? charat(colstart(line.xpos)) : static_cast<Code>(loop.prevc);
    Code next = readc();
    unreadc(next);
    if (next == endofinput) return;
    if (isblankcode(next)) {
        skipblanks();
        next = readc();
        unreadc(next);
        if (next == endofinput) return;
        loop.solflag = 0;
    }
    bool sentencecheck = false;
    Code sep = joinsep(last, next, sentencecheck);
    if (sep != 0) {
        laddc(sep);
        // Western text (ke): a second space after a sentence end.
        if (sentencecheck && sentend(next)) laddc(0x20);
        loop.curc = static_cast<int>(sep);
    }
    if (loop.curc >= 10 && loop.curc <= 13) loop.curc = 0;
}

}  // namespace zam
