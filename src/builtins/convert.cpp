// Conversion functions: evaluation of a text as %-conversions (evalf).
#include <string>

#include "builtins/builtin.h"
#include "expr/parser.h"

namespace zam {

// Copies s with every %-conversion expanded.
int fn_evalf(Out o, std::string_view s) {
    std::string text(s);  // the expansion reads on to a NUL
    return expandnto(o.p, o.lim, text.c_str(), text.size());
}

}  // namespace zam
