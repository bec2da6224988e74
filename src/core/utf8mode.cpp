// Switching the streams of the run to UTF-8 and back.
#include "core/utf8mode.h"

#include "core/diag.h"
#include "core/runstate.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

bool setutf8mode(bool on) {
    if ((drv.infile && drv.infile->started()) || (drv.outfile && drv.outfile->offset() > 0))
        return false;
    if (on && !utf8codec()) errmsg("No UTF-8 conversion: iconv has no CP932");
    utf8streams = on;
    if (drv.infile) drv.infile->setutf8(on);
    if (drv.outfile) drv.outfile->setutf8(on || consoleutf8(drv.outfile->fd()));
    return true;
}

}  // namespace zam
