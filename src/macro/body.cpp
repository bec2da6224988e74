// Running body items and texts: blocks through the formatting loop as nested sources,
// raw items as command lines, with bounded nesting.
#include "macro/body.h"

#include <algorithm>
#include <string>
#include <utility>
#include <string_view>

#include "command/executor.h"
#include "command/reply.h"
#include "core/diag.h"
#include "core/keptforms.h"
#include "expr/parser.h"
#include "format/formatloop.h"
#include "format/textrun.h"
#include "input/reader.h"
#include "input/sjis.h"
#include "macro/args.h"
#include "macro/define.h"
#include "macro/macro.h"
#include "macro/statements.h"
#include "platform/stack.h"

namespace zam {

namespace {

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

NestScope::NestScope(std::string_view what, bool counted) : counted_(counted) {
    if (!counted) return;
    if (drv.nesting >= maxnesting || stacklow())
        fatalmsg("Nesting too deep: %.*s", static_cast<int>(what.size()), what.data());
    ++drv.nesting;
}

void runtext(const char* text, std::size_t len) {
    NestScope nest(macro.curname, !std::exchange(macro.callbody, false));
    NestedText saved;
    TextRunScope run;
    saved.usetext(text, len);
    try {
        formatloop();
        if (loop.curc == static_cast<int>(endofinput)) loop.curc = loop.prevc;
    } catch (const RecoverableError&) {
        macro.ctlflag = ctlreturn;   // the text is abandoned; the statements around it stop
    }
}

namespace {

// Joins the run of raw items at items[0] as runitem does: up to an else that no if in
// the run claims.
void joinrun(const ArgItem* items, std::size_t count, JoinedRun& run) {
    std::size_t raw = 0;
    while (raw < count && items[raw].type == itemraw) ++raw;
    std::size_t used = unclaimedelse(items, 0, raw);
    run.line.clear();
    for (std::size_t i = 0; i < used; ++i) run.line += items[i].text;
    run.used = used;
    run.count = count;
    // What runcmdline makes of the line when no prefix comes before: an expression line
    // runs its expression alone; a leading name runs what it names, if anything. Only
    // names whose end does not depend on the kanji mode are kept: the name and the byte
    // after it below 0x80.
    const char* line = run.line.c_str();
    CmdHead head = cmdhead(skipsp(line));
    run.eval = head.expr ? static_cast<std::size_t>(head.expr - line) : 0;
    run.nameend = 0;
    if (head.name && std::all_of(head.name, head.nameend + 1,
                                 [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
        run.name = static_cast<std::size_t>(head.name - line);
        run.nameend = static_cast<std::size_t>(head.nameend - line);
    }
}

// Runs the joined line as runcmdline does when its first word names a definition or a
// statement (see JoinedRun); false when it names neither.
bool runnamed(JoinedRun& run) {
    if (run.gen != macro.names.gen) {
        std::string_view name(run.line.data() + run.name, run.nameend - run.name);
        const NameCache::Entry& e = lookupname(name);
        run.def = e.def;
        run.st = e.st;
        run.gen = macro.names.gen;
    }
    return runname(run.def, run.st, run.line.c_str() + run.nameend);
}

// Runs a body item; kept (when not null) holds the joined run of raw items at this
// item, joined here on first use and never changed after.
std::size_t runjoined(const ArgItem* items, std::size_t count, JoinedRun* kept) {
    macro.ctlflag = ctlnone;
    const ArgItem& first = items[0];
    if (first.type == itemblock || first.type == itemexpblock) {
        SolScope sol;
        runtext(first.text.data(), first.text.size());
        return 1;
    }
    if (first.type != itemraw) return 1;
    JoinedRun local;
    JoinedRun* run = kept;
    if (kept == nullptr || kept->count != count) {
        JoinedRun& into = kept != nullptr && kept->count == 0 ? *kept : local;
        joinrun(items, count, into);
        run = &into;
    }
    if (run->used == 0) return 1;
    // With the stores off the joined line runs as any command line does.
    if (!keepforms) runcmdline(run->line.c_str());
    else if (run->eval != 0) evalreply(run->held, run->line.c_str() + run->eval, 0);
    else if (run->nameend == 0 || !runnamed(*run)) runcmdline(run->line.c_str());
    return run->used;
}

}  // namespace

bool isword(const ArgItem& item, std::string_view w) {
    return item.type == itemraw && trimright(item.text) == w;
}

std::size_t unclaimedelse(const ArgItem* items, std::size_t from, std::size_t to) {
    int ifs = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (isword(items[i], "if")) {
            ++ifs;
        } else if (isword(items[i], "else")) {
            if (ifs == 0) return i;
            --ifs;
        }
    }
    return to;
}

std::size_t runitem(const ArgItem* items, std::size_t count) {
    return runjoined(items, count, nullptr);
}

void runitems(const StatementItems& st, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to;) {
        JoinedRun* kept = keepforms && i < st.runs.size() ? &st.runs[i] : nullptr;
        i += runjoined(&st.items[i], to - i, kept);
        if (macro.ctlflag != ctlnone) return;
    }
}

void endbody() {
    if (in.textonly && macro.textruns > macro.framebase) dropsrc();
}

}  // namespace zam
