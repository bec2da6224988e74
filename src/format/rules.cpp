// Rule definitions: the syntax of r (search, replacement, modes), the sorted rule
// lists with their buckets, the printer-code lists that modes fill, and cmddot.
#include "format/rules.h"

#include <algorithm>
#include <cstring>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "format/deco.h"
#include "format/formatloop.h"
#include "input/sjis.h"
#include "output/codelists.h"
#include "output/pagestate.h"

namespace zam {

// The single rule state that the rpl* functions share. rpladd and rplclear keep its first, slot
// and second tables in step with the main list only; the second list has no tables.
RuleState rpl;

namespace {

// What a mode letter sets: an action (1..31) or flag bits.
struct ModeLetter {
    char letter;
    int action;
    int flags;
};
// Each entry sets either an action or flag bits, never both. When several action letters are
// given, rpldefine keeps the last one; flag letters are ORed together. Both 'n' and 'E' set
// rfeval, but only 'n' also turns the replacement into "%0".
constexpr ModeLetter modeletters[] = {
    {'N', 1, 0},  {'a', 2, 0},  {'A', 3, 0},  {'w', 4, 0},  {'W', 5, 0},  {'v', 6, 0},
    {'V', 7, 0},  {'q', 8, 0},  {'Q', 9, 0},  {'h', 10, 0}, {'H', 11, 0}, {'f', 12, 0},
    {'F', 13, 0}, {'T', 14, 0}, {'L', 15, 0}, {'P', 16, 0}, {'r', 17, 0}, {'R', 18, 0},
    {'k', 19, 0}, {'K', 20, 0}, {'j', 21, 0}, {'J', 22, 0}, {'.', 23, 0}, {'/', 24, 0},
    {'>', 25, 0}, {'<', 26, 0}, {'\\', 27, 0}, {'%', 28, 0}, {'|', 29, 0}, {'{', 30, 0},
    {'}', 31, 0}, {'S', 0, rfsecond}, {'i', 0, rfcase}, {'Z', 0, rfzen},
    {'I', 0, rfzen | rfcase}, {'m', 0, rfformat}, {'E', 0, rfeval},
    {'M', 0, rfformat | rfeval}, {'n', 0, rfeval}, {'s', 0, rfwidth}, {'-', 0, rfdelete},
};
// Adding or removing a letter without updating this count stops the build.
static_assert(std::size(modeletters) == 41);

// Scans the table in order; letters are unique, so the first hit is the only one. For a letter
// that is not in the table it returns nullptr.
const ModeLetter* findmode(char c) {
    for (const ModeLetter& m : modeletters) {
        if (m.letter == c) return &m;
    }
    return nullptr;
}

// The list a printer-code action stores its code in; nullptr for other actions.
CodeList* codelistof(int action) {
    // Only the upper-case decoration letters (odd actions 3 to 13) and the printer-code actions
    // get a list. Every other action, including the lower-case letters and the embedded commands,
    // returns nullptr, so storecodes stores nothing for them.
    switch (action) {
    case 3: return &codes.ends[kinda];
    case 5: return &codes.ends[kindw];
    case 7: return &codes.ends[kindv];
    case 9: return &codes.ends[kindq];
    case 11: return &codes.ends[kindh];
    case 13: return &codes.ends[kindf];
    case actterm: return &codes.T;
    case actlineend: return &codes.L;
    case actpage: return &codes.P;
    case actinit: return &codes.r;
    case actlinestart: return &codes.R;
    case actkin: return &codes.k;
    case actkin + 1: return &codes.K;
    case actkin + 2: return &codes.j;
    case actkin + 3: return &codes.J;
    default: return nullptr;
    }
}

std::string evalcode(const std::string& code) {
    return expandbuf(code.c_str());
}

// Installs evalcode as the code buffer's hook on every call, so an entry flagged for evaluation
// (mode E) can later be expanded through expandbuf.
CodeEntry entryof(const Rule& r) {
    cbuf.evalcode = evalcode;
    return CodeEntry{r.repl, r.ident, r.action, (r.flags & rfeval) != 0};
}

// Order of rules in a bucket: descending bytes; a longer search before its prefix;
// equal searches by their identity bits, the larger first. Negative: a sorts first.
int rulecmp(const std::string& a, int aflags, const std::string& b, int bflags) {
    std::size_t n = std::min(a.size(), b.size());
    int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c > 0 ? -1 : 1;
    if (a.size() != b.size()) return a.size() > b.size() ? -1 : 1;
    int fa = aflags & rfidentity, fb = bflags & rfidentity;
    if (fa != fb) return fa > fb ? -1 : 1;
    return 0;
}

bool hasnewline(const std::string& s) { return s.find('\n') != std::string::npos; }

// Bytes a character of the first byte b may begin with: both cases of a letter.
void markfirst(int key, int bflags) {
    ++rpl.version;
    if (key == 0) {
        // Rules that may begin with either width of a character; with wildcards any byte.
        for (int b = bflags & 2 ? 1 : 0x20; b < 256; ++b) rpl.first[b] = 1;
        return;
    }
    rpl.first[key] = 1;
    // rulekey files searches starting with a to z under A to Z, so the lower-case byte must pass
    // the first-byte test as well. Whether case matters is left to the rule's own compare.
    if (key >= 'A' && key <= 'Z') rpl.first[key | 0x20] = 1;
}

// The bucket index by key and the sets of second bytes, after the main list changed.
void reslot() {
    rpl.slot.fill(0);
    for (auto& set : rpl.second) set.fill(0);
    auto add = [](int f, unsigned b) { rpl.second[f][b >> 6] |= std::uint64_t{1} << (b & 63); };
    auto any = [](int f) { rpl.second[f].fill(~std::uint64_t{0}); };
    const auto& buckets = rpl.rules.buckets;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        const Bucket& b = buckets[k];
        // Stores k + 1 so that 0 means no bucket. The key-0 bucket sorts last and lands in
        // slot[0].
        rpl.slot[static_cast<unsigned char>(b.key)] = static_cast<unsigned short>(k + 1);
        if (b.key == 0) {
            // Rules for either width, or starting with a wildcard: any first byte.
            for (int f = 0; f < 256; ++f) any(f);
            continue;
        }
        // For a non-letter key both entries are the key itself, and the same set is simply filled
        // twice.
        int firsts[2] = {b.key, b.key >= 'A' && b.key <= 'Z' ? b.key | 0x20 : b.key};
        for (int f : firsts) {
            // An end-of-text byte is left to the look-ahead (the reader may stop there).
            add(f, 26);
            for (const auto& r : b.rules) {
                // With fewer than two literal bytes, the second byte is unknown: a one-byte
                // search, a wildcard in second place, a non-ASCII byte under i, or mode Z. In that
                // case every byte may follow.
                if (r->litlen < 2) {
                    any(f);
                    continue;
                }
                // For a double-byte first character this is its trail byte, the same byte rplinput
                // passes as c & 0xFF.
                auto c = static_cast<unsigned char>(r->search[1]);
                add(f, c);
                if ((r->flags & rfcase) && c >= 'A' && c <= 'z' && (c <= 'Z' || c >= 'a'))
                    add(f, c ^ 0x20);
            }
        }
    }
}

// Marks cannot be withdrawn one by one, because a key-0 bucket marks almost every byte. After a
// deletion the whole table is therefore rebuilt from the remaining buckets.
void refirst() {
    rpl.first.fill(0);
    ++rpl.version;
    for (const Bucket& b : rpl.rules.buckets) markfirst(b.key, b.bflags);
    reslot();
}

// Removes every printer code of the rule from the code lists.
void dropcodes(const Rule& r) {
    CodeEntry e = entryof(r);
    for (CodeList* list : {&codes.r, &codes.R, &codes.T, &codes.L, &codes.P, &codes.k,
                           &codes.K, &codes.j, &codes.J}) {
        codedrop(*list, e);
    }
    for (CodeList& list : codes.ends) codedrop(list, e);
    for (CodeList* list : {&page.hfkin, &page.hfkout, &page.hfdeco}) codedrop(*list, e);
}

// Actions from actkin on hold a single code, so the list is replaced. The other lists gather one
// entry per rule.
void storecodes(const Rule& r) {
    CodeList* list = codelistof(r.action);
    if (!list) return;
    if (r.action >= actkin) *list = CodeList{{entryof(r)}};
    else codepush(*list, entryof(r));
}

// Only a "." rule whose whole search is one byte anchored with "^" alone qualifies. Its byte
// becomes loop.cmddot.
bool iscmddotrule(const Rule& r) {
    return r.action == actcmd && r.flags == rfsol && r.search.size() == 1;
}

// Reads a replacement or mode field up to an unquoted "/": quotes group, backslash
// escapes are decoded. A field that would pass the work buffer is refused.
const char* readfield(const char* p, std::string& out, std::size_t used) {
    bool quoted = false;
    while (*p != '\0' && (quoted || *p != '/')) {
        char bytes[4];
        int n;
        if (*p == '"') {
            quoted = !quoted;
            ++p;
            continue;
        }
        if (*p == '\\') {
            ++p;
            n = escape(bytes, bytes + 3, p);
        } else {
            n = charlen(p);
            std::memcpy(bytes, p, static_cast<std::size_t>(n));
            p += n;
        }
        // The total must stay at most rplworkmax - 1. With used 4 and 1017 bytes already read, a
        // one-byte character gives 1022 and stops with a fatal message.
        if (used + out.size() + static_cast<std::size_t>(n) >= rplworkmax) {
            fatalmsg("Work buffer over");
        }
        out.append(bytes, static_cast<std::size_t>(n));
    }
    return p;
}

// One source item of a search, for the trailing-anchor test.
struct SrcItem {
    char byte = 0;      // the byte when the item is a plain single-byte character
    bool plain = false; // copied as it stands: not escaped, not double-byte, no token
    bool quote = false; // a double quote
};

}  // namespace

