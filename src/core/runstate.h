// The run state: the streams, names and run flags that every layer reads. The driver
// sets them up; include files and text runs save and restore the input part.
#pragma once

#include <string>

namespace zam {

class InStream;
class OutStream;

// Calls, text runs and includes that may be open at once. Every level costs stack (each
// runs a formatting loop or a macro body); reaching the bound is refused with a message
// ("Nesting too deep: %s" for a call or text run, "Include too deep: %s" for an include),
// so endless recursion ends with a message, not a crash.
inline constexpr int maxnesting = 1000;

struct RunState {
    std::string progpath;          // the path the program was started by
    const char* zamenv = nullptr;  // value of ZAM, nullptr when absent
    const char* zampath = nullptr; // value of ZAMPATH (include directory)
    const char* tmpdir = nullptr;  // value of TMP (temporary directory)
    InStream* infile = nullptr;    // the stream the character reader reads
    InStream* stdinstream = nullptr;  // standard input's stream (the document's, or input()'s)
    OutStream* outfile = nullptr;  // the stream the output writer writes
    std::string inname = "(input)";   // current input name, shown in messages
    int ilineno = 1;               // current line of the input; system variable
    std::string lastin = "(input)";   // last input-file argument
    std::string outname = "(output)"; // output name, shown in the progress line
    std::string bakname;              // backup name of lastin once renamed (o)
    bool inistty = false;          // the current input is a console
    bool outistty = false;         // the current output is a console
    bool erristty = false;         // standard error is a terminal (the progress line)
    bool readstdin = false;        // standard input is formatted after the arguments
    bool stdinisdoc = false;       // standard input is being formatted: input() reads the
                                   // console in its place
    bool inrun = false;            // a formatting run is in progress: errors recover
    bool inincl = false;           // an include is in progress: errors recover
    bool filtering = false;        // the output of an external filter is being read
    bool alldone = false;          // all inputs are formatted
    bool cmdecho = false;          // the command came from the program's command line
    bool filemodebinary = false;   // files opened from now on are read in binary mode
    int nesting = 0;               // calls, text runs and includes in progress
};
extern RunState drv;  // defined in runstate.cpp; set up by the driver

// Record whether the current input or output is a console.
void noteinput();
void noteoutput();

// Default mode of files opened from now on, and the mode of an open input stream.
void setfilemode(bool binary);
void setstreammode(InStream* s, bool binary);

}  // namespace zam
