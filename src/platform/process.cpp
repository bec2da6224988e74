// Files and processes: mkstemp for temporary files, posix_spawn of /bin/sh for filters.
// Names, command lines and environment texts are the program's texts, given to the
// system in its encoding (tosystem) and taken back from it (fromsystem).
#include "platform/process.h"
#include "platform/tempnames.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/utf8.h"

extern char** environ;

namespace zam {

bool allowcommands = true;

bool exists(const std::string& name) {
    return ::access(tosystem(name).c_str(), F_OK) == 0;
}

std::string getenvvar(const std::string& name) {
    const char* value = std::getenv(tosystem(name).c_str());
    return value ? fromsystem(value) : std::string();
}

std::string tempfolder(const char* tmp) {
    if (tmp && *tmp) return fromsystem(tmp);
    const char* dir = std::getenv("TMPDIR");
    if (dir && *dir) return fromsystem(dir);
    return "/tmp";
}

TempFile::~TempFile() {
    close();
    if (sysname_.empty()) return;
    ::unlink(sysname_.c_str());
    droptemp(sysname_);
}

bool TempFile::create(const std::string& pattern) {
    std::string sys = tosystem(pattern);
    std::vector<char> name(sys.begin(), sys.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
    sysname_ = name.data();
    name_ = fromsystem(sysname_);
    holdtemp(sysname_);
    return true;
}

bool TempFile::rewind() {
    return ::lseek(fd_, 0, SEEK_SET) == 0;
}

void TempFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int createfile(const std::string& name, bool append) {
    if (!allowcommands) {
        errno = EPERM;
        return -1;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    return ::open(tosystem(name).c_str(), flags, 0666);
}

bool writeall(int fd, const char* data, std::size_t len) {
    while (len > 0) {
        ssize_t n = ::write(fd, data, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        len -= static_cast<std::size_t>(n);
    }
    return true;
}

void closefile(int fd) {
    if (fd >= 0) ::close(fd);
}

int runshell(const std::string& command, int infd, int outfd) {
    if (!allowcommands) return 127;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (infd >= 0) posix_spawn_file_actions_adddup2(&actions, infd, 0);
    else if (!::isatty(0)) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outfd >= 0) posix_spawn_file_actions_adddup2(&actions, outfd, 1);
    std::string sys = tosystem(command);
    const char* argv[] = {"sh", "-c", sys.c_str(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t deflt;
    sigemptyset(&deflt);
    sigaddset(&deflt, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &deflt);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    int err = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return 127;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 127;
}

void ignorefilesize() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void setenvvar(const std::string& name, const std::string& value) {
    std::string sysname = tosystem(name);
    if (value.empty()) ::unsetenv(sysname.c_str());
    else ::setenv(sysname.c_str(), tosystem(value).c_str(), 1);
}

}  // namespace zam
