// The Japanese and Western line-breaking rules: the character sets kt, kd, kb, km, ka,
// ks and kp, word characters, hanging punctuation, the choice of a break column, the
// second space after a sentence end, and the spacing between Japanese and Western text.
#pragma once

#include "input/sjis.h"

namespace zam {

// Membership in the character sets of the kinsoku commands.
bool inkt(Code c);   // may not begin a line; may hang past the margin
bool inkd(Code c);   // may not begin a line and may not hang
bool inkb(Code c);   // inseparable: no break between two of the same
bool inkm(Code c);   // may not end a line
bool inks(Code c);   // full-width symbols that carry a space after them
bool inkp(Code c);   // full-width symbols that carry a space before them
// A word character (alphanumerics, with kc, kn and ka).
bool iswordchar(Code c);

// True when c, just added at column s past the margin, may hang there.
bool canhang(Code c, int s);
// The column at which the line is cut when the character at column s overflowed:
// the first column of the continuation line.
int findbreak(int s);
// True when a second space belongs between the line's sentence end and c.
bool sentend(Code c);
// The separator that joining puts between last, the line's last character, and next,
// the first character of the next input line: 0 for none, else the code to add
// (twice when twice is set: the second space after a sentence end).
Code joinsep(Code last, Code next, bool& twice);

// The spacing steps before an ordinary character c that is not part of the leading
// part of a paragraph: sjspace, ssspace, the Japanese/Western space of as, and the
// gap point for alignment. Reads and updates prevc.
void textspacing(Code c);
// With sj, before c after a half-width blank: true when it handled the blank.
bool sjspace(Code c);
// With ss, before c after a half-width blank: removes a blank between Japanese and
// Western text.
void ssspace(Code c);
// True when a space belongs between p and c under as.
bool asspace(Code p, Code c);
// True when alignment may widen the line between p and c.
bool isgap(Code p, Code c);

}  // namespace zam
