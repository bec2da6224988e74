// The run driver: start-up, the help screen, the argument scan, the commands of ZAM and
// the options, one formatting run per input, the end-of-file mark and the exit status.
#include "driver/driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unistd.h>

#include "builtins/builtin.h"
#include "builtins/io.h"
#include "command/executor.h"
#include "command/reply.h"
#include "core/diag.h"
#include "core/settings.h"
#include "core/version.h"
#include "driver/edges.h"
#include "driver/help.h"
#include "driver/outfile.h"
#include "format/formatloop.h"
#include "input/reader.h"
#include "output/codelists.h"
#include "output/pagination.h"
#include "output/pagestate.h"
#include "output/writer.h"
#include "platform/console.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "platform/stack.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

namespace {

bool ending = false;   // the end of the program has begun (endprogram)

// Allocation failure: operator new may only throw std::bad_alloc, so the message is
// written here in the fatal form and the program ends at once, without unwinding: what
// unwinding would have tidied (the terminal's mode, temporary files) is done first.
void memoryover() {
    flushall();
    dropnewfiles();
    endnow();
    if (drv.inrun || drv.inincl) {
        std::fprintf(stderr, "%s %4u \a*** Memory over *** !!\n", drv.inname.c_str(),
                     static_cast<unsigned>(drv.ilineno));
        std::_Exit(3);
    }
    std::fputs("ZAM: \a*** Memory over ***\n", stderr);
    std::_Exit(2);
}

// A write to the output failed (disk full, unwritable file): report it on the fatal path
// instead of carrying on as if the text had been written.
// A failed in-place output gives the input its name back from the backup.
void writefailed(const std::string& name, int err) {
    if (diag.writefailed) return;
    diag.writefailed = true;
    if (putbackinput(name))
        fatalmsg("Can't write file: %s (%s); the input is back under its name", name.c_str(),
                 std::strerror(err));
    fatalmsg("Can't write file: %s (%s)", name.c_str(), std::strerror(err));
}

// A read of the input failed: the text is not whole, so the run cannot go on as if it
// had ended.
void readfailed(int err) {
    fatalmsg("Can't read file: %s (%s)", drv.inname.c_str(), std::strerror(err));
}

// A copy of an environment variable read at start-up, kept for the whole run: a filter's
// assignment may replace the environment's own string later.
const char* keepenv(const char* name, std::string& kept) {
    const char* value = std::getenv(name);
    if (!value) return nullptr;
    kept = value;
    return kept.c_str();
}

void startup(char** argv) {
    drv.progpath = argv[0] ? argv[0] : "zam";
    std::set_new_handler(memoryover);
    onwriteerror = writefailed;
    onreaderror = readfailed;
    ignorefilesize();
    breakhook = pollbreak;
    static std::string zamenv, zampath, tmpdir;
    drv.zamenv = keepenv("ZAM", zamenv);
    drv.zampath = keepenv("ZAMPATH", zampath);
    drv.tmpdir = keepenv("TMP", tmpdir);
    installbreak();
    drv.erristty = isconsole(2);
    static InStream stdinstream(0, true);
    static OutStream stdoutstream(1, "(output)");
    // The program may run again in this process (tests, fuzzing): what an earlier run
    // read or wrote does not count for this one.
    stdinstream.restart();
    stdoutstream.restart();
    drv.infile = &stdinstream;
    drv.stdinstream = &stdinstream;
    drv.outfile = &stdoutstream;
    outfiles.stdoutstream = &stdoutstream;
    noteinput();
    noteoutput();
    setupedges();
}

// The help screen, through the pager as if the output were the console's; each line
// ends with lineend.
void showhelp(std::string_view lineend) {
    settings.mflag = 255;
    drv.inistty = false;
    auto line = [lineend](std::string_view text) {
        drv.outfile->write(text.data(), text.size());
        drv.outfile->write(lineend.data(), lineend.size());
        moreline();
    };
    line(helpbanner());
    for (int i = 0; i < helplinecount; i++) line(helplines[i]);
}

// --help in the user's language and code set, as the locale variables name them (the
// locale need not be installed): the help screen for a Japanese locale, in UTF-8 with
// LF line ends to a terminal and a pipe alike when its code set is UTF-8; the English
// help for any other locale.
void showhelpword() {
    if (!localejapanese(localename("LC_MESSAGES"))) {
        drv.outfile->write(helpenglish, std::strlen(helpenglish));
        return;
    }
    if (!localenamesutf8(localename("LC_CTYPE"))) {
        showhelp("\r\n");
        return;
    }
    drv.outfile->setutf8(true);
    showhelp("\n");
}

// An option: leading dashes skipped, then an expression ("?" shows it, "#" only runs
// it) or exactly one command.
void runoptiontext(const std::string& text) {
    const char* arg = text.c_str();
    while (*arg == '-') arg++;
    if (*arg == '?' || *arg == '#') {
        bool show = *arg == '?';
        drv.cmdecho = show;
        evalreply(arg + 1, 0);
        if (show) reply(replytext());
        drv.cmdecho = false;
        return;
    }
    drv.cmdecho = true;
    runcmd(arg);
    drv.cmdecho = false;
}

// One formatting run over the current input, then its final progress line. The output
// is flushed while the run is still in progress, so a failed write is reported as a
// fatal error of this input.
void runone() {
    drv.inrun = true;
    runinput();
    drv.outfile->flush();
    progress(true);
}

[[noreturn]] void runall(int argc, char** argv) {
    startup(argv);
    if (int word = helpword(argc, argv)) {
        if (word == 2) {
            std::string version = std::string("zam ") + zamversion + "\n";
            drv.outfile->write(version.data(), version.size());
        } else {
            showhelpword();
        }
        finish(0);
    }
    if ((drv.inistty && argc < 2) || (argc == 2 && std::strcmp(argv[1], "-?") == 0)) {
        showhelp("\r\n");
        finish(0);
    }
    int j = 0;
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "-") == 0) j = i;
    int lastfile = 0;
    for (int i = j + 1; i < argc; i++)
        if (isfilearg(argv[i])) lastfile = i;
    drv.readstdin = lastfile == 0;
    // The names of the input files as the program reads them: taken again when UTF-8
    // mode is switched, since from then on names are UTF-8 on the system's side.
    auto takenames = [&](int from) {
        outfiles.pending.clear();
        for (int i = from; i < argc; i++)
            if (isfilearg(argv[i])) outfiles.pending.push_back(fromsystem(argv[i]));
        if (lastfile && drv.bakname.empty()) drv.lastin = fromsystem(argv[lastfile]);
    };
    takenames(j + 1);
    if (lastfile) drv.inname = drv.lastin;

    resetpage();
    if (j == 0 && drv.zamenv) {
        runzam(drv.zamenv);
        if (settings.uflag) takenames(j + 1);
    }

    std::unique_ptr<InStream> current;   // the input file being formatted
    for (int i = j + 1; i < argc; i++) {
        drv.inrun = false;
        drv.alldone = false;
        if (!isfilearg(argv[i])) {
            bool wason = settings.uflag != 0;
            runoptionnoted(argv[i], runoptiontext);
            if (wason != (settings.uflag != 0)) takenames(i + 1);
            continue;
        }
        outfiles.pending.pop_front();
        drv.infile = nullptr;
        current = openinput(fromsystem(argv[i]), i == lastfile);
        drv.infile = current.get();
        noteinput();
        runone();
    }
    drv.inrun = false;
    if (drv.readstdin) {
        checkstdin();
        drv.stdinisdoc = true;
        runone();
    }
    drv.inrun = false;

    endprogram(0);
}

}  // namespace

