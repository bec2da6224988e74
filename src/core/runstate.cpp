// The one instance of the run state, and the file modes it records.
#include "core/runstate.h"

#include "platform/console.h"
#include "platform/stream.h"

namespace zam {

RunState drv;

void noteinput() {
    drv.inistty = drv.infile && isconsole(drv.infile->fd());
}

void noteoutput() {
    drv.outistty = drv.outfile && isconsole(drv.outfile->fd());
}

void setfilemode(bool binary) {
    drv.filemodebinary = binary;
}

void setstreammode(InStream* s, bool binary) {
    if (s) s->settextmode(!binary);
}

}  // namespace zam
