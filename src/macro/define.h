// Definitions (##) and macro calls in command style and function style.
#pragma once

#include <memory>

#include "macro/args.h"
#include "macro/macro.h"
#include "macro/statements.h"

namespace zam {

// Runs a macro with an argument text in a call style: the arguments are cut in the
// caller's scope, then the body runs with its own arguments, argc and (unless the
// parameters are "!") local variables. The reply when the body ends is the call's value.
// cut: where the elements of a function-style argument text ended before (args.h).
void callmacro(std::shared_ptr<const Definition> def, const char* argtext, int style,
               ElementCut* cut = nullptr);

// Runs what a command's leading name names, a definition (called with the rest of the
// line in command style) or else a statement, and returns true; false when neither.
inline bool runname(const std::shared_ptr<const Definition>& def, const Statement* st,
                    const char* rest) {
    if (def) {
        callmacro(def, rest, cmdstyle);
        return true;
    }
    if (st) {
        NameScope running(st->name.data());   // a literal: NUL-terminated
        st->run(rest);
        return true;
    }
    return false;
}

}  // namespace zam
