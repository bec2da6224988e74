// Buffered descriptor streams: refilling with DOS text-mode translation and UTF-8
// conversion, flushing with checked writes, and the list of open output streams.
#include "platform/stream.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/utf8.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zam {

void (*onwriteerror)(const std::string& name, int err) = nullptr;
void (*onreaderror)(int err) = nullptr;
void (*onlooksutf8)() = nullptr;
bool utf8streams = false;

namespace {

constexpr std::size_t guessbytes = 4096;   // bytes looked at to guess UTF-8 text
constexpr std::size_t cbufsize = 65536;     // converted output gathered per write
std::vector<OutStream*>& openouts() {
    static std::vector<OutStream*> list;
    return list;
}
volatile int outschanging = 0;   // the list is being changed: a signal handler skips it

// Marks a stream's buffers as moving for the life of the object (see flushonsignal).
class Busy {
public:
    explicit Busy(volatile int& flag) : flag_(flag), was_(flag) { flag_ = 1; }
    ~Busy() { flag_ = was_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    volatile int& flag_;
    int was_;
};

// Only write calls, so a signal handler may use it.
void writeonsignal(int fd, const unsigned char* p, std::size_t n) {
    writeall(fd, reinterpret_cast<const char*>(p), n);
}
}  // namespace

InStream::~InStream() {
    if (fd_ > 2) ::close(fd_);
}

std::unique_ptr<InStream> InStream::open(const std::string& name, bool textmode) {
    int fd = ::open(tosystem(name).c_str(), O_RDONLY);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    auto s = std::make_unique<InStream>(fd, textmode);
    if (utf8streams) s->setutf8(true);
    return s;
}

void InStream::restart() {
    if (pos_ != len_ || rawpos_ != rawlen_ || heldcr_) return;
    rawconsumed_ = 0;
    chunkraw_ = 0;
    eof_ = raweof_ = false;
}

void InStream::setutf8(bool on) {
    conv_ = on ? utf8codec() : nullptr;
    if (on && !raw_) raw_ = std::make_unique<unsigned char[]>(bufsize);
}

// Reads raw bytes from the descriptor; 0 at its end. The first bytes of a stream that
// is not in UTF-8 mode are checked for the look of UTF-8 text.
std::size_t InStream::readchunk(unsigned char* dst, std::size_t cap) {
    ssize_t n;
    do {
        checkbreak();
        n = ::read(fd_, dst, cap);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && onreaderror) onreaderror(errno);   // not the end of the text: a failure
    if (n <= 0) return 0;
    if (rawconsumed_ == 0 && !conv_ && onlooksutf8) {
        std::size_t k = std::min(static_cast<std::size_t>(n), guessbytes);
        if (looksutf8(dst, k, static_cast<std::size_t>(n) > k)) {
            onlooksutf8();
            onlooksutf8 = nullptr;     // once per program
        }
    }
    rawconsumed_ += n;
    return static_cast<std::size_t>(n);
}

// UTF-8 mode: converts raw bytes to Shift-JIS, reading more when a sequence is cut off
// or nothing is pending; 0 at the end.
std::size_t InStream::decodechunk(unsigned char* dst, std::size_t cap) {
    for (;;) {
        if (rawpos_ < rawlen_) {
            std::size_t used;
            std::size_t out = conv_->decode(raw_.get() + rawpos_, rawlen_ - rawpos_, used, dst,
                                            cap, raweof_);
            rawpos_ += used;
            chunkraw_ = static_cast<long>(used);
            if (out > 0) return out;
        }
        if (raweof_) return 0;
        std::size_t keep = rawlen_ - rawpos_;   // a sequence cut at the end of the last read
        std::memmove(raw_.get(), raw_.get() + rawpos_, keep);
        rawpos_ = 0;
        std::size_t n = readchunk(raw_.get() + keep, bufsize - keep);
        rawlen_ = keep + n;
        if (n == 0) raweof_ = true;
    }
}

// Reads the next chunk. In text mode CR LF pairs become LF (a CR at the end of a
// chunk waits for the next one) and a ^Z ends the stream: nothing after it is read. A
// stream read as UTF-8 is Unix text, where ^Z is an ordinary byte.
int InStream::refill() {
    pos_ = len_ = 0;
    while (!eof_ && len_ == 0) {
        std::size_t start = heldcr_ ? 1 : 0;
        if (heldcr_) buf_[0] = '\r';
        std::size_t n = conv_ ? decodechunk(buf_ + start, bufsize - start)
                              : readchunk(buf_ + start, bufsize - start);
        if (n == 0) {
            eof_ = true;
            if (heldcr_) len_ = 1;     // a lone CR at the end stays a CR
            heldcr_ = false;
            break;
        }
        std::size_t end = start + n;
        heldcr_ = false;
        if (!text_) {
            len_ = end;
            break;
        }
        // A ^Z ends the text: cut the chunk there. A CR just before it is not followed
        // by LF, so it stays a CR instead of waiting for the next chunk.
        bool cut = false;
        if (!conv_) {
            if (const void* z = std::memchr(buf_, 26, end)) {
                end = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - buf_);
                eof_ = cut = true;
            }
        }
        // Translate in place: copy the runs between CRs, dropping each CR before an LF.
        unsigned char* from = buf_;
        unsigned char* to = buf_;
        unsigned char* stop = buf_ + end;
        for (;;) {
            auto* cr = static_cast<unsigned char*>(
                std::memchr(from, '\r', static_cast<std::size_t>(stop - from)));
            unsigned char* runend = cr ? cr : stop;
            if (to != from) std::memmove(to, from, static_cast<std::size_t>(runend - from));
            to += runend - from;
            if (!cr) break;
            from = cr + 1;
            if (from == stop) {
                if (cut) *to++ = '\r';
                else heldcr_ = true;
                break;
            }
            if (*from != '\n') *to++ = '\r';
        }
        len_ = static_cast<std::size_t>(to - buf_);
    }
    if (len_ == 0) return -1;
    return buf_[pos_++];
}

