// The commands u (UTF-8 mode for the whole run) and ua (ambiguous-width characters
// read as narrow Western ones in that mode).
#include "command/commands.h"
#include "command/params.h"
#include "core/settings.h"
#include "core/utf8mode.h"
#include "input/sjis.h"
#include "input/charmodel.h"

namespace zam {

namespace {

// In UTF-8 text 0x5C and 0x7E are the backslash and the tilde, not the yen sign and the
// overline of Shift-JIS: their full-width forms follow the mode, unless hz changed them.
void zenforms(bool utf8) {
    struct Pair {
        Code half, sjis, utf8;
    } pairs[] = {{0x5C, 0x818F, 0x815F}, {0x7E, 0x8150, 0x8160}};
    for (const Pair& p : pairs) {
        Code from = utf8 ? p.sjis : p.utf8;
        if (zenof(p.half) == from) setzen(p.half, utf8 ? p.utf8 : p.sjis);
    }
}

}  // namespace

// The mode changes only before any input is read and any output written, so one output
// never mixes encodings; asking for the mode in force is always accepted. Lines end in LF
// and the output gets no ^Z with it: nr and nz follow the switch, and may be changed after.
void cmd_u(const char* p) {
    int flag = settings.uflag;
    flagparam(p, flag);
    if ((flag != 0) != (settings.uflag != 0)) {
        if (!setutf8mode(flag != 0)) badparam();
        settings.nrflag = settings.nzflag = flag ? 255 : 0;
        zenforms(flag != 0);
        if (flag) settings.nkflag = 0;
    }
    settings.uflag = flag;
    syncchars();
}

// Takes effect at once for the characters formatted from now on; the characters keep
// their own codes, so what is written back does not change. Nothing in Shift-JIS mode.
void cmd_ua(const char* p) {
    flagparam(p, settings.uaflag);
    syncchars();
}

// Non-kanji mode: every byte a character. In UTF-8 mode each double-byte code is one
// character the conversion made, and taking its bytes apart could only write stray bytes
// that are not UTF-8: there the mode stays off (a query gives 0).
void cmd_nk(const char* p) {
    if (!settings.uflag) {
        flagparam(p, settings.nkflag);
        return;
    }
    int ignored = 0;
    flagparam(p, ignored);
}

}  // namespace zam
