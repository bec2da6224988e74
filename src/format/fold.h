// Folding a line that passes the margin and joining the next input line when filling.
// Owns FoldState `fold`. The kinsoku rules choose break points and separators here.
#pragma once

namespace zam {

struct FoldState {
    bool hangflag = false;  // a character of this line hangs past the margin
    int foldlimit = 0;      // highest column a break may take, 0 for none (set by w)
};
extern FoldState fold;      // defined in fold.cpp

// Cuts the line before the character that starts at column s and overflowed, writes
// the first part and carries the rest to a continuation line.
void foldline(int s);
// At a line feed inside a paragraph: puts the separator between the line and the
// first character of the next input line.
void joinline();

}  // namespace zam
