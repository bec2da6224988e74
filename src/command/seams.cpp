// The hand-over points from the command layer to the expression engine, the
// replacement rules and the code lists.
#include "command/seams.h"

#include <string>

#include "command/executor.h"
#include "command/params.h"
#include "core/diag.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "format/replace.h"
#include "format/rules.h"
#include "output/codelists.h"
#include "output/writer.h"

namespace zam {

void cmdexpand(const char* text) {
    std::string line = expandbuf(text);
    runcmdline(line.c_str());
}

void cmdlookup(const char* text) {
    std::string key = strparamtext(text, nullptr, -1);
    const char* code = rpllookup(key, 1);
    if (!code) errmsg("Undefined symbol: %s", text);
    outcodes(code, static_cast<std::size_t>(cbuf.codelen));
}

void cmdrule(const char* text) {
    rpldefine(text);
}

void cmdclearrules(int which) {
    rplclear(rpl.rules);
    if (which == 2) {
        rplclear(rpl.rules2);
        codeclear();
    }
}

}  // namespace zam
