// The output writer: lines, line ends, blank compression, kanji shift codes and the
// wl byte limit, raw printer codes, header, footer and write-built-in text.
#include "output/writer.h"

#include <algorithm>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "format/line.h"
#include "output/codelists.h"
#include "output/justify.h"
#include "output/pagination.h"
#include "output/pagestate.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

WriterState writer;

namespace {

inline void put(unsigned char c) { drv.outfile->putbyte(c); }

inline bool halfcode(Code c) { return c >= 0x8540 && c <= 0x869E; }

// Counts n bytes against wl; the byte that passes the limit goes on a new line.
void count(int n) {
    if (!settings.wlflag) return;
    writer.outcount += n;
    if (writer.outcount > settings.wlbytes) {
        outnl();
        writer.wlforced = true;
    }
}

void countlist(const CodeList& list) {
    count(codelength(list));
    outcodelist(list);
}

// In UTF-8 mode the user-defined codes stand for characters Shift-JIS cannot hold, which
// have no JIS code either: the geta mark is written in their place, the first one reported.
constexpr Code usercodefirst = 0xF040, usercodelast = 0xF9FC, getamark = 0x81AC;

Code nojis() {
    if (!writer.toldnojis) {
        writer.toldnojis = true;
        errnote("Character outside Shift-JIS in kanji codes: written as \x81\xAC");
    }
    return getamark;
}

// Bytes a code takes on the output: in UTF-8 mode its UTF-8 form, else its own bytes.
int utf8length(Code code) {
    Utf8Codec* codec = settings.uflag ? utf8codec() : nullptr;
    if (codec) return codec->encodedlength(code);
    return code > 0xFF ? 2 : 1;
}

void kanjiout() {
    if (!codes.K.empty()) countlist(codes.K);
    else if (settings.wkflag && settings.wlflag) count(settings.wkbytes);
    writer.inkanji = false;
}

// A double-byte character under shift handling: half-width codes, kanji-in, JIS.
void shiftpair(Code code) {
    if (!codes.j.empty()) {
        if (halfcode(code)) {
            if (!settings.pnflag) code = w2zen(code);
            if (!writer.inhalf) {
                if (!codes.k.empty() && !writer.inkanji) countlist(codes.k);
                countlist(codes.j);
                writer.inhalf = writer.inkanji = true;
            }
        } else if (writer.inhalf) {
            outcodelist(codes.J);
            writer.inhalf = false;
        }
    }
    if (!codes.k.empty() && !settings.pnflag) {
        if (settings.pjflag && halfcode(code)) code = w2ank(code);
        if (settings.uflag && code >= usercodefirst && code <= usercodelast) code = nojis();
        if (code > 0xFF) code = sjistojis(code, OutsideJis::masked);
    }
    if (!writer.inkanji) {
        if (!codes.k.empty()) countlist(codes.k);
        else if (settings.wkflag && settings.wlflag) count(settings.wkbytes);
        writer.inkanji = true;
    }
    count(codes.k.empty() ? utf8length(code) : 2);
    put(static_cast<unsigned char>(code >> 8));
    put(static_cast<unsigned char>(code));
    writer.heldlead = -1;
}

// The shift path of outbyte: taken when wk is on or kanji-in codes exist.
void shiftbyte(unsigned char c) {
    if (writer.heldlead >= 0 && istrailbyte(c)) {
        shiftpair(static_cast<Code>(writer.heldlead) << 8 | c);
        return;
    }
    if (writer.heldlead < 0 && isleadbyte(c)) {
        writer.heldlead = c;
        return;
    }
    if (writer.inkanji) kanjiout();
    if (writer.inhalf) {
        countlist(codes.J);
        writer.inhalf = false;
    }
    if (writer.heldlead >= 0) {
        count(1);
        put(static_cast<unsigned char>(writer.heldlead));
    }
    if (c == 10) writer.outcount = 0;
    else count(1);
    put(c);
    writer.heldlead = -1;
}

// UTF-8 mode with wl: a character counts the bytes of its UTF-8 form, and its two bytes
// go out together, so a line end that wl forces never falls inside it.
void utf8byte(unsigned char c) {
    if (writer.heldlead >= 0) {
        auto lead = static_cast<unsigned char>(writer.heldlead);
        writer.heldlead = -1;
        if (istrailbyte(c)) {
            count(utf8length(static_cast<Code>(lead) << 8 | c));
            put(lead);
            put(c);
            return;
        }
        count(utf8length(lead));
        put(lead);
    }
    if (isleadbyte(c)) {
        writer.heldlead = c;
        return;
    }
    count(utf8length(c));
    put(c);
}

// True when bytes go out as they are: no kanji shifts to handle, no wl to count.
inline bool plainpath() { return settings.nkflag || (!settings.wkflag && codes.k.empty()); }

// Counts an output byte toward the next progress refresh (every 2,048 bytes).
inline void tick() {
    if (diag.progtick == 0) {
        if (!drv.alldone) progress(false);
        diag.progtick = 2047;
    } else {
        --diag.progtick;
    }
}

}  // namespace

