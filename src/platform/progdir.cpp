// The running program's folder, read from the process's own executable link.
#include "platform/progdir.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace zam {

std::string progdir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string realname(const std::string& name) {
    char buf[PATH_MAX];
    return realpath(name.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace zam