long InStream::offset() const {
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return -1;
    if (conv_) {   // converted bytes stand for raw ones in proportion
        long left = len_ > 0 ? chunkraw_ * static_cast<long>(len_ - pos_) / static_cast<long>(len_) : 0;
        return static_cast<long>(at) - static_cast<long>(rawlen_ - rawpos_) - left;
    }
    return static_cast<long>(at) - static_cast<long>(len_ - pos_) - (heldcr_ ? 1 : 0);
}

long InStream::size() const {
    struct stat st;
    if (fstat(fd_, &st) != 0) return -1;
    return S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : 0;
}

OutStream::~OutStream() {
    auto& list = openouts();
    {
        Busy changing(outschanging);
        std::erase(list, this);
    }
    if (fd_ > 2) ::close(fd_);
}

void OutStream::close() {
    flush();
    if (fd_ <= 2) return;
    int fd = fd_;
    fd_ = -1;
    // After EINTR the descriptor is gone all the same; nothing is lost by it.
    if (::close(fd) != 0 && errno != EINTR && onwriteerror) onwriteerror(name_, errno);
}

std::unique_ptr<OutStream> OutStream::create(const std::string& name, bool fresh, int mode) {
    int flags = O_WRONLY | O_CREAT | (fresh ? O_EXCL | O_NOFOLLOW : O_TRUNC);
    int fd = ::open(tosystem(name).c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0) return nullptr;
    auto s = std::make_unique<OutStream>(fd, name);
    if (utf8streams) s->setutf8(true);
    return s;
}

void OutStream::setutf8(bool on) {
    if (on == (conv_ != nullptr)) return;
    flush();
    conv_ = on ? utf8codec() : nullptr;
    if (on && !cbuf_) cbuf_ = std::make_unique<unsigned char[]>(cbufsize);
}

void OutStream::write(const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        if (len_ == bufsize) drain();
        std::size_t k = std::min(n, bufsize - len_);
        std::memcpy(buf_ + len_, p, k);
        len_ += k;
        p += k;
        n -= k;
    }
}

