// The clock and file times through the C library and fstat.
#include "platform/clock.h"

#include <cerrno>
#include <limits>
#include <sys/stat.h>

namespace zam {

long long clocknow() {
    return static_cast<long long>(std::time(nullptr));
}

bool localfields(long long t, std::tm& fields) {
    if (t < std::numeric_limits<std::time_t>::min() || t > std::numeric_limits<std::time_t>::max())
        return false;
    auto tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, &fields) != nullptr;
}

bool fieldstime(std::tm fields, long long& t) {
    errno = 0;
    std::time_t tt = std::mktime(&fields);
    // -1 is also one second before 1970; only errno tells a failure from it.
    if (tt == static_cast<std::time_t>(-1) && errno != 0) return false;
    t = static_cast<long long>(tt);
    return true;
}

bool filemtime(int fd, long long& t) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    t = static_cast<long long>(st.st_mtime);
    return true;
}

}  // namespace zam
