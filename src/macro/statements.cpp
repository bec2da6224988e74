// The statement table and the six statements. A statement takes the rest of its
// command line; its items are cut in statement style, so that raw items joined again
// give the text as written.
#include "macro/statements.h"

#include <memory>
#include <string>
#include <string_view>

#include "command/reply.h"
#include "core/diag.h"
#include "core/keptforms.h"
#include "core/settings.h"
#include "core/textmap.h"
#include "expr/compiled.h"
#include "expr/eval.h"
#include "expr/keptkey.h"
#include "expr/parser.h"
#include "input/sjis.h"
#include "macro/args.h"
#include "macro/body.h"
#include "macro/macro.h"

namespace zam {

namespace {

[[noreturn]] void badstatement(const char* keyword, const std::string& text) {
    errmsg("Invalid statement: %s %s", keyword, text.c_str());
}

// The items of statement texts that read no block, by text and kanji mode: a loop's
// body runs the same statement lines again and again. Items are raw words, cut by
// quiet scans, so the same text gives the same items while their key holds.
struct ItemStore {
    TextMap<std::shared_ptr<const StatementItems>> bytext[2];
    std::size_t entries = 0;
    struct Recent {
        const char* at = nullptr;   // where its text was met
        int nk = 0;
        std::shared_ptr<const StatementItems> items;
    } recent;
};
ItemStore itemstore;

// True when the text ends with "{" (white space aside): its last word may open a
// block, which reads lines from the input.
bool mayopenblock(std::string_view text) {
    text = trimright(text);
    return !text.empty() && text.back() == '{';
}

// Cuts a statement's text: item 1 the condition, then body words, else, if and blocks.
std::shared_ptr<const StatementItems> statementitems(const char* text) {
    std::string_view key(skipsp(text));
    bool keep = keepforms && key.size() <= maxkepttext && !mayopenblock(key);
    int nk = settings.nkflag == 0 ? 0 : 1;
    auto& store = itemstore.bytext[nk];
    if (keep) {
        // The statement met last is looked at first: a loop or a body runs the same
        // line from the same place (the whole text is entry 0 of its items).
        std::shared_ptr<const StatementItems> found;
        const auto& recent = itemstore.recent;
        if (recent.at == key.data() && recent.nk == nk && recent.items->items[0].text == key) {
            found = recent.items;
        } else if (auto it = store.find(key); it != store.end()) {
            found = it->second;
            itemstore.recent = {key.data(), nk, found};
        }
        // The store and the recent slot are by kanji mode, and raw words are cut alike
        // in quiet mode and out of it: the nesting is what is left to check.
        if (found && keptwithin(found->key)) return found;
        if (found) {
            // Cut again, so that a word whose scan meets the nesting bound here reports
            // it; the same items otherwise (raw words do not depend on the modes).
            ArgList again;
            KeptReading reading;
            collectargs(again, text, moderaw, maxitems, ststyle);
            found->key = reading.key();
            return found;
        }
    }
    auto items = std::make_shared<StatementItems>();
    {
        KeptReading reading;
        collectargs(items->items, text, moderaw, maxitems, ststyle);
        items->key = reading.key();
    }
    items->runs.resize(items->items.size());
    items->elses.resize(items->items.size());
    items->conds.resize(items->items.size());
    if (keep) {
        if (keptfull(itemstore.entries)) {
            for (auto& s : itemstore.bytext) s.clear();
            itemstore.entries = 0;
        }
        if (store.emplace(std::string(key), items).second) itemstore.entries++;
    }
    return items;
}

bool iscondition(const ArgList& items, std::size_t i) {
    return i < items.size() && items[i].type == itemraw && items[i].text[0] == '(';
}

// Condition i of a statement: one primary, true when its number is not 0.
bool holds(const StatementItems& st, std::size_t i) {
    return evalnum(st.conds[i], st.items[i].text.c_str(), evalprimary) != 0;
}

// The else that belongs to the branch whose items start at from: the first else that
// no if among the items before it claims. items.size() when there is none. Found once
// for each branch of kept items.
std::size_t branchelse(const StatementItems& st, std::size_t from) {
    std::size_t& kept = st.elses[from];
    if (kept != 0 && keepforms) return kept;
    kept = unclaimedelse(st.items.data(), from, st.items.size());
    return kept;
}

void st_if(const char* text) {
    auto held = statementitems(text);
    const ArgList& items = held->items;
    std::size_t last = items.size();   // one past the last item
    for (std::size_t i = 1;;) {
        if (!iscondition(items, i) || i + 1 >= last) badstatement("if", items[0].text);
        std::size_t els = branchelse(*held, i + 1);
        if (holds(*held, i)) {
            runitems(*held, i + 1, els);
            break;
        }
        if (els >= last) break;
        if (els + 1 < last && isword(items[els + 1], "if")) {
            i = els + 2;   // else if: the next condition
            continue;
        }
        runitems(*held, els + 1, last);
        break;
    }
    if (macro.ctlflag != ctlnone) endbody();
}

// After a loop: break and continue are spent; a return (or an error) stays set and
// ends the body around the loop too.
void endloop() {
    if (macro.ctlflag != ctlreturn) {
        macro.ctlflag = ctlnone;
        return;
    }
    endbody();
}

// The rest of a loop whose body is one expression line (its items joined into one),
// when its condition (null: none), its step (null: none) and the line read and write
// user variables alone (see walksalone): nothing they do can change what let them use
// their parsed forms, so that is found once, and each iteration runs as the loop
// above runs it (the condition, the line as runitems runs it, the step). Returns true
// when it ran the loop to its end; false, having run nothing, when the loop goes on
// the ordinary way.
bool tightloop(const StatementItems& st, HeldTree* cond, const char* condtext, int condmode,
               HeldTree* step, const char* steptext) {
    if (!keepforms || st.items.size() < 3 || st.runs.size() != st.items.size()) return false;
    JoinedRun& line = st.runs[2];
    if (line.count != st.items.size() - 2 || line.used != line.count || line.eval == 0)
        return false;
    if (!walksalone(line.held, line.line.c_str() + line.eval, 0) ||
        (cond && !walksalone(*cond, condtext, condmode)) ||
        (step && !walksalone(*step, steptext, evalcomma)))
        return false;
    AloneWalks walks;
    for (;;) {
        pollbreak();
        if (cond && walks.num(*cond) == 0) return true;
        macro.ctlflag = ctlnone;
        alonereply(walks, line.held);
        if (step) walks.num(*step);
    }
}

void st_while(const char* text) {
    auto held = statementitems(text);
    const ArgList& items = held->items;
    if (!iscondition(items, 1)) badstatement("while", items[0].text);
    {
        FrameScope frame;
        macro.ctlflag = ctlnone;
        bool tried = false;
        while (macro.ctlflag != ctlbreak && macro.ctlflag != ctlreturn) {
            pollbreak();
            if (!holds(*held, 1)) break;
            runitems(*held, 2, items.size());
            if (!tried && macro.ctlflag == ctlnone) {
                tried = true;
                HeldTree& cond = held->conds[1];
                if (tightloop(*held, &cond, items[1].text.c_str(), evalprimary, nullptr, nullptr))
                    break;
            }
        }
    }
    endloop();
}

// The three parts of a for: "(" init ";" condition ";" step ")", each a comma
// expression that may be empty. They are checked (errors reported) before anything runs.
struct ForParts {
    std::string init, cond, step;
};

bool forparts(const std::string& item, ForParts& parts) {
    const char* p = item.c_str();
    if (*p != '(') return false;
    std::string* part[] = {&parts.init, &parts.cond, &parts.step};
    const char* start = p + 1;
    for (int k = 0; k < 3; ++k) {
        const char* end = evalscan(start, evalcomma, scanreport);
        const char* q = skipsp(end);
        if (*q != (k < 2 ? ';' : ')')) return false;
        part[k]->assign(skipsp(start), end > skipsp(start) ? end : skipsp(start));
        start = q + 1;
    }
    return *skipsp(start) == '\0';
}

void st_for(const char* text) {
    auto held = statementitems(text);
    const ArgList& items = held->items;
    ForParts parts;
    if (items.size() < 2 || items[1].type != itemraw || !forparts(items[1].text, parts))
        badstatement("for", items[0].text);
    {
        FrameScope frame;
        macro.ctlflag = ctlnone;
        if (!parts.init.empty()) evalnum(parts.init.c_str());
        HeldTree cond, step;
        bool tried = false;
        while (macro.ctlflag != ctlbreak && macro.ctlflag != ctlreturn) {
            pollbreak();
            if (!parts.cond.empty() && evalnum(cond, parts.cond.c_str()) == 0) break;
            runitems(*held, 2, items.size());
            if ((macro.ctlflag == ctlnone || macro.ctlflag == ctlcontinue) && !parts.step.empty())
                evalnum(step, parts.step.c_str());
            if (!tried && macro.ctlflag == ctlnone) {
                tried = true;
                if (tightloop(*held, parts.cond.empty() ? nullptr : &cond, parts.cond.c_str(),
                              evalcomma, parts.step.empty() ? nullptr : &step,
                              parts.step.c_str()))
                    break;
            }
        }
    }
    endloop();
}

// break and continue: nothing but a comment may follow.
void loopcontrol(const char* keyword, const char* text, int flag) {
    const char* p = skipsp(text);
    if (*p != '\0' && *p != ';') badstatement(keyword, p);
    macro.ctlflag = flag;
    endbody();
}

void st_break(const char* text) {
    loopcontrol("break", text, ctlbreak);
}

void st_continue(const char* text) {
    loopcontrol("continue", text, ctlcontinue);
}

void st_return(const char* text) {
    evalreply(text, evalcomma);
    macro.ctlflag = ctlreturn;
    endbody();
}

// Searched in this order.
constexpr Statement statements[] = {
    {"if", st_if},
    {"while", st_while},
    {"for", st_for},
    {"break", st_break},
    {"continue", st_continue},
    {"return", st_return},
};

}  // namespace

void clearstatementitems() {
    itemstore = ItemStore{};
}

const Statement* findstatement(std::string_view name) {
    for (const Statement& s : statements)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace zam
