// The character reader off its inline path: pushed text, odd stream bytes, the input
// line buffer, line counting and nested sources. Owns the input state `in`.
#include "input/reader.h"

#include <cstring>

#include "core/diag.h"

namespace zam {

InputState in;

namespace {

// Blank characters of the reader: tab, space, full-width space, two-byte half-width space.
bool isblankc(Code c) {
    return c == 9 || c == 32 || c == 0x8140 || c == 0x8640;
}

// Appends the bytes of c to ibuf for a look-ahead or capture; reaching the limit is fatal.
void storeahead(Code c) {
    std::size_t n = c > 0xFF ? 2 : 1;
    if (in.iptr + n >= readaheadmax) fatalmsg("Input buffer over");
    in.iptr += static_cast<std::size_t>(putcode(in.ibuf.data() + in.iptr, c));
}

}  // namespace

Code readpushed() {
    if (in.srcptr == srcbufsize) return endofinput;   // textonly, or no stream
    auto b = static_cast<unsigned char>(in.srcbuf[in.srcptr++]);
    // A lead byte joins only a trail byte that is pending too, never a byte of the stream.
    if (in.srcptr != srcbufsize && islead(b)) {
        auto t = static_cast<unsigned char>(in.srcbuf[in.srcptr]);
        if (istrailbyte(t)) {
            in.srcptr++;
            return (static_cast<Code>(b) << 8) | t;
        }
    }
    return b;
}

// A lead byte from the stream not followed by a trail byte stands alone; the byte after
// it is given back to be read next.
Code readlead(int lead, int next) {
    if (next < 0) return static_cast<Code>(lead);
    // An end mark in a stream read without text mode still ends the input here; it is
    // consumed rather than given back, where it would come back as a character.
    if (next == 26 && settings.bflag == 0 && !settings.uflag) return static_cast<Code>(lead);
    if (next == '\n') in.rawlines++;
    unreadc(static_cast<Code>(next));
    return static_cast<Code>(lead);
}

// A stream byte that is neither printable ASCII nor a lead byte.
Code readodd(int b) {
    if (b < 0) return endofinput;
    // In UTF-8 mode the text is Unix text: ^Z is an ordinary byte.
    if (b == 26 && settings.bflag == 0 && !settings.uflag) return endofinput;
    if (b == '\n') in.rawlines++;
    return static_cast<Code>(b);
}

void unreadc(Code c) {
    if (c == endofinput) return;
    if (c > 0xFF) {
        if (in.srcptr == 0) fatalmsg("Source buffer over");
        in.srcbuf[--in.srcptr] = static_cast<char>(c & 0xFF);
        c >>= 8;
    }
    if (in.srcptr == 0) fatalmsg("Source buffer over");
    in.srcbuf[--in.srcptr] = static_cast<char>(c & 0xFF);
}

void pushtext(const char* text, std::size_t len) {
    if (len > in.srcptr) fatalmsg("Source buffer over");
    in.srcptr -= len;
    if (len > 0) std::memmove(in.srcbuf.data() + in.srcptr, text, len);
}

Code capturec() {
    if (!in.icapture) {
        in.iptr = 0;
        in.icapture = true;
    }
    Code c = readc();
    if (c != endofinput) {
        storeahead(c);
        in.ibuf[in.iptr] = '\0';
    }
    return c;
}

void rewindcap() {
    if (in.icapture) pushtext(in.ibuf.data(), in.iptr);
    in.icapture = false;
    in.iptr = 0;
    in.ibuf[0] = '\0';
}

std::size_t readahead(std::size_t limit, int flags) {
    in.iptr = 0;
    Code last = endofinput;
    for (;;) {
        if (in.iptr >= limit && (flags & 2) == 0) break;
        Code c = readc();
        last = c;
        if (c == endofinput) break;
        storeahead(c);
        if (c == '\n' && !((flags & 1) != 0 && in.iptr <= limit)) break;
    }
    // A stretch that ends in a blank takes the blanks after it and the next character.
    if (isblankc(last)) {
        for (;;) {
            Code c = readc();
            if (c == endofinput) break;
            storeahead(c);
            if (!isblankc(c)) break;
        }
    }
    in.ibuf[in.iptr] = '\0';
    return in.iptr;
}

void unreadlast(std::size_t n) {
    if (n > in.iptr) n = in.iptr;
    in.iptr -= n;
    pushtext(in.ibuf.data() + in.iptr, n);
}

void skipblanks() {
    Code c;
    do c = readc();
    while (isblankc(c));
    unreadc(c);
}

std::size_t readline() {
    in.iptr = 0;
    for (;;) {
        Code c = readc();
        if (c == endofinput) break;
        if (in.iptr >= readlinemax) fatalmsg("Input buffer over");
        in.iptr += static_cast<std::size_t>(putcode(in.ibuf.data() + in.iptr, c));
        if (c == '\n') break;
    }
    in.ibuf[in.iptr] = '\0';
    return in.iptr;
}

void countline() {
    if (srcempty()) drv.ilineno = in.rawlines + 1;
    else if (!in.textonly) drv.ilineno++;
}

NestedSource::NestedSource()
    : infile_(drv.infile), inname_(drv.inname), ilineno_(drv.ilineno),
      rawlines_(in.rawlines), textonly_(in.textonly), srcptr_(in.srcptr),
      pending_(srcpending(), srclen()) {
    in.srcptr = srcbufsize;
}

NestedSource::~NestedSource() {
    drv.infile = infile_;
    drv.inname = std::move(inname_);
    drv.ilineno = ilineno_;
    in.rawlines = rawlines_;
    in.textonly = textonly_;
    in.srcptr = srcptr_;
    std::memcpy(in.srcbuf.data() + srcptr_, pending_.data(), pending_.size());
}

void NestedSource::usefile(InStream* file, const std::string& name) {
    drv.infile = file;
    drv.inname = name;
    in.textonly = false;
}

void NestedSource::usetext(const char* text, std::size_t len) {
    pushtext(text, len);
    in.textonly = true;
}

namespace {

// The pending texts the open text runs set aside, innermost last.
std::string spilled;

}  // namespace

NestedText::NestedText()
    : infile_(drv.infile), ilineno_(drv.ilineno), rawlines_(in.rawlines),
      textonly_(in.textonly), srcptr_(in.srcptr), spilled_(spilled.size()) {
    if (srclen() != 0) spilled.append(srcpending(), srclen());
    in.srcptr = srcbufsize;
}

NestedText::~NestedText() {
    drv.infile = infile_;
    drv.ilineno = ilineno_;
    in.rawlines = rawlines_;
    in.textonly = textonly_;
    in.srcptr = srcptr_;
    if (spilled.size() != spilled_) {
        std::memcpy(in.srcbuf.data() + srcptr_, spilled.data() + spilled_,
                    spilled.size() - spilled_);
        spilled.resize(spilled_);
    }
}

void NestedText::usetext(const char* text, std::size_t len) {
    pushtext(text, len);
    in.textonly = true;
}

}  // namespace zam
