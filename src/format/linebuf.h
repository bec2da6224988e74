// The operations that assemble the output line cell by cell; the line itself is in
// line.h.
#pragma once

#include <cstddef>

#include "format/line.h"

namespace zam {

// Line buffer operations; all act on the single current line.
void lputc(Code c);
void laddc(Code c);
void lrepeat(Code c, int n);
void lputs(const char* s);
void lputn(const char* s, std::size_t len);
void lputcode(const char* s, std::size_t len);

}  // namespace zam
