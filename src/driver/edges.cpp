// UTF-8 at the edges of the run: hooks of the conversion, the console's code set,
// command-line texts, and the words --help and --version.
#include "driver/edges.h"

#include <cstdio>
#include <cstring>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "input/sjis.h"
#include "platform/console.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

namespace {

// A stream that is not read as UTF-8 starts like UTF-8 text: one note, not an error.
void notelooksutf8() {
    consolemsg("ZAM: note: %s looks like UTF-8 text; the option -u reads it as UTF-8\n",
               drv.inname.c_str());
}

// The user-defined area has no free code left: reported like an error (the exit status
// tells), but the run goes on, so no recovery point unwinds the reader.
void userareafull() {
    const char* msg = "Too many characters outside Shift-JIS: the rest become \x81\xAC";
    diag.error++;
    flushall();
    if (drv.inrun || drv.inincl) {
        endprogress();
        freshline(true);
        std::fprintf(stderr, "%s %4u \a*** ", drv.inname.c_str(), static_cast<unsigned>(drv.ilineno));
        std::fprintf(stderr, "%s ***\n", msg);
    } else {
        freshline(true);
        std::fprintf(stderr, "ZAM: \a*** %s ***\n", msg);
    }
}

// A two-byte half-width code has no UTF-8 form of its own: the single-byte character it
// stands for, or its full-width form.
unsigned halfform(unsigned code) {
    Code c = w2ank(static_cast<Code>(code));
    return c < 0x100 ? c : w2zen(static_cast<Code>(code));
}

bool firstwordisu(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p[0] == 'u' && (p[1] == '\0' || p[1] == ' ' || p[1] == '\t');
}

}  // namespace

void setupedges() {
    onlooksutf8 = notelooksutf8;
    onuserfull = userareafull;
    halfwidthform = halfform;
    trackstderr();
    if (consoleutf8(2)) convertstderr();
    // Each run starts in Shift-JIS mode, also when the program runs again in-process.
    utf8streams = false;
    if (drv.infile) drv.infile->setutf8(false);
    if (drv.outfile) drv.outfile->setutf8(consoleutf8(drv.outfile->fd()));
}

std::string optiontext(const char* arg) {
    Utf8Codec* codec = settings.uflag ? utf8codec() : nullptr;
    return codec ? codec->decode(arg) : std::string(arg);
}

std::string zamtext(const char* value) {
    Utf8Codec* codec = firstwordisu(value) ? utf8codec() : nullptr;
    return codec ? codec->decode(value) : std::string(value);
}

int helpword(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) return 1;
        if (std::strcmp(argv[i], "--version") == 0) return 2;
    }
    return 0;
}

}  // namespace zam
