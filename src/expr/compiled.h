// Expressions kept in a parsed form: the text of an expression is parsed once into a
// tree, which later evaluations of the same text walk instead of reading the text
// again. The walk performs the same operations on the current value, the variables
// and the messages as the parser does, in the same order, so the results are the same
// to the byte. Owns CompiledState `compiled`.
//
// The stores follow the rule of core/keptforms.h. Trees are kept by text, one store for
// each kanji mode, and are not used in quiet mode or under another call dispatcher
// (the parser reads calls differently there), so a use checks only the nesting of the
// key (keptwithin). The recent slots by address are shortcuts to entries of the store
// and are emptied with it. Quiet scans are kept by text with their full key.
#pragma once

#include <cstddef>
#include <string>

namespace zam {

struct CompiledState {
    bool enabled = true;      // off: every evaluation reads its text (the tests compare)
    std::size_t entries = 0;  // texts held, compiled or known not to compile
    std::size_t scans = 0;    // texts whose quiet scans are held
    long long runs = 0;       // evaluations that walked a tree, for the tests (the walks
                              // of AloneWalks, a tight loop's, are not counted)
};
extern CompiledState compiled;   // defined in compiled.cpp


// Evaluates the expression at p (white space skipped, parse.exprstart set, the value
// state prepared by exprto) from its parsed form when it has one: returns true with
// the value made and parse.exprp where the parser would have left it. Returns false,
// having changed nothing, when the text must be read by the parser: it does not
// compile (a syntax error or a construct the tree leaves to the parser), quiet mode is
// on, or the expression could pass the nesting bound from the current depth.
// whole: the text must end after the expression (white space or ';' may follow).
bool runcompiled(const char* p, int mode, bool whole);

// A parsed form held by the code that evaluates one text again and again (a loop's
// condition and step, a line of a loop's body): looked for once, then used directly
// while the stores have not been emptied since and the kanji mode is the same. The
// text must not change while it is held (its holder starts a new HeldTree when it does).
// It is not looked up by text but held by its holder, so besides the tree's key (its
// nesting, checked at every use) it keeps the generation of the stores it was found in:
// the tree it points to lives while the stores are not emptied.
struct HeldTree {
    const char* text = nullptr;    // the text as given
    const char* start = nullptr;   // where its expression starts (white space skipped)
    const void* tree = nullptr;    // its parsed form; null when it has none
    unsigned long generation = 0;  // the stores' generation it was found in (0: never)
    int mode = -1;
    int nk = -1;
};

// True when the held text's parsed form, as things stand, starts no other evaluation
// (no call, literal, character constant or system variable, read or assigned) and
// evalnum/evalwhole of the held text would walk it. Such a walk reads and writes the
// user variables only (and reports what the parser reports), so it changes nothing
// that decided this: while nothing but such walks (and pollbreak) runs in between,
// the walks of AloneWalks give what evalnum and evalwhole of the held text give,
// without the checks: nothing a key or a generation depends on can change between them.
bool walksalone(HeldTree& held, const char* text, int mode);

// Walks of held texts for which walksalone said true, one after another in one
// evaluation buffer set up once, for a loop that runs nothing else between them. The
// value state is put back when it ends.
class AloneWalks {
public:
    AloneWalks();
    ~AloneWalks();
    AloneWalks(const AloneWalks&) = delete;
    AloneWalks& operator=(const AloneWalks&) = delete;

    // evalnum of the held text.
    double num(const HeldTree& held);
    // evalwhole of the held text.
    bool whole(const HeldTree& held, std::string& out, double* num);

private:
    char* buf_;
    const char* lim_;
    char* valbuf_;
    const char* valend_;
    int vallen_;
};

// A quiet scan of the text at start in the mode (see evalscan): scan(start, mode) is
// the scan itself, run when the text's result is not known yet. The text's result is
// kept; parse.unclosed is left as the scan leaves it.
const char* scanquietly(const char* start, int mode, const char* (*scan)(const char*, int));

// Forgets every parsed form.
void clearcompiled();

}  // namespace zam
