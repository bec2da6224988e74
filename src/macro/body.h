// Body execution: items run as command lines or as text, and the early end of a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "expr/args.h"
#include "expr/compiled.h"
#include "expr/keptkey.h"

namespace zam {

struct Definition;
struct Statement;

// The command line runitem makes of a run of raw items, kept with a statement's items
// (they do not change while the statement's text is kept).
struct JoinedRun {
    std::size_t count = 0;   // the items available when it was joined (0: not joined)
    std::size_t used = 0;    // the items joined
    std::size_t eval = 0;    // where the text after a "#" prefix starts, or 0: the line
                             // is an expression line, which runs as its evaluation
    std::string line;        // the joined text
    // When the line starts with a name (cmdhead) whose end does not depend on the kanji
    // mode, the command line runs the definition or statement it names with the rest
    // of the line, if it names one: where the name starts and ends (nameend 0: not such
    // a line), and what it named when last run, good while no definition was made or
    // deleted since (gen).
    std::size_t name = 0;
    std::size_t nameend = 0;
    std::uint64_t gen = 0;
    std::shared_ptr<const Definition> def;
    const Statement* st = nullptr;
    HeldTree held;           // the parsed form of the expression line
};

// A statement's items and the joined runs of its raw items, by the item they start at
// (one slot per item, made with the items: a slot never moves while a run executes),
// and where the branches of an if end.
struct StatementItems {
    ArgList items;
    mutable std::vector<JoinedRun> runs;
    mutable std::vector<std::size_t> elses;   // by item: the else its branch ends at
                                              // (items.size() when none; 0: not found yet)
    mutable std::vector<HeldTree> conds;      // by item: the parsed form of a condition
    mutable KeptKey key;     // what the cut of the text holds under
};

// True when the item is the raw word w (white space after it aside).
bool isword(const ArgItem& item, std::string_view w);

// The first "else" among items[from, to) that no "if" before it in that range claims:
// where a branch, or a run of raw items joined into one command line, ends. to when
// there is none.
std::size_t unclaimedelse(const ArgItem* items, std::size_t from, std::size_t to);

// Runs one body item, items[0], of the count items available from there: a block runs
// as text; a run of raw items (up to an "else" that no "if" in the run claims) is
// joined and runs as one command line. Returns the items used (at least 1).
std::size_t runitem(const ArgItem* items, std::size_t count);

// Runs items[from, to) of a statement with runitem until the loop-control flag is set;
// runs of raw items are joined once and kept with the items.
void runitems(const StatementItems& st, std::size_t from, std::size_t to);

// After break, continue, return, or a statement that ends with the flag set: the text
// run that holds it ends at once, when it began inside the innermost loop or call.
void endbody();

}  // namespace zam