// Under Z, a first character that is printable single-byte, or a double-byte code in the ranges
// tested below, may be met in either width. Such a rule goes to the catch-all key 0. Every other
// search is keyed by its first byte with a to z folded to upper case; an empty search gets 0.
int rulekey(const std::string& search, int flags) {
    if (search.empty()) return 0;
    auto b = static_cast<unsigned char>(search[0]);
    if (flags & rfzen) {
        Code c = b;
        if (search.size() > 1 && islead(b)) c = b << 8 | static_cast<unsigned char>(search[1]);
        bool half = c < 0x100 && c >= 0x20 && c != 0x7F;
        bool full = (c >= 0x8140 && c <= 0x829D) || (c >= 0x8340 && c <= 0x839E) || c > 0xEA9E;
        if (half || full) return 0;
    }
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 0x20);
    return b;
}

// Stops at the 0 byte that opens a wildcard token. Example under i: "ab" followed by a token and
// then "c" gives 2.
int literallen(const std::string& search, int flags) {
    if (flags & rfzen) return 0;
    std::size_t n = 0;
    auto ascii = [&] { return static_cast<unsigned char>(search[n]) < 0x80; };
    while (n < search.size() && search[n] != '\0' && (!(flags & rfcase) || ascii())) ++n;
    return static_cast<int>(n);
}

