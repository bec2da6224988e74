// The page state and its reset before the first command.
#include "output/pagestate.h"

#include "core/runstate.h"
#include "format/line.h"

namespace zam {

PageState page;

void resetpage() {
    page.pageno = page.apageno = page.lineno = 1;
    page.ppflag = page.pagepending = page.initpending = page.firstpage = page.ppwait = 1;
    page.pagebroke = page.ppcount = 0;
    drv.alldone = false;
    line.osolflag = true;
}

}  // namespace zam