void outbyte(unsigned char c) {
    writer.wlforced = false;
    tick();
    if (plainpath()) {
        if (settings.wlflag && settings.uflag) {
            utf8byte(c);
            return;
        }
        count(1);
        put(c);
        return;
    }
    shiftbyte(c);
}

// Without shifts and wl the bytes go out in runs between progress refreshes.
void outn(const char* s, std::size_t n) {
    if (n == 0) return;
    if (settings.wlflag || !plainpath()) {
        for (std::size_t k = 0; k < n; ++k) outbyte(static_cast<unsigned char>(s[k]));
        return;
    }
    writer.wlforced = false;
    while (n > 0) {
        if (diag.progtick == 0) {
            tick();
            put(static_cast<unsigned char>(*s++));
            --n;
            continue;
        }
        std::size_t run = std::min(n, static_cast<std::size_t>(diag.progtick));
        drv.outfile->write(s, run);
        diag.progtick -= static_cast<int>(run);
        s += run;
        n -= run;
    }
}

void outchar(Code c) {
    if (c > 0xFF) outbyte(static_cast<unsigned char>(c >> 8));
    outbyte(static_cast<unsigned char>(c));
}

void outrepeat(Code c, int n) {
    for (; n > 0; --n) outchar(c);
}

void outnl() {
    if (writer.inkanji) {
        outcodelist(codes.K);
        writer.inkanji = false;
    }
    if (writer.inhalf) {
        outcodelist(codes.J);
        writer.inhalf = false;
    }
    if (writer.heldlead >= 0) {
        put(static_cast<unsigned char>(writer.heldlead));
        writer.heldlead = -1;
    }
    writer.outcount = 0;
    if (writer.wlforced) {
        writer.wlforced = false;
        return;
    }
    if (!codes.L.empty()) {
        outcodelist(codes.L);
        if (!settings.pnflag) {
            drv.outfile->lineend();
            moreline();
            return;
        }
    }
    if (!settings.nrflag && !settings.bflag) put(13);
    put(10);
    drv.outfile->lineend();
    moreline();
}

void outeol() {
    int n = settings.lflag ? settings.lspace + 1 : 1;
    // The body put the start codes of the open decorations into the line (bodystart):
    // those of kinds a, w, v, q, h are closed at its end.
    if (deco.possible && !line.osolflag && page.ppflag) {
        for (int k = kinda; k < kindf; ++k) {
            if (!deco.open[k].empty()) outdecoend(deco.open[k], codes.ends[k]);
        }
    }
    page.pagebroke = 0;
    if (settings.zflag) {
        outbyte(13);
        --n;
    }
    for (; n > 0; --n) {
        if (page.ppflag) outnl();
        ++page.lineno;
        modecountdown();
        if (!settings.pxflag && settings.pgflag && settings.pagelines != 0 &&
            page.lineno > settings.pagelines) {
            page.pagepending = 1;
            page.pagebroke = 1;
            return;
        }
    }
}

namespace {

// Tall characters of a vertical enlargement take two printer lines: under pv 3 the
// line below is only counted, under pv 1 an empty line goes above (pv 2 puts one
// below, after the line end).
void tallbefore() {
    if (settings.pvmode == 3) ++page.lineno;
    else if (settings.pvmode == 1) outeol();
}

}  // namespace

