// Running body items and texts: blocks through the formatting loop as nested sources,
// raw items as command lines, with bounded nesting.
#include "macro/body.h"

#include <string>
#include <string_view>

#include "command/executor.h"
#include "core/diag.h"
#include "format/formatloop.h"
#include "format/textrun.h"
#include "input/reader.h"
#include "macro/args.h"
#include "macro/macro.h"

namespace zam {

namespace {

// The word of a raw item, white space after it left out.
std::string_view word(const ArgItem& item) {
    std::string_view w = item.text;
    while (!w.empty() && (w.back() == ' ' || (w.back() >= '\t' && w.back() <= '\r')))
        w.remove_suffix(1);
    return w;
}

// Sets the start-of-line flags for a block and puts the previous ones back.
class SolScope {
public:
    SolScope() : solflag_(loop.solflag), sol2flag_(loop.sol2flag) {
        loop.solflag = loop.sol2flag = 1;
    }
    ~SolScope() {
        loop.solflag = solflag_;
        loop.sol2flag = sol2flag_;
    }
    SolScope(const SolScope&) = delete;
    SolScope& operator=(const SolScope&) = delete;

private:
    int solflag_;
    int sol2flag_;
};

// Counts a text run for the life of the scope.
class TextRunScope {
public:
    TextRunScope() { ++macro.textruns; }
    ~TextRunScope() { --macro.textruns; }
    TextRunScope(const TextRunScope&) = delete;
    TextRunScope& operator=(const TextRunScope&) = delete;
};

}  // namespace

NestScope::NestScope(std::string_view what) {
    if (macro.nesting >= maxnesting)
        fatalmsg("Nesting too deep: %.*s", static_cast<int>(what.size()), what.data());
    ++macro.nesting;
}

void runtext(const char* text, std::size_t len) {
    NestScope nest(macro.curname);
    NestedSource saved;
    TextRunScope run;
    saved.usetext(text, len);
    try {
        formatloop();
        if (loop.curc == static_cast<int>(endofinput)) loop.curc = loop.prevc;
    } catch (const RecoverableError&) {
        macro.ctlflag = ctlreturn;   // the text is abandoned; the statements around it stop
    }
}

std::size_t runitem(const ArgItem* items, std::size_t count) {
    macro.ctlflag = ctlnone;
    const ArgItem& first = items[0];
    if (first.type == itemblock || first.type == itemexpblock) {
        SolScope sol;
        runtext(first.text.data(), first.text.size());
        return 1;
    }
    if (first.type != itemraw) return 1;
    std::string line;
    int ifs = 0;
    std::size_t used = 0;
    for (; used < count && items[used].type == itemraw; ++used) {
        std::string_view w = word(items[used]);
        if (w == "else") {
            if (ifs == 0) break;
            --ifs;
        } else if (w == "if") {
            ++ifs;
        }
        line += items[used].text;
    }
    if (used == 0) return 1;
    runcmdline(line.c_str());
    return used;
}

void runitems(const ArgList& items, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to;) {
        i += runitem(&items[i], to - i);
        if (macro.ctlflag != ctlnone) return;
    }
}

void endbody() {
    if (in.textonly && macro.textruns > macro.framebase) dropsrc();
}

}  // namespace zam
