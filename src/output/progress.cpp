// The progress line and the screen pager: what the console shows while output is written.
// Owns no state of its own; the counters live in the diagnostics state.
#include <cstdio>
#include <cstring>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "input/filename.h"
#include "input/sjis.h"
#include "output/pagestate.h"
#include "platform/console.h"
#include "platform/stream.h"

namespace zam {

namespace {

// Spinner frames, shown in the order 0, 5, 4, 3, 2, 1.
constexpr const char* spinner[] = {"-zam->", "za-m>-", "zam>--", "-->zam", "->z-am", ">-zam>"};

void writes(OutStream* out, const char* text) {
    out->write(text, std::strlen(text));
}

}  // namespace

void progress(bool final) {
    if (drv.outistty || drv.inistty || settings.noprogress || drv.filtering) return;
    if (!drv.infile || !drv.outfile) return;
    if (drv.inname != diag.cachein || drv.outname != diag.cacheout) {
        long size = drv.infile->size();
        if (size < 0) return;
        diag.cachein = drv.inname;
        diag.cacheout = drv.outname;
        diag.showin = drv.inname;
        diag.showout = drv.outname;
        if (diag.showin.size() + diag.showout.size() > 38) {
            diag.showin = basename(diag.showin);
            if (diag.showin.size() + diag.showout.size() > 38) diag.showout = basename(diag.showout);
        }
        diag.cachesize = size;
    }
    long size = diag.cachesize;
    if (size <= 0) return;
    long pos = size;
    if (!final) {
        pos = drv.infile->offset();
        if (pos < 0) return;
    }
    int percent = final ? 100 : static_cast<int>(pos * 100 / size);
    unsigned inline_ = static_cast<unsigned>(drv.ilineno - (final ? 1 : 0));
    unsigned outline_ = static_cast<unsigned>(page.lineno - (final ? 1 : 0));
    const char* frame = spinner[final ? 0 : diag.spinidx];
    const char* in_ = diag.showin.c_str();
    const char* out_ = diag.showout.c_str();
    auto plural = [](long n) { return n == 1 ? ' ' : 's'; };
    if (settings.bflag) {
        long outpos = drv.outfile->offset();
        if (outpos >= 0)
            std::fprintf(stderr, "\r%s %5ld Byte%c (%3d%%) %s %s %5ld Byte%c\r", in_, pos,
                         plural(pos), percent, frame, out_, outpos, plural(outpos));
        else
            std::fprintf(stderr, "\r%s %5ld Byte%c (%3d%%) %s %s\r", in_, pos, plural(pos),
                         percent, frame, out_);
    } else if ((settings.pgflag && !settings.pxflag) || page.apageno > 1) {
        std::fprintf(stderr, "\r%s %4u Line%c (%3d%%) %s %s %2d Page%c\r", in_, inline_,
                     plural(inline_), percent, frame, out_, page.apageno, plural(page.apageno));
    } else {
        std::fprintf(stderr, "\r%s %4u Line%c (%3d%%) %s %s %4u Line%c\r", in_, inline_,
                     plural(inline_), percent, frame, out_, outline_, plural(outline_));
    }
    if (final) {
        std::fputc('\n', stderr);
        diag.progshown = false;
    } else {
        diag.progshown = true;
    }
    diag.spinidx = diag.spinidx == 0 ? 5 : diag.spinidx - 1;
}

void endprogress() {
    if (!diag.progshown) return;
    progress(false);
    std::fputc('\n', stderr);
    diag.progshown = false;
}

void moreline() {
    bool console = drv.outistty && !drv.inistty;
    if (settings.dflag && console && settings.dcount > 0) {
        for (int i = 0; i < 16 * settings.dcount; i++) {
            if (keypending()) break;
            shortdelay();
        }
    }
    if (!settings.mflag || !console || diag.morecount <= 0) return;
    if (--diag.morecount > 0) return;
    OutStream* out = drv.outfile;
    for (;;) {
        // Without a keyboard the pager stays silent.
        if (!haskeyboard()) {
            diag.morecount = settings.mlines;
            return;
        }
        writes(out, "-- More --");
        out->flush();
        int key = readkey();
        if (key >= 0 && isleadbyte(static_cast<unsigned char>(key))) {
            int trail = readkey();
            if (trail >= 0) key = key << 8 | trail;
        }
        writes(out, "\r          \r");
        out->flush();
        if (key == 13 || key == 10) {
            diag.morecount = 1;
            return;
        }
        if (key == 27) finish(0);
        if (key == 32 || key == 0x8140) {
            diag.morecount = settings.mlines;
            return;
        }
        if (key < 0) {              // the keyboard went away: stop paging
            diag.morecount = settings.mlines;
            return;
        }
        writes(out, "            <Return> Next line, <Space> Next screen, <ESC> Exit\r");
    }
}

}  // namespace zam
