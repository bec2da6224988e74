// Justification: the stretch-point table of the current line, the choice between a
// plain and a spread line, the division of the free columns over the points with the
// alternation of surplus blanks, the byte limit, and the widths of enlarged characters.
#include "output/justify.h"

#include <algorithm>

#include "core/settings.h"
#include "format/line.h"
#include "output/codelists.h"
#include "output/writer.h"

namespace zam {

AlignState align;

namespace {

// The character whose bytes begin at byte offset pos of the line.
Code codeatpos(int pos) {
    const char* p = line.linebuf.data() + pos;
    return getcode(p);
}

// Under wl: charges k copies of fill, and a shift pair when the fill's byte width
// differs from both neighbours; no copies when the line's bytes run out.
int chargebytes(Code fill, Code before, Code next, int k) {
    bool shift;
    if (fill > 0xFF) {
        line.byteroom -= 2 * k;
        shift = before <= 0xFF && next <= 0xFF;
    } else {
        line.byteroom -= k;
        shift = before > 0xFF && next > 0xFF;
    }
    if (line.byteroom >= 0 && shift) {
        int cost = settings.wkflag ? settings.wkbytes : codelength(codes.k);
        line.byteroom -= 2 * cost;
    }
    return line.byteroom < 0 ? 0 : k;
}

}  // namespace

// The table stays in column order (justify writes the line from point to point); a
// point given for an earlier column (setaj) goes before the later ones.
void addstretch(int column, int kind) {
    if (kind != gappoint) align.fixstretch = true;
    if (align.nstretch >= maxstretch) return;
    int at = align.nstretch++;
    for (; at > 0 && align.stretch[at - 1].column > column; --at)
        align.stretch[at] = align.stretch[at - 1];
    align.stretch[at] = {static_cast<std::uint16_t>(column), static_cast<std::int16_t>(kind)};
}

void clearstretch() {
    align.fixstretch = false;
    align.nstretch = 0;
}

int nextstretch(int i) {
    for (int j = i + 1; j < align.nstretch; ++j) {
        const StretchPoint& sp = align.stretch[j];
        if (align.fixstretch) {
            if (sp.kind != gappoint && sp.column <= line.xpos) return j;
        } else if (sp.kind == gappoint && sp.column > align.stretchlow &&
                   sp.column < line.xpos) {
            return j;
        }
    }
    return align.nstretch;
}

void alignline() {
    if (align.fixstretch) {
        justify();
    } else if (settings.acflag) {
        align.nstretch = 0;
        addstretch(0, fillprev);
        addstretch(line.xpos, fillnext);
        justify();
    } else if (settings.arflag) {
        align.nstretch = 0;
        addstretch(0, fillprev);
        justify();
    } else if (settings.abflag && align.nstretch > 0) {
        line.aindent = line.bindent;
        justify();
    } else if (line.linebreak != 0 && align.nstretch > 0) {
        justify();   // a folded line; the last line of a paragraph stays as it is
    } else {
        outtext(line.xpos);
        align.alignflip = false;
    }
}

void justify() {
    AlignState& a = align;
    if (a.fixstretch) a.alignflip = false;
    a.stretchlow = line.linebreak > 1 ? line.aindent : std::max(line.findent, line.aindent);
    int first = nextstretch(-1);
    int n = 0, last = first;
    for (int i = first; i < a.nstretch; i = nextstretch(i)) {
        ++n;
        last = i;
    }
    int free = settings.width - line.xpos;
    int head = line.xpos, q = 0, r = 0;
    if (free > 0 && n > 0) {
        int c0 = a.stretch[first].column;
        q = free / n;
        r = free % n;
        if (!a.fixstretch && !settings.abflag && q + (r != 0 ? 1 : 0) > settings.amax) {
            q = r = 0;   // wider gaps than amax allows: the line stays as it is
        } else {
            head = c0 == 0 ? 0 : colstart(c0);
            if (!a.alignflip) r = n - r;
        }
    }
    if (!settings.snflag) {
        trimtail();
        head = std::min(head, line.xpos);
        // A point that the trim left past the end of the line is skipped, the first
        // one too: its bytes are gone.
        if (first < a.nstretch) first = nextstretch(first - 1);
    }
    int p = 0;   // write position [bytes]
    if (head > 0) {
        outtext(head);
        if (head == line.xpos) return;
        p = line.colpos[head];
    }
    const char* buf = line.linebuf.data();
    int end = line.colpos[line.xpos];
    for (int i = first; i < a.nstretch; i = nextstretch(i)) {
        int prev = p;
        int kind = a.stretch[i].kind;
        int c = a.stretch[i].column;
        int ci = c == 0 ? 0 : colstart(c);
        // The cell before the point ends where the next cell starts: found by columns, a
        // lone lead byte at the end of the line is one byte (the byte after it is not
        // the line's), and a cell holding a mark after its character is kept whole.
        if (c != 0) p = line.colpos[kind == fillnext ? c : colnext(ci)];
        Code next = c >= line.xpos ? 0x20 : codeatpos(p);
        Code before = c == 0 ? 0x20 : charat(ci);
        Code fill = kind == fillnext ? next : kind == fillprev ? before : 0x20;
        if (fill == 0x20 && settings.pjflag && !settings.pnflag) fill = 0x8640;
        outn(buf + prev, static_cast<std::size_t>(p - prev));

        int k = (a.alignflip && r != 0) || (!a.alignflip && r == 0) ? q + 1 : q;
        int w = ishalf(fill) ? 1 : 2;
        if (!(kind == fillprev && c == 0)) {
            int t = kind == fillnext ? c : ci;
            if (widened(t)) w *= 2;
            if (w > 1 && narrowed(t)) w /= 2;
        }
        if (w > 1) {
            // A fill of w columns takes k / w copies; the columns left over go to a
            // later gap.
            int rem = k % w;
            k /= w;
            if (a.alignflip) {
                r += rem;
            } else if (rem < r) {
                r -= rem;
            } else if (r != 0 && i != last) {
                k += 1;
                r = r - rem + w;
            }
        }
        if (r != 0) --r;
        if (settings.wlflag) k = chargebytes(fill, before, next, k);
        // Blanks are never written at the end of a line.
        if (p != end || (fill != 0x20 && fill != 0x8640)) outrepeat(fill, k);
    }
    outn(buf + p, static_cast<std::size_t>(end - p));
    if (!a.fixstretch) a.alignflip = !a.alignflip;
}

bool widened(int t) {
    if (settings.pwmode == 0) return false;
    if (t >= line.xpos) return wideopen();
    const auto& pos = line.colpos;
    if (colwidth(charat(t)) == 1) return pos[t + 1] == pos[t];
    return t + 2 <= line.xpos && pos[t + 2] == pos[t];
}

bool narrowed(int t) {
    if (settings.pwmode == 0) return false;
    if (t >= line.xpos) return halfopen();
    if (colwidth(charat(t)) == 1) return false;
    return line.colpos[t + 1] != line.colpos[t];
}

void widenfix() {
    char* buf = line.linebuf.data();
    for (int c = 0; c < line.xpos; c = colnext(c)) {
        int pos = line.colpos[c];
        int len = charlen(buf + pos);
        int e = pos + len;
        int nx = line.colpos[colnext(c)];
        if (e >= nx || buf[e] != ' ') continue;
        if (len == 2 && e + 1 < nx && buf[e + 1] == ' ') {
            // blank, character, blank: the wide character centred in its cell
            buf[e] = buf[pos + 1];
            buf[pos + 1] = buf[pos];
            buf[pos] = ' ';
        } else if (len == 1) {
            Code z = tozen(static_cast<unsigned char>(buf[pos]));
            buf[pos] = static_cast<char>(z > 0xFF ? z >> 8 : 0);
            buf[e] = static_cast<char>(z & 0xFF);
        }
    }
}

}  // namespace zam
