// The call seam: a name followed by its arguments, from an expression or a
// %-conversion, goes to one dispatcher. Macros, built-in functions and text variables
// plug in there. Owns CallState `calls`.
#pragma once

#include <string_view>

namespace zam {

// A dispatcher: writes the call's text at out (lim is the last byte its NUL may take)
// and returns its length; *end receives where the call's argument text ends; *num,
// when asked for (calls from expressions), receives a numeric result (0 for none).
using CallFn = int (*)(char* out, const char* lim, std::string_view name, const char* args,
                       const char** end, double* num);

// The last step of every dispatch: "Unknown function: %s" (in quiet mode the empty
// text, the arguments left unread).
int unknowncall(char* out, const char* lim, std::string_view name, const char* args,
                const char** end, double* num);

// The built-in step: a built-in function or a text variable, else unknowncall. Defined
// with the built-in table (builtins/), which reaches every subsystem.
int callbuiltin(char* out, const char* lim, std::string_view name, const char* args,
                const char** end, double* num);

struct CallState {
    CallFn dispatch = callbuiltin;  // consulted for every call that is evaluated
};
extern CallState calls;             // defined in call.cpp

// The macro step, first in every dispatch (defined by the macro layer, above this
// one): a user definition or a statement keyword. Writes the call's text as a
// dispatcher does and returns true; false when the name is neither, and then nothing
// was read. With num, a reply that is a whole number kept alone may be given as the
// number (*num) with no text, when the buffer has room for any number's text.
bool calluser(char* out, const char* lim, std::string_view name, const char* args,
              const char** end, int* len, double* num);

// Calls a name with the argument text at args (a primary opener for calls from
// expressions; from %-conversions anything, which is then no argument). In skip mode
// nothing is called: an argument primary is only scanned, and 0 is returned. A user
// definition comes first, then calls.dispatch.
int callname(char* out, const char* lim, std::string_view name, const char* args,
             const char** end, double* num);

// Argument n of the running macro for %n: 0 the whole argument text, 1..argc the
// arguments, negative from the end; empty outside a macro or out of range (args.cpp).
std::string_view macroarg(long n);

}  // namespace zam
