// UTF-8 at the edges of the run: the streams of the current input and output, and those
// opened later, convert between UTF-8 and the Shift-JIS the formatter works on.
#pragma once

namespace zam {

// Switches UTF-8 mode; false (nothing changed) once the current input has been read or
// output written. An output that is a UTF-8 terminal stays converted either way. When
// iconv cannot convert CP932 the error is reported.
bool setutf8mode(bool on);

}  // namespace zam
