// The output file of o and its backup, and the identity checks that keep inputs whole:
// a file is compared by device and inode, so ./a.txt, a symbolic link and a hard link
// all count as the file a.txt.
#include "driver/outfile.h"

#include <cstring>
#include <vector>

#include "command/seams.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "input/filename.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace zam {

OutfileState outfiles;

namespace {

// A file o opened. A named file (or one named by a new extension) is written to a new
// file beside it, which takes its name when the program ends well: until then the old
// file is there for whatever the run still reads (an include, "!<", input()), and a
// failed run leaves it as it was. The in-place form writes the name itself (the input
// is safe in its backup).
struct OpenedFile {
    std::unique_ptr<OutStream> stream;
    std::string name;    // the output file's name
    std::string temp;    // the new file that takes the name at the end, or empty
    FileId id;           // what the name held when o opened it (none for a new name)
};

// Every file o opened: they stay open until the program ends (endoutfiles) or the run
// does (resetoutfiles), which is before the list of open streams that each of them
// leaves when it is closed goes away.
std::vector<OpenedFile>& opened() {
    static std::vector<OpenedFile> files;
    return files;
}

// The stream already writing the file with this identity (or, for a file still being
// made, this name): standard output or a file opened earlier. Writing one file through
// two streams would interleave their bytes.
OutStream* writing(const FileId& id, const std::string& name = {}) {
    if (id.valid && outfiles.stdoutstream && fileid(outfiles.stdoutstream->fd()) == id)
        return outfiles.stdoutstream;
    for (OpenedFile& f : opened())
        if ((id.valid && (fileid(f.stream->fd()) == id || f.id == id)) ||
            (!f.temp.empty() && !name.empty() && f.name == name))
            return f.stream.get();
    return nullptr;
}

// Opens a named output file: a new file in its folder that replaces it at the end, when
// the name holds a regular file or nothing; anything else (a device, a pipe, a symbolic
// link) is written directly, as is a name whose folder takes no new file.
void createnamed(const std::string& target) {
    OpenedFile f;
    f.name = target;
    f.id = fileid(target);
    bool plain = isplainfile(target);
    if (plain || !fileexists(target)) {
        std::string folder = target.substr(0, target.size() - basename(target).size());
        int fd = createunique(folder + "X$XXXXXX", f.temp, plain ? filemode(target) : 0666);
        if (fd >= 0) {
            f.stream = std::make_unique<OutStream>(fd, target);
            if (utf8streams) f.stream->setutf8(true);
        }
    }
    if (!f.stream) {
        f.temp.clear();
        f.stream = OutStream::create(target);
        if (!f.stream) errmsg("Can't create file: %s", target.c_str());
    }
    opened().push_back(std::move(f));
}

// True when the file is an input still to be read, or the one being read now.
bool isinput(const FileId& id) {
    if (!id.valid) return false;
    if (drv.infile && drv.inrun && fileid(drv.infile->fd()) == id) return true;
    if (drv.readstdin && fileid(0) == id) return true;
    for (const std::string& name : outfiles.pending)
        if (fileid(name) == id) return true;
    return false;
}

void use(OutStream* s, const std::string& name) {
    drv.outfile = s;
    drv.outname = name;
    noteoutput();
}

// The output replaces the last input: the input becomes its backup (replacing an older
// backup in one step, so one of them always holds the text), and a new file takes its
// name. If that file cannot be made, the input gets its name back.
void inplace() {
    const std::string& last = drv.lastin;
    FileId id = fileid(last);
    if (OutStream* s = writing(id)) {   // o again while the input is already replaced
        use(s, last);
        return;
    }
    std::string bak = newext(last, "BAK");
    if (bak == last || fileid(bak) == id) errmsg("Can't create .BAK file: %s", bak.c_str());
    int mode = filemode(last);
    if (renamefile(last, bak) != 0) errmsg("Can't create .BAK file: %s", bak.c_str());
    drv.bakname = bak;
    // The name was freed just now: whatever appears there in between is not followed.
    auto s = OutStream::create(last, true, mode);
    if (!s) {
        if (renamefile(bak, last) == 0) drv.bakname.clear();
        errmsg("Can't create file: %s", last.c_str());
    }
    opened().push_back(OpenedFile{std::move(s), last, {}, {}});
    use(opened().back().stream.get(), last);
}

}  // namespace

void openout(const std::string& given) {
    std::string target;
    if (settings.oextflag) {
        if (drv.readstdin) return;
        target = newext(drv.lastin, given);
    } else {
        target = settings.oflag ? drv.outname : given;
    }
    // Names are compared as the file system compares them, and by identity as well.
    if (target == drv.lastin || fileid(target) == fileid(drv.lastin)) settings.oflag = 1;
    drv.outfile->flush();
    if ((settings.oextflag || settings.oflag) && !fileexists(drv.lastin))
        errmsg("Can't open file: %s", drv.lastin.c_str());
    if (settings.oflag) {
        inplace();
        return;
    }
    FileId id = fileid(target);
    if (OutStream* s = writing(id, target)) {
        use(s, target);
        return;
    }
    if (isinput(id)) errmsg("Output file is an input file: %s", target.c_str());
    createnamed(target);
    use(opened().back().stream.get(), target);
}

void outtostdout() {
    drv.outfile->flush();
    use(outfiles.stdoutstream, "(output)");
}

void cmdoutput(const char* name) {
    if (name) openout(name);
    else outtostdout();
}

std::unique_ptr<InStream> openinput(const std::string& arg, bool lastin) {
    bool backup = settings.oflag && !drv.bakname.empty();
    std::string name = backup && lastin ? drv.bakname : arg;
    FileId id = fileid(name);
    if (writing(id)) {
        // Another name of the input replaced in place: its text is in the backup.
        if (!backup || id != fileid(drv.lastin))
            errmsg("Input file is the output file: %s", arg.c_str());
        name = drv.bakname;
    }
    drv.inname = name;
    auto s = InStream::open(name, !drv.filemodebinary);
    if (!s) errmsg("Can't open file: %s", name.c_str());
    return s;
}

void checkstdin() {
    if (writing(fileid(0))) errmsg("Input file is the output file: %s", "(input)");
}

void endoutfiles() {
    // A close or a rename that fails reports through the fatal path, which does not come
    // back here: the file stays on the list, and resetoutfiles drops its new file.
    while (!opened().empty() && !diag.failed) {
        OpenedFile& f = opened().front();
        f.stream->close();
        if (diag.failed) return;
        if (!f.temp.empty()) {
            if (int err = renamefile(f.temp, f.name))
                fatalmsg("Can't create file: %s (%s)", f.name.c_str(), std::strerror(err));
            f.temp.clear();
        }
        opened().erase(opened().begin());
    }
}

bool putbackinput(const std::string& name) {
    if (!settings.oflag || drv.bakname.empty() || name != drv.lastin) return false;
    if (renamefile(drv.bakname, drv.lastin) != 0) return false;
    drv.bakname.clear();
    return true;
}

void dropnewfiles() {
    for (OpenedFile& f : opened())
        if (!f.temp.empty()) removefile(f.temp);
}

void resetoutfiles() {
    // New files that never took their names (a failed run) go with their streams.
    for (OpenedFile& f : opened())
        if (!f.temp.empty()) removefile(f.temp);
    opened().clear();
    outfiles = OutfileState{};
}

}  // namespace zam
