// The line reader of input, eof and close (a second text file, or a line of standard
// input, typed on the console when standard input is the document) and the key reader
// inkey. Owns LineReader `linereader`. Without a terminal the console reads as the end
// of input.
#include <cstdio>
#include <string>
#include <utility>

#include "builtins/io.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "input/sjis.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/utf8.h"

namespace zam {

LineReader linereader;

namespace {

// Bytes a result may hold before its NUL.
std::size_t room(Out o) {
    return static_cast<std::size_t>(o.lim - o.p);
}

// Cuts a text to at most max bytes without splitting a double-byte character.
void cutto(std::string& s, std::size_t max) {
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t n = static_cast<std::size_t>(charlen(s.data() + at));
        if (at + n > max) break;
        at += n;
    }
    s.resize(at);
}

// What is written so far reaches the screen before the program waits for the keyboard
// (a prompt written to the output as well as one on the message stream).
void flushscreen() {
    flushall();
    std::fflush(stderr);
}

// A line typed on the console; a terminal whose locale is UTF-8 types UTF-8. A standing
// progress line is ended first, so the typing does not write over it.
int consoleline(Out o) {
    flushscreen();
    endprogress();
    std::string text;
    readconsoleline(text, room(o));
    checkbreak();
    if (localeutf8() && isutf8(text)) {
        if (Utf8Codec* codec = utf8codec()) text = codec->decode(text);
    }
    cutto(text, room(o));
    return put(o, 0, text);
}

// The same file as the one open: the same name, or another name of it.
bool isopenfile(const std::string& name) {
    return name == linereader.infname || fileid(name) == fileid(linereader.infp->fd());
}

// A stream read line by line: the byte held back from the last line, and whether the
// end was met.
struct LineSource {
    InStream& stream;
    int& held;
    bool* ateof;

    int nextbyte() {
        if (held >= 0) return std::exchange(held, -1);
        int b = stream.getbyte();
        if (b < 0 && ateof) *ateof = true;
        return b;
    }
};

// The next line of a stream without its line feed, at most max bytes of it; the rest
// of a longer line (never half a double-byte character) comes with the next call.
std::string fileline(LineSource src, std::size_t max) {
    std::string text;
    while (text.size() < max) {
        int b = src.nextbyte();
        if (b < 0 || b == '\n') return text;
        bool lead = islead(static_cast<unsigned char>(b));
        if (lead && text.size() + 2 > max) {
            src.held = b;
            return text;
        }
        text += static_cast<char>(b);
        if (lead) {
            int t = src.nextbyte();
            if (t < 0 || t == '\n') return text;
            text += static_cast<char>(t);
        }
    }
    // The room is full: a line feed right after it still belongs to this line.
    int b = src.nextbyte();
    if (b >= 0 && b != '\n') src.held = b;
    return text;
}

// A line of standard input. It is the console's when standard input is the document
// being formatted (its lines are the document's) or a terminal; otherwise the next
// line of the redirected input, in the run's encoding (UTF-8 under u).
int stdinline(Out o) {
    InStream* in = drv.stdinstream;
    if (drv.stdinisdoc || !in || isconsole(in->fd())) return consoleline(o);
    flushscreen();
    if (!in->started()) in->setutf8(utf8streams);
    std::string text = fileline({*in, linereader.stdinheld, nullptr}, room(o));
    checkbreak();
    return put(o, 0, text);
}

}  // namespace

// No argument: a line of standard input. Otherwise the next line of the file s, which
// is opened unless it is the file already open; an empty s closes it.
int fn_input(Out o, const char* s) {
    if (builtin.nargs == 0) return stdinline(o);
    std::string name(s);
    if (!linereader.infp || name.empty() || !isopenfile(name)) fn_close(o, "");
    if (name.empty()) return 0;
    if (!linereader.infp) {
        linereader.infp = InStream::open(name, true);
        if (!linereader.infp) errmsg("Can't open file: %s", s);
        linereader.infname = name;
    }
    return put(o, 0, fileline({*linereader.infp, linereader.held, &linereader.ateof}, room(o)));
}

int fn_eof(Out o, const char*) {
    return put(o, 0, linereader.infp && linereader.ateof ? "1" : "0");
}

int fn_close(Out, const char*) {
    int stdinheld = linereader.stdinheld;
    linereader = LineReader{};
    linereader.stdinheld = stdinheld;
    return 0;
}

// Without an argument, or with 0: a key only when one is waiting, else the empty text
// at once. Otherwise waits for a key. Either way the key is read whole: a character of
// the terminal's code set (given in Shift-JIS), or a function key's escape sequence, so
// nothing of it is left for the next read or for the shell. No terminal (or its end)
// gives the empty text.
int fn_inkey(Out o, double n) {
    bool wait = builtin.nargs > 0 && n != 0 && n == n;
    if (!wait && !keypending()) return 0;
    flushscreen();
    if (wait) endprogress();
    Key key;
    bool got = readwholekey(key);
    checkbreak();
    if (!got) return 0;
    std::string text = keytext(key);
    cutto(text, room(o));
    return put(o, 0, text);
}

}  // namespace zam
