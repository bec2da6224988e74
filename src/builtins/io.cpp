// Input/output and system built-ins: writing to the output and into the current line,
// the parts of a file name (drive prefix, "\" and "/" separators, Shift-JIS trail bytes
// never split), existence, console messages, errors and the end of the program.
#include "builtins/io.h"

#include <string>

#include "core/diag.h"
#include "format/linebuf.h"
#include "input/filename.h"
#include "output/writer.h"
#include "platform/files.h"

namespace zam {

// Text for the output past the line buffer: each line feed ends an output line.
int fn_write(Out, std::string_view s) {
    outwrite(s.data(), s.size());
    return 0;
}

int fn_writeln(Out, std::string_view s) {
    outwrite(s.data(), s.size());
    outwrite("\n", 1);
    return 0;
}

// Raw printer codes: nothing when pn is set.
int fn_cwrite(Out, std::string_view s) {
    outcodes(s.data(), s.size());
    return 0;
}

// Characters into the current line as if read: tabs and controls act, the line folds.
int fn_put(Out, std::string_view s) {
    lputn(s.data(), s.size());
    return 0;
}

// Bytes into the current line that take no column: nothing when pn is set.
int fn_cput(Out, std::string_view s) {
    lputcode(s.data(), s.size());
    return 0;
}

int fn_fp(Out o, const char* s) {
    std::string_view name(s);
    return put(o, 0, name.substr(0, name.size() - basename(name).size()));
}

// With t: the folder s joined with the name t.
int fn_fn(Out o, std::string_view s, std::string_view t) {
    if (t.data() == nullptr) return put(o, 0, basename(s));
    return put(o, 0, newjoin(s, t));
}

int fn_fb(Out o, const char* s) {
    std::string_view name(s);
    return put(o, 0, name.substr(0, extof(name)));
}

// With t: s with its extension replaced by t (given with or without its ".").
int fn_fe(Out o, std::string_view s, std::string_view t) {
    if (t.data() != nullptr) return put(o, 0, newext(s, t));
    std::size_t dot = extof(s);
    return dot == std::string_view::npos ? 0 : put(o, 0, s.substr(dot));
}

int fn_exist(Out o, const char* s) {
    return put(o, 0, *s && fileexists(s) ? "1" : "0");
}

// The texts of msg, error and ferror are written as they stand: never a format.
int fn_msg(Out, const char* s) {
    consolemsg("%s", s);
    return 0;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
// An empty text reports the error line without a text.
int fn_error(Out, const char* s) {
    if (!*s) errmsg("");
    errmsg("%s", s);
}

int fn_ferror(Out, const char* s) {
    if (!*s) fatalmsg("");
    fatalmsg("%s", s);
}
#pragma GCC diagnostic pop

// A status outside 0..255 cannot reach the parent whole (only its low byte would, and
// 256 would read as success): it becomes 255.
int fn_exit(Out, double n) {
    int status = n >= 0 && n <= 255 ? static_cast<int>(n) : 255;
    endprogram(status);
}

}  // namespace zam
