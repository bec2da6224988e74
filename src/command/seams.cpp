// The hand-over points to parts of the program that are not there yet. Each one that
// would have to do something reports the command as unknown.
#include "command/seams.h"

#include <string>

#include "command/executor.h"
#include "command/params.h"
#include "core/settings.h"
#include "expr/eval.h"

namespace zam {

void cmdexpand(const char* text) {
    std::string line = expandbuf(text);
    runcmdline(line.c_str());
}

void cmdlookup(const char*) {
    badcmd();
}

void cmdrule(const char*) {
    badcmd();
}

// No rule can have been defined yet, so there is nothing to clear.
void cmdclearrules(int) {}

}  // namespace zam
