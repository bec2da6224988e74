// Files by identity: the device and inode that tell whether two names (or a name and
// an open stream) are one file, existence tests and renaming.
#pragma once

#include <string>

namespace zam {

// The identity of a regular file; two names of one file (./a.txt, a symbolic link, a
// hard link) give equal identities. Anything else (no file, a device, a pipe) is none.
struct FileId {
    unsigned long long dev = 0, ino = 0;
    bool valid = false;   // a regular file was found
    bool operator==(const FileId& o) const {
        return valid && o.valid && dev == o.dev && ino == o.ino;
    }
};
FileId fileid(const std::string& name);   // follows symbolic links
FileId fileid(int fd);

// True when something exists under the name (a dangling symbolic link counts).
bool fileexists(const std::string& name);
// Permission bits of the file under the name, or 0666 when it cannot be read.
int filemode(const std::string& name);
// True when the name holds a regular file itself (not through a symbolic link).
bool isplainfile(const std::string& name);
// Creates a new file with a unique name from the pattern (a path ending in six "X") and
// the permission bits mode (less the umask): its descriptor, with the name made in
// name, or -1 (errno set).
int createunique(const std::string& pattern, std::string& name, int mode);
// Removes a file; nothing when it is not there.
void removefile(const std::string& name);
// Renames a file, replacing what the new name held in one step; 0 or errno.
int renamefile(const std::string& from, const std::string& to);

}  // namespace zam