// A leading quote is passed before the anchors are read, so "^x still sees the "^". Anchors are
// read only when settings.remode is at least 1, and wildcards only when it is at least 2.
const char* rplsearch(const char* text, std::string& pattern, int& flags) {
    const char* p = text;
    bool quoted = false;
    if (*p == '"') {
        quoted = true;
        ++p;
    }
    int re = settings.remode;
    if (re >= 1) {
        if (p[0] == '^' && (p[1] == '^' || p[1] == '{')) {
            flags |= rfblankstart;
            p += 2;
        } else if (p[0] == '^') {
            flags |= rfsol;
            ++p;
        } else if (p[0] == '{' && p[1] == '{') {
            flags |= rfspacebefore;
            p += 2;
        } else if (p[0] == '{') {
            flags |= rfwordstart;
            ++p;
        }
    }
    // item shifts the last two source items, so the trailing-anchor test can look at the final
    // pair.
    SrcItem last, before;   // the last two source items
    auto item = [&](SrcItem it) {
        before = last;
        last = it;
    };
    auto put = [&](const char* s, std::size_t n) {
        if (pattern.size() + n >= rplworkmax) fatalmsg("Work buffer over");
        pattern.append(s, n);
    };
    // A token is a 0 byte plus its kind. It is marked as a non-plain item, so a wildcard never
    // counts as an anchor.
    auto token = [&](unsigned char kind) {
        const char t[2] = {'\0', static_cast<char>(kind)};
        put(t, 2);
        flags |= rfwild;
        item({});
    };
    while (*p != '\0' && (quoted || *p != '/')) {
        char c = *p;
        if (c == '"') {
            quoted = !quoted;
            ++p;
            item({'"', false, true});
        } else if (c == '\\') {
            ++p;
            char bytes[4];
            int n = escape(bytes, bytes + 3, p);
            // A 0 byte would read as a wildcard token; it cannot be searched for.
            for (int k = 0; k < n; ++k) {
                if (bytes[k] != '\0') put(bytes + k, 1);
            }
            item({});
        } else if (re >= 2 && c == '?') {
            token(wildone);
            ++p;
        } else if (re >= 2 && c == '*') {
            // A run of two or more stars, such as "***", becomes one group token; a single star
            // becomes a run token.
            int stars = 0;
            while (*p == '*') ++p, ++stars;
            token(stars >= 2 ? wildgroup : wildrun);
        } else if (re >= 2 && c == ' ') {
            int blanks = 0;
            while (*p == ' ') ++p, ++blanks;
            token(blanks >= 2 ? wildblanks : wildblank);
        } else if (charlen(p) == 2) {
            put(p, 2);
            p += 2;
            item({});
        } else {
            put(p, 1);
            ++p;
            item({c, true, false});
        }
    }
    // Examples: ab}$ gives rfblankend with pattern "ab"; ab$ gives rfeol; ab}} gives rfspaceafter;
    // ab\$ keeps the "$" as a literal.
    if (re >= 1) {
        // One closing quote is passed over; a quote does not protect an anchor.
        if (last.quote) {
            last = before;
            before = {};
        }
        auto ends = [&](std::size_t back, const SrcItem& it) {
            return it.plain && pattern.size() >= back &&
                   pattern[pattern.size() - back] == it.byte;
        };
        if (ends(1, last) && last.byte == '$') {
            if (ends(2, before) && (before.byte == '$' || before.byte == '}')) {
                flags |= rfblankend;
                pattern.resize(pattern.size() - 2);
            } else {
                flags |= rfeol;
                pattern.resize(pattern.size() - 1);
            }
        } else if (ends(1, last) && last.byte == '}') {
            if (ends(2, before) && before.byte == '}') {
                flags |= rfspaceafter;
                pattern.resize(pattern.size() - 2);
            } else {
                flags |= rfwordend;
                pattern.resize(pattern.size() - 1);
            }
        }
    }
    // Returns the position of the unquoted "/" that ended the search, or of the terminating NUL.
    return p;
}

