// Include files: the names tried, the nested run over the file with its own recovery
// point, and the depth bound (shared with calls and text runs: maxnesting).
#include "command/include.h"

#include <memory>

#include "command/datafolder.h"
#include "command/executor.h"
#include "command/seams.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "format/formatloop.h"
#include "format/line.h"
#include "input/filename.h"
#include "input/reader.h"
#include "platform/stack.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

namespace {

// Counts one level of nesting for as long as it is in scope; at the bound, or when the
// stack is nearly used up, the include is refused, so a file that includes itself ends
// with a message, not a stack overflow.
class IncludeLevel {
public:
    explicit IncludeLevel(const std::string& name) {
        if (drv.nesting >= maxnesting || stacklow()) errmsg("Include too deep: %s", name.c_str());
        drv.nesting++;
    }
    ~IncludeLevel() { drv.nesting--; }
    IncludeLevel(const IncludeLevel&) = delete;
    IncludeLevel& operator=(const IncludeLevel&) = delete;
};

// Restores the include flag, whichever way the include ends.
class KeepInincl {
public:
    KeepInincl() : saved_(drv.inincl) {}
    ~KeepInincl() { drv.inincl = saved_; }
    KeepInincl(const KeepInincl&) = delete;
    KeepInincl& operator=(const KeepInincl&) = delete;

private:
    bool saved_;
};

// The file to include: the first of the names that opens. The name is changed to the
// one opened; the message names the first name tried. In UTF-8 mode a coding line at the
// top of the file says whether it is UTF-8 or Shift-JIS, so the files the program ships
// in Shift-JIS, and a user's own Shift-JIS files, read the same in both modes.
std::unique_ptr<InStream> openinclude(std::string& name, bool exact) {
    std::vector<std::string> names = includenames(name, exact);
    for (const std::string& n : names) {
        std::unique_ptr<InStream> file = InStream::open(n, !drv.filemodebinary);
        if (file) {
            if (file->utf8()) {
                int coding = codingline(file->fd());
                if (coding >= 0) file->setutf8(coding == 1);
            }
            name = n;
            return file;
        }
    }
    errmsg("Can't open file: %s", names.front().c_str());
}

// The included file's run: a nested source whose end restores the including one.
void runincluded(std::string name, bool exact) {
    NestedSource nested;
    std::unique_ptr<InStream> file = openinclude(name, exact);
    drv.inincl = true;
    nested.usefile(file.get(), name);
    noteinput();
    // The run starts on an empty line: a line with text (an include in the middle of a
    // line) goes out first instead of being dropped.
    if (hasbody()) breakline();
    runinput();
    progress(true);
}

}  // namespace

std::vector<std::string> includenames(const std::string& name, bool exact) {
    std::vector<std::string> names;
    if (exact || extof(name) != std::string::npos) {
        names.push_back(name);
    } else {
        for (const char* ext : inclext) names.push_back(newext(name, ext));
    }
    std::size_t here = names.size();
    if (!exact && drv.zampath && !hasdir(name)) {
        std::string dir = fromsystem(drv.zampath);
        for (std::size_t i = 0; i < here; i++) names.push_back(newjoin(dir, names[i]));
    }
    // Then the program's own data folders, so its profiles load with no setting.
    if (!exact && !hasdir(name)) {
        for (const std::string& folder : datafolders()) {
            std::string dir = fromsystem(folder);
            for (std::size_t i = 0; i < here; i++) names.push_back(newjoin(dir, names[i]));
        }
    }
    return names;
}

void include(const std::string& name, bool exact) {
    {
        KeepInincl keep;
        try {
            IncludeLevel level(name);
            // From an option or ZAM: embedded commands work in the file.
            if (!drv.inrun) {
                setfilemode(false);
                runnested(settings.escmds);
            }
            runincluded(name, exact);
        } catch (const RecoverableError&) {
            // The include is abandoned; the including source goes on after the command.
        }
    }
    noteinput();
    if (!drv.inincl) {
        setfilemode(settings.bflag != 0);
        if (!settings.eflag) runnested(settings.eccmds);
    }
}

// "@name" or "@=name".
void cmdinclude(const char* text) {
    if (*text == '=') include(text + 1, true);
    else include(text, false);
}

}  // namespace zam
