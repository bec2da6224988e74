// Files by identity, existence, permission bits and renaming.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    return ::stat(name.c_str(), &st) == 0 ? idof(st) : FileId{};
}

FileId fileid(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? idof(st) : FileId{};
}

bool fileexists(const std::string& name) {
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0;
}

int filemode(const std::string& name) {
    struct stat st;
    return ::stat(name.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : 0666;
}

bool isplainfile(const std::string& name) {
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int createunique(const std::string& pattern, std::string& name, int mode) {
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = ::mkstemp(path.data());
    if (fd < 0) return -1;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(mode) & ~mask & 07777);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    name = path.data();
    return fd;
}

void removefile(const std::string& name) {
    ::unlink(name.c_str());
}

int renamefile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace zam
