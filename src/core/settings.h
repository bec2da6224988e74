// Settings that the formatting commands set, grouped as the command table groups them.
// Defaults live in the member initialisers; the formatter and the writer read them here.
#pragma once

#include <string>

namespace zam {

// Built-in default texts (Shift-JIS bytes).
namespace defaults {
inline constexpr const char* ktchars = "\xA4\xA1\x2C\x2E\x3B\x3A\xA5\x29\x5D\x7D\x3E\xA3\xDF\xDE\x21\x3F\x81\x41\x81\x42\x81\x43\x81\x44\x81\x47\x81\x46\x81\x45\x81\x49\x81\x48\x81\x66\x81\x68\x81\x6A\x81\x6C\x81\x6E\x81\x70\x81\x72\x81\x74\x81\x84\x81\x76\x81\x78\x81\x7A";
inline constexpr const char* kmchars = "\x28\x5B\x7B\x3C\xA2\x81\x65\x81\x67\x81\x69\x81\x6B\x81\x6D\x81\x6F\x81\x71\x81\x73\x81\x83\x81\x75\x81\x77\x81\x79";
inline constexpr const char* kichars = "\x2D\x2A\xA5\x81\x45\x81\x88\x81\x96\x81\x98\x81\x99\x81\x9A\x81\x9B\x81\x9C\x81\x9D\x81\x9E\x81\x9F\x81\xA0\x81\xA1\x81\xA2\x81\xA3\x81\xA4\x81\xA5\x81\xA6\x81\xE6\x81\xF4\x81\xF5\x81\xF6\x81\xF7\x87\x40\x87\x41\x87\x42\x87\x43\x87\x44\x87\x45\x87\x46\x87\x47\x87\x48\x87\x49\x87\x4A\x87\x4B\x87\x4C\x87\x4D\x87\x4E\x87\x4F\x87\x50\x87\x51\x87\x52\x87\x53\x87\x54\x87\x55\x87\x56\x87\x57\x87\x58\x87\x59\x87\x5A\x87\x5B\x87\x5C\x87\x5D";
inline constexpr const char* kschars = "\x81\x41\x81\x42\x81\x43\x81\x44\x81\x68\x81\x6A\x81\x6C\x81\x6E\x81\x70\x81\x72\x81\x74\x81\x76\x81\x78\x81\x7A";
inline constexpr const char* kpchars = "\x81\x67\x81\x69\x81\x6B\x81\x6D\x81\x6F\x81\x71\x81\x73\x81\x75\x81\x77\x81\x79";
inline constexpr const char* qstring = "> ";
inline constexpr const char* pfcentre = "- %p -";
// The embedded-command rules defined by `e` (on) and redefined with action "-" by `e-` (off).
inline constexpr const char* escmds =
    "r/^.//./~.//./~%//%/~>//>/~<//</~\\///\\//~\\\\//\\\\/~|//|/~\\{//{/~\\}//}";
inline constexpr const char* eccmds =
    "r/^.//-/~.//-/~%//-/~>//-/~<//-/~\\///-/~\\\\//-/~|//-/~\\{//-/~\\}//-";
}  // namespace defaults

struct Settings {
    // Line layout and filling.
    int wflag = 0;        // fold lines at the width (w)
    int width = 72;       // line width [cols] (w), indent+2..250
    int fflag = 0;        // fill: join input lines into paragraphs (f); 1..4 and 255 variants
    int aflag = 0;        // align lines by spacing (a)
    int amax = 5;         // largest spacing step allowed by alignment (a value)
    int ajflag = 0;       // align ignoring surplus input spaces (aj)
    int sjflag = 0;       // ignore surplus spaces inside input lines (sj)
    int acflag = 0;       // centre lines (ac)
    int arflag = 0;       // flush lines right (ar)
    int abflag = 0;       // justify both ends, even spacing (ab)
    int asflag = 0;       // space between Japanese and Western text (as)
    int ssflag = 0;       // remove spaces between Japanese and Western text (ss)
    int alflag = 0;       // blank line between paragraphs (al)
    int aiflag = 0;       // auto-indent (ai); 3 and 4 are variants
    int afflag = 0;       // auto-indent and fill together (af)
    int iflag = 0;        // indent switch (i); consulted nowhere, the value always applies
    int indent = 0;       // base indentation [cols] (i value), 0..width-2
    int hflag = 0;        // hanging indent (h)
    int hindent = 2;      // hanging indent of continuation lines [cols] (h value)
    int ipflag = 0;       // paragraph first-line indent (ip)
    int pindent = 2;      // first-line indent [cols] (ip value)
    int iiflag = 0;       // ignore the indentation of the input (ii)
    int ilflag = 0;       // ignore blank input lines (il); 1 and 2 are variants
    int lflag = 0;        // line spacing (l)
    int lspace = 1;       // blank lines between output lines (l value)
    int qflag = 0;        // quote prefix on every line (q)
    std::string qstring = defaults::qstring;  // the quote prefix, %-expanded (q text)
    int tflag = 0;        // expand tabs (t)
    int tabwidth = 8;     // tab stop distance [cols] (t value)
    int sflag = 0;        // compress leading spaces to tabs on output (s)
    int stabwidth = 8;    // output tab width [cols] (s value)
    int skflag = 0;       // expand tabs with skchar (sk)
    int skchar = 160;     // byte used to expand tabs (sk value)
    int szflag = 0;       // full-width spaces on output where possible (sz)
    int shflag = 0;       // full-width spaces to half-width (sh)
    int snflag = 0;       // keep spaces at line ends (sn)
    int kfflag = 0;       // no space inserted when lines are joined (kf)
    int wlflag = 0;       // limit output bytes per line (wl)
    int wlbytes = 80;     // output byte limit per line [bytes] (wl value), 1..1024
    int wkflag = 0;       // count kanji shifts (wk)
    int wkbytes = 2;      // bytes counted per kanji shift (wk value), 0..1024

