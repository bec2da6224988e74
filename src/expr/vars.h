// User variables (named texts, global or local to the running macro) and the access
// by name that expressions use for them and for system variables. Owns VarState `vars`.
#pragma once

#include <forward_list>
#include <string>
#include <string_view>

namespace zam {

struct Var {
    std::string name;   // the variable's name (at most 127 bytes when set by expressions)
    std::string value;  // its text, never empty
    double num = 0;     // the numeric reading of the text, when hasnum
    bool hasnum = false;  // num is known (a loop reads its counter many times)
};
using VarList = std::forward_list<Var>;  // newest first

struct VarState {
    VarList globalvars;  // names not starting with a..z or $: live for the whole run
    VarList localvars;   // names starting with a..z or $: the running macro's own list
};
extern VarState vars;    // defined in vars.cpp

inline constexpr std::size_t varnamemax = 127;  // bytes of a name that count

// The value of a variable; empty when there is none. It views the whole stored text,
// so its data() is NUL-terminated; valid until the variable changes.
std::string_view getvar(std::string_view name);
// Sets a variable; the empty text deletes it.
void setvar(std::string_view name, std::string_view value);
// Sets a variable to the text of a number; num, when not null, is the exact numeric
// reading of that text, kept so that reading it back needs no conversion.
void setvarnum(std::string_view name, std::string_view value, const double* num);

// Reads the variable named by the bytes (cut to 127). A name starting with a period is
// a system variable: its integer goes to *num and the text is empty. Any other name
// gives its text, and *num (when asked for) its numeric reading.
// An unknown system variable is "Unknown system variable: %s" (quiet mode: 0).
std::string_view readname(std::string_view name, double* num);
// Assigns a text to the variable named by the bytes (cut to 127). A system variable
// receives the numeric reading truncated to 32 bits; the empty text deletes a user one.
void writename(std::string_view name, std::string_view value);
// writename for the text of a number just computed: x is the number whose "%.15g"
// text value is.
void writenamenum(std::string_view name, std::string_view value, double x);

}  // namespace zam
