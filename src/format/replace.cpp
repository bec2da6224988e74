// The replacement stage: each character is offered to the rules whose first byte it
// can be; a bucket that may match reads ahead, its rules are tried in order, and the
// first that matches fires: its replacement is formatted in place of the match or its
// action runs (decorations, printer codes, command lines, embedded commands).
#include "format/replace.h"

#include <algorithm>
#include <cstring>

#include "command/run.h"
#include "core/diag.h"
#include "core/settings.h"
#include "expr/args.h"
#include "expr/eval.h"
#include "expr/value.h"
#include "format/cmdline.h"
#include "format/deco.h"
#include "format/formatloop.h"
#include "format/kinsoku.h"
#include "format/linebuf.h"
#include "format/modestack.h"
#include "format/textrun.h"
#include "input/reader.h"
#include "output/codelists.h"
#include "output/justify.h"

namespace zam {

MatchState match;

namespace {

// Wildcard steps one match may take. Nested runs can backtrack without end in
// practice ("*a*a*a*b" over a long line); past this the rule does not match.
inline constexpr long wildstepmax = 1000000;

Code upper(Code c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }
Code codeof(const char* p) { return getcode(p); }

bool asciieq(Code a, Code b, bool icase) { return a == b || (icase && upper(a) == upper(b)); }

// Full-width Latin letters in either case: Ａ..Ｚ 0x8260.., ａ..ｚ 0x8281...
bool fulleq(Code a, Code b) {
    auto fold = [](Code c) { return c >= 0x8281 && c <= 0x829A ? c - 0x21 : c; };
    return fold(a) == fold(b);
}

// A character that may be written in either width (the key-0 bucket of mode Z).
bool eitherwidth(Code c) {
    if (c < 0x100) return c >= 0x20 && c != 0x7F;
    return (c >= 0x8140 && c <= 0x829D) || (c >= 0x8340 && c <= 0x839E) || c > 0xEA9E;
}

// Compares one character of the pattern with the text under i and Z; both advance.
bool charmatch(const char*& t, const char*& p, const char* pend, int flags) {
    if (*t == '\0') return false;
    Code pc = getcode(p);
    Code tc = getcode(t);
    if (pc == tc) return true;
    bool icase = (flags & rfcase) != 0, zen = (flags & rfzen) != 0;
    Code mark = 0;
    if (pc > 0xFF && tc <= 0xFF) {
        if (!zen || !asciieq(tohank(pc, mark), tc, icase)) return false;
        return mark == 0 || (*t != '\0' && getcode(t) == mark);
    }
    if (pc <= 0xFF && tc > 0xFF) {
        if (!zen || !asciieq(tohank(tc, mark), pc, icase)) return false;
        return mark == 0 || (p < pend && *p != '\0' && getcode(p) == mark);
    }
    if (pc <= 0xFF) return icase && asciieq(pc, tc, true);
    return icase && fulleq(pc, tc);
}

bool groupopen(char c) { return c != '\0' && std::strchr("[({\"'])}", c) != nullptr; }

// One bracketed or quoted group as the expression scanner reads it; q when none.
const char* groupend(const char* q) {
    struct Skip {
        int saved = val.noeval;
        Skip() { val.noeval = 1; }
        ~Skip() { val.noeval = saved; }
    } skip;
    return evalscan(q, evalprimary, scanstay);
}

void capture(const char* from, const char* to) {
    match.captures.insert(match.captures.begin(),
                          std::string_view(from, static_cast<std::size_t>(to - from)));
}

bool iseol(char c) { return c >= 10 && c <= 13; }

// A "*" or "**" that ends the pattern: how far it runs depends on the anchors.
const char* wildtail(const char* t, unsigned char kind, int flags) {
    const char* q = t;
    if (!match.inmatch) {
        q += std::strlen(q);
    } else if (flags & (rfeol | rfblankend)) {
        while (*q != '\0' && !iseol(*q)) q += charlen(q);
    } else if (flags & rfspaceafter) {
        while (*q != '\0' && !isspacelike(codeof(q))) q += charlen(q);
    } else if (flags & rfwordend) {
        while (*q != '\0' && iswordchar(codeof(q))) q += charlen(q);
    } else if (kind == wildgroup && groupopen(*q)) {
        q = groupend(q);
    }
    if (q == t && t == match.matchstart) {
        if (*t == '\0' || *t == '\n') return nullptr;   // a match is never empty
        q += charlen(q);
    }
    if (!rpltail(q, flags)) return nullptr;
    capture(t, q);
    return q;
}

const char* wild(const char* t, const char* p, const char* pend, int flags) {
    if (++match.steps > wildstepmax) return nullptr;
    while (p < pend) {
        if (*p != '\0') {
            if ((flags & (rfcase | rfzen)) == 0) {
                if (*t != *p) return nullptr;
                ++t;
                ++p;
            } else if (!charmatch(t, p, pend, flags)) {
                return nullptr;
            }
            continue;
        }
        auto kind = static_cast<unsigned char>(p[1]);
        const char* rest = p + 2;
        if (kind == wildblank || kind == wildblanks) {
            if (*t == '\0') return nullptr;
            const char* q = t;
            while (*q != '\0' && isblankcode(codeof(q))) q += charlen(q);
            if (kind == wildblanks && q == t) return nullptr;
            t = q;
            p = rest;
            continue;
        }
        if (kind == wildone) {
            if (*t == '\0' || *t == '\n') return nullptr;
            const char* q = t + charlen(t);
            const char* r = wild(q, rest, pend, flags);
            if (r) capture(t, q);
            return r;
        }
        if (rest == pend) return wildtail(t, kind, flags);
        // "*" and "**" inside the pattern: the shortest run after which the rest matches.
        for (const char* q = t;;) {
            if (const char* r = wild(q, rest, pend, flags)) {
                capture(t, q);
                return r;
            }
            if (*q == '\0' || *q == '\n') return nullptr;
            if (kind == wildgroup && groupopen(*q)) {
                const char* e = groupend(q);
                if (e == q) return nullptr;
                q = e;
            } else {
                q += charlen(q);
            }
        }
    }
    return rpltail(t, flags) ? t : nullptr;
}

// Restores a value when the scope ends, normally or by an error.
template <typename T>
class Keep {
public:
    explicit Keep(T& var) : var_(var), saved_(var) {}
    ~Keep() { var_ = saved_; }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

private:
    T& var_;
    T saved_;
};

// One replacement inside another; past the bound the rules recurse without end.
class Nesting {
public:
    Nesting() {
        if (match.depth >= rpldepthmax) fatalmsg("Replacement nested too deep");
        ++match.depth;
    }
    ~Nesting() { --match.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// Evaluates a replacement with the captures as the argument items: item 0 the whole
// match, then the wildcard matches in pattern order.
std::string evalrepl(const Rule& r, std::string_view whole) {
    ArgList items;
    items.reserve(match.captures.size() + 1);
    items.push_back({std::string(whole)});
    for (std::string_view c : match.captures) items.push_back({std::string(c)});
    match.captures.clear();
    Nesting nesting;
    Keep<unsigned> keep(match.currule);
    match.currule = r.serial;
    ArgScope scope(&items, static_cast<int>(items.size()) - 1);
    return expandbuf(r.repl.c_str());
}

// Mode s: exactly n bytes, never cutting a double-byte character, padded with blanks.
void fitwidth(std::string& text, std::size_t n) {
    std::size_t k = 0;
    while (k < text.size()) {
        std::size_t len = static_cast<std::size_t>(charlen(text.c_str() + k));
        if (k + len > n) break;
        k += len;
    }
    text.resize(k);
    text.append(n - k, ' ');
}

// ~%: the %-conversion at the start of the rest of the line is replaced by its result.
void embedconv() {
    std::size_t n = readline();
    std::string rest(in.ibuf.data(), n);
    const char* end = rest.c_str();
    {
        Keep<int> keep(val.noeval);
        val.noeval = 1;
        pctbuf(rest.c_str(), &end);
    }
    std::size_t used = static_cast<std::size_t>(end - rest.c_str());
    unreadlast(n - used);
    rest.resize(used);
    std::string result = pctbuf(rest.c_str());
    rplformat(result.data(), static_cast<int>(result.size()), nullptr);
}

// The start code of a decoration of kind a: at the line start bodystart puts the codes
// of every open decoration; inside the line a sentence end before it keeps its space.
void decorastart(const std::string& code) {
    if (line.osolflag) {
        bodystart();
        return;
    }
    if (settings.sjflag && settings.keflag && (loop.prevc == 0x20 || loop.prevc == 0x8640)) {
        Code next = readc();
        unreadc(next);
        if (sentend(next)) laddc(0x20);
    }
    lputcode(code.data(), code.size());
}

// Decorations open in the kinds that every line reopens at its body start (a to h).
std::size_t lineopen() {
    std::size_t n = 0;
    for (int k = kinda; k < kindf; ++k) n += deco.open[k].items.size();
    return n;
}

// An end code: closes its decorations and renews those the same code closed with them.
// Before the body of a line no start code of those kinds is written yet (the body start
// puts them), so an end code that closes one of them is not written there either: it
// would close what this line never opened.
void decoraend(const CodeEntry& e) {
    std::size_t before = lineopen();
    std::size_t kept = deco.open[kindf].items.size();
    decoapply(e);
    if (line.osolflag && lineopen() < before && deco.open[kindf].items.size() == kept) return;
    lputcode(e.code.data(), e.code.size());
    if (settings.pnflag) return;
    int n = coderenew(e);
    lputcode(cbuf.buf.data(), static_cast<std::size_t>(n));
}

// A line-start code in the text closes the decorations of kinds a to h first.
void linestartcode(const CodeEntry& e) {
    if (!line.osolflag) {
        for (int k = kinda; k < kindf; ++k) {
            if (deco.open[k].empty() || settings.pnflag) continue;
            int n = codeends(deco.open[k], codes.ends[k]);
            lputcode(cbuf.buf.data(), static_cast<std::size_t>(n));
        }
        lputcode(e.code.data(), e.code.size());
    }
    decoapply(e);
}

void rplaction(const Rule& r, const std::string& code) {
    CodeEntry e{code, r.ident, r.action, false};
    switch (r.action) {
    case actdecostart:
        decoapply(e);
        decorastart(code);
        break;
    case 4:
    case 6:
    case 8:
    case 10:
        decoapply(e);
        if (!line.osolflag) lputcode(code.data(), code.size());
        break;
    case 3:
    case 5:
    case 7:
    case 9:
    case 11:
        decoraend(e);
        break;
    case actlinestart:
        linestartcode(e);
        break;
    case actcmd:
        linecmd((r.flags & rfsol) != 0);
        break;
    case actindent:
        line.aindent = line.xpos;
        line.indsetflag = 1;
        break;
    case actfillprev:
        addstretch(line.xpos, fillprev);
        break;
    case actfillnext:
        addstretch(line.xpos, fillnext);
        break;
    case actliteral:
        if (line.osolflag) bodystart();
        loop.bypassreq = true;
        break;
    case actconv:
        if (line.osolflag) bodystart();
        embedconv();
        break;
    case actbreak:
        breakline();
        break;
    case actkeep:
        modesave(-1);
        runcmdline(resetcmds);
        break;
    case actkeepend:
        moderestore(-1);
        break;
    default:   // N, f, F, T, L, P, r, k, K, j, J
        decoapply(e);
        lputcode(code.data(), code.size());
    }
}

// The rule fired on n bytes read ahead: the rest is given back and the replacement or
// the action takes the place of the match. The rule is a copy: an action may change
// the rule lists.
void fire(const Rule& r, std::size_t n) {
    const char* text = in.ibuf.data();
    if (text[0] == '\n') countline();
    auto ml = static_cast<std::size_t>(match.matchlen);
    bool endsline = text[ml - 1] == '\n';
    std::string whole(text, ml);
    unreadlast(n - ml);
    std::string out = r.flags & rfeval ? evalrepl(r, whole) : r.repl;
    if (r.flags & rfwidth) fitwidth(out, ml);
    match.captures.clear();
    loop.curc = loop.prevc;
    if (r.action != 0) {
        rplaction(r, out);
        if (r.action == actcmd) endsline = true;
    } else {
        rplformat(out.data(), static_cast<int>(out.size()), r.flags & rfformat ? &r : nullptr);
    }
    loop.solflag = loop.sol2flag = endsline;
}

// The tests of a rule at the input that need no look-ahead: its list and the anchor
// before the match.
bool leadok(int f) {
    if (f & rfsecond) return false;
    auto prevc = static_cast<Code>(loop.prevc);
    if (f & rfsol) return loop.solflag != 0;
    if (f & rfblankstart) return loop.sol2flag != 0;
    if (f & rfspacebefore) return isspacelike(prevc);
    if (f & rfwordstart) return !iswordchar(prevc);
    return true;
}

// Bytes of the input compared with the literal starts of rules before any look-ahead.
inline constexpr std::size_t peekmax = 32;

// The current character and the bytes at hand after it, for the tests before any
// look-ahead. An end-of-text byte (26) among them may end the input or be passed over
// by the reader: a rule whose start differs there is left to the look-ahead.
struct Peek {
    unsigned char text[peekmax];
    std::size_t len = 0;       // bytes in text
    std::size_t head = 0;      // bytes of the current character
};

// False when rule r cannot match at the input: its anchor before the match fails, it
// is the rule whose replacement runs, or the literal start of its search differs from
// the bytes at hand. A start that runs past them is left to the look-ahead.
bool mayfire(const Rule& r, const Peek& at) {
    const auto* s = reinterpret_cast<const unsigned char*>(r.search.data());
    std::size_t len = std::min(static_cast<std::size_t>(r.litlen), at.len);
    bool fold = (r.flags & rfcase) != 0;
    for (std::size_t k = 0; k < len; ++k) {
        unsigned char b = at.text[k];
        if (b == s[k] || (fold && upper(b) == upper(s[k]))) continue;
        return k >= at.head && b == 26;
    }
    return leadok(r.flags) && r.serial != match.currule;
}

}  // namespace

bool rpltail(const char* p, int flags) {
    if (*p == '\0') return true;
    if (!match.inmatch) return false;   // a string match covers the whole string
    if (flags & rfeol) return iseol(*p);
    if (flags & rfblankend) {
        while (*p != '\0' && isblankcode(codeof(p))) p += charlen(p);
        return iseol(*p);
    }
    if (flags & rfspaceafter) return isspacelike(codeof(p));
    if (flags & rfwordend) return !iswordchar(codeof(p));
    return true;
}

const char* rplwild(const char* text, const char* p, const char* pend, int flags) {
    match.steps = 0;
    return wild(text, p, pend, flags);
}

bool rplmatch(const char* text, std::size_t len, const Rule& r) {
    match.matchstart = text;
    match.captures.clear();   // a failed wildcard rule may have left some
    int f = r.flags;
    if (match.inmatch && !leadok(f)) return false;
    if (r.serial == match.currule) return false;
    const char* end;
    if (f & (rfwild | rfcase | rfzen)) {
        end = rplwild(text, r.search.data(), r.search.data() + r.search.size(), f);
        if (!end || end == text) return false;
    } else {
        if (len < r.search.size() || std::memcmp(text, r.search.data(), r.search.size()) != 0)
            return false;
        end = text + r.search.size();
        if (!rpltail(end, f)) return false;
    }
    match.matchlen = static_cast<int>(end - text);
    return true;
}

bool rplbuckets(Code c) {
    std::size_t avail;
    const char* next = peekahead(avail);
    unsigned first = c > 0xFF ? c >> 8 : c;
    Peek at;   // filled when a bucket needs it
    int key = static_cast<int>(c > 0xFF ? first : upper(c));
    // The bucket of the key, then the key-0 bucket (the last one) for a character that
    // may be written in either width, or for any character when it holds wildcards.
    const unsigned slots[2] = {rpl.slot[static_cast<unsigned>(key)], key != 0 ? rpl.slot[0] : 0u};
    for (unsigned slot : slots) {
        if (slot == 0) continue;
        const Bucket& b = rpl.rules.buckets[slot - 1];
        if (b.key != key && !((b.bflags & 2) || eitherwidth(c))) continue;
        // Rules that all need the start of an input line cannot match elsewhere.
        if ((b.allflags & rfsol) && !loop.solflag) continue;
        // Only a rule whose start agrees with the bytes at hand is worth reading ahead.
        if (at.len == 0) {
            at.head = c > 0xFF ? 2 : 1;
            at.text[0] = static_cast<unsigned char>(first);
            at.text[1] = static_cast<unsigned char>(c);
            std::size_t more = std::min(avail, peekmax - at.head);
            if (more > 0) std::memcpy(at.text + at.head, next, more);
            at.len = at.head + more;
        }
        bool some = false;
        for (const auto& r : b.rules) {
            if (mayfire(*r, at)) {
                some = true;
                break;
            }
        }
        if (!some) continue;
        unreadc(c);
        int limit = (b.bflags & 3) == 3 ? settings.evalsize : b.maxlen;
        std::size_t n = readahead(static_cast<std::size_t>(limit), b.bflags);
        match.inmatch = true;
        for (const auto& r : b.rules) {
            if (rplmatch(in.ibuf.data(), n, *r)) {
                Rule fired = *r;
                fire(fired, n);
                return true;
            }
        }
        unreadlast(n);
        loop.curc = static_cast<int>(readc());
        match.captures.clear();
    }
    return false;
}

void rplformat(const char* text, int len, const Rule* rule) {
    if (len <= 0) return;
    Nesting nesting;
    if (rule) {
        Keep<unsigned> keep(match.currule);
        match.currule = rule->serial;
        runtext(text, static_cast<std::size_t>(len));
    } else {
        Keep<int> keep(settings.rflag);
        settings.rflag = 0;
        runtext(text, static_cast<std::size_t>(len));
    }
}

const char* rpllookup(const std::string& text, int mode) {
    Keep<bool> keep(match.inmatch);
    match.inmatch = false;
    int key = text.empty() ? 0 : static_cast<int>(upper(static_cast<unsigned char>(text[0])));
    for (RuleList* list : {&rpl.rules2, &rpl.rules}) {
        for (const Bucket& b : list->buckets) {
            if (b.key != key && b.key != 0) continue;
            for (const auto& r : b.rules) {
                match.captures.clear();
                if (!rplmatch(text.c_str(), text.size(), *r)) continue;
                Rule found = *r;
                std::string out = found.flags & rfeval
                                      ? evalrepl(found, std::string_view(text).substr(
                                                            0, match.matchlen))
                                      : found.repl;
                match.captures.clear();
                if (out.size() >= static_cast<std::size_t>(codemax)) fatalmsg("Code buffer over");
                codeempty();
                std::memcpy(cbuf.buf.data(), out.data(), out.size());
                cbuf.codelen = static_cast<int>(out.size());
                cbuf.buf[cbuf.codelen] = '\0';
                if (mode == 1 || mode == 2) {
                    decoapply(CodeEntry{out, found.ident, found.action, false});
                    int a = found.action;
                    bool opens = a == 2 || a == 4 || a == 6 || a == 8 || a == 10 || a == 19 ||
                                 a == 21;
                    if (mode == 1 && opens) codeempty();
                }
                return cbuf.buf.data();
            }
        }
    }
    return nullptr;
}

}  // namespace zam
