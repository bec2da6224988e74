// External command filters: the forms of the "!" line, the here-document copied from
// the input, the command run by /bin/sh with its descriptors redirected, environment
// assignments, and the include of the captured output.
#include "command/filter.h"

#include <cstring>
#include <string>

#include "command/executor.h"
#include "command/include.h"
#include "command/params.h"
#include "command/reply.h"
#include "command/seams.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "expr/eval.h"
#include "format/formatloop.h"
#include "input/filename.h"
#include "input/reader.h"
#include "input/sjis.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

namespace {

// Temporary names: the folder, then "X$" and six characters mkstemp chooses.
constexpr const char* temppattern = "X$XXXXXX";

enum class Form {
    command,  // an ordinary command (or none)
    write,    // ">name" or ">>name": the here-document goes to the file
    read,     // "<name": the file is formatted in place
};

// One "!" line taken apart.
struct FilterLine {
    std::string command;    // the text after %-expansion, leading white space skipped
    Form form = Form::command;
    std::string file;       // the file of the write and read forms
    bool append = false;    // ">>": the write form appends
    bool captured = false;  // the command's output is formatted in place
    bool heredoc = false;   // the lines that follow are the document
};

std::string trimmed(const char* begin, const char* end) {
    while (begin < end && isblankbyte(*begin)) begin++;
    while (end > begin && isblankbyte(end[-1])) end--;
    return std::string(begin, end);
}

// True when the character at pos follows an unescaped "\" (an odd run of them).
bool escaped(const char* text, const char* pos) {
    bool esc = false;
    for (const char* q = text; q < pos; q += charlen(q)) esc = *q == '\\' && charlen(q) == 1 && !esc;
    return esc;
}

// The output is captured unless the command redirects it itself: a ">" counts unless a
// double quote follows the last one (then it stood inside quotes).
bool capturesoutput(const std::string& command) {
    std::size_t last = command.rfind('>');
    return last == std::string::npos || command.find('"', last) != std::string::npos;
}

FilterLine parse(const char* text) {
    FilterLine f;
    const char* p = skipsp(text);
    const char* end = p + std::strlen(p);
    while (end > p && isblankbyte(end[-1])) end--;
    if (end > p) {
        const char* last = lastchar(p, static_cast<std::size_t>(end - p));
        if (last == end - 1 && *last == '{' && !escaped(p, last)) {
            f.heredoc = true;
            end = last;
        }
    }
    std::string expanded = expandnbuf(p, static_cast<std::size_t>(end - p));
    f.command = skipsp(expanded.c_str());
    const char* c = f.command.c_str();
    if (*c == '>' || *c == '<') {
        f.form = *c == '>' ? Form::write : Form::read;
        const char* q = c;
        while (*q == *c) q++;
        f.append = q - c > 1;
        f.file = trimmed(q, c + f.command.size());
    }
    f.captured = f.form != Form::write && capturesoutput(f.command);
    return f;
}

// A here-document line that is a command line: the first byte is a command-line
// character, or the line continues one.
bool iscommandline(const std::string& text, bool continued) {
    auto first = static_cast<unsigned char>(text[0]);
    return continued || static_cast<int>(first) == loop.mcmddot ||
           (loop.cmddot != 0 && static_cast<int>(first) == loop.cmddot);
}

// Copies the lines that follow from the input to the descriptor, each expanded with
// %-conversions, up to the "}" command line that closes the document (not copied) or the
// end of the input.
void copydocument(int fd, const std::string& name) {
    bool continued = false;
    for (;;) {
        std::size_t n = readline();
        if (n == 0) return;
        countline();
        std::string text(in.ibuf.data(), n);
        if (iscommandline(text, continued)) {
            std::string cmdtext = text.substr(continued ? 0 : 1);
            while (!cmdtext.empty() && (cmdtext.back() == '\n' || cmdtext.back() == '\r'))
                cmdtext.pop_back();
            const char* end = cmdend(cmdtext.c_str(), continued);
            const char* close = nullptr;
            if (blockend(cmdtext.c_str(), end, continued, &close)) return;
            continued = *end == '\\';
        }
        // The document goes to the command or the file in the system's encoding.
        std::string line = tosystem(expandnbuf(text.c_str(), text.size()));
        if (!writeall(fd, line.data(), line.size()))
            errmsg("Can't write file: %s (%s)", name.c_str(), std::strerror(errno));
    }
}

// "name=value" or "SET name=value" (SET in any case) sets an environment variable for
// later commands and the env function: true when the command is one.
bool assignment(const std::string& command) {
    std::size_t stop = command.find_first_of(" \t\n\v\f\r=");
    std::size_t from = 0;
    if (stop == std::string::npos || command[stop] != '=') {
        if (stop == std::string::npos || !samename(command.substr(0, stop), "SET")) return false;
        from = static_cast<std::size_t>(skipsp(command.c_str() + stop) - command.c_str());
        stop = command.find('=', from);
        if (stop == std::string::npos) return false;
    }
    std::string name = trimmed(command.c_str() + from, command.c_str() + stop);
    if (name.empty()) badparam();
    for (std::size_t i = 0; i < name.size(); i += static_cast<std::size_t>(charlen(&name[i])))
        if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
    setenvvar(name, command.substr(stop + 1));
    return true;
}

void maketemp(TempFile& file) {
    std::string pattern = newjoin(tempfolder(drv.tmpdir), temppattern);
    if (!file.create(pattern)) errmsg("Can't create temporary file.");
}

// Keeps the filtering flag for the include of a command's output.
class KeepFiltering {
public:
    explicit KeepFiltering(bool on) : saved_(drv.filtering) { drv.filtering = on || saved_; }
    ~KeepFiltering() { drv.filtering = saved_; }
    KeepFiltering(const KeepFiltering&) = delete;
    KeepFiltering& operator=(const KeepFiltering&) = delete;

private:
    bool saved_;
};

// Closes a file of the write form whichever way the filter ends.
class WriteFile {
public:
    explicit WriteFile(int fd) : fd_(fd) {}
    ~WriteFile() { closefile(fd_); }
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void filter(const char* text) {
    FilterLine f = parse(text);
    if (f.form == Form::write) {
        WriteFile out(createfile(f.file, f.append));
        if (out.fd() < 0) errmsg("Can't create file: %s", f.file.c_str());
        if (f.heredoc) copydocument(out.fd(), f.file);
        replynum(0);
        return;
    }
    TempFile doc, output;
    std::string outname;            // the file formatted in place, none when empty
    bool run = !f.command.empty() && f.form == Form::command;
    std::string shellcmd = f.command;
    if (f.heredoc) {
        maketemp(doc);
        if (f.captured) maketemp(output);
        copydocument(doc.fd(), doc.name());
        if (f.captured) outname = f.command.empty() ? doc.name() : output.name();
        if (f.form == Form::read) run = !f.captured;
    } else if (f.captured && run) {
        maketemp(output);
        outname = output.name();
    } else if (!f.captured && f.form == Form::read) {
        shellcmd = "cat " + f.command.substr(1);
        run = true;
    }
    if (f.form == Form::read && f.captured) outname = f.file;
    if (f.form == Form::command && assignment(f.command)) {
        replynum(0);
        return;
    }
    int status = 0;
    if (run) {
        // What the program wrote so far comes before anything the command writes.
        flushall();
        if (f.heredoc && !doc.rewind()) errmsg("Can't create temporary file.");
        status = runshell(shellcmd, f.heredoc ? doc.fd() : -1, output.fd());
    }
    doc.close();
    output.close();
    if (!outname.empty()) {
        KeepFiltering keep(f.form != Form::read);
        include(outname, true);
    }
    replynum(status);
}

void cmdfilter(const char* text) {
    filter(text);
}

}  // namespace zam
