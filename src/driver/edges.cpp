// UTF-8 at the edges of the run: hooks of the conversion, the console's code set,
// command-line texts, and the words --help and --version.
#include "driver/edges.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "command/executor.h"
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
    flushall();
    errnote("Too many characters outside Shift-JIS: the rest become \x81\xAC");
}

// A two-byte half-width code has no UTF-8 form of its own: the single-byte character it
// stands for, or its full-width form.
unsigned halfform(unsigned code) {
    Code c = w2ank(static_cast<Code>(code));
    return c < 0x100 ? c : w2zen(static_cast<Code>(code));
}

bool hashighbytes(const char* p) {
    for (; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    return false;
}

// Texts of options and of the ZAM value that were read as Shift-JIS while holding bytes
// of 128 or more; told about when UTF-8 mode is turned on after them.
std::vector<std::string>& readassjis() {
    static std::vector<std::string> texts;
    return texts;
}

void noteearlier(bool wason) {
    auto& texts = readassjis();
    if (wason || !settings.uflag) return;
    Utf8Codec* codec = utf8codec();
    for (const std::string& t : texts) {
        std::string shown = codec ? codec->decode(t) : t;
        consolemsg("ZAM: note: %s came before u and was read as Shift-JIS\n", shown.c_str());
    }
    texts.clear();
}

}  // namespace

void resetedges() {
    readassjis().clear();
}

void setupedges() {
    onlooksutf8 = notelooksutf8;
    onuserfull = userareafull;
    halfwidthform = halfform;
    convertstderr(consoleutf8(2));
    // Each run starts in Shift-JIS mode, also when the program runs again in-process.
    utf8streams = false;
    if (drv.infile) drv.infile->setutf8(false);
    if (drv.outfile) drv.outfile->setutf8(consoleutf8(drv.outfile->fd()));
}

std::string optiontext(const char* arg) {
    Utf8Codec* codec = settings.uflag ? utf8codec() : nullptr;
    return codec ? codec->decode(arg) : std::string(arg);
}

void runzam(const char* value) {
    bool wason = settings.uflag != 0;
    std::string text = value;
    std::size_t at = 0;
    bool decoded = wason;
    if (decoded) text = optiontext(value);
    for (;;) {
        const char* p = runprefixes(skipsp(text.c_str() + at));
        if (!p || !*p) break;
        const char* end = wordend(p);
        std::string word(p, end);
        std::size_t start = static_cast<std::size_t>(p - text.c_str());
        at = static_cast<std::size_t>(end - text.c_str());
        bool before = settings.uflag != 0;
        runcmd(word.c_str());
        if (!decoded && !before && settings.uflag) {
            // The rest of the line is UTF-8 from here on; what came before was not.
            std::string head = text.substr(0, at);
            std::string earlier(text.c_str(), backsp(text.c_str(), text.c_str() + start));
            if (hashighbytes(earlier.c_str())) readassjis().push_back(earlier);
            text = head + optiontext(text.c_str() + at);
            decoded = true;
        }
    }
    if (!decoded && hashighbytes(value)) readassjis().push_back(value);
    noteearlier(wason);
}

void runoptionnoted(const char* arg, void (*run)(const std::string& text)) {
    bool wason = settings.uflag != 0;
    run(optiontext(arg));
    if (!wason && hashighbytes(arg)) {
        if (settings.uflag) return;   // the option that turned UTF-8 mode on
        readassjis().push_back(arg);
    }
    noteearlier(wason);
}

int helpword(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0) return 1;
        if (std::strcmp(argv[i], "--version") == 0) return 2;
    }
    return 0;
}

}  // namespace zam
