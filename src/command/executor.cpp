// The command-line executor. Of the commands only "/" (progress display off) is known
// yet: every other command word is reported as unknown.
#include "command/executor.h"

#include "command/settings.h"
#include "driver/diag.h"
#include "driver/driver.h"
#include "input/sjis.h"

namespace zam {

ExecState exec;

void runcmdline(const char* text) {
    for (const char* p = skipsp(text); *p; p = skipsp(p)) {
        const char* end = p;
        while (*end && !(*end == ' ' || (*end >= '\t' && *end <= '\r'))) end += charlen(end);
        runcmd(std::string(p, end).c_str());
        p = end;
    }
}

void runcmd(const char* text) {
    exec.curcmd = text;
    if (!*text) return;
    if (text[0] == '/' && (!text[1] || ((text[1] == '-' || text[1] == '+') && !text[2]))) {
        // Inside a run or an include the progress switch is ignored.
        if (!drv.inrun && !drv.inincl) settings.noprogress = text[1] == '-' ? 0 : 255;
        return;
    }
    errmsg("Unknown command: %s", text);
}

}  // namespace zam
