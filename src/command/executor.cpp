// The command-line executor: reading command lines, cutting them into words, the
// prefix characters and the dispatch of one command.
#include "command/executor.h"

#include <cstring>

#include "command/cmdtable.h"
#include "command/params.h"
#include "command/reply.h"
#include "command/seams.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/value.h"
#include "format/formatloop.h"
#include "format/modestack.h"
#include "input/reader.h"
#include "input/sjis.h"
#include "output/writer.h"

namespace zam {

ExecState exec;

namespace {

bool isdigitbyte(char c) {
    return c >= '0' && c <= '9';
}

// Restores the current command when a nested command line is done.
class KeepCurcmd {
public:
    KeepCurcmd() : saved_(exec.curcmd) {}
    ~KeepCurcmd() { exec.curcmd = saved_; }
    KeepCurcmd(const KeepCurcmd&) = delete;
    KeepCurcmd& operator=(const KeepCurcmd&) = delete;

private:
    std::string saved_;
};

// Position of a continuation mark ending the word [word, end): an unescaped "\" as
// the word's last character (a trail byte 0x5C is no mark); nullptr when there is none.
const char* contmark(const char* word, const char* end) {
    const char* mark = nullptr;
    bool escaped = false;
    for (const char* q = word; q < end;) {
        int n = charlen(q);
        if (n == 1 && *q == '\\') {
            if (!escaped && q + 1 == end) mark = q;
            escaped = !escaped;
        } else {
            escaped = false;
        }
        q += n;
    }
    return mark;
}

// The decimal number of a count prefix, kept to 16 bits as a saved mode stores it.
const char* readcount(const char* p, int& count) {
    unsigned n = 0;
    while (isdigitbyte(*p)) n = (n * 10 + static_cast<unsigned>(*p++ - '0')) & 0xFFFF;
    count = static_cast<std::int16_t>(n);
    return p;
}

// "=": the text goes to the output as raw printer codes.
void sendcodes(const char* text) {
    std::string bytes = strparamtext(text, nullptr, -1);
    if (bytes.size() >= static_cast<std::size_t>(codemax)) fatalmsg("Code buffer over");
    outcodes(bytes.data(), bytes.size());
}

}  // namespace

std::string readcmdline() {
    std::string text;
    text.reserve(512);
    bool continued = false;
    for (;;) {
        std::size_t n = readline();
        const char* linep = in.ibuf.data();
        while (n > 0 && (linep[n - 1] == '\n' || linep[n - 1] == '\r')) n--;
        std::size_t lead = jspn(linep);
        if (lead > n) lead = n;
        std::size_t start = text.size();
        text.append(linep + lead, n - lead);
        const char* end = cmdend(text.c_str() + start, continued);
        bool more = *end == '\\';
        text.resize(end - text.c_str());
        if (!more || n == 0) break;
        continued = true;
    }
    text.shrink_to_fit();
    return text;
}

const char* cmdend(const char* text, bool continued) {
    const char* p = skipsp(text);
    if (!*p || *p == ';' || (!continued && *p == '*')) return text;
    const char* word = p;
    const char* end = p;
    for (;;) {
        end = wordend(word);
        const char* q = skipsp(end);
        if (!*q) break;
        if (*q == ';' && q != end) return end;
        word = q;
    }
    const char* mark = contmark(word, end);
    return mark ? mark : end;
}

const char* wordend(const char* text) {
    const char* p = text;
    while (*p && !isblankbyte(*p)) {
        const char* q;
        if (*p == '"' || *p == '(' || *p == '{') q = evalscan(p, 3, 1);
        else if (*p == '/' || *p == '\\') q = skipstrparam(p);
        else q = p + charlen(p);
        if (q <= p) q = p + charlen(p);
        p = q;
    }
    return p;
}

void runcmdline(const char* text) {
    const char* p = text;
    for (;;) {
        p = skipsp(p);
        if (!*p) return;
        p = runprefixes(p);
        if (!p) return;
        const char* end = wordend(p);
        std::string word(p, end);
        runcmd(word.c_str());
        p = end;
    }
}

CmdHead cmdhead(const char* p) {
    CmdHead head;
    auto c = static_cast<unsigned char>(*p);
    if (c == '#') {
        if (p[1] != '#') head.expr = p + 1;
        return head;
    }
    // "$" also starts names, but at the start of a command it is a prefix.
    if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' || c >= 0x80) {
        const char* end = skipname(p);
        if (isopener(*end)) return head;
        head.name = p;
        head.nameend = end;
    }
    return head;
}

