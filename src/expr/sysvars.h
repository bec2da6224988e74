// The system variables: named integers of the formatter that expressions read and
// write as .name. The table points at the fields; their owners keep them. The table is
// defined in builtins/sysvars.cpp, above every subsystem whose state it exposes.
#pragma once

#include <string_view>

namespace zam {

enum class SysType { Signed = 16, Unsigned = 17 };

struct SysVar {
    std::string_view name;  // without the period
    SysType type;           // how the 32-bit integer is read
    int* field;             // the integer, owned by its subsystem
};

// The entry of a name (without its period), or nullptr.
const SysVar* findsysvar(std::string_view name);
// The integer of an entry as a double, signed or unsigned by its type.
double sysvalue(const SysVar& v);

}  // namespace zam
