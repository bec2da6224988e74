// Pagination: page breaks, header and footer lines, the page range. Reads the page
// settings and writes through the output writer; the state is the page state.
#include "output/pagination.h"

#include <algorithm>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "output/codelists.h"
#include "output/pagestate.h"
#include "output/writer.h"
#include "platform/stream.h"

namespace zam {

namespace {

// The screen pager shows the output page by page: no form feeds, bottom margins instead.
bool pageractive() {
    return settings.mflag && drv.outistty && !drv.inistty;
}

// The kanji shift codes of the header and footer are in force while a page break
// writes; the document's own come back on every exit, an error in a header text
// included. The page break counts as made even when a header text fails, so the next
// line does not repeat the footer.
class PageBreakScope {
public:
    PageBreakScope() : k_(codes.k), K_(codes.K) { active = true; }
    ~PageBreakScope() {
        active = false;
        codes.k = std::move(k_);
        codes.K = std::move(K_);
        page.lineno = 1;
        page.hfchanged = page.firstpage = page.pagepending = page.linespaced = 0;
        page.spacelines = 0;
    }
    PageBreakScope(const PageBreakScope&) = delete;
    PageBreakScope& operator=(const PageBreakScope&) = delete;
    const CodeList& K() const { return K_; }
    // A page break is being made: a header or footer text that asks for another one
    // (through a macro running p or n) cannot break the page it is ending or starting.
    static inline bool active = false;

private:
    CodeList k_, K_;   // the document's mode-k and mode-K lists
};

// True when two code lists write the same bytes.
bool samecodes(const CodeList& a, const CodeList& b) {
    if (a == b) return true;
    std::string sa, sb;
    for (const CodeEntry& e : a.items) sa += e.code;
    for (const CodeEntry& e : b.items) sb += e.code;
    return sa == sb;
}

// One header or footer line: the left text, the centre text centred in pwidth, the
// right text flush with pwidth. Widths are byte counts of the expanded texts; a text
// wider than the room simply gets no fill.
void hfline(const std::string& left, const std::string& centre, const std::string& right) {
    Code fill = page.hfpj ? 0x8640 : 0x20;
    std::string l = pageexpand(left), c = pageexpand(centre), r = pageexpand(right);
    int wl = static_cast<int>(l.size()), wc = static_cast<int>(c.size());
    int wr = static_cast<int>(r.size());
    outhf(l.data(), l.size(), page.hfpj);
    int pad = 0;
    if (!centre.empty() || !right.empty()) {
        pad = (page.pwidth - wc) / 2 - wl;
        outrepeat(fill, std::max(pad, 0));
        outhf(c.data(), c.size(), page.hfpj);
    }
    if (!right.empty()) {
        int d = page.pwidth - wc;
        outrepeat(fill, d / 2 + d % 2 + std::min(pad, 0) - wr);
        outhf(r.data(), r.size(), page.hfpj);
    }
}

// The start of a header or footer line: line-start codes and the left offset.
void hfstart() {
    outcodelist(codes.R);
    outrepeat(0x20, settings.poffset);
}

}  // namespace

void pagebreak() {
    if (settings.pxflag || PageBreakScope::active) return;
    PageBreakScope scope;
    if (page.initpending && !codes.r.empty()) outinit();
    if (page.pwidth == 0) pagestate();
    if (!deco.open[kindf].empty()) outdecoend(deco.open[kindf], codes.ends[kindf]);
    outcodelist(page.hfdeco);
    if (!samecodes(page.hfkout, codes.K)) outcodelist(page.hfkout);
    codes.k = page.hfkin;
    codes.K = page.hfkout;
    bool nonempty = page.lineno > 1 || (page.hfchanged && !page.firstpage);
    if (settings.pgflag && nonempty && page.ppflag) pagefooter();
    if (!settings.pgflag || nonempty) {
        if (!settings.npflag && !pageractive() && page.ppflag) {
            outcodelist(codes.P);
            if (codes.P.empty() || settings.pnflag) drv.outfile->putbyte(12);
        }
        ++page.pageno;
        ++page.apageno;
    }
    if (settings.nextpage != -1) {
        page.pageno = settings.nextpage;
        settings.nextpage = -1;
    }
    if (page.hfchanged) footswitch();
    pagerange();
    if (!drv.alldone) {
        if (settings.pgflag && (page.lineno > 1 || page.hfchanged || page.firstpage) &&
            page.ppflag)
            pageheader();
        outcodelist(deco.open[kindf]);
    }
    if (!samecodes(page.hfkout, scope.K())) outcodelist(scope.K());
}

void pagestate() {
    page.pwidth = settings.width;
    page.hfpj = settings.pjflag && !settings.pnflag;
    page.hfkin = codes.k;
    page.hfkout = codes.K;
    // The decorations that stay open across lines move to the header and footer,
    // without end codes.
    page.hfdeco = std::move(deco.open[kindf]);
    deco.open[kindf] = CodeList{};
}

void pageheader() {
    for (int i = 0; i < settings.ptlines; i++) outnl();
    if (settings.phlines == 0) return;
    hfstart();
    hfline(settings.phleft, settings.phcentre, settings.phright);
    for (int i = 0; i < settings.phlines; i++) outnl();
}

void pagefooter() {
    bool margin = settings.npflag || pageractive() || settings.pbflag;
    if (page.footleft.empty() && page.footcentre.empty() && page.footright.empty() && !margin)
        return;
    for (int i = page.lineno; settings.pflines + settings.pagelines > i; i++) outnl();
    if (settings.pflines != 0) {
        hfstart();
        hfline(page.footleft, page.footcentre, page.footright);
        outnl();
    } else if (page.lineno <= settings.pagelines) {
        outnl();
    }
    if (margin)
        for (int i = 0; i < settings.pblines; i++) outnl();
}

void footswitch() {
    page.footleft = settings.pfleft;
    page.footcentre = settings.pfcentre;
    page.footright = settings.pfright;
}

// The page after the last page of the range ends the program as the end of the input
// would: the status tells whether errors were reported.
void pagerange() {
    if (page.ppdone) finish(0);
    auto last = [] {
        if (settings.ppstep == 0 || (!settings.ppto.empty() && pagematch(settings.ppto)))
            page.ppdone = 1;
    };
    if (page.ppwait) {
        if (!settings.ppfrom.empty() && !pagematch(settings.ppfrom) &&
            !(settings.ppdigits && settings.ppfrom == "0")) {
            page.ppflag = 0;
            return;
        }
        page.ppflag = 1;
        page.ppwait = 0;
        page.ppcount = 0;
        last();
        return;
    }
    if (++page.ppcount == settings.ppstep) {
        page.ppcount = 0;
        page.ppflag = 1;
    } else {
        page.ppflag = 0;
    }
    last();
}

bool pagematch(const std::string& bound) {
    if (settings.ppdigits) {
        page.ppform = "%P";
    } else if (page.hfchanged) {
        std::string form;
        for (const std::string* text : {&page.footcentre, &page.footright, &page.footleft,
                                        &settings.phcentre, &settings.phright,
                                        &settings.phleft}) {
            form = pageform(*text);
            if (!form.empty()) break;
        }
        page.ppform = form.empty() ? "%p" : form;
    }
    return pageexpand(page.ppform) == bound;
}

std::string pageform(const std::string& text) {
    auto isletter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isdigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t k = 0;
    while ((k = text.find('%', k)) != std::string::npos) {
        ++k;
        while (k < text.size() && isdigit(text[k])) ++k;
        if (k >= text.size() || !isletter(text[k])) continue;
        char letter = text[k++];
        if (k < text.size() && (isletter(text[k]) || isdigit(text[k]))) continue;
        if (letter == 'p' || letter == 'i' || letter == 'I') return std::string("%") + letter;
    }
    return "";
}

}  // namespace zam
