// rpl: a text looked up in the replacement rules as a whole.
#include <string>

#include "builtins/builtin.h"
#include "format/replace.h"
#include "output/codelists.h"

namespace zam {

// n 0: 1 when a rule covers s, else 0. Otherwise the replacement (empty when none);
// n 1 and 2 also apply the rule's decoration action to the line, and n 1 gives an
// empty text for a rule that opens a decoration or a shift state. n is 3 when omitted.
int fn_rpl(Out o, std::string_view s, int n) {
    if (builtin.nargs < 2) n = 3;
    const char* code = rpllookup(std::string(s), n);
    if (n == 0) return putnum(o, code ? 1 : 0);
    if (!code) return put(o, 0, "");
    std::string text(code, static_cast<std::size_t>(cbuf.codelen));
    return put(o, 0, text);
}

}  // namespace zam
