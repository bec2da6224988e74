// Command lines in the text: the marker byte mcmddot at the start of an input line, and
// running the rest of the line.
#include "format/cmdline.h"

#include <string>

#include "command/run.h"
#include "core/settings.h"
#include "format/formatloop.h"
#include "format/line.h"
#include "input/reader.h"

namespace zam {

void linecmd(bool atstart) {
    std::string hold;
    const char* text = nextcmdline(hold);
    runcmdline(text);
    countline();
    if (!atstart || hasbody()) return;
    if (*text != '\0') {
        newpara();
        return;
    }
    // An empty command line keeps the paragraph going into a following command line.
    Code c = readc();
    unreadc(c);
    bool command = static_cast<int>(c) == loop.mcmddot ||
                   (loop.cmddot != 0 && static_cast<int>(c) == loop.cmddot);
    if (c != endofinput && !command) newpara();
}

bool markedline() {
    if (!loop.solflag || loop.curc == 0 || loop.curc != loop.mcmddot || settings.bflag)
        return false;
    loop.curc = loop.prevc;
    linecmd(true);
    return true;
}

}  // namespace zam
