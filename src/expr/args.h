// The arguments of the running macro, read by %-conversions and the argument built-ins
// and set by macro calls (and by evaluated replacements, whose captures act as
// arguments). Owns ArgState `argstate`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zam {

// One argument or body element: its text after the processing its type names.
struct ArgItem {
    std::string text;  // the item's text
    int type = 1;      // 1 raw, 2 expanded, 3 unquoted, 4 evaluated, 5 block, 6 expanded block
};
// Entry 0 is the whole argument text, entries 1..n the arguments.
using ArgList = std::vector<ArgItem>;

struct ArgState {
    const ArgList* argv = nullptr;  // the running macro's list; none outside a macro
    int argc = 0;                   // its number of arguments; system variable argc
};
extern ArgState argstate;   // defined in args.cpp

// Entry n of the running macro's list: 0 the whole argument text, 1..argc the
// arguments, a negative n counts from the end (-1 the last). Null outside a macro or
// out of range. An argc written by an expression is never read past the entries made.
const ArgItem* argitem(long n);

// Makes a list the running arguments for the life of the scope and puts the caller's
// back on every exit.
class ArgScope {
public:
    ArgScope(const ArgList* list, int count)
        : argv_(argstate.argv), argc_(argstate.argc) {
        argstate.argv = list;
        argstate.argc = count;
    }
    ~ArgScope() {
        argstate.argv = argv_;
        argstate.argc = argc_;
    }
    ArgScope(const ArgScope&) = delete;
    ArgScope& operator=(const ArgScope&) = delete;

private:
    const ArgList* argv_;
    int argc_;
};

}  // namespace zam
