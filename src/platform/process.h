// Files and processes for includes and external filters: existence tests, temporary
// files that remove themselves, the command interpreter and the environment.
#pragma once

#include <string>

namespace zam {

// Whether filters may run commands and write files. The fuzz targets switch it off, so
// that made-up input can never run a command or overwrite a file: then runshell runs
// nothing and gives 127, and createfile fails with EPERM.
extern bool allowcommands;

// True when a file of that name exists.
bool exists(const std::string& name);

// The folder for temporary files: tmp (the value of TMP) when set and not empty, else
// TMPDIR, else /tmp.
std::string tempfolder(const char* tmp);

// A new file with a unique name, created with mode 0600 (never a predictable name),
// removed when the object goes: on success, on an error and on a fatal end alike.
class TempFile {
public:
    TempFile() = default;
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates the file from the pattern (a path ending in six "X"); false on failure.
    bool create(const std::string& pattern);
    // Moves back to the start, so the file can be read from its descriptor.
    bool rewind();
    // Closes the descriptor; the file stays until the object goes.
    void close();
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;      // the program's text of the name
    std::string sysname_;   // the name as the system knows it
};

// Opens a file for writing: truncated, or appended to with append. -1 on failure.
int createfile(const std::string& name, bool append);
// Writes all bytes; false on a write error.
bool writeall(int fd, const char* data, std::size_t len);
// Closes a descriptor opened here.
void closefile(int fd);

// Runs a command line with /bin/sh -c and waits for it. Standard input is infd when it
// is not -1, otherwise the program's own standard input when that is a terminal and
// /dev/null when it is not (a command must not eat the text being formatted); standard
// output is outfd when it is not -1, otherwise the program's. Returns the exit status:
// 128 plus the signal number for a command killed by a signal, 127 when the
// interpreter cannot be started.
int runshell(const std::string& command, int infd, int outfd);

// The value of an environment variable, empty when it is not set.
std::string getenvvar(const std::string& name);

// A write past the file-size limit (ulimit -f) fails with EFBIG and is reported as a
// write error, instead of SIGXFSZ ending the program without a word. Commands that
// filters run get the signal's default action back.
void ignorefilesize();

// Sets an environment variable, or removes it when the value is empty.
void setenvvar(const std::string& name, const std::string& value);

}  // namespace zam
