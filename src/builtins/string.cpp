// String functions: lengths and codes, substrings by bytes and by characters, searches,
// spans and trims, repetition and digit grouping, scans of numbers and expressions, the
// running macro's arguments, definitions and the environment.
//
// Every handler reads only the bytes of its arguments and writes through put, which
// checks the room left in the evaluation buffer first: a result that does not fit is
// the fatal "Eval buffer over", never a write past the buffer. Counts that could make a
// result of any size (rep, fil, chr) are checked before anything is built.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "builtins/builtin.h"
#include "command/executor.h"
#include "expr/args.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/pct.h"
#include "expr/value.h"
#include "input/sjis.h"
#include "macro/macro.h"

namespace zam {

namespace {

using Index = long;  // byte offsets and counts: int arguments may be negated or summed

Index blen(std::string_view s) { return static_cast<Index>(s.size()); }
unsigned char byteat(std::string_view s, Index i) {
    return static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
}

// Characters in the first n bytes of s. A lead byte and the byte after it are one
// character whatever nk says; the walk stops at a NUL, at a lead byte that is the last
// of the n bytes and at a lead byte followed by a NUL.
Index charsin(std::string_view s, Index n) {
    n = std::clamp<Index>(n, 0, blen(s));
    Index count = 0;
    for (Index i = 0; i < n; count++) {
        unsigned char b = byteat(s, i);
        if (b == 0) break;
        if (isleadbyte(b)) {
            if (i + 1 >= n || byteat(s, i + 1) == 0) break;
            i += 2;
        } else {
            i++;
        }
    }
    return count;
}

// Bytes of the first n characters of s, counted as charsin counts them.
Index bytesof(std::string_view s, Index n) {
    Index i = 0;
    for (Index k = 0; k < n && i < blen(s); k++) {
        unsigned char b = byteat(s, i);
        if (b == 0) break;
        if (isleadbyte(b)) {
            if (i + 1 >= blen(s) || byteat(s, i + 1) == 0) break;
            i += 2;
        } else {
            i++;
        }
    }
    return i;
}

// Bytes of the character at offset i under the current mode (a lead byte at the end
// of s stands alone).
Index charat(std::string_view s, Index i) {
    return i + 1 < blen(s) && islead(byteat(s, i)) && istrailbyte(byteat(s, i + 1)) ? 2 : 1;
}

// Start of the character that holds byte off, walking from the start of s, so a trail
// byte that looks like a lead byte is never taken for one.
Index charstart(std::string_view s, Index off) {
    Index i = 0;
    while (i < off) {
        Index k = charat(s, i);
        if (i + k > off) return i;
        i += k;
    }
    return i;
}

// True when byte off of s is the second byte of a double-byte character.
bool istrailat(std::string_view s, Index off) {
    return off > 0 && off < blen(s) && charstart(s, off) != off;
}

// Bytes start .. start + count - 1 of s; with charsafe (and not under nk) a start on
// a trail byte moves back to its character and a character cut at the end is left
// out. count < 0 means the rest of s.
int cut(Out o, std::string_view s, Index start, Index count, bool charsafe) {
    start = std::max<Index>(start, 0);
    if (start >= blen(s)) return 0;
    bool safe = charsafe && settings.nkflag == 0;
    if (safe && istrailat(s, start)) start--;
    Index rest = blen(s) - start;
    count = count < 0 ? rest : std::min(count, rest);
    if (safe && istrailat(s, start + count)) count--;
    return put(o, 0, s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

// The count argument of the substring functions: m when written (at least 0), else
// the rest (-1).
Index countarg(int m) {
    return builtin.nargs >= 3 ? std::max<Index>(m, 0) : -1;
}

// Byte offset of t in s trying only the starts of characters (every byte under nk);
// the search stops at the first NUL of s. -1 when t is omitted or not found.
Index findchar(std::string_view s, std::string_view t) {
    if (t.data() == nullptr) return -1;
    s = s.substr(0, std::strlen(s.data()));
    t = t.substr(0, std::strlen(t.data()));
    if (settings.nkflag) {
        auto at = s.find(t);
        return at == std::string_view::npos ? -1 : static_cast<Index>(at);
    }
    for (Index i = 0; i < blen(s); i += charat(s, i))
        if (s.substr(static_cast<std::size_t>(i)).starts_with(t)) return i;
    return -1;
}

// Bytes of the leading and trailing runs of characters in the set t (an omitted t,
// a null view, means the white-space default of the span helpers).
Index leadrun(std::string_view s, std::string_view t) {
    return static_cast<Index>(jspn(s.data(), t.data()));
}
Index trailrun(std::string_view s, std::string_view t) {
    return static_cast<Index>(jrspn(s.data(), s.size(), t.data()));
}

// A number result as decimal text.
int putcount(Out o, Index n) {
    return putnum(o, static_cast<double>(n));
}

// The built-in `expr`: what its mode k scans.
constexpr int scanmodes[] = {evalcomma, evalassign, evalprimary, evalprimary};

bool iskeyword(std::string_view s) {
    for (std::string_view k : {"if", "while", "for", "break", "continue", "return"})
        if (s == k) return true;
    return false;
}

}  // namespace

int fn_len(Out o, std::string_view s) {
    return putcount(o, blen(s));
}

int fn_jlen(Out o, std::string_view s) {
    return putcount(o, charsin(s, blen(s)));
}

int fn_code(Out o, std::string_view s, int n, int m) {
    if (builtin.nargs >= 3) {
        // |m| bytes from offset n, bytes outside s read as 0, as an unsigned 32-bit
        // integer: only the last four bytes taken stay in it, so only they are read.
        Index count = m < 0 ? -static_cast<Index>(m) : m;
        auto byte = [&](Index i) { return i >= 0 && i < blen(s) ? byteat(s, i) : 0u; };
        std::uint32_t v = 0;
        if (m > 0) {
            for (Index i = std::max<Index>(0, count - 4); i < count; i++) v = v << 8 | byte(n + i);
        } else {
            for (Index i = std::min<Index>(count, 4) - 1; i >= 0; i--) v = v << 8 | byte(n + i);
        }
        return putcount(o, v);
    }
    if (builtin.nargs < 2) n = 0;
    if (builtin.nargs == 2 && (n < 0 || n >= blen(s))) return putcount(o, 0);
    if (n >= blen(s)) return putcount(o, 0);
    Index at = charstart(s, n);  // a trail byte reads its whole character
    const char* p = s.data() + at;
    return putcount(o, getcode(p));
}

int fn_chr(Out o, double n, double m) {
    if (builtin.nargs >= 2) {
        // |m| bytes of n taken as an unsigned 32-bit integer (as code reads them back);
        // bytes past the fourth are 0.
        double bytes = std::fabs(std::trunc(m));
        if (!(bytes >= 1)) return 0;
        needroom(o.p, o.lim, bytes < 1e9 ? static_cast<std::size_t>(bytes) : SIZE_MAX);
        auto count = static_cast<Index>(bytes);
        auto v = static_cast<std::uint32_t>(toint32(n));
        for (Index i = 0; i < count; i++) {
            Index shift = m > 0 ? count - 1 - i : i;  // byte position from the lowest
            o.p[i] = static_cast<char>(shift >= 4 ? 0 : (v >> (8 * shift)) & 0xFF);
        }
        return static_cast<int>(count);
    }
    double x = std::trunc(n);
    if (!(x >= 0 && x <= 0xFFFF)) return 0;  // neither a code nor a JIS code
    auto c = static_cast<Code>(x);
    if (c > 0xFF && !(isleadbyte(static_cast<unsigned char>(c >> 8)) &&
                      istrailbyte(static_cast<unsigned char>(c & 0xFF)))) {
        c = jistosjis(c);
        if (c == 0) return 0;
    }
    char bytes[2];
    return put(o, 0, std::string_view(bytes, static_cast<std::size_t>(putcode(bytes, c))));
}

int fn_strz(Out o, const char* s) {
    return put(o, 0, s);
}

int fn_identity(Out o, std::string_view s) {
    return put(o, 0, s);
}

int fn_substr(Out o, std::string_view s, int n, int m) {
    return cut(o, s, n, countarg(m), true);
}

int fn_rsubstr(Out o, std::string_view s, int n, int m) {
    return cut(o, s, blen(s) - std::max<Index>(n, 0), countarg(m), true);
}

int fn_bsubstr(Out o, std::string_view s, int n, int m) {
    return cut(o, s, n, countarg(m), false);
}

int fn_brsubstr(Out o, std::string_view s, int n, int m) {
    return cut(o, s, blen(s) - std::max<Index>(n, 0), countarg(m), false);
}

// The rest of s, when no count is written, is the rest of its characters as the
// counting helpers count them: a lone lead byte at the end (or a NUL) ends it, with a
// count or without one.
int fn_jsubstr(Out o, std::string_view s, int n, int m) {
    Index start = bytesof(s, std::max<Index>(n, 0));
    std::string_view rest = s.substr(static_cast<std::size_t>(start));
    Index count = countarg(m);
    count = bytesof(rest, count < 0 ? blen(rest) : count);
    return cut(o, s, start, count, true);
}

int fn_jrsubstr(Out o, std::string_view s, int n, int m) {
    Index back = std::max<Index>(n, 0);
    Index first = std::max<Index>(charsin(s, blen(s)) - back, 0);
    Index start = bytesof(s, first);
    Index count = builtin.nargs >= 3 ? std::max<Index>(m, 0) : back;
    count = bytesof(s.substr(static_cast<std::size_t>(start)), count);
    return cut(o, s, start, count, true);
}

int fn_index(Out o, std::string_view s, std::string_view t) {
    return putcount(o, findchar(s, t));
}

int fn_bindex(Out o, std::string_view s, std::string_view t) {
    if (t.data() == nullptr) return putcount(o, -1);
    auto at = s.find(t);
    return putcount(o, at == std::string_view::npos ? -1 : static_cast<Index>(at));
}

int fn_jindex(Out o, std::string_view s, std::string_view t) {
    Index at = findchar(s, t);
    return putcount(o, at < 0 ? -1 : charsin(s, at));
}

int fn_strspn(Out o, std::string_view s, std::string_view t) {
    return putcount(o, leadrun(s, t));
}

int fn_strcspn(Out o, std::string_view s, std::string_view t) {
    return putcount(o, static_cast<Index>(jcspn(s.data(), t.data())));
}

int fn_strrspn(Out o, std::string_view s, std::string_view t) {
    return putcount(o, trailrun(s, t));
}

int fn_strrcspn(Out o, std::string_view s, std::string_view t) {
    return putcount(o, static_cast<Index>(jrcspn(s.data(), s.size(), t.data())));
}

int fn_jstrspn(Out o, std::string_view s, std::string_view t) {
    return putcount(o, charsin(s, leadrun(s, t)));
}

int fn_jstrcspn(Out o, std::string_view s, std::string_view t) {
    return putcount(o, charsin(s, static_cast<Index>(jcspn(s.data(), t.data()))));
}

int fn_jstrrspn(Out o, std::string_view s, std::string_view t) {
    Index run = trailrun(s, t);
    return putcount(o, charsin(s.substr(s.size() - static_cast<std::size_t>(run)), run));
}

int fn_jstrrcspn(Out o, std::string_view s, std::string_view t) {
    auto run = static_cast<Index>(jrcspn(s.data(), s.size(), t.data()));
    return putcount(o, charsin(s.substr(s.size() - static_cast<std::size_t>(run)), run));
}

int fn_ltrim(Out o, std::string_view s, std::string_view t) {
    return put(o, 0, s.substr(static_cast<std::size_t>(leadrun(s, t))));
}

int fn_rtrim(Out o, std::string_view s, std::string_view t) {
    return put(o, 0, s.substr(0, s.size() - static_cast<std::size_t>(trailrun(s, t))));
}

int fn_trim(Out o, std::string_view s, std::string_view t) {
    s.remove_prefix(static_cast<std::size_t>(leadrun(s, t)));
    return put(o, 0, s.substr(0, s.size() - static_cast<std::size_t>(trailrun(s, t))));
}

int fn_btom(Out o, std::string_view s, int n) {
    return putcount(o, charsin(s, n));
}

int fn_mtob(Out o, std::string_view s, int n) {
    return putcount(o, bytesof(s, n));
}

int fn_rep(Out o, std::string_view s, int n) {
    if (n <= 0 || s.empty()) return 0;
    needroom(o.p, o.lim, s.size() * static_cast<std::size_t>(n));
    int at = 0;
    for (int i = 0; i < n; i++) at += put(o, at, s);
    return at;
}

int fn_fil(Out o, std::string_view s, int n) {
    if (n <= 0) return 0;
    if (s.empty()) {
        needroom(o.p, o.lim, static_cast<std::size_t>(n));
        std::memset(o.p, ' ', static_cast<std::size_t>(n));
        return n;
    }
    // The result has n or n - 1 bytes; the byte after the cut decides which.
    needroom(o.p, o.lim, static_cast<std::size_t>(n) - 1);
    std::string t;
    t.reserve(static_cast<std::size_t>(n) + 1 + s.size());
    while (blen(t) <= n) t.append(s);
    Index keep = settings.nkflag == 0 && istrailat(t, n) ? n - 1 : n;
    return put(o, 0, std::string_view(t).substr(0, static_cast<std::size_t>(keep)));
}

int fn_comma(Out o, std::string_view s, std::string_view t, int n) {
    Index group = builtin.nargs < 3 ? 3 : n;
    std::string_view sep = t.data() ? t : std::string_view(",");
    Index chars = 0;
    for (Index i = 0; i < blen(s); i += charat(s, i)) chars++;
    Index every = group < 0 ? -group : group;
    int at = 0;
    Index i = 0;  // character index
    for (Index p = 0; p < blen(s); i++) {
        Index d = group > 0 ? chars - i : i;
        if (i > 0 && every != 0 && d % every == 0) at += put(o, at, sep);
        Index k = charat(s, p);
        at += put(o, at, s.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(k)));
        p += k;
    }
    return at;
}

int fn_num(Out o, const char* s) {
    const char* end;
    strnum(s, &end);
    return putcount(o, end - s);
}

int fn_expr(Out o, std::string_view s, int n) {
    int k = (builtin.nargs >= 2 ? n : 3) % 100;
    if (k == 5) return putcount(o, wordend(s.data()) - s.data());
    if (k < 0 || k > 3) return putcount(o, 0);
    bool report = builtin.nargs >= 2 && n >= 100;
    const char* end = evalscan(s.data(), scanmodes[k], report ? scanreport : scanquiet);
    const char* start = skipsp(s.data());
    bool failed = end == start || (parse.unclosed && *skipsp(end) == '\0');
    return putcount(o, failed ? 0 : end - s.data());
}

int fn_arg(Out o, double n) {
    if (!(std::fabs(n) < 1e9)) return 0;
    const ArgItem* item = argitem(static_cast<long>(n));
    return item ? put(o, 0, item->text) : 0;
}

int fn_argtyp(Out o, double n) {
    if (!(n > -1 && n < 1e9)) return putcount(o, 0);
    const ArgItem* item = argitem(static_cast<long>(n));
    return putcount(o, item ? item->type : 0);
}

int fn_defined(Out o, const char* s) {
    return putcount(o, finddef(s) || iskeyword(s) ? 1 : 0);
}

int fn_env(Out o, const char* s) {
    return envtext(o.p, o.lim, s);
}

}  // namespace zam
