// The character reader: the push-back source buffer in front of the input stream,
// the input line buffer with captures and look-ahead, and line counting.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/runstate.h"
#include "core/settings.h"
#include "input/sjis.h"
#include "platform/stream.h"

namespace zam {

inline constexpr std::size_t srcbufsize = 4096;   // pending pushed text [bytes]
inline constexpr std::size_t ibufsize = 2050;     // input line buffer [bytes]
inline constexpr std::size_t readlinemax = 2046;  // longest line readline stores
inline constexpr std::size_t readaheadmax = 2048; // look-ahead or capture reaching this is fatal

struct InputState {
    std::array<char, srcbufsize + 2> srcbuf{};  // pushed text ends at srcbuf + srcbufsize
    std::size_t srcptr = srcbufsize;  // read position; pending text is [srcptr, srcbufsize)
    std::array<char, ibufsize> ibuf{};          // input line buffer, NUL-terminated
    std::size_t iptr = 0;             // write position in ibuf [bytes]
    bool icapture = false;            // characters read are being captured into ibuf
    int rawlines = 0;                 // line feeds read from the stream itself
    bool textonly = false;            // input is pushed text only; the stream is not read
};
extern InputState in;                 // defined in reader.cpp

// The parts of readc off the common path (reader.cpp).
Code readpushed();
Code readlead(int lead, int next);
Code readodd(int b);

// Next character code, 0xFFFF at the end of input. Pushed text comes first; then the
// stream drv.infile, unless textonly is set or there is none.
inline Code readc() {
    if (in.srcptr != srcbufsize || in.textonly || drv.infile == nullptr) [[unlikely]]
        return readpushed();
    InStream& f = *drv.infile;
    int b = f.getbyte();
    if (static_cast<unsigned>(b - 0x20) < 0x5F) [[likely]] return static_cast<Code>(b);
    if (b >= 0 && islead(static_cast<unsigned char>(b))) {
        int t = f.getbyte();
        if (t >= 0 && istrailbyte(static_cast<unsigned char>(t))) [[likely]]
            return (static_cast<Code>(b) << 8) | static_cast<Code>(t);
        return readlead(b, t);
    }
    return readodd(b);
}

// The bytes readc delivers next, as far as they are at hand without reading: the pending
// pushed text, else the bytes the stream holds in its buffer. n gets their count, 0 when
// none are at hand. Characters are read from them as they stand, except that an end-of-
// text byte (26) may end the input or be passed over.
inline const char* peekahead(std::size_t& n) {
    if (in.srcptr != srcbufsize) {
        n = srcbufsize - in.srcptr;
        return in.srcbuf.data() + in.srcptr;
    }
    if (in.textonly || drv.infile == nullptr) {
        n = 0;
        return nullptr;
    }
    return reinterpret_cast<const char*>(drv.infile->buffered(n));
}

// Pushes one character back (0xFFFF is ignored); a double-byte code as its two bytes.
void unreadc(Code c);
// Pushes len bytes in front of the pending text, so that they are read next, in order.
void pushtext(const char* text, std::size_t len);
inline void pushtext(const std::string& text) { pushtext(text.data(), text.size()); }
// readc that also appends the character to ibuf; the first call after a rewind starts
// a new capture.
Code capturec();
// Pushes back everything captured since the last rewind and empties ibuf.
void rewindcap();
// Reads a stretch into ibuf (flags: 1 may cross line ends up to limit, 2 reads to the
// line end whatever the limit); returns the bytes stored.
std::size_t readahead(std::size_t limit, int flags);
// Pushes back the last n bytes stored in ibuf; ibuf keeps its bytes.
void unreadlast(std::size_t n);
// Drops blanks (tab, space, 0x8140, 0x8640) and gives back the first other character.
void skipblanks();
// Reads one line, line feed included, into ibuf; returns its length (0 at the end).
std::size_t readline();
// Advances ilineno at the start of a new line, in step with the stream when no pushed
// text is pending.
void countline();
// True when no pushed text is pending.
inline bool srcempty() { return in.srcptr == srcbufsize; }
// The pending pushed text.
inline const char* srcpending() { return in.srcbuf.data() + in.srcptr; }
inline std::size_t srclen() { return srcbufsize - in.srcptr; }
// Drops the pending pushed text (ends a block early).
inline void dropsrc() { in.srcptr = srcbufsize; }

// Saves the input state for a nested source (include file, text run) and sets the
// pending pushed text aside; restores all of it when it goes out of scope, normally or
// by an error. Whatever the nested source left pending is dropped. The caller sets up
// the new source (usefile or usetext) and, for a file, calls noteinput after both.
class NestedSource {
public:
    NestedSource();
    ~NestedSource();
    NestedSource(const NestedSource&) = delete;
    NestedSource& operator=(const NestedSource&) = delete;

    // Makes a file the input: infile and inname, textonly cleared.
    void usefile(InStream* file, const std::string& name);
    // Makes a text the input: pushed, textonly set.
    void usetext(const char* text, std::size_t len);

private:
    InStream* infile_;
    std::string inname_;
    int ilineno_;
    int rawlines_;
    bool textonly_;
    std::size_t srcptr_;
    std::string pending_;   // the pushed text that was pending
};

// The nested source of a text run: as NestedSource with usetext, except that the file
// name is left alone (a text run never changes it, and a file opened within one, an
// include, has a NestedSource of its own that puts it back), and that the pending
// pushed text is set aside on one stack shared by the text runs open at once, which
// end in the reverse order of their start: a run allocates nothing once the stack has
// grown. The caller pushes the text with usetext after construction.
class NestedText {
public:
    NestedText();
    ~NestedText();
    NestedText(const NestedText&) = delete;
    NestedText& operator=(const NestedText&) = delete;

    // Makes a text the input: pushed, textonly set.
    void usetext(const char* text, std::size_t len);

private:
    InStream* infile_;
    int ilineno_;
    int rawlines_;
    bool textonly_;
    std::size_t srcptr_;
    std::size_t spilled_;   // where its pending text starts on the stack
};

}  // namespace zam
