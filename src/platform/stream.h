// Buffered byte streams over file descriptors: the input stream that the character
// reader walks and the output stream that the writer fills. Text mode reads as DOS
// text mode did: CR LF arrives as LF and ^Z ends the stream.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zam {

class InStream {
public:
    static constexpr std::size_t bufsize = 65536;

    InStream(int fd, bool textmode) : fd_(fd), text_(textmode) {}
    ~InStream();
    InStream(const InStream&) = delete;
    InStream& operator=(const InStream&) = delete;

    // Opens a file for reading; nullptr (errno set) when it cannot be opened.
    static std::unique_ptr<InStream> open(const std::string& name, bool textmode);

    // Next byte 0..255, or -1 at the end of the stream.
    int getbyte() { return pos_ < len_ ? buf_[pos_++] : refill(); }

    // Switches between text and binary reading for the bytes not yet read.
    void settextmode(bool textmode) { text_ = textmode; }
    bool textmode() const { return text_; }
    int fd() const { return fd_; }
    // Offset of the next byte to be delivered, -1 when the stream is not seekable.
    long offset() const;
    // Size of the underlying file, 0 for pipes, consoles and devices, -1 on failure.
    long size() const;

private:
    int refill();

    int fd_;
    bool text_;
    bool eof_ = false;         // end of file or ^Z seen; nothing more is read
    bool heldcr_ = false;      // a CR ended the last raw chunk; its LF may follow
    std::size_t pos_ = 0, len_ = 0;
    long rawconsumed_ = 0;     // raw bytes read from the descriptor so far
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

    void putbyte(unsigned char c) {
        if (len_ == bufsize) flush();
        buf_[len_++] = c;
    }
    void write(const void* data, std::size_t n);
    // Writes the buffered bytes; a write error ends the program through the fatal path.
    void flush();
    int fd() const { return fd_; }
    // Bytes written to this stream so far, buffered ones included.
    long offset() const { return written_ + static_cast<long>(len_); }

private:
    int fd_;
    std::string name_;
    std::size_t len_ = 0;
    long written_ = 0;
    unsigned char buf_[bufsize];
};

// Flushes every output stream that is open (before a message, at exit).
void flushall();

// Called when a write fails, with the stream's name and errno; the driver installs
// a handler that reports the failure on the fatal path. It must not return.
extern void (*onwriteerror)(const std::string& name, int err);

}  // namespace zam