    // Line breaking (kinsoku).
    int koflag = 0;       // no hanging punctuation (ko)
    int knflag = 0;       // no word wrap on full-width alphanumerics (kn)
    int khflag = 0;       // break between half-width non-space characters (kh)
    int kcflag = 0;       // no word wrap on half-width alphanumerics (kc)
    int kzflag = 0;       // break full-width text only at spaces (kz)
    int kkflag = 0;       // break only at punctuation (kk)
    int kxflag = 0;       // no kinsoku processing (kx)
    int keflag = 0;       // Western text mode (ke)
    int kjflag = 0;       // line-breaking option (kj)
    std::string ktchars = defaults::ktchars;  // forbidden at line start (kt)
    std::string kdchars;                      // line-start-forbidden, may not hang (kd)
    std::string kbchars;                      // never broken between two alike (kb)
    std::string kmchars = defaults::kmchars;  // forbidden at line end (km)
    std::string kachars;                      // treated as alphanumerics (ka)
    std::string kichars = defaults::kichars;  // bullet symbols (ki)
    std::string kschars = defaults::kschars;  // full-width symbols followed by a space (ks)
    std::string kpchars = defaults::kpchars;  // full-width symbols preceded by a space (kp)

    // Pages. The page counters themselves are page state (output/pagestate.h).
    int pgflag = 0;       // paginate (pg, p, ph, pf, ps, pp)
    int nextpage = -1;    // number of the next page, -1 when not set (p value)
    int pagelines = 58;   // body lines per page (pl), 0..255
    std::string phleft, phcentre, phright;                  // header texts (ph)
    int phlines = 3;      // header lines (ph value)
    std::string pfleft, pfcentre = defaults::pfcentre, pfright;  // footer texts (pf)
    int pflines = 3;      // footer lines (pf value)
    int ptlines = 1;      // top margin lines (pt)
    int pbflag = 0;       // bottom margin (pb)
    int pblines = 1;      // bottom margin lines (pb value)
    int poffset = 0;      // left margin [cols] (po), 0..250
    std::string ppfrom, ppto;  // page range texts (pp)
    int ppdigits = 0;     // the page range was given in digits (pp)
    int ppstep = 1;       // page step of the range (pp value)
    int pxflag = 0;       // no pagination at all (px)

    // Output and printer control.
    int pnflag = 0;       // no printer control codes (pn)
    int npflag = 0;       // no form-feed codes (np)
    int nrflag = 0;       // no carriage-return codes (nr)
    int pjflag = 0;       // single-byte characters as two-byte half-width codes (pj)
    int pmflag = 0;       // cancel decorations at paragraph ends (pm)
    int pvmode = 3;       // vertical enlargement mode (pv), 0..3
    int pwmode = 3;       // horizontal enlargement mode (pw), 0..3
    int pcflag = 0;       // ESC [ sequences in replacement texts are printer codes (pc)
    int nnflag = 0;       // never end the output without a newline (nn)
    int nzflag = 0;       // no ^Z at the end of the output (nz)
    int zflag = 0;        // end lines with a bare CR (z)

    // Replacement, conversion and embedded commands.
    int rflag = 0;        // replacement on (r, e, ch, cz)
    int remode = 2;       // replacement mode (re), 0..3
    int chmode = 0;       // full-width to half-width intake conversion (ch)
    int czmode = 0;       // intake conversion number: 1..3 to full-width, -1..-3 to half (cz)
    int eflag = 0;        // embedded commands (e)
    std::string escmds = defaults::escmds;  // command line run when e turns on (es)
    std::string eccmds = defaults::eccmds;  // command line run when e turns off (ec)

    // Input, output and system.
    int mflag = 0;        // screen pager (m)
    int mlines = 22;      // lines per screen (m value)
    int dflag = 0;        // delay per console line (d)
    int dcount = 10;      // delay amount (d value), 0..1000
    int oflag = 0;        // output replaces the last input file (o)
    int oextflag = 0;     // output named after the last input with a new extension (o)
    int nkflag = 0;       // non-kanji mode: no byte is a lead byte (nk)
    int bflag = 0;        // binary mode (b)
    int uflag = 0;        // UTF-8 input and output, at the stream edges (u)
    int uaflag = 0;       // UTF-8 mode: ambiguous-width characters are narrow Western (ua)
    int evalsize = 1024;  // size of evaluation buffers [bytes] (be), 1..32767
    int nwflag = 0;       // quiet mode for expression errors (nw)
    int ddvalue = 0;      // stored only (dd)
    int noprogress = 0;   // no progress display (/)
};
extern Settings settings;  // defined in settings.cpp

// The version of the settings: every command, every write of a system variable and every
// restore of a saved mode count one more (settingschanged), and so does a state reset.
// Code that derives from the settings what it may skip tells by this one number when to
// derive it again. Kept apart from Settings, so that a reset of the settings never
// brings back a version handed out before.
inline unsigned long settingsversion = 1;
inline void settingschanged() {
    ++settingsversion;
}

}  // namespace zam
