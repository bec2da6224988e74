// The commands u (UTF-8 mode for the whole run) and ua (ambiguous-width characters
// read as narrow Western ones in that mode).
#include "command/commands.h"
#include "command/params.h"
#include "core/settings.h"
#include "core/utf8mode.h"
#include "input/charmodel.h"

namespace zam {

// The mode changes only before any input is read and any output written, so one output
// never mixes encodings; asking for the mode in force is always accepted. Lines end in LF
// and the output gets no ^Z with it: nr and nz follow the switch, and may be changed after.
void cmd_u(const char* p) {
    int flag = settings.uflag;
    flagparam(p, flag);
    if ((flag != 0) != (settings.uflag != 0)) {
        if (!setutf8mode(flag != 0)) badparam();
        settings.nrflag = settings.nzflag = flag ? 255 : 0;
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

}  // namespace zam
