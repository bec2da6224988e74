// Definitions: ## with its parameter list, redefinition and deletion; calls in
// command style (a command word) and function style (a name in an expression), with
// the call state saved and restored on every exit.
#include "macro/define.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <string>
#include <utility>
#include <vector>

#include "command/executor.h"
#include "command/reply.h"
#include "command/seams.h"
#include "core/diag.h"
#include "core/keptforms.h"
#include "core/settings.h"
#include "expr/call.h"
#include "expr/eval.h"
#include "expr/keptkey.h"
#include "expr/parser.h"
#include "expr/vars.h"
#include "input/sjis.h"
#include "macro/args.h"
#include "macro/body.h"
#include "macro/statements.h"

namespace zam {

std::uint64_t newgen() {
    static std::uint64_t last = 0;
    return ++last;
}

MacroState macro;

namespace {

bool identstart(char c) {
    auto b = static_cast<unsigned char>(c);
    return ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') || b == '_' || b == '$' || b >= 0x80;
}

[[noreturn]] void baddefinition(const char* text) {
    errmsg("Invalid definition: ##%s", text);
}

// Reads a parameter list "(...)" into def: names, "@name", "!", the mode characters
// : & ^ #, "*" and a number for the most arguments. shown is the text for messages.
void readparams(const std::string& list, Definition& def, const char* shown) {
    const char* p = list.c_str() + 1;
    int maxargs = -1;
    int mode = 0;
    bool share = false;
    bool modeset = false;   // a mode character was given
    std::string whole;   // the "@" name
    std::string names;
    int counted = 0;
    for (;;) {
        while (*p == ',' || isblankbyte(*p)) p++;
        char c = *p;
        if (c == ')') {
            if (*skipsp(p + 1) != '\0') baddefinition(shown);
            break;
        }
        if (identstart(c)) {
            const char* e = skipname(p);
            if (!names.empty()) names += ' ';
            names.append(p, e);
            counted++;
            p = e;
            continue;
        }
        if (c >= '0' && c <= '9') {
            long n = 0;
            for (; *p >= '0' && *p <= '9'; p++) n = std::min(n * 10 + (*p - '0'), 32767L);
            maxargs = static_cast<int>(n);
            continue;
        }
        switch (c) {
        case '@':
            p++;
            if (!identstart(*p)) continue;   // an "@" without a name is ignored
            if (counted > 0 || !whole.empty()) baddefinition(shown);
            whole.assign(p, skipname(p));
            p = skipname(p);
            continue;
        case '!': share = true; break;
        case ':': mode = moderaw; break;
        case '&': mode = modeexpand; break;
        case '^': mode = modeunquote; break;
        case '#': mode = modeexpr; break;
        case '*': maxargs = maxitems; break;
        default: baddefinition(shown);
        }
        modeset = modeset || c != '!';
        p++;
    }
    // A mode character asks for the text to be cut, even without names.
    if (maxargs == -1 && counted > 0) maxargs = counted;
    else if (maxargs == -1 && modeset) maxargs = maxitems;
    def.mode = mode == 0 ? modedefault : mode;
    def.maxargs = maxargs;
    if (share) {
        if (counted > 0 || !whole.empty()) baddefinition(shown);
        def.params = "!";
        return;
    }
    def.params = whole.empty() ? names : "@" + whole + (names.empty() ? "" : " " + names);
}

// Variables of ended calls, kept for the parameters of the next calls: binding a
// parameter then needs no allocation. At most maxspare are kept.
struct SpareVars {
    std::forward_list<Var> nodes;
    std::size_t count = 0;
};
SpareVars spare;
constexpr std::size_t maxspare = 64;
constexpr std::size_t maxsparetext = 256;

// setvar of a parameter in the call's fresh local list: a name not bound yet takes a
// spare variable when there is one. Anything else goes to setvar.
void bindone(std::string_view name, std::string_view value) {
    VarList& vl = vars.localvars;
    if (&varlistof(name) != &vl || spare.count == 0) {
        setvar(name, value);
        return;
    }
    for (const Var& v : vl.list) {
        if (v.name == name) {
            setvar(name, value);
            return;
        }
    }
    if (value.empty()) return;   // setvar would add nothing
    vl.list.splice_after(vl.list.before_begin(), spare.nodes, spare.nodes.before_begin());
    spare.count--;
    Var& v = vl.list.front();
    v.name.assign(name);
    v.value.assign(value);
    v.num = 0;
    v.hasnum = false;
    v.numtext = false;
    v.textdue = false;
    vl.stamp = newstamp();   // a variable was added, as setvar marks it
}

// Binds the parameters to the arguments: "@name" takes entry 0, the names take 1, 2...
// up to argc. Lower-case and $ names are local, others global.
void bindparams(const std::string& params, const ArgList& list, int argc) {
    std::size_t entry = 1;
    for (std::size_t pos = 0; pos < params.size();) {
        std::size_t sp = params.find(' ', pos);
        if (sp == std::string::npos) sp = params.size();
        std::string_view name(params.data() + pos, sp - pos);
        pos = sp + 1;
        std::size_t at = entry;
        if (name[0] == '@') {
            name.remove_prefix(1);
            at = 0;
        } else {
            entry++;
        }
        if (at > static_cast<std::size_t>(argc)) return;
        bindone(name.substr(0, varnamemax), list[at].text);
    }
}

// Gives the running macro a fresh local scope, numbered so that a handle of a local
// variable never reaches another scope's variable, and puts the caller's back on every
// exit; the variables of the scope are kept as spares (up to maxspare) or released.
// The fresh list gets a stamp of its own; the caller's list comes back with its stamp,
// as nothing in it changed.
class LocalScope {
public:
    explicit LocalScope(bool fresh) : fresh_(fresh), frame_(macro.localframe) {
        if (!fresh_) return;
        saved_.swap(vars.localvars.list);
        stamp_ = vars.localvars.stamp;
        vars.localvars.stamp = newstamp();
        macro.localframe = ++macro.frames;
    }
    ~LocalScope() {
        if (!fresh_) return;
        auto& ended = vars.localvars.list;
        while (!ended.empty() && spare.count < maxspare) {
            // A spare keeps the room of a short text only.
            Var& v = ended.front();
            if (v.value.capacity() > maxsparetext) std::string().swap(v.value);
            spare.nodes.splice_after(spare.nodes.before_begin(), ended, ended.before_begin());
            spare.count++;
        }
        ended.clear();
        ended.swap(saved_);
        vars.localvars.stamp = stamp_;
        macro.localframe = frame_;
    }
    LocalScope(const LocalScope&) = delete;
    LocalScope& operator=(const LocalScope&) = delete;

private:
    bool fresh_;
    std::uint64_t frame_;
    std::forward_list<Var> saved_;   // the caller's variables
    std::uint64_t stamp_ = 0;        // and the stamp of their list
};

// Keeps the caller's reply across a call from an expression.
class ReplyScope {
public:
    ReplyScope() : saved_(std::move(replystate)) {}
    ~ReplyScope() { replystate = std::move(saved_); }
    ReplyScope(const ReplyScope&) = delete;
    ReplyScope& operator=(const ReplyScope&) = delete;

private:
    ReplyState saved_;
};

// The argument list of the call at the current nesting level. Each level keeps its
// list (a call's nesting level is not used by any call within it), so a call reuses
// the room of the last call made at its level (entries and texts are written over).
ArgList& levellist() {
    static std::vector<std::unique_ptr<ArgList>> lists;
    auto level = static_cast<std::size_t>(drv.nesting);
    if (lists.size() <= level) lists.resize(level + 1);
    if (!lists[level]) lists[level] = std::make_unique<ArgList>();
    return *lists[level];
}

}  // namespace

// The entry of the name cache for a name, filled from deflist and the statement table
// when it holds another name or is out of date.
const NameCache::Entry& lookupname(std::string_view name) {
    NameCache& cache = macro.names;
    std::size_t n = name.size();
    std::size_t slot = n == 0 ? 0
                              : (n * 7 + static_cast<unsigned char>(name[0]) * 3 +
                                 static_cast<unsigned char>(name[n - 1])) % NameCache::size;
    // With the stores off the entry is filled anew at every lookup.
    static NameCache::Entry fresh;
    NameCache::Entry& e = keepforms ? cache.entries[slot] : fresh;
    if (keepforms && e.gen == cache.gen && e.name == name) return e;
    auto it = macro.deflist.find(name);
    e.def = it == macro.deflist.end() ? nullptr : it->second;
    e.st = e.def ? nullptr : findstatement(name);
    e.name = name;
    e.gen = cache.gen;
    return e;
}

namespace {

// A macro called from an expression: its body's expressions count their nesting from 0,
// so that a call spends one level of the call bound (maxnesting) and not the nesting of
// the expression it was made in; the stack guard bounds what the two make together.
// While it runs, reaching the expression bound is fatal (parser.cpp, Nest).
class ExprCallScope {
public:
    ExprCallScope() : depth_(parse.depth), peak_(parse.peak) {
        parse.depth = 0;
        parse.peak = 0;
        parse.calls++;
    }
    ~ExprCallScope() {
        parse.depth = depth_;
        parse.peak = peak_;
        parse.calls--;
    }
    ExprCallScope(const ExprCallScope&) = delete;
    ExprCallScope& operator=(const ExprCallScope&) = delete;

private:
    int depth_;
    int peak_;
};

// Calls in expressions met lately, by where their argument primary starts. A call
// site is met again and again (a loop, a recursive body), and finding where its
// argument primary ends and where its elements end takes quiet scans, which depend on
// nothing but the bytes from there on: with the same bytes, while the site's key
// holds, the ends found before hold. A slot is found by address and its text compared
// in full; sites are kept only while quiet mode (nw) is off, where an unclosed
// argument is scanned again to report it.
struct CallSite {
    const char* at = nullptr;   // where the argument primary starts (null: empty)
    std::string rest;           // the text from there to its end
    KeptKey key;                // what the scan holds under
    std::size_t end = 0;        // where the primary ends, from at
    int unclosed = 0;           // the unclosed mark the scan left
    // Where its elements ended; a running call holds it, since the slot may be given
    // to another site meanwhile.
    std::shared_ptr<ElementCut> cut;
};

CallSite& callsite(const char* at) {
    static std::array<CallSite, 64> sites;
    auto bits = reinterpret_cast<std::uintptr_t>(at);
    return sites[(bits ^ bits >> 6 ^ bits >> 12) % sites.size()];
}

bool samesite(const CallSite& site, const char* at) {
    return site.at == at && std::strcmp(site.rest.c_str(), at) == 0 && keptholds(site.key);
}

}  // namespace

const Definition* finddef(std::string_view name) {
    return lookupname(name).def.get();
}

void callmacro(std::shared_ptr<const Definition> def, const char* argtext, int style,
               ElementCut* cut) {
    // Recursion that errors at its depth and goes on with the other branch grows without
    // end and reads no input: the interrupt is looked for at every call.
    pollbreak();
    NestScope nest(def->name);
    NameScope name(def->name.c_str());
    FrameScope frame;
    ArgList& list = levellist();
    int argc = collectargs(list, argtext, def->mode, def->maxargs, style, cut);
    ArgScope arguments(&list, argc);
    bool share = def->params == "!";
    {
        LocalScope locals(!share);
        if (!share) bindparams(def->params, list, argc);
        clearreply();
        KeptScope keep(&def->kept);
        // A block body runs as a text run, counted with this call (NestScope above).
        macro.callbody = def->body.type == itemblock || def->body.type == itemexpblock;
        runitem(&def->body, 1);
    }
    // A return (or break, continue, an error) ends this body only.
    macro.ctlflag = ctlnone;
}

void cmddefine(const char* text) {
    const char* p = skipsp(text);
    if (!identstart(*p)) baddefinition(p);
    const char* e = skipname(p);
    std::string name(p, e);
    ArgList items;
    int n = collectargs(items, e, moderaw, maxitems, cmdstyle);
    if (n == 0) {
        macro.deflist.erase(name);
        macro.names.gen = newgen();
        return;
    }
    auto def = std::make_shared<Definition>();
    def->name = name;
    if (n == 2 && items[1].type == itemraw && items[1].text[0] == '(') {
        readparams(items[1].text, *def, p);
        def->body = std::move(items[2]);
    } else if (n == 1) {
        def->body = std::move(items[1]);
    } else {
        baddefinition(p);
    }
    macro.deflist[name] = std::move(def);
    macro.names.gen = newgen();
}

bool cmdstatement(const char* name, const char* nameend) {
    const NameCache::Entry& found =
        lookupname({name, static_cast<std::size_t>(nameend - name)});
    return runname(found.def, found.st, nameend);
}

bool calluser(char* out, const char* lim, std::string_view name, const char* args,
              const char** end, int* len, double* num) {
    const NameCache::Entry& found = lookupname(name);
    std::shared_ptr<const Definition> def = found.def;
    const Statement* st = found.st;
    if (!def && !st) return false;
    // The arguments are one primary after the name; a pair of parentheses is removed.
    std::string argtext;
    const char* after = args;
    CallSite* site = nullptr;
    if (isopener(*args)) {
        site = &callsite(args);
        if (keepforms && samesite(*site, args)) {
            after = args + site->end;
            parse.unclosed = site->unclosed;
        } else {
            KeptReading reading;
            after = evalscan(args, evalprimary, scanquiet);
            if (parse.unclosed && *skipsp(after) == '\0') evalscan(args, evalprimary, scanreport);
            std::string_view rest(args);
            if (keepforms && !settings.nwflag && rest.size() <= maxkepttext) {
                site->at = args;
                site->rest.assign(rest);
                site->key = reading.key();
                site->end = static_cast<std::size_t>(after - args);
                site->unclosed = parse.unclosed;
                site->cut = std::make_shared<ElementCut>();
            } else {
                site->at = nullptr;
                site = nullptr;
            }
        }
        const char* b = args;
        const char* e = after;
        if (*b == '(') {
            b++;
            if (e > b && e[-1] == ')') e--;
        }
        argtext.assign(b, e);
    }
    *end = after;
    if (st) {
        exprerror("Illegal function: %.*s(%s)", static_cast<int>(name.size()), name.data(),
                  argtext.c_str());
        *len = endtext(out, 0);
        return true;
    }
    ReplyScope reply;
    std::shared_ptr<ElementCut> cut = site ? site->cut : nullptr;
    {
        ExprCallScope body;
        callmacro(std::move(def), argtext.c_str(), funcstyle, cut.get());
    }
    if (num && replystate.numdue && lim - out >= numtextroom) {
        // The value stays a number alone; its text, the number's own, is made where
        // it is needed and fits there.
        *num = replystate.replynum;
        *len = endtext(out, 0);
        return true;
    }
    const std::string& value = replytext();
    *len = endtext(out, putbytes(out, lim, 0, value.data(), static_cast<int>(value.size())));
    return true;
}

}  // namespace zam