void outline() {
    bool empty = !hasbody();
    if (page.initpending && !codes.r.empty()) outinit();
    if (page.hfchanged) footswitch();
    // Under pw 1 the padded wide characters of enlargement decorations are rewritten.
    if (settings.pwmode == 1 && line.wexpflag) widenfix();
    if ((page.pagebroke || page.linespaced) && empty) {
        // After a full page or sp, empty lines are dropped.
    } else if (line.lineover) {
        if (page.ppflag) outtext(line.xpos);
        if (!line.nolineend) outeol();
    } else {
        // With pagination on, a pending page break comes first; otherwise tall characters
        // of vertical enlargement (pv) add their lines around this one.
        if (!settings.pxflag && settings.pgflag && page.pagepending) pagebreak();
        else if (line.vexpflag && !empty) tallbefore();
        if (page.ppflag) {
            outcodelist(codes.R);
            outrepeat(0x20, settings.poffset);
            // Centred, flush-right, justified lines and lines with fill points are
            // written by the justification; the others as they are.
            alignline();
        }
        if (!line.nolineend) {
            outeol();
            if (line.vexpflag && settings.pvmode == 2 && !page.pagebroke && !empty) outeol();
            if (empty) {
                ++page.spacelines;
            } else {
                page.linespaced = 0;
                page.spacelines = 0;
            }
        }
    }
    lreset();
    line.nolineend = false;
}

void outtext(int column) {
    if (page.initpending && !codes.r.empty()) outinit();
    const char* p = line.linebuf.data();
    int end = line.colpos[column];
    int k = 0;
    if (!line.lineover) {
        while (k < end && p[k] == ' ') ++k;
        outblanks(k);
    }
    outn(p + k, static_cast<std::size_t>(end - k));
}

// Tab positions count from the first column after the left offset.
void outblanks(int n) {
    if (settings.sflag) {
        outrepeat(9, n / settings.stabwidth);
        n %= settings.stabwidth;
    }
    if (settings.szflag) {
        outrepeat(0x8140, n / 2);
        n %= 2;
    }
    outrepeat(settings.pjflag && !settings.pnflag ? 0x8640 : 0x20, n);
}

void outcodes(const char* s, std::size_t n) {
    if (page.initpending && !codes.r.empty()) outinit();
    if (!settings.pnflag && n > 0) drv.outfile->writeraw(s, n);
}

void outcodelist(const CodeList& list) {
    if (list.empty()) return;
    int n = codebuild(list);
    if (!settings.pnflag && n > 0) drv.outfile->writeraw(cbuf.buf.data(), n);
}

void outdecoend(const CodeList& open, const CodeList& ends) {
    int n = codeends(open, ends);
    outcodes(cbuf.buf.data(), static_cast<std::size_t>(n));
}

// Runs from inside outcodes too, while a built code string waits in the buffer.
void outinit() {
    std::string kept(cbuf.buf.data(), cbuf.codelen);
    page.initpending = 0;
    outcodelist(codes.r);
    outcodelist(codes.R);
    codeempty();
    std::copy(kept.begin(), kept.end(), cbuf.buf.begin());
    cbuf.codelen = static_cast<int>(kept.size());
    cbuf.buf[cbuf.codelen] = '\0';
}

void outterm() {
    outcodelist(codes.T);
}

void outhf(const char* text, std::size_t n, bool half) {
    if (!half) {
        outn(text, n);
        return;
    }
    const char* end = text + n;
    while (text < end) {
        auto b = static_cast<unsigned char>(*text++);
        if (text < end && islead(b) && istrailbyte(static_cast<unsigned char>(*text))) {
            outchar(static_cast<Code>(b) << 8 | static_cast<unsigned char>(*text++));
        } else {
            outchar(ank2w(b));
        }
    }
}

void outwrite(const char* text, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (text[k] == '\n') outeol();
        else if (page.ppflag) outbyte(static_cast<unsigned char>(text[k]));
    }
}

}  // namespace zam