// Definitions follow one another as search/replacement/modes/. A search with no "/" after it
// deletes the rule: from the main list first, and from the second list if the main one lacks it.
void rpldefine(const char* text) {
    const char* p = text;
    while (*p != '\0') {
        std::string search;
        int flags = 0;
        p = rplsearch(p, search, flags);
        if (*p != '/') {
            rpladd(search, "", flags | rfdelete, 0, 0, rpl.rules);
            continue;
        }
        std::string repl;
        p = readfield(p + 1, repl, search.size() + 1);
        int action = 0, ident = 0;
        if (*p == '/') {
            std::string modes;
            p = readfield(p + 1, modes, 0);
            for (std::size_t k = 0; k < modes.size(); ++k) {
                char c = modes[k];
                if (c >= '0' && c <= '9') {
                    unsigned n = 0;
                    while (k < modes.size() && modes[k] >= '0' && modes[k] <= '9') {
                        // The number is kept to 16 bits while it is read, and then only its low
                        // byte is used as the identifier. Example: 300 gives ident 44.
                        n = (n * 10 + static_cast<unsigned>(modes[k++] - '0')) & 0xFFFF;
                    }
                    --k;
                    ident = static_cast<int>(n & 0xFF);
                    continue;
                }
                const ModeLetter* m = findmode(c);
                if (!m) errmsg("Unknown replace mode: %c", c);
                if (m->action) action = m->action;
                flags |= m->flags;
                if (c == 'n') repl = "%0";
            }
        }
        // The width check applies only under s without E and without wildcards.
        if ((flags & (rfwidth | rfeval | rfwild)) == rfwidth && repl.size() > search.size()) {
            errmsg("New-string longer than old-string: %s", repl.c_str());
        }
        rpladd(search, repl, flags, action, ident, flags & rfsecond ? rpl.rules2 : rpl.rules);
        // Skips the "/" after the modes so the loop starts on the next search.
        if (*p == '/') ++p;
    }
}