void OutStream::writeraw(const void* data, std::size_t n) {
    if (!conv_) {
        write(data, n);
        return;
    }
    Busy moving(busy_);
    // The text before the codes goes first, whole: a lead byte at its end does not pair
    // with the codes, nor a lead byte at the end of the codes with the text after them.
    convert(true);
    auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        if (cbufsize - clen_ < 8) {
            std::size_t k = clen_;
            clen_ = 0;
            writeout(cbuf_.get(), k);
        }
        std::size_t used;
        clen_ += conv_->encode(p, n, used, cbuf_.get() + clen_, cbufsize - clen_, true);
        p += used;
        n -= used;
    }
}

// The text buffer is full: write it, converted in UTF-8 mode (a lead byte at its end
// waits there for its trail byte).
void OutStream::drain() {
    if (conv_) {
        checkbreak();
        Busy moving(busy_);
        convert(false);
    } else {
        flush();
    }
}

// UTF-8 mode: converts the buffered text into the converted buffer, writing that out
// whenever it fills.
void OutStream::convert(bool atend) {
    std::size_t done = 0;
    while (done < len_) {
        if (cbufsize - clen_ < 8) {
            std::size_t k = clen_;
            clen_ = 0;
            writeout(cbuf_.get(), k);
        }
        std::size_t used;
        clen_ += conv_->encode(buf_ + done, len_ - done, used, cbuf_.get() + clen_,
                               cbufsize - clen_, atend);
        done += used;
        if (used == 0 && cbufsize - clen_ >= 8) break;   // a lead byte waits
    }
    std::memmove(buf_, buf_ + done, len_ - done);
    len_ -= done;
}

// The interrupt is looked at before the buffers are touched, so that the report of
// "USER ABORT", which flushes every stream, still finds what this flush was to write
// (the pager's erased prompt among it).
void OutStream::flush() {
    checkbreak();
    Busy moving(busy_);
    if (conv_) {
        convert(true);
        std::size_t k = clen_;
        clen_ = 0;
        writeout(cbuf_.get(), k);
        return;
    }
    std::size_t k = len_;
    len_ = 0;
    writeout(buf_, k);
}

// Writes every byte, retrying after interrupted writes; a failure goes to onwriteerror
// (what cannot be written is dropped, so the report can flush). The interrupt is looked
// at before every flush (above), as it is before every read: rules and headers can make
// a long output from a short input without reading anything, and Ctrl+C must still stop
// it; and again when a write blocked on a full pipe is interrupted.
void OutStream::writeout(const unsigned char* p, std::size_t len) {
    if (fd_ < 0) return;   // closed
    std::size_t done = 0;
    while (done < len) {
        ssize_t n = ::write(fd_, p + done, len - done);
        if (n < 0 && errno == EINTR) {
            checkbreak();
            continue;
        }
        if (n <= 0) {
            int err = n < 0 ? errno : ENOSPC;
            if (onwriteerror) onwriteerror(name_, err);
            return;
        }
        if (tty_) notettywrite(p + done, static_cast<std::size_t>(n), false);
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<long>(len);
}

void flushall() {
    for (OutStream* s : openouts()) s->flush();
}

OutStream::OutStream(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), tty_(::isatty(fd) != 0) {
    Busy changing(outschanging);
    openouts().push_back(this);
}

void OutStream::flushonsignal() {
    if (busy_) return;
    if (!conv_) {
        writeonsignal(fd_, buf_, len_);
        return;
    }
    writeonsignal(fd_, cbuf_.get(), clen_);
    unsigned char out[1024];
    std::size_t done = 0;
    while (done < len_) {
        std::size_t used = 0;
        std::size_t k = conv_->encode(buf_ + done, len_ - done, used, out, sizeof out, true, true);
        writeonsignal(fd_, out, k);
        if (used == 0) return;   // a character never converted before: left unwritten
        done += used;
    }
}

void flushonsignal() {
    if (outschanging) return;
    for (OutStream* s : openouts()) s->flushonsignal();
}

}  // namespace zam
