// The control statements: if (with else and else-if chains), while, for, break,
// continue and return.
#pragma once

#include <string_view>

namespace zam {

struct Statement {
    std::string_view name;   // a literal (NUL-terminated: it names the running statement)
    void (*run)(const char* text);   // text: the rest of the command line
};

// The statement of a keyword, or null.
const Statement* findstatement(std::string_view name);

// Empties the store of statements' items (a new run starts with none).
void clearstatementitems();

}  // namespace zam
