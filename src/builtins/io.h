// Input/output and system built-ins: writing to the output and into the line,
// file-name parts, existence, messages, errors and the end of the program (io.cpp);
// reading the input and running texts and command lines (reading.cpp); the line reader
// and the keyboard (linereader.cpp); the line being built (linestate.cpp); handles of
// variable values (handles.cpp). Owns LineReader `linereader`.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "builtins/builtin.h"
#include "platform/stream.h"

namespace zam {

// The file that input reads line by line; it stays open across inputs until close,
// an input of another name, or the end of the program.
struct LineReader {
    std::string infname;                // the name it was opened by
    std::unique_ptr<InStream> infp;     // the open file (text mode), or none
    bool ateof = false;                 // the last read met the end of the file
    int held = -1;                      // a byte read past a full result, read next
    int stdinheld = -1;                 // the same for standard input (input())
};
extern LineReader linereader;           // defined in linereader.cpp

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

int fn_get(Out o, double n);
int fn_read(Out o, double n);
int fn_unget(Out o, std::string_view s);
int fn_mtext(Out o, std::string_view s);
int fn_text(Out o, std::string_view s);
int fn_cmd(Out o, const char* s);
int fn_run(Out o, const char* s);   // _

int fn_input(Out o, const char* s);
int fn_eof(Out o, const char* s);
int fn_close(Out o, const char* s);
int fn_inkey(Out o, double n);

int fn_setind(Out o, double n);
int fn_setaj(Out o, double n);
int fn_cutsp(Out o, double n);

int fn_varadr(Out o, std::string_view s, int n);
double fn_peek(double a);
double fn_peekb(double a);
int fn_poke(Out o, double a, double v);
int fn_pokeb(Out o, double a, double v);
int fn_peekstr(Out o, double a, double n);
int fn_pokestr(Out o, std::string_view a, std::string_view s);

// Ends the program the way the end of the last input does (the pending line, the last
// page's footer, the end mark), then finishes with the status. Defined by the driver.
[[noreturn]] void endprogram(int status);

}  // namespace zam
