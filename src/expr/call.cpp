// The call dispatch seam and its default: "Unknown function: %s".
#include "expr/call.h"

#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/value.h"

namespace zam {

CallState calls;

int unknowncall(char* out, const char*, std::string_view name, const char* args,
                const char** end, double*) {
    exprerror("Unknown function: %.*s", static_cast<int>(name.size()), name.data());
    *end = args;  // quiet mode: the empty text, and the arguments are left unread
    return endtext(out, 0);
}

int callname(char* out, const char* lim, std::string_view name, const char* args,
             const char** end, double* num) {
    if (num) *num = 0;
    if (val.noeval) {
        *end = isopener(*args) ? evalscan(args, 3, 1) : args;
        return 0;
    }
    int n = 0;
    if (calluser(out, lim, name, args, end, &n, num)) return n;
    return calls.dispatch(out, lim, name, args, end, num);
}

}  // namespace zam
