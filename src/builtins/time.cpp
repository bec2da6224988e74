// Date and time: the clocks, the time text "YYYY-MM-DD hh:mm:ss", the parsing of a time
// text (time, valtime, timeval, settime).
#include "builtins/time.h"

#include <cstdio>

#include "builtins/builtin.h"
#include "core/runstate.h"
#include "expr/value.h"
#include "platform/clock.h"
#include "platform/stream.h"

namespace zam {

TimeState times;

namespace {

std::tm fieldsof(long long t) {
    std::tm f{};
    if (!localfields(t, f)) {
        f = std::tm{};
        f.tm_year = 70;
        f.tm_mday = 1;
    }
    return f;
}

int puttime(Out o, long long t) {
    std::tm f{};
    if (!localfields(t, f)) return 0;  // no calendar form: the empty text
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.tm_year + 1900,
                          f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec);
    return put(o, 0, std::string_view(buf, static_cast<std::size_t>(n)));
}

bool isdig(char c) { return c >= '0' && c <= '9'; }

const char* blanks(const char* p) {
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

// A run of decimal digits, held below a billion so that no field overflows.
int readdec(const char*& p) {
    long v = 0;
    for (; isdig(*p); p++)
        if (v < 100000000) v = v * 10 + (*p - '0');
    return static_cast<int>(v);
}

// hh:mm[:ss] after the hour b; false when a digit is missing.
bool readclock(const char*& p, int b, std::tm& f) {
    if (*p != ':' || !isdig(p[1])) return false;
    p++;
    f.tm_hour = b;
    f.tm_min = readdec(p);
    f.tm_sec = 0;
    if (*p == ':' && isdig(p[1])) {
        p++;
        f.tm_sec = readdec(p);
    }
    return true;
}

// y/m/d (or y-m-d) after the year b, with an optional time after blanks.
bool readdate(const char*& p, int b, std::tm& f) {
    int year = b >= 1900 ? b : b < 70 ? 2000 + b : 1900 + b;
    p++;
    if (!isdig(*p)) return false;
    int month = readdec(p);
    if ((*p != '/' && *p != '-') || !isdig(p[1])) return false;
    p++;
    int day = readdec(p);
    f.tm_year = year - 1900;
    f.tm_mon = month - 1;
    f.tm_mday = day;
    p = blanks(p);
    if (*p == '\0') return true;
    if (!isdig(*p)) return false;
    int hour = readdec(p);
    return readclock(p, hour, f);
}

// The time value of a time text; fields not written come from the start time. A bare
// number selects a clock. Anything that does not parse is 0.
long long parsetime(const char* s) {
    takestarttime();
    std::tm f = fieldsof(times.starttime);
    const char* p = blanks(s);
    if (!isdig(*p)) return 0;
    int b = readdec(p);
    if (*p == '-' || *p == '/') {
        if (!readdate(p, b, f)) return 0;
    } else if (*p == ':') {
        if (!readclock(p, b, f)) return 0;
    } else {
        f = clockfields(b);
    }
    if (*blanks(p) != '\0') return 0;
    f.tm_isdst = -1;  // the date's own daylight-saving rule, not the start time's
    long long t;
    return fieldstime(f, t) ? t : 0;
}

}  // namespace

void takestarttime() {
    if (times.starttime < 0) times.starttime = clocknow();
}

long long clockvalue(int sel) {
    takestarttime();
    if (!times.filetimeset || times.filetimename != drv.inname) {
        long long t;
        times.filehastime = drv.infile && filemtime(drv.infile->fd(), t);
        times.filetime = times.filehastime ? t : 0;
        times.filetimename = drv.inname;
        times.filetimeset = true;
    }
    if (sel == 0) return times.starttime;
    if (sel == 1) return times.filehastime ? times.filetime : times.starttime;
    return clocknow();
}

std::tm clockfields(int sel) {
    return fieldsof(clockvalue(sel));
}

int fn_time(Out o, double k) {
    int sel = builtin.nargs == 0 ? -1 : toint32(k);
    return puttime(o, clockvalue(sel));
}

int fn_valtime(Out o, double t) {
    takestarttime();
    if (builtin.nargs == 0) return puttime(o, times.starttime);
    if (!(t > -1e15 && t < 1e15)) return 0;  // NaN, infinities and beyond any calendar
    return puttime(o, static_cast<long long>(t));
}

int fn_timeval(Out o, const char* s) {
    return putnum(o, static_cast<double>(builtin.nargs == 0 ? clocknow() : parsetime(s)));
}

int fn_settime(Out o, const char* s) {
    long long t = builtin.nargs == 0 ? clocknow() : parsetime(s);
    times.starttime = t;
    return puttime(o, t);
}

}  // namespace zam
