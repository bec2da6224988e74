// The one switch of every store of parsed or kept forms: expression trees with their
// recent slots, held trees and the walks of tight loops, quiet scans, statement items
// with their joined runs, command lines kept with macro bodies, call sites with their
// element cuts and the name cache. Each store only ever gives what reading the text
// again gives; with the switch off every text is read again, so a run with the stores
// and one without must agree to the byte (the differential fuzz target compares them).
// A plain flag, read where a store is looked up, never on the per-character path; a
// state reset leaves it as it is.
#pragma once

namespace zam {

inline bool keepforms = true;

}  // namespace zam