void endprogram(int status) {
    if (!ending) {
        // A second request (exit in the last footer) only finishes.
        ending = true;
        if (drv.inrun && !drv.alldone) endinput();
        drv.alldone = true;
        if (settings.pgflag) {
            // The last page gets its footer; an error in its text is one of the last input's.
            drv.inrun = true;
            pagebreak();
            drv.inrun = false;
        }
        bool nomark = !codes.T.empty() || settings.pgflag || settings.nzflag ||
                      settings.bflag || drv.outistty;
        if (!nomark) outbyte(26);
    }
    finish(status);
}

int run(int argc, char** argv) {
    resetstate();
    ending = false;
    markstack();
    markstackbase();
    int status = 2;
    try {
        runall(argc, argv);
    } catch (const ExitRequest& e) {
        status = e.status;
    } catch (const RecoverableError&) {
        // The flush may meet an interrupt that came meanwhile: its report ends the
        // program through finish, whose exit request is caught here too.
        try {
            flushall();
        } catch (const ExitRequest& e) {
            status = e.status;
        }
    }
    resetoutfiles();   // the files o opened are closed while the stream list still exists
    return status;
}

bool isfilearg(const std::string& arg) {
    if (arg.empty()) return false;
    auto c = static_cast<unsigned char>(arg[0]);
    if (c == '.') return true;
    if (c == '/' || c == '\\') return arg.size() > 1;
    if (c >= 128) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("$&#%'_^(){}~!", c) != nullptr;
}

// An error while finishing (a write that fails at the last flush) keeps the worse
// status and does not write the termination codes a second time.
void finish(int status) {
    if (status == 0 && diag.error != 0) status = 1;
    if (status > diag.exitstatus) diag.exitstatus = status;
    if (!diag.finishing) {
        diag.finishing = true;
        outterm();
        flushall();
        endoutfiles();
    }
    throw ExitRequest{diag.exitstatus};
}

}  // namespace zam
