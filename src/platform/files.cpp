// Files by identity, existence, permission bits and renaming. Names are the program's
// texts, given to the system in its encoding (tosystem).
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/tempnames.h"
#include "platform/utf8.h"

namespace zam {

namespace {

FileId idof(const struct stat& st) {
    FileId id;
    if (!S_ISREG(st.st_mode)) return id;
    id.dev = static_cast<unsigned long long>(st.st_dev);
    id.ino = static_cast<unsigned long long>(st.st_ino);
    id.valid = true;
    return id;
}

}  // namespace

FileId fileid(const std::string& name) {
    struct stat st;
    return ::stat(tosystem(name).c_str(), &st) == 0 ? idof(st) : FileId{};
}

FileId fileid(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? idof(st) : FileId{};
}

bool fileexists(const std::string& name) {
    struct stat st;
    return ::lstat(tosystem(name).c_str(), &st) == 0;
}

int filemode(const std::string& name) {
    struct stat st;
    return ::stat(tosystem(name).c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : 0666;
}

bool isplainfile(const std::string& name) {
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The new file is held as a temporary until it is renamed or removed, so an end at once
// (a second Ctrl+C, "Memory over") does not leave it behind.
int createunique(const std::string& pattern, std::string& name, int mode) {
    std::string sys = tosystem(pattern);
    std::vector<char> path(sys.begin(), sys.end());
    path.push_back('\0');
    int fd = ::mkstemp(path.data());
    if (fd < 0) return -1;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(mode) & ~mask & 07777);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    holdtemp(path.data());
    name = fromsystem(path.data());
    return fd;
}

void removefile(const std::string& name) {
    std::string sys = tosystem(name);
    ::unlink(sys.c_str());
    droptemp(sys);
}

int renamefile(const std::string& from, const std::string& to) {
    std::string sys = tosystem(from);
    if (std::rename(sys.c_str(), tosystem(to).c_str()) != 0) return errno;
    droptemp(sys);
    return 0;
}

}  // namespace zam
