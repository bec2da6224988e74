// Built-ins that act on the line being built: its continuation indentation (setind), its
// gap points for justification (setaj) and its trailing blanks (cutsp).
#include <climits>

#include "builtins/io.h"
#include "expr/value.h"
#include "format/line.h"
#include "format/linebuf.h"
#include "input/reader.h"
#include "output/justify.h"

namespace zam {

namespace {

// A column argument: whole columns within what a line can hold, else -1.
int column(double n) {
    return n >= 0 && n <= maxcols ? static_cast<int>(n) : -1;
}

}  // namespace

// Sets the indentation of the following lines: the current column without an argument,
// else n (as a write of .aindent takes it); a negative n sets -n and leaves the
// indentation automatic.
int fn_setind(Out, double n) {
    line.indsetflag = 1;
    if (builtin.nargs == 0) {
        line.aindent = line.xpos;
        return 0;
    }
    int k = toint32(n);
    if (k < 0) {
        line.aindent = k == INT_MIN ? INT_MAX : -k;
        line.indsetflag = 0;
    } else {
        line.aindent = k;
    }
    return 0;
}

// A gap point for justification at column n, or at the current column.
int fn_setaj(Out, double n) {
    int c = builtin.nargs == 0 ? line.xpos : column(n);
    if (c >= 0) addgap(c);
    return 0;
}

// 0 (or no argument): a line without body text yet loses its trailing blanks and gets
// its indentation back with blanks. Otherwise bit 1 trims the trailing blanks of a line
// with body text and bit 2 skips the blanks of the input.
int fn_cutsp(Out, double n) {
    int bits = builtin.nargs == 0 ? 0 : toint32(n);
    if (bits == 0) {
        if (line.linebreak != 0 || !line.osolflag) return 0;
        trimtail();
        // Each blank takes at least one column; the bound keeps the loop finite whatever
        // the blank turns into.
        for (int k = 0; line.xpos < line.bindent && k <= maxcols; ++k) lputc(0x20);
        return 0;
    }
    if ((bits & 1) && !line.osolflag) trimtail();
    if (bits & 2) skipblanks();
    return 0;
}

}  // namespace zam
