// Buffered descriptor streams: refilling with DOS text-mode translation, flushing
// with checked writes, and the list of open output streams.
#include "platform/stream.h"

#include "platform/console.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zam {

void (*onwriteerror)(const std::string& name, int err) = nullptr;

namespace {
std::vector<OutStream*>& openouts() {
    static std::vector<OutStream*> list;
    return list;
}
}  // namespace

InStream::~InStream() {
    if (fd_ > 2) ::close(fd_);
}

std::unique_ptr<InStream> InStream::open(const std::string& name, bool textmode) {
    int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    return std::make_unique<InStream>(fd, textmode);
}

// Reads the next raw chunk. In text mode CR LF pairs become LF (a CR at the end of a
// chunk waits for the next one) and a ^Z ends the stream: nothing after it is read.
int InStream::refill() {
    pos_ = len_ = 0;
    while (!eof_ && len_ == 0) {
        std::size_t start = heldcr_ ? 1 : 0;
        if (heldcr_) buf_[0] = '\r';
        ssize_t n;
        do {
            checkbreak();
            n = ::read(fd_, buf_ + start, bufsize - start);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            eof_ = true;
            if (heldcr_) len_ = 1;     // a lone CR at the end stays a CR
            heldcr_ = false;
            break;
        }
        rawconsumed_ += n;
        std::size_t end = start + static_cast<std::size_t>(n);
        heldcr_ = false;
        if (!text_) {
            len_ = end;
            break;
        }
        // Translate in place.
        std::size_t out = 0;
        for (std::size_t i = 0; i < end; i++) {
            unsigned char c = buf_[i];
            if (c == 26) {
                eof_ = true;
                break;
            }
            if (c == '\r') {
                if (i + 1 == end) {
                    heldcr_ = true;
                    break;
                }
                if (buf_[i + 1] == '\n') continue;
            }
            buf_[out++] = c;
        }
        len_ = out;
    }
    if (len_ == 0) return -1;
    return buf_[pos_++];
}

long InStream::offset() const {
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return -1;
    return static_cast<long>(at) - static_cast<long>(len_ - pos_) - (heldcr_ ? 1 : 0);
}

long InStream::size() const {
    struct stat st;
    if (fstat(fd_, &st) != 0) return -1;
    return S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : 0;
}

OutStream::~OutStream() {
    auto& list = openouts();
    std::erase(list, this);
    if (fd_ > 2) ::close(fd_);
}

std::unique_ptr<OutStream> OutStream::create(const std::string& name, bool fresh, int mode) {
    int flags = O_WRONLY | O_CREAT | (fresh ? O_EXCL | O_NOFOLLOW : O_TRUNC);
    int fd = ::open(name.c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0) return nullptr;
    return std::make_unique<OutStream>(fd, name);
}

void OutStream::write(const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        if (len_ == bufsize) flush();
        std::size_t k = std::min(n, bufsize - len_);
        std::memcpy(buf_ + len_, p, k);
        len_ += k;
        p += k;
        n -= k;
    }
}

void OutStream::flush() {
    std::size_t done = 0;
    while (done < len_) {
        ssize_t n = ::write(fd_, buf_ + done, len_ - done);
        if (n < 0 && errno == EINTR) {
            checkbreak();
            continue;
        }
        if (n <= 0) {
            int err = n < 0 ? errno : ENOSPC;
            len_ = 0;               // drop what cannot be written, so the report can flush
            if (onwriteerror) onwriteerror(name_, err);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<long>(len_);
    len_ = 0;
}

void flushall() {
    for (OutStream* s : openouts()) s->flush();
}

OutStream::OutStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    openouts().push_back(this);
}

}  // namespace zam
