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
    using Entries = std::array<Entry, decohistmax>;
    std::array<Entries, decokinds> entries;
    std::array<int, decokinds> count{};          // entries in use per kind
    std::array<CodeList, decokinds> foldsave;    // the lists open at the line end of a fold
    std::array<Entries, decokinds> carried;      // the changes after the cut of a fold
    std::array<int, decokinds> carriedcount{};   // carried entries in use per kind
    bool folding = false;  // between the cut of a fold and the return of its lists
    bool clean = true;     // nothing open, every history only its column-0 entry and no
                           // fold under way: lines without decorations skip the bookkeeping

    DecoHistory() { clear(); }

    // Back to the defaults in place: the entries keep their storage, so the state reset
    // between runs does not free and rebuild every list. Each history keeps its column-0
    // entry, as a line started with nothing open has.
    void clear() {
        for (auto* table : {&entries, &carried}) {
            for (auto& kind : *table) {
                for (Entry& e : kind) {
                    e.column = 0;
                    e.open.items.clear();
                }
            }
        }
        count.fill(1);
        carriedcount.fill(0);
        for (CodeList& l : foldsave) l.items.clear();
        folding = false;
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
// After the continuation line is set up: the changes made after the cut are recorded
// where the carried rest now stands (the cell that began at old column from begins at
// column at; changes in the blanks skipped at the cut go to column at), and the lists
// open at the line end come back.
void decoback(int from, int at);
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
