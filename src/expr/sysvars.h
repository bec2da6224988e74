// The system variables: named integers of the formatter that expressions read and
// write as .name. The table points at the fields; their owners keep them. The table is
// defined in builtins/sysvars.cpp, above every subsystem whose state it exposes.
#pragma once

#include <string_view>

namespace zam {

enum class SysType { Signed = 16, Unsigned = 17 };

// What an assignment may store, so that the formatter's own arithmetic on the field stays
// sound: any integer, a count the program goes on adding to, a column of the line, and
// for a field that a command sets, that command's range (a value outside it is brought
// to its nearer end, as the command does): the width (w), an indentation (i, and the
// indentation columns of the line, which the indent commands bound the same way), the
// header and footer width (0 until taken from the width, ps), the page length (pl), the
// page number (pg) and the line of the page (ln).
enum class SysBound { Any, Count, Xpos, Width, Indent, Pwidth, Pagelines, Pageno, Lineno };

struct SysVar {
    std::string_view name;  // without the period
    SysType type;           // how the 32-bit integer is read
    int* field;             // the integer, owned by its subsystem
    SysBound bound = SysBound::Any;
};

// The entry of a name (without its period), or nullptr.
const SysVar* findsysvar(std::string_view name);
// The integer of an entry as a double, signed or unsigned by its type.
double sysvalue(const SysVar& v);
// The smallest and largest value an assignment to an entry stores now.
struct SysRange {
    int min;
    int max;
};
SysRange sysrange(const SysVar& v);
// Stores an assigned integer, brought into the entry's bounds.
void syswrite(const SysVar& v, int value);

}  // namespace zam
