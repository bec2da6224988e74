// The character reader: the push-back source buffer in front of the input stream,
// the input line buffer with captures and look-ahead, and line counting.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "input/sjis.h"

namespace zam {

inline constexpr std::size_t srcbufsize = 4096;   // pending pushed text [bytes]
inline constexpr std::size_t ibufsize = 2050;     // input line buffer [bytes]
inline constexpr std::size_t readlinemax = 2046;  // longest line readline stores
inline constexpr std::size_t readaheadmax = 2048; // longest look-ahead or capture

struct InputState {
    std::array<char, srcbufsize + 2> srcbuf{};  // pushed text ends at srcbuf + srcbufsize
    std::size_t srcptr = srcbufsize;  // read position; pending text is [srcptr, srcbufsize)
    std::array<char, ibufsize> ibuf{};          // input line buffer, NUL-terminated
    std::size_t iptr = 0;             // write position in ibuf [bytes]
    bool icapture = false;            // characters read are being captured into ibuf
    int ilineno = 1;                  // current input line; system variable
    int rawlines = 0;                 // line feeds read from the stream itself
    bool textonly = false;            // input is pushed text only; the stream is not read
};
extern InputState in;                 // defined in reader.cpp

Code readc();
void unreadc(Code c);
void pushtext(const char* text, std::size_t len);
Code capturec();
void rewindcap();
std::size_t readahead(std::size_t limit, int flags);
void unreadlast(std::size_t n);
void skipblanks();
std::size_t readline();
void countline();
// True when no pushed text is pending.
inline bool srcempty() { return in.srcptr == srcbufsize; }

// Saves the input state for a nested source (include file, text run) and restores it,
// pending pushed text included, when it goes out of scope, normally or by an error.
class NestedSource {
public:
    NestedSource();
    ~NestedSource();
    NestedSource(const NestedSource&) = delete;
    NestedSource& operator=(const NestedSource&) = delete;

private:
    // saved fields: infile, inname, ilineno, rawlines, textonly, srcptr, pending text
    struct Saved;
    Saved* saved_;
};

}  // namespace zam
