// The hand-over points to parts of the program that are not there yet. Each one that
// would have to do something reports the command as unknown.
#include "command/seams.h"

#include <cstring>

#include "command/executor.h"
#include "command/params.h"
#include "core/settings.h"

namespace zam {

void cmddefine(const char*) {
    badcmd();
}

void cmdexpand(const char*) {
    badcmd();
}

void cmdlookup(const char*) {
    badcmd();
}

void cmdrule(const char*) {
    badcmd();
}

// No rule can have been defined yet, so there is nothing to clear.
void cmdclearrules(int) {}

bool cmdstatement(const char* text) {
    // No definitions exist yet; a statement keyword cannot run without its layer.
    static constexpr const char* keywords[] = {"if", "while", "for", "break", "continue",
                                               "return"};
    for (const char* k : keywords) {
        std::size_t n = std::strlen(k);
        if (std::strncmp(text, k, n) != 0) continue;
        char next = text[n];
        bool namechar = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                        (next >= '0' && next <= '9') || next == '_' || next == '$' ||
                        static_cast<unsigned char>(next) >= 128;
        bool opener = next && std::strchr("({\"'@`[", next) != nullptr;
        if (namechar || opener) continue;
        exec.curcmd = text;
        badcmd();
    }
    return false;
}

}  // namespace zam
