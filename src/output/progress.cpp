// The progress line and the screen pager: what the console shows while output is written.
// Owns no state of its own; the counters live in the diagnostics state.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "input/filename.h"
#include "output/pagestate.h"
#include "platform/console.h"
#include "platform/stream.h"

namespace zam {

namespace {

// Spinner frames, shown in the order 0, 5, 4, 3, 2, 1.
constexpr const char* spinner[] = {"-zam->", "za-m>-", "zam>--", "-->zam", "->z-am", ">-zam>"};

constexpr const char* hint = "            <Return> Next line, <Space> Next screen, <ESC> Exit\r";
// Blanks over the whole hint (the prompt is written over its leading blanks only).
constexpr const char* hinterase =
    "\r                                                               \r";
static_assert(std::char_traits<char>::length(hint) + 1 ==
              std::char_traits<char>::length(hinterase));

// What a key does at the "-- More --" prompt.
enum class MoreKey { line, screen, exit, other };

// Keys by the bytes they send (a full-width space as its Shift-JIS code, also when a
// UTF-8 terminal typed it). Down goes on by a line as Return does, PgDn by a screen as
// Space does; ESC alone ends; every other key, function keys among them, shows the hint.
struct MoreKeyRow {
    std::string_view bytes;
    MoreKey what;
};
constexpr MoreKeyRow morekeys[] = {
    {"\r", MoreKey::line},
    {"\n", MoreKey::line},
    {"\x1b[B", MoreKey::line},      // Down
    {"\x1bOB", MoreKey::line},      // Down, application cursor keys
    {"\x1bOM", MoreKey::line},      // Enter of the keypad
    {" ", MoreKey::screen},
    {"\x81\x40", MoreKey::screen},  // full-width space
    {"\x1b[6~", MoreKey::screen},    // PgDn
    {"\x1b", MoreKey::exit},
};

MoreKey morekey(const Key& key) {
    std::string text = keytext(key);
    for (const MoreKeyRow& row : morekeys)
        if (text == row.bytes) return row.what;
    return MoreKey::other;
}

void writes(OutStream* out, const char* text) {
    out->write(text, std::strlen(text));
}

// printf into a string of the length the text needs (names may be long paths).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    va_start(ap, fmt);
    std::vsnprintf(text.data(), text.size() + 1, fmt, ap);
    va_end(ap);
    return text;
}

// The text of one progress line with the given display names, without the carriage
// returns around it.
std::string progressline(const std::string& showin, const std::string& showout, long pos,
                         int percent, unsigned inline_, unsigned outline_, const char* frame) {
    const char* in_ = showin.c_str();
    const char* out_ = showout.c_str();
    auto plural = [](long n) { return n == 1 ? ' ' : 's'; };
    if (settings.bflag) {
        long outpos = drv.outfile->offset();
        if (outpos >= 0)
            return format("%s %5ld Byte%c (%3d%%) %s %s %5ld Byte%c", in_, pos, plural(pos),
                          percent, frame, out_, outpos, plural(outpos));
        return format("%s %5ld Byte%c (%3d%%) %s %s", in_, pos, plural(pos), percent, frame,
                      out_);
    }
    if ((settings.pgflag && !settings.pxflag) || page.apageno > 1)
        return format("%s %4u Line%c (%3d%%) %s %s %2d Page%c", in_, inline_, plural(inline_),
                      percent, frame, out_, page.apageno, plural(page.apageno));
    return format("%s %4u Line%c (%3d%%) %s %s %4u Line%c", in_, inline_, plural(inline_),
                  percent, frame, out_, outline_, plural(outline_));
}

// A name cut from the front to at most max bytes, its end kept after "..." (never the
// middle of a UTF-8 character).
std::string cutfront(const std::string& name, std::size_t max) {
    if (name.size() <= max) return name;
    if (max <= 3) return "...";
    std::size_t from = name.size() - (max - 3);
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    return "..." + name.substr(from);
}

// The line shortened to the terminal's width (a line that wraps would scroll a new row
// at every refresh): the names first, as base names, then cut from the front; the line
// itself last. Columns are counted as bytes, which a name never takes fewer of.
std::string fitline(std::string showin, std::string showout, int columns,
                    const std::function<std::string(const std::string&, const std::string&)>& make) {
    std::string text = make(showin, showout);
    if (columns <= 0) return text;
    std::size_t room = static_cast<std::size_t>(columns - 1);
    if (text.size() <= room) return text;
    showin = basename(showin);
    text = make(showin, showout);
    if (text.size() > room) {
        showout = basename(showout);
        text = make(showin, showout);
    }
    while (text.size() > room) {
        std::string& longer = showin.size() >= showout.size() ? showin : showout;
        std::size_t over = text.size() - room;
        if (longer.size() <= 4) break;
        longer = cutfront(longer, longer.size() > over + 4 ? longer.size() - over : 4);
        text = make(showin, showout);
    }
    if (text.size() > room) text.resize(room);
    return text;
}

}  // namespace

// Drawn only where a person watches it: standard error a terminal, the output not one.
void progress(bool final) {
    if (drv.outistty || drv.inistty || settings.noprogress || drv.filtering) return;
    if (!drv.erristty) return;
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
    std::string text = fitline(diag.showin, diag.showout, termcolumns(2),
                               [&](const std::string& in_, const std::string& out_) {
                                   return progressline(in_, out_, pos, percent, inline_,
                                                       outline_, frame);
                               });
    std::fprintf(stderr, "\r%s\r", text.c_str());
    if (final) {
        std::fputc('\n', stderr);
        diag.progshown = false;
    } else {
        diag.progshown = true;
        notettyline(ttyother);   // it stands on the line until it is ended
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
    bool hinted = false;
    for (;;) {
        // Without a keyboard the pager stays silent.
        if (!haskeyboard()) {
            diag.morecount = settings.mlines;
            return;
        }
        writes(out, "-- More --");
        out->flush();
        Key key;
        bool got = readwholekey(key);
        // The prompt is erased, and the hint with it when it was shown; an interrupt
        // is reported by this flush, after the erasing.
        writes(out, hinted ? hinterase : "\r          \r");
        out->flush();
        if (!got) {                 // the keyboard went away: stop paging
            diag.morecount = settings.mlines;
            return;
        }
        switch (morekey(key)) {
        case MoreKey::line:
            diag.morecount = 1;
            return;
        case MoreKey::screen:
            diag.morecount = settings.mlines;
            return;
        case MoreKey::exit:
            finish(0);
        case MoreKey::other:
            break;
        }
        writes(out, hint);
        hinted = true;
    }
}

}  // namespace zam
