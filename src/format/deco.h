// Decorations in the line: opening and closing them as their codes match, their
// history by column within the output line, and the fold save that lets a folded line
// close the decorations open at the cut and reopen those open at its end.
// Owns DecoHistory `decohistory`.
#pragma once

#include <array>

#include "output/codelists.h"

namespace zam {

inline constexpr int decohistmax = 128;   // changes of one kind recorded per line

struct DecoHistory {
    struct Entry {
        int column = 0;    // where the open list changed [cols]
        CodeList open;     // the list open from there on
    };
    std::array<std::array<Entry, decohistmax>, decokinds> entries;
    std::array<int, decokinds> count{};          // entries in use per kind
    std::array<CodeList, decokinds> foldsave;    // the lists open at the line end of a fold
    bool clean = true;     // no decoration in the history or the fold save: lines without
                           // decorations skip the bookkeeping

    // Back to the defaults in place: the 768 entries keep their storage, so the state reset
    // between runs does not free and rebuild every list.
    void clear() {
        for (auto& kind : entries)
            for (Entry& e : kind) {
                e.column = 0;
                e.open.items.clear();
            }
        count.fill(0);
        for (CodeList& l : foldsave) l.items.clear();
        clean = true;
    }
};
extern DecoHistory decohistory;   // defined in deco.cpp

// A decoration code met in the text (or through rpl and ":"): closes what it closes,
// opens what it opens, records the change. e carries the code as it is to be written.
void decoapply(const CodeEntry& e);
// Records the open lists at the current column when they changed.
void decohist();
// At a fold, after the cut: the open lists become those open at the cut column.
void decoat();
// After the continuation line is set up: the lists open at the line end come back.
void decoback();
// Restarts the history with the lists open now (a new output line).
void decoreset();
// Under pm at a paragraph end: the decorations of kinds a, w, v, q, h are forgotten.
void decoforget();
// Puts the start codes of the open decorations (a, w, v, q, h) into the line and sets
// vexpflag and wexpflag from them (the first body character is coming).
void decostart();
// vexpflag and wexpflag from the open lists.
void decoflags();

}  // namespace zam
