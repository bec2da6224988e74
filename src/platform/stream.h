// Buffered byte streams over file descriptors: the input stream that the character
// reader walks and the output stream that the writer fills. Text mode reads as DOS
// text mode did: CR LF arrives as LF and ^Z ends the stream. A stream in UTF-8 mode
// converts at its edge, so the reader and the writer see Shift-JIS either way.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zam {

class Utf8Codec;

// Streams opened or created from now on are in UTF-8 mode (command u).
extern bool utf8streams;

class InStream {
public:
    static constexpr std::size_t bufsize = 65536;

    InStream(int fd, bool textmode) : fd_(fd), text_(textmode) {}
    ~InStream();
    InStream(const InStream&) = delete;
    InStream& operator=(const InStream&) = delete;

    // Opens a file for reading, in UTF-8 mode when utf8streams is set; nullptr (errno
    // set) when it cannot be opened.
    static std::unique_ptr<InStream> open(const std::string& name, bool textmode);

    // Next byte 0..255, or -1 at the end of the stream.
    int getbyte() { return pos_ < len_ ? buf_[pos_++] : refill(); }
    // The bytes getbyte delivers next without reading the descriptor; n gets their count.
    const unsigned char* buffered(std::size_t& n) const {
        n = len_ - pos_;
        return buf_ + pos_;
    }
    // Passes over n of the bytes buffered gives, as n calls of getbyte would.
    void skip(std::size_t n) { pos_ += n; }

    // Switches between text and binary reading for the bytes not yet read.
    void settextmode(bool textmode) { text_ = textmode; }
    bool textmode() const { return text_; }
    // Reads UTF-8 from now on (or stops doing so); meant for a stream not read yet.
    void setutf8(bool on);
    bool utf8() const { return conv_ != nullptr; }
    // True once a byte has been read from the descriptor or its end seen.
    bool started() const { return rawconsumed_ > 0 || eof_; }
    // A new run of the program in this process (tests, fuzzing) takes the stream over:
    // with nothing it read still waiting, it counts as not read yet, so that the run may
    // still choose its mode (u), and its end is looked for again.
    void restart();
    int fd() const { return fd_; }
    // Offset of the next byte to be delivered, -1 when the stream is not seekable.
    long offset() const;
    // Size of the underlying file, 0 for pipes, consoles and devices, -1 on failure.
    long size() const;

private:
    int refill();
    std::size_t readchunk(unsigned char* dst, std::size_t cap);
    std::size_t decodechunk(unsigned char* dst, std::size_t cap);

    int fd_;
    bool text_;
    bool eof_ = false;         // end of file or ^Z seen; nothing more is read
    bool heldcr_ = false;      // a CR ended the last raw chunk; its LF may follow
    std::size_t pos_ = 0, len_ = 0;
    long rawconsumed_ = 0;     // raw bytes read from the descriptor so far
    Utf8Codec* conv_ = nullptr;                // UTF-8 mode: the codec, else nullptr
    std::unique_ptr<unsigned char[]> raw_;     // UTF-8 mode: bytes read, not converted
    std::size_t rawpos_ = 0, rawlen_ = 0;
    bool raweof_ = false;      // UTF-8 mode: the descriptor is at its end
    long chunkraw_ = 0;        // UTF-8 mode: raw bytes behind the converted chunk [bytes]
    unsigned char buf_[bufsize + 1];
};

class OutStream {
public:
    static constexpr std::size_t bufsize = 65536;

    OutStream(int fd, std::string name);   // registers the stream for flushall
    ~OutStream();
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;

    // Creates or truncates a file for writing; nullptr (errno set) on failure. With
    // fresh, the name must be free: an existing file or symbolic link there is refused
    // (EEXIST) and nothing is followed; the new file gets the permission bits mode.
    static std::unique_ptr<OutStream> create(const std::string& name, bool fresh = false,
                                             int mode = 0666);

    // Text: converted in UTF-8 mode.
    void putbyte(unsigned char c) {
        if (len_ == bufsize) drain();
        buf_[len_++] = c;
    }
    void write(const void* data, std::size_t n);
    // Printer codes: written after the text before them and never joined with it or
    // with the text after them. In UTF-8 mode their characters are written as UTF-8, as
    // typed; a byte the user gave by its number is carried on a code of the converter's
    // own (an escape in UTF-8 mode makes one) and comes out as that byte.
    void writeraw(const void* data, std::size_t n);
    // Writes the buffered bytes; a write error ends the program through the fatal path.
    void flush();
    // An output line has ended: a terminal gets it at once (line-buffered, as the C
    // library buffers a terminal); files and pipes keep filling the buffer.
    void lineend() {
        if (tty_) flush();
    }
    // Writes the bytes this stream holds, for an end at once from a signal handler:
    // only write calls and the conversion of characters already looked up; the
    // stream is left unusable. Nothing when the stream is in the middle of a flush.
    void flushonsignal();
    // Flushes and closes the file: an error the file system reports only now (a full
    // disk, a quota, a network file) goes to onwriteerror as any failed write does.
    // Standard output and error stay open. Nothing is written after it.
    void close();
    // Converts the text to UTF-8 from now on (or stops doing so).
    void setutf8(bool on);
    bool utf8() const { return conv_ != nullptr; }
    int fd() const { return fd_; }
    // Bytes written to this stream so far, buffered ones included.
    long offset() const { return written_ + static_cast<long>(len_ + clen_); }
    // A new run of the program in this process takes the stream over: with nothing
    // buffered (each run flushes at its end) it counts as not written to yet.
    void restart() {
        if (len_ == 0 && clen_ == 0) written_ = 0;
    }

private:
    void drain();
    void convert(bool atend);
    void writeout(const unsigned char* p, std::size_t n);

    int fd_;
    std::string name_;
    bool tty_;                  // the descriptor is a terminal
    volatile int busy_ = 0;     // a flush or conversion is moving the buffers
    std::size_t len_ = 0;
    long written_ = 0;
    Utf8Codec* conv_ = nullptr;               // UTF-8 mode: the codec, else nullptr
    std::unique_ptr<unsigned char[]> cbuf_;   // UTF-8 mode: converted text and codes
    std::size_t clen_ = 0;
    unsigned char buf_[bufsize];
};

// Flushes every output stream that is open (before a message, at exit).
void flushall();
// Writes what every open output stream holds, from a signal handler (see
// OutStream::flushonsignal).
void flushonsignal();

// Called once per program when the first bytes read by a stream not in UTF-8 mode look
// like UTF-8 text (valid, with multi-byte sequences); the driver suggests -u.
extern void (*onlooksutf8)();

// Called when a write fails, with the stream's name and errno; the driver installs
// a handler that reports the failure on the fatal path. It must not return.
extern void (*onwriteerror)(const std::string& name, int err);

// Called when a read fails (a folder given as standard input, an I/O error), with errno;
// the driver reports it on the fatal path rather than take it for the end of the text.
extern void (*onreaderror)(int err);

}  // namespace zam
