// The output file of o: a named file, the last input's name with a new extension, the
// last input itself with its backup, or standard output again. Keeps every file it
// opened (they are completed at exit) and the input-file arguments still to be read,
// so that no input is overwritten before it is read.
#pragma once

#include <deque>
#include <memory>
#include <string>

namespace zam {

class InStream;
class OutStream;

struct OutfileState {
    OutStream* stdoutstream = nullptr;   // standard output
    std::deque<std::string> pending;     // input-file arguments not yet read
};
extern OutfileState outfiles;   // defined in outfile.cpp

// Opens the output file from the name or extension given to o (empty for the bare
// form), as oflag and oextflag say; the in-place form first renames the last input to
// its backup. Errors: "Can't open file", "Can't create .BAK file", "Can't create file".
void openout(const std::string& given);
// The output goes back to standard output; the file written so far stays open.
void outtostdout();
// Opens an input-file argument for reading. The last input is read from its backup
// once it has been renamed; so is any other name of it. A file being written is never
// read: an argument that names one is refused.
std::unique_ptr<InStream> openinput(const std::string& arg, bool lastin);
// Refuses to read standard input when it is a file being written.
void checkstdin();
// The program ends well: closes the files o opened (a failed close is a write error)
// and gives each new file its name. After a fatal error nothing is renamed.
void endoutfiles();
// After a failed write to the in-place output named name: the input's backup takes its
// own name again. False when name is not that output or the rename fails.
bool putbackinput(const std::string& name);
// Removes the new files that have not taken their names yet, without allocating (the
// program is ending at once: "Memory over").
void dropnewfiles();
// Closes the files o opened and forgets the inputs (a new run in the same process); new
// files that never took their names are removed.
void resetoutfiles();

}  // namespace zam
