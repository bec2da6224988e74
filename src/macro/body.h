// Body execution: items run as command lines or as text, and the early end of a body.
#pragma once

#include <cstddef>

#include "expr/args.h"

namespace zam {

// Runs one body item, items[0], of the count items available from there: a block runs
// as text; a run of raw items (up to an "else" that no "if" in the run claims) is
// joined and runs as one command line. Returns the items used (at least 1).
std::size_t runitem(const ArgItem* items, std::size_t count);

// Runs items[from, to) with runitem until the loop-control flag is set.
void runitems(const ArgList& items, std::size_t from, std::size_t to);

// After break, continue, return, or a statement that ends with the flag set: the text
// run that holds it ends at once, when it began inside the innermost loop or call.
void endbody();

}  // namespace zam
