// The running macro's arguments and their access by number.
#include "expr/args.h"

#include "expr/call.h"

namespace zam {

ArgState argstate;

const ArgItem* argitem(long n) {
    if (!argstate.argv) return nullptr;
    long count = argstate.argc;
    long made = static_cast<long>(argstate.argv->size()) - 1;
    if (count > made) count = made;
    if (n < 0) n += count + 1;
    if (n < 0 || n > count) return nullptr;
    return &(*argstate.argv)[static_cast<std::size_t>(n)];
}

std::string_view macroarg(long n) {
    const ArgItem* item = argitem(n);
    return item ? std::string_view(item->text) : std::string_view();
}

}  // namespace zam