const char* runprefixes(const char* text) {
    const char* p = text;
    for (;;) {
        p = skipsp(p);
        if (!*p) return nullptr;
        switch (*p) {
        case '!':
            exec.curcmd = p;
            cmdfilter(p + 1);
            return nullptr;
        case '#':
            if (const char* expr = cmdhead(p).expr) {
                evalreply(expr, 0);
                return nullptr;
            }
            clearreply();
            exec.curcmd = p;
            cmddefine(p + 2);
            return nullptr;
        case '?':
            evalreply(p + 1, 0);
            consolemsg("%s\n", replytext().c_str());
            return nullptr;
        case '&':
            exec.curcmd = p;
            cmdexpand(p + 1);
            return nullptr;
        case '*':
        case ';':
            return nullptr;
        case '-':
            p++;
            runnested(resetcmds);
            if (*p == '-') {
                p++;
                runnested(reset2cmds);
            }
            continue;
        case '.':
            p++;
            continue;
        case '/':
            breakline();
            clearreply();
            p++;
            continue;
        case '[':
            modesave(-1);
            clearreply();
            p++;
            continue;
        case ']':
            moderestore(-1);
            clearreply();
            p++;
            continue;
        case '$':
        case '+':
            if (p[1] == '(') {
                const char* end = nullptr;
                double n = evalnum(p + 1, &end, 3);
                modesave(static_cast<std::int16_t>(toint32(n)));
                clearreply();
                p = end;
                continue;
            }
            if (p[1] == ']') {
                moderestore(-2);
                clearreply();
                p += 2;
                continue;
            }
            if (!isdigitbyte(p[1])) {
                modesave(-1);
                runcmdline(p + 1);
                moderestore(-1);
                return nullptr;
            }
            p++;
            [[fallthrough]];
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
            int count = 0;
            p = readcount(p, count);
            modesave(count);
            clearreply();
            continue;
        }
        default:
            break;
        }
        break;
    }
    CmdHead head = cmdhead(p);
    if (head.name && cmdstatement(head.name, head.nameend)) return nullptr;
    return p;
}

void runcmd(const char* text) {
    settingschanged();
    exec.curcmd = text;
    if (!*text) return;
    auto c = static_cast<unsigned char>(text[0]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 128) {
        if (runtable(text)) return;
        if (isexprstart(skipname(text))) {
            evalreply(text, 3);
            return;
        }
    }
    switch (c) {
    case '"':
    case '(':
    case '{':
        evalreply(text, 3);
        return;
    case '/':
        // The progress display is decided before the first run.
        if (!drv.inrun && !drv.inincl) flagparam(text + 1, settings.noprogress);
        return;
    case '=':
        sendcodes(text + 1);
        return;
    case ':':
        cmdlookup(text + 1);
        return;
    case '@':
        cmdinclude(text + 1);
        return;
    default:
        badcmd();
    }
}

void runnested(const std::string& text) {
    KeepCurcmd keep;
    std::string copy = text;
    runcmdline(copy.c_str());
}

bool isexprstart(const char* text) {
    return *text && std::strchr("({\"'@`[", *text) != nullptr;
}

bool blockend(const char* text, const char* position, bool inside, const char** end) {
    const char* first = skipsp(text);
    if (!inside && *first == '}') {
        if (exec.blockdepth == 0) {
            *end = first + 1;
            return true;
        }
        exec.blockdepth--;
    }
    if (position > text && *position != '\\') {
        // A "{" ends the line unless it is a trail byte or escaped by a "\" before it.
        const char* last = lastchar(text, position - text);
        if (last == position - 1 && *last == '{' && !contmark(text, last)) exec.blockdepth++;
    }
    return false;
}

}  // namespace zam
