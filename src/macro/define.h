// Definitions (##) and macro calls in command style and function style.
#pragma once

#include <memory>

#include "macro/args.h"
#include "macro/macro.h"

namespace zam {

// Runs a macro with an argument text in a call style: the arguments are cut in the
// caller's scope, then the body runs with its own arguments, argc and (unless the
// parameters are "!") local variables. The reply when the body ends is the call's value.
// cut: where the elements of a function-style argument text ended before (args.h).
void callmacro(std::shared_ptr<const Definition> def, const char* argtext, int style,
               ElementCut* cut = nullptr);

}  // namespace zam
