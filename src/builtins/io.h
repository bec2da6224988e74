// Input/output and system built-ins: writing to the output and into the line,
// file-name parts, existence, messages, errors and the end of the program (io.cpp).
#pragma once

#include <string_view>

#include "builtins/builtin.h"

namespace zam {

int fn_write(Out o, std::string_view s);
int fn_writeln(Out o, std::string_view s);
int fn_cwrite(Out o, std::string_view s);
int fn_put(Out o, std::string_view s);
int fn_cput(Out o, std::string_view s);
int fn_fp(Out o, const char* s);
int fn_fn(Out o, std::string_view s, std::string_view t);
int fn_fb(Out o, const char* s);
int fn_fe(Out o, std::string_view s, std::string_view t);
int fn_exist(Out o, const char* s);
int fn_msg(Out o, const char* s);
int fn_error(Out o, const char* s);
int fn_ferror(Out o, const char* s);
int fn_exit(Out o, double n);

// Ends the program the way the end of the last input does (the pending line, the last
// page's footer, the end mark), then finishes with the status. Defined by the driver.
[[noreturn]] void endprogram(int status);

}  // namespace zam