void rpladd(const std::string& search, const std::string& repl, int flags, int action,
            int ident, RuleList& list) {
    bool del = (flags & rfdelete) != 0;
    // A deletion that misses the main list is retried on the second list with rfsecond added.
    // rfsecond is an identity bit, so it is needed for rulecmp to find rules stored there.
    auto retry = [&] {
        if (&list != &rpl.rules2) {
            rpladd(search, repl, flags | rfsecond, action, ident, rpl.rules2);
        }
    };
    Rule made{search, repl, flags & ~rfdelete, action, ident, 0};
    if (search.empty()) {
        // An empty search only defines (or with "-" removes) a printer code.
        if (del) dropcodes(made);
        else storecodes(made);
        return;
    }
    int key = rulekey(search, flags);
    auto& buckets = list.buckets;
    // Buckets sort by descending key, so the first bucket whose key is not larger is either the
    // match or the place to insert.
    auto bit = std::find_if(buckets.begin(), buckets.end(),
                            [key](const Bucket& b) { return b.key <= key; });
    if (bit == buckets.end() || bit->key != key) {
        if (del) return retry();
        Bucket fresh;
        fresh.key = key;
        bit = buckets.insert(bit, std::move(fresh));
    }
    auto& rules = bit->rules;
    auto rit = rules.begin();
    while (rit != rules.end() && rulecmp((*rit)->search, (*rit)->flags, search, flags) < 0) ++rit;
    bool found = rit != rules.end() && rulecmp((*rit)->search, (*rit)->flags, search, flags) == 0;
    if (!found) {
        if (del) return retry();
        rit = rules.insert(rit, std::make_unique<Rule>());
    }
    Rule& r = **rit;
    if (del) {
        // The rule is moved out before erasing, so its printer codes and cmddot can still be
        // checked afterwards.
        Rule gone = std::move(r);
        rules.erase(rit);
        if (rules.empty()) {
            buckets.erase(bit);
        } else {
            // allflags is recomputed as the AND of the flags of the remaining rules.
            bit->allflags = ~0;
            for (const auto& each : rules) bit->allflags &= each->flags;
        }
        if (gone.action != 0) dropcodes(gone);
        // Only the rule that currently supplies cmddot clears it; no other "." rule is looked for.
        if (iscmddotrule(gone) && static_cast<unsigned char>(gone.search[0]) == loop.cmddot) {
            loop.cmddot = 0;
        }
        if (&list == &rpl.rules) refirst();
        return;
    }
    r = made;
    // A redefinition also gets a new serial, telling it apart from the rule it replaced.
    r.serial = ++rpl.serial;
    r.litlen = literallen(search, r.flags);
    // Example: search "ab" under Z with "}" needs 2 × 2 + 2 = 6 bytes. maxlen keeps the largest
    // need of any rule added to the bucket.
    int need = static_cast<int>(search.size()) * (flags & rfzen ? 2 : 1);
    if (flags & rftrailing) need += 2;
    bit->maxlen = std::max(bit->maxlen, need);
    if (hasnewline(search)) bit->bflags |= 1;
    if (flags & rfwild) bit->bflags |= 2;
    storecodes(r);
    // The first qualifying rule wins; later ones leave cmddot alone while it is set.
    if (iscmddotrule(r) && loop.cmddot == 0) loop.cmddot = static_cast<unsigned char>(search[0]);
    bit->allflags = ~0;
    for (const auto& each : bit->rules) bit->allflags &= each->flags;
    // An addition can only widen the tables. New marks are therefore added to first, while slot
    // and second are rebuilt because bucket indices may have shifted.
    if (&list == &rpl.rules) {
        markfirst(bit->key, bit->bflags);
        reslot();
    }
}

// For the main list, first, slot and second are all emptied (reslot over no buckets zeroes them)
// and rpl.version moves on.
void rplclear(RuleList& list) {
    list.buckets.clear();
    if (&list == &rpl.rules) {
        loop.cmddot = 0;
        rpl.first.fill(0);
        reslot();
        ++rpl.version;
    }
}

void codeclear() {
    bool possible = deco.possible;
    // Only the lists are emptied; rules stay defined.
    codes = CodeLists{};
    deco = DecoState{};
    page.hfkin = page.hfkout = page.hfdeco = CodeList{};
    deco.possible = possible;   // rules that open decorations may still be defined
    decoreset();                // the history forgets the lists just emptied
}

}  // namespace zam
