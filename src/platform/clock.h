// The clock: the time now, its breakdown into local calendar time (which follows TZ)
// and back, and the modification time of an open file.
#pragma once

#include <ctime>

namespace zam {

// Seconds since 1970-01-01 00:00 UTC.
long long clocknow();
// Breaks t down into local time; false when t has no calendar form.
bool localfields(long long t, std::tm& fields);
// The time value of local calendar fields (normalised as mktime does); false when they
// have none.
bool fieldstime(std::tm fields, long long& t);
// Last modification time of the regular file open on fd; false for a pipe, a console,
// a device or a failure.
bool filemtime(int fd, long long& t);

}  // namespace zam
