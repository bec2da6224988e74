// The three clocks of the macro language: the start time of the run, the time of the
// current input file, the time now. Owns TimeState `times`.
#pragma once

#include <ctime>
#include <string>

namespace zam {

struct TimeState {
    long long starttime = -1;     // the run's start time [s since 1970]; -1 until taken (settime)
    long long filetime = 0;       // time of the current input file [s since 1970]
    std::string filetimename;     // the input name filetime was taken for
    bool filetimeset = false;     // filetime has been taken
    bool filehastime = false;     // the input is a file with a time; else the start time serves
};
extern TimeState times;           // defined in time.cpp

// The value of clock sel: 0 the start time, 1 the current input file's time (its
// modification time; the start time for a pipe or a console), any other the time now.
long long clockvalue(int sel);
// Local calendar fields of clock sel; a time without them reads as 1970-01-01 00:00:00.
std::tm clockfields(int sel);

}  // namespace zam
