// Files by identity, existence, permission bits and renaming. Names are the program's
// texts, given to the system in its encoding (tosystem).
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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

int renamefile(const std::string& from, const std::string& to) {
    return std::rename(tosystem(from).c_str(), tosystem(to).c_str()) == 0 ? 0 : errno;
}

}  // namespace zam
