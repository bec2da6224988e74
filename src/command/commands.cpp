// The formatting commands whose parameters do more than set a switch: ranges that
// depend on other settings, switches that move others, texts, page settings and the
// commands with immediate effects.
#include "command/commands.h"

#include <string>

#include "command/executor.h"
#include "command/params.h"
#include "command/reply.h"
#include "command/seams.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "format/fold.h"
#include "format/formatloop.h"
#include "format/linebuf.h"
#include "output/pagination.h"
#include "output/pagestate.h"

namespace zam {

namespace {

Settings& s = settings;

// The largest indentation or tab width a line of the current width leaves room for.
int widthroom() {
    return s.width - 2;
}

}  // namespace

// Line layout and filling.

void cmd_w(const char* p) {
    bool was = s.wflag != 0;
    numparam(p, s.wflag, s.width, s.indent + 2, 250);
    // Text already in the line stays unfolded up to the column where folding changed.
    if (was != (s.wflag != 0) && s.width >= line.xpos) fold.foldlimit = s.wflag ? 0 : line.xpos;
}

void cmd_a(const char* p) {
    numparam(p, s.aflag, s.amax, 0, 255);
}

void cmd_aj(const char* p) {
    s.aflag = s.sjflag = flagparam(p, s.ajflag);
}

void cmd_ac(const char* p) {
    if (flagparam(p, s.acflag)) s.abflag = s.arflag = 0;
}

void cmd_ar(const char* p) {
    if (flagparam(p, s.arflag)) s.abflag = s.acflag = 0;
}

void cmd_ab(const char* p) {
    if (flagparam(p, s.abflag)) s.arflag = s.acflag = 0;
}

void cmd_af(const char* p) {
    s.aiflag = s.fflag = flagparam(p, s.afflag);
}

void cmd_i(const char* p) {
    numparam(p, s.iflag, s.indent, 0, widthroom());
}

void cmd_h(const char* p) {
    numparam(p, s.hflag, s.hindent, 0, widthroom());
}

void cmd_ip(const char* p) {
    numparam(p, s.ipflag, s.pindent, 0, widthroom());
}

void cmd_l(const char* p) {
    numparam(p, s.lflag, s.lspace, 0, 255);
}

void cmd_q(const char* p) {
    if (optstrparam(p, s.qflag)) textparam(s.qstring, defaults::qstring, p);
}

void cmd_t(const char* p) {
    numparam(p, s.tflag, s.tabwidth, 1, widthroom());
}

void cmd_s(const char* p) {
    numparam(p, s.sflag, s.stabwidth, 1, widthroom());
}

void cmd_sk(const char* p) {
    numparam(p, s.skflag, s.skchar, 0, 255);
}

void cmd_wl(const char* p) {
    numparam(p, s.wlflag, s.wlbytes, 1, 1024);
}

void cmd_wk(const char* p) {
    s.wlflag = numparam(p, s.wkflag, s.wkbytes, 0, 1024);
}

// Character sets of the line-breaking rules.

void cmd_ka(const char* p) {
    setparam(s.kachars, "", p);
}

void cmd_kb(const char* p) {
    setparam(s.kbchars, "", p);
}

void cmd_kd(const char* p) {
    setparam(s.kdchars, "", p);
}

void cmd_ki(const char* p) {
    setparam(s.kichars, defaults::kichars, p);
}

void cmd_km(const char* p) {
    setparam(s.kmchars, defaults::kmchars, p);
}

void cmd_kp(const char* p) {
    setparam(s.kpchars, defaults::kpchars, p);
}

void cmd_ks(const char* p) {
    setparam(s.kschars, defaults::kschars, p);
}

void cmd_kt(const char* p) {
    setparam(s.ktchars, defaults::ktchars, p);
}

// Pages.

void cmd_pg(const char* p) {
    numparam(p, s.pgflag, page.pageno, 0, 32767);
}

// While formatting with pagination on, the page ends at once; otherwise a given page
// number applies at once.
void cmd_p(const char* p) {
    numparam(p, s.pgflag, s.nextpage, 0, 32767);
    if (s.pgflag && drv.inrun) {
        page.pagebroke = 0;
        pagebreak();
    } else if (s.nextpage != -1) {
        page.pageno = s.nextpage;
        s.nextpage = -1;
    }
}

// Ends the page when fewer than the given number of lines are left on it.
void cmd_n(const char* p) {
    int flag = 1;
    int need = 4;
    numparam(p, flag, need, 1, 255);
    if (flag && s.pgflag && s.pagelines && s.pagelines - page.lineno + 1 < need) {
        page.pagebroke = 0;
        pagebreak();
    }
}

// Empty lines, fewer by the empty lines just written.
void cmd_sp(const char* p) {
    int flag = 1;
    int lines = 1;
    numparam(p, flag, lines, 0, 255);
    if (!flag) return;
    page.linespaced = 0;
    lines -= page.spacelines;
    breakline();
    for (int i = 0; i < lines; i++) endline();
    page.linespaced = 1;
}

// A new line position; moving back onto the page withdraws a pending page break.
void cmd_ln(const char* p) {
    int flag = 1;
    int lineno = page.lineno;
    numparam(p, flag, lineno, 0, s.pagelines);
    if (page.pagepending && page.pagebroke && page.lineno > s.pagelines && lineno <= s.pagelines)
        page.pagepending = page.pagebroke = 0;
    page.lineno = lineno;
}

void cmd_pl(const char* p) {
    int flag = 1;
    numparam(p, flag, s.pagelines, 0, 255);
}

namespace {

// The texts of ph and pf: an empty parameter or one starting with "/" or a quote
// resets them to their defaults and reads left, centre and right up to "/" each.
// Returns the rest: the numeric form for pagination and the block's line count.
const char* hftexts(const char* p, std::string& left, std::string& centre, std::string& right,
                    const char* centredefault) {
    if (*p && *p != '/' && *p != '"') return p;
    left.clear();
    centre = centredefault;
    right.clear();
    if (!*p) return p;
    p = strstart(p);
    for (std::string* text : {&left, &centre, &right}) {
        const char* end = p;
        *text = strparamtext(p, &end, '/');
        p = strstart(end);
    }
    return p;
}

}  // namespace

void cmd_ph(const char* p) {
    p = hftexts(p, s.phleft, s.phcentre, s.phright, "");
    numparam(p, s.pgflag, s.phlines, 0, 255);
    page.hfchanged = 1;
}

void cmd_pf(const char* p) {
    p = hftexts(p, s.pfleft, s.pfcentre, s.pfright, defaults::pfcentre);
    numparam(p, s.pgflag, s.pflines, 0, 255);
    page.hfchanged = 1;
}

void cmd_ps(const char* p) {
    if (flagparam(p, s.pgflag)) pagestate();
}

void cmd_pt(const char* p) {
    int flag = 1;
    numparam(p, flag, s.ptlines, 0, 255);
}

void cmd_pb(const char* p) {
    numparam(p, s.pbflag, s.pblines, 0, 255);
}

void cmd_po(const char* p) {
    int flag = 1;
    numparam(p, flag, s.poffset, 0, 250);
}

// pp[/]from[/to[/step]]: digits first compare absolute page counts, otherwise the
// page number as headers show it (decimal or Roman).
void cmd_pp(const char* p) {
    s.ppdigits = *p >= '0' && *p <= '9';
    if (!s.ppdigits) p = strstart(p);
    const char* end = p;
    s.ppfrom = strparamtext(p, &end, '/');
    p = end;
    if (!*p) {
        s.ppto = s.ppfrom;
    } else {
        p = strstart(p);
        s.ppto = strparamtext(p, &end, '/');
        p = strstart(end);
    }
    checkpages();
    numparam(p, s.pgflag, s.ppstep, 0, 255);
}

// Output and printer control.

void cmd_pv(const char* p) {
    int flag = 1;
    numparam(p, flag, s.pvmode, 0, 3);
}

void cmd_pw(const char* p) {
    int flag = 1;
    numparam(p, flag, s.pwmode, 0, 3);
}

// Replacement, conversion and embedded commands.

void cmd_r(const char* p) {
    if (!optstrparam(p, s.rflag)) return;
    if (*p == '?') reply("");
    else cmdrule(strstart(p));
}

// Clears the rules; the embedded-command rules come back while e is on.
void cmd_rc(const char* p) {
    int flag = 1;
    int which = 0;
    numparam(p, flag, which, 0, 2);
    if (!flag) return;
    cmdclearrules(which);
    if (s.eflag) runnested(s.escmds);
}

void cmd_re(const char* p) {
    int flag = 1;
    numparam(p, flag, s.remode, 0, 3);
}

namespace {

// ch and cz: one conversion switch, the other holding its negative; any conversion
// needs the replacement stage.
void convmode(const char* p, int& mode, int& other) {
    flagparam(p, mode);
    if (*p == '?') return;
    if (mode > 3) mode = 1;
    if (mode) s.rflag = 1;
    other = -mode;
}

}  // namespace

void cmd_ch(const char* p) {
    convmode(p, s.chmode, s.czmode);
}

void cmd_cz(const char* p) {
    convmode(p, s.czmode, s.chmode);
}

void cmd_hz(const char* p) {
    hzparam(p);
}

// Switching embedded commands installs or withdraws their rules.
void cmd_e(const char* p) {
    int was = s.eflag;
    flagparam(p, s.eflag);
    if (s.eflag != was) runnested(s.eflag ? s.escmds : s.eccmds);
}

void cmd_es(const char* p) {
    textparam(s.escmds, defaults::escmds, p);
    if (*p == '?') return;
    runnested(s.eccmds);
    runnested(s.escmds);
}

void cmd_ec(const char* p) {
    textparam(s.eccmds, defaults::eccmds, p);
}

// Input, output and system.

void cmd_m(const char* p) {
    numparam(p, s.mflag, s.mlines, 0, 255);
    diag.morecount = s.mlines;
}

void cmd_d(const char* p) {
    numparam(p, s.dflag, s.dcount, 0, 1000);
}

// o (in place), o= name, o. extension, o- (standard output again).
void cmd_o(const char* p) {
    if (!optstrparam(p, s.oflag)) {
        const char* t = skipsp(p);
        if (*t == '?') return;
        if (*t == '-') {
            cmdoutput(nullptr);
        } else if (drv.readstdin) {
            s.oflag = 0;  // standard input has no file to replace
        } else {
            cmdoutput("");
        }
        return;
    }
    if (*p == '?') {
        reply("");
    } else if (*p == '=') {
        s.oflag = s.oextflag = 0;
        cmdoutput(p + 1);
    } else if (*p == '.') {
        s.oflag = 0;
        s.oextflag = 1;
        cmdoutput(p + 1);
    } else {
        badparam();
    }
}

// Binary mode applies to files opened from now on and to the current input.
void cmd_b(const char* p) {
    bool binary = flagparam(p, s.bflag) != 0;
    setfilemode(binary);
    setstreammode(drv.infile, binary);
}

void cmd_be(const char* p) {
    int flag = 1;
    numparam(p, flag, s.evalsize, 1, 32767);
}

void cmd_dd(const char* p) {
    numparam(p, s.ddvalue, s.ddvalue, -32768, 32767);
}

void cmd_v(const char* p) {
    if (*p) badparam();
    runnested("-");
}

}  // namespace zam
