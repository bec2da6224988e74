// The stores of parsed or kept forms and their one switch: expression trees with their
// recent slots, held trees and the walks of tight loops, quiet scans, statement items
// with their joined runs, command lines kept with macro bodies, call sites with their
// element cuts and the name cache. Each store only ever gives what reading the text
// again gives; with the switch off every text is read again, so a run with the stores
// and one without must agree to the byte (the differential fuzz target compares them).
//
// One rule for all of them:
// - a result is kept for its text (to the end of the text, at most maxkepttext bytes)
//   with its key, and is used again only while the key holds (expr/keptkey.h: the
//   kanji mode, quiet mode and the nesting the reading reached);
// - what else a store depends on (the definitions for names, the stores' generation
//   for held trees) is a generation number compared when the result is used;
// - a store kept by text holds at most maxkeptentries texts and is emptied when it is
//   full (keptfull); a store of slots by address or name replaces a slot's entry.
// A store that departs from this says why in its header.
//
// keepforms is a plain flag, read where a store is looked up, never on the
// per-character path; a state reset leaves it as it is.
#pragma once

#include <cstddef>

namespace zam {

inline bool keepforms = true;

// The longest text a store keeps a result for.
inline constexpr std::size_t maxkepttext = 200;

// The most texts a store kept by text holds before it is emptied and starts again.
inline constexpr std::size_t maxkeptentries = 4096;

// True when a store holding this many texts must be emptied before it takes another.
inline bool keptfull(std::size_t entries) {
    return entries >= maxkeptentries;
}

}  // namespace zam
