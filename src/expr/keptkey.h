// The one rule of the stores of parsed and kept forms (see core/keptforms.h): what a
// result read from a text depends on besides the text itself, and the one check that
// says whether it still holds.
//
// Every reading a store keeps (a parse into a tree, a quiet scan, the cut of a
// statement's items or a call's elements, a command line read from a body) reads
// nothing but the bytes of its text, and pairs them by the kanji mode; it passes its
// errors over or reports them as quiet mode (nw) says; and it counts expression
// nesting, which it must not take past maxexprdepth. So a result holds for the same
// text in the same kanji mode and quiet mode while the nesting it went below its start
// (its reach), added to the nesting where it is used, stays within the bound. What
// the key does not cover (definitions made since, stores emptied since) each store
// says in its own header.
#pragma once

#include <algorithm>

#include "core/settings.h"
#include "expr/parser.h"

namespace zam {

// The modes are kept as the settings hold them (nk and nw as set), so that the check
// compares them as they stand: a switch set to another non-zero value only reads the
// text again.
struct KeptKey {
    int nk = 0;           // settings.nkflag: non-kanji mode
    int quiet = 0;        // settings.nwflag: quiet mode
    int reach = 0;        // how deep the reading's nesting went below where it began
};

// The nesting part of the check: the reading's reach from here stays within the bound.
// A store whose lookup has settled the modes already (by a store for each kanji mode,
// say) checks this part alone.
inline bool keptwithin(const KeptKey& key) {
    return parse.depth + key.reach <= maxexprdepth;
}

// True when a result read under key holds now for the same text.
inline bool keptholds(const KeptKey& key) {
    return key.nk == settings.nkflag && key.quiet == settings.nwflag && keptwithin(key);
}

// keptholds, for a result used inside a scan (the store of quiet scans): the nesting
// the reading would have reached counts as reached (parse.peak), as the reading itself
// would have left it, for the scan or reading around it measures its reach so. The
// other stores are used where nothing measures: readings and scans evaluate nothing,
// and those stores serve evaluations and command lines only.
inline bool usekeptinscan(const KeptKey& key) {
    if (!keptholds(key)) return false;
    parse.peak = std::max(parse.peak, parse.depth + key.reach);
    return true;
}

// Measures one reading for its key: made before the reading starts, asked for the key
// (key) once it is done. The deepest nesting reached around it stays recorded.
class KeptReading {
public:
    // Out of line: readings are what a store saves, and their setup kept off the paths
    // that use the stores.
    [[gnu::noinline]] KeptReading()
        : nk_(settings.nkflag), quiet_(settings.nwflag), peak_(parse.peak),
          depth_(parse.depth) {
        parse.peak = parse.depth;
    }
    ~KeptReading() { parse.peak = std::max(peak_, parse.peak); }
    KeptReading(const KeptReading&) = delete;
    KeptReading& operator=(const KeptReading&) = delete;

    KeptKey key() const { return {nk_, quiet_, std::max(parse.peak - depth_, 0)}; }

private:
    int nk_;
    int quiet_;
    int peak_;
    int depth_;
};

}  // namespace zam
