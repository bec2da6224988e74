// The expression evaluator: a recursive-descent parser over seventeen levels that
// evaluates while it parses, or only scans in skip mode.
#include "expr/parser.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/call.h"
#include "expr/compiled.h"
#include "expr/eval.h"
#include "expr/value.h"
#include "expr/vars.h"
#include "input/sjis.h"
#include "platform/stack.h"

namespace zam {

ParseState parse;

void exprerror(const char* fmt, ...) {
    if (settings.nwflag) {
        parse.quieted++;
        return;
    }
    va_list ap, ap2;
    va_start(ap, fmt);
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string msg(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::vsnprintf(msg.data(), msg.size() + 1, fmt, ap2);
    va_end(ap2);
    errmsg("%s", msg.c_str());
}

int putbytes(char* out, const char* lim, int at, const char* bytes, int n) {
    if (val.noeval || n == 0) return n;
    needroom(out + at, lim, static_cast<std::size_t>(n));
    std::memcpy(out + at, bytes, static_cast<std::size_t>(n));
    return n;
}

int endtext(char* out, int n) {
    if (val.noeval) return 0;
    out[n] = '\0';
    return n;
}

namespace {

bool isidentstart(unsigned char c) { return isnamestart(c) || c >= 0x80; }
bool issysnamechar(unsigned char c) { return isnamestart(c) || isdigitc(c); }

const char* skipsysname(const char* p) {
    while (issysnamechar(static_cast<unsigned char>(*p))) p++;
    return p;
}

}  // namespace

// The end of a name at p, a system variable (.name) or an identifier; p when none.
const char* nameend(const char* p) {
    auto c = static_cast<unsigned char>(*p);
    if (c == '.' && isnamestart(static_cast<unsigned char>(p[1]))) return skipsysname(p + 1);
    if (isidentstart(c)) return skipname(p);
    return p;
}

namespace {

// Length of the text from `from` through the character at `at`, kept whole.
int through(const char* from, const char* at) {
    return static_cast<int>(at - from) + (*at ? charlen(at) : 0);
}

int span(const char* from, const char* to) { return static_cast<int>(to - from); }

// "Invalid expression", with the text from `from` through the character at `at`.
void badexpression(const char* from, const char* at) {
    exprerror("Invalid expression: %.*s", through(from, at), from);
}

const char* ws(const char* p) { return skipsp(p); }

// Where the bracketed primaries of one skip run ended. A malformed text of groups and
// calls nested in one another is otherwise scanned again at every level (a scan that
// fails leaves the bytes to the level around it, which reads them once more), in time
// that doubles with each level. While skip mode lasts nothing is evaluated, so the text
// cannot change, and a primary that starts at the same byte ends at the same place:
// each one is scanned once per skip run and then looked up.
struct SkipMemo {
    struct Entry {
        const char* end;   // where the primary ended
        int unclosed;      // the unclosed mark it left
        int peak;          // the deepest nesting it reached, from its own level
        long quieted;      // the errors quiet mode passed over in it
    };
    std::unordered_map<const char*, Entry> ends;
    const char* from = nullptr;   // the text the skip run scans (null: no skip run)
    const char* to = nullptr;     // its end
};
SkipMemo memo;

// A skip run: from the moment skip mode is taken up until it is left. The scope that
// takes it up owns the memo and empties it at the end, before anything is evaluated.
class SkipRun {
public:
    explicit SkipRun(const char* text) : owner_(val.noeval && memo.from == nullptr) {
        if (!owner_) return;
        memo.from = text;
        memo.to = text + std::strlen(text);
    }
    ~SkipRun() {
        if (!owner_) return;
        memo.ends.clear();
        memo.from = memo.to = nullptr;
    }
    SkipRun(const SkipRun&) = delete;
    SkipRun& operator=(const SkipRun&) = delete;

private:
    bool owner_;
};

// Holds skip mode on for a construct that is not evaluated; restores it afterwards.
class SkipIf {
public:
    explicit SkipIf(bool skip)
        : saved_(std::exchange(val.noeval, skip ? 1 : val.noeval)), run_(parse.exprstart) {}
    ~SkipIf() { val.noeval = saved_; }
    SkipIf(const SkipIf&) = delete;
    SkipIf& operator=(const SkipIf&) = delete;

private:
    int saved_;
    SkipRun run_;   // made after skip mode is taken up
};

// Counts one level of nesting; past maxexprdepth (or with the stack nearly used up) the
// expression is refused, even in quiet mode, since the parser cannot go on below that
// point. Inside a macro called from an expression the refusal ends the program: the
// callers would otherwise go on with an empty value in place of the call's.
class Nest {
public:
    Nest() {
        if (++parse.depth > maxexprdepth || stacklow()) {
            parse.depth--;
            const char* cut = parse.exprstart;  // the first 40 bytes or so, characters whole
            while (*cut != '\0' && cut < parse.exprstart + 40) cut += charlen(cut);
            int n = span(parse.exprstart, cut);
            if (parse.calls > 0) fatalmsg("Expression too deep: %.*s...", n, parse.exprstart);
            errmsg("Expression too deep: %.*s...", n, parse.exprstart);
        }
        if (parse.depth > parse.peak) parse.peak = parse.depth;
    }
    ~Nest() { parse.depth--; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
};

}  // namespace

// Length of the assignment operator at p, 0 when none; *op receives '=' for the plain
// one, the operator character for the compound ones, and L, R, P for <<=, >>=, **=.
int assignop(const char* p, int* op) {
    char c = p[0];
    if (c == '=') {
        *op = '=';
        return p[1] != '=' ? 1 : 0;
    }
    if (c != '\0' && std::strchr("*%/+-&^|", c) && p[1] == '=') {
        *op = c;
        return 2;
    }
    if ((c == '<' || c == '>' || c == '*') && p[1] == c && p[2] == '=') {
        *op = c == '<' ? 'L' : c == '>' ? 'R' : 'P';
        return 3;
    }
    return 0;
}

// Shifts a 32-bit pattern; a negative count shifts the other way, counts go modulo 32,
// and a right shift is logical.
double shiftbits(double a, double b, bool left) {
    auto bits = static_cast<std::uint32_t>(toint32(a));
    long long count = toint32(b);
    if (count < 0) {
        count = -count;
        left = !left;
    }
    count %= 32;
    bits = left ? bits << count : bits >> count;
    return static_cast<std::int32_t>(bits);
}

double powof(double a, double b) {
    if (b == 0 || a == 1) return 1;
    if (a == 0) return 0;
    return std::pow(a, b);
}

// A op B for the arithmetic, shift and bitwise operators (divisors already checked).
double binop(int op, double a, double b) {
    switch (op) {
    case '*': return a * b;
    case '/': return a / b;
    case '%': return std::fmod(a, b);
    case '+': return addround(a, b);
    case '-': return addround(a, -b);
    case 'L': return shiftbits(a, b, true);
    case 'R': return shiftbits(a, b, false);
    case '&': return toint32(a) & toint32(b);
    case '^': return toint32(a) ^ toint32(b);
    case '|': return toint32(a) | toint32(b);
    case 'P': return powof(a, b);
    default: return 0;
    }
}

// Makes the current value the copy of a text; its number is the numeric reading.
void settext(std::string_view text) {
    needroom(val.valbuf, val.valend, text.size());
    if (!text.empty()) std::memcpy(val.valbuf, text.data(), text.size());
    val.valbuf[text.size()] = '\0';
    val.vallen = static_cast<int>(text.size());
    val.valnum = neednum(0);
}

void settextnum(std::string_view text, double x) {
    needroom(val.valbuf, val.valend, text.size());
    if (!text.empty()) std::memcpy(val.valbuf, text.data(), text.size());
    val.valbuf[text.size()] = '\0';
    val.vallen = static_cast<int>(text.size());
    val.valnum = x;
}

// True when another operand follows directly: juxtaposition. + and - belong to the
// additive level and to ++ and --.
bool juxtaposes(const char* q) {
    return *q != '\0' && *q != '+' && *q != '-' && startsexpr(q);
}

namespace {

// The divisor of / or %: a zero one is reported with the text from start to here,
// and taken as 1 in quiet mode.
double divisor(double b, const char* start) {
    if (b != 0) return b;
    baddivisor(start, parse.exprp);
    return 1;
}

// The current value's text as a view.
std::string_view valtext() {
    return {val.valbuf, static_cast<std::size_t>(val.vallen)};
}

void comma();
void assign();
void cond();
void primary();

// Level 16: ++ and -- before or after a primary.
// Applies ++ or -- to the name at [name, nameend); the message text runs from..to.
void step(const char* name, const char* end, int delta, bool postfix, const char* from,
          const char* to) {
    if (end == name) {
        badassignment(from, to);
        setnum(val.valnum);
        return;
    }
    if (val.noeval) return;
    double old = val.valnum;
    setnumtext(old + delta);
    writenamenum({name, static_cast<std::size_t>(end - name)}, valtext(), val.valnum);
    if (postfix) setnum(old);
}

void incdec() {
    const char* q = ws(parse.exprp);
    int delta = 0;
    if (int len = incdecop(q, &delta)) {
        parse.exprp = ws(q + len);
        const char* prim = parse.exprp;
        const char* end = nameend(prim);
        primary();
        step(prim, end, delta, false, q, parse.exprp);
        return;
    }
    const char* end = nameend(q);
    primary();
    const char* op = ws(parse.exprp);
    if (int len = incdecop(op, &delta)) {
        parse.exprp = op + len;
        step(q, end, delta, true, q, parse.exprp);
    }
}

// Level 15: ** (left-associative).
void power() {
    incdec();
    for (;;) {
        const char* q = ws(parse.exprp);
        int len = powerop(q);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        incdec();
        setnum(powof(a, val.valnum));
    }
}

// Level 14: prefix ! ~ - +, nesting.
void unary() {
    Nest nest;
    const char* q = ws(parse.exprp);
    int c = 0;
    int len = unaryop(q, &c);
    if (len == 0) {
        power();
        return;
    }
    parse.exprp = q + len;
    unary();
    double x = val.valnum;
    switch (c) {
    case '!': setnum(x == 0); break;
    case '~': setnum(~toint32(x)); break;
    case '-': setnum(-x); break;
    default: setnum(x); break;
    }
}

// Level 13: * / % (not before * or =).
void mul() {
    const char* start = ws(parse.exprp);
    unary();
    for (;;) {
        const char* q = ws(parse.exprp);
        int c = 0;
        int len = mulop(q, &c);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        unary();
        if (val.noeval) continue;
        double b = c == '*' ? val.valnum : divisor(val.valnum, start);
        setnum(binop(c, a, b));
    }
}

// Level 12: + - (not doubled, not before =).
void add() {
    mul();
    for (;;) {
        const char* q = ws(parse.exprp);
        int c = 0;
        int len = addop(q, &c);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        mul();
        setnum(binop(c, a, val.valnum));
    }
}

// Level 11: << >> (not before =).
void shift() {
    add();
    for (;;) {
        const char* q = ws(parse.exprp);
        int op = 0;
        int len = shiftop(q, &op);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        add();
        setnum(binop(op, a, val.valnum));
    }
}

// Level 10: operands side by side are concatenated; the texts are written one after
// the other in the buffer.
void juxt() {
    shift();
    const char* q = ws(parse.exprp);
    if (!juxtaposes(q)) return;
    char* start = val.valbuf;
    int total = 0;
    do {
        if (!val.noeval) {
            needtext(val.valnum);
            total += val.vallen;
            val.valbuf += val.vallen;
        }
        shift();
        if (parse.exprp <= q) break;  // nothing was consumed: leave it to the caller
        q = ws(parse.exprp);
    } while (juxtaposes(q));
    if (val.noeval) return;
    needtext(val.valnum);
    total += val.vallen;
    val.valbuf = start;
    val.vallen = total;
    val.valnum = neednum(0);
}

// == and != compare numbers and texts (see equalleft).
void equality(bool equal) {
    if (val.noeval) {
        juxt();
        return;
    }
    EqualLeft left = equalleft();
    juxt();
    equalright(left, equal);
}

// Level 9: == != < <= > >=, one level, left-associative.
void compare() {
    juxt();
    for (;;) {
        const char* q = ws(parse.exprp);
        int op = 0;
        int len = compareop(q, &op);
        if (len == 0) return;
        parse.exprp = q + len;
        if (op == '=' || op == '!') {
            equality(op == '=');
            continue;
        }
        double a = val.valnum;
        juxt();
        setnum(ordered(op, a, val.valnum));
    }
}

// Levels 8, 7, 6: & ^ | on 32-bit integers.
void bitand_() {
    compare();
    for (;;) {
        const char* q = ws(parse.exprp);
        int len = bitandop(q);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        compare();
        setnum(binop('&', a, val.valnum));
    }
}

void bitxor_() {
    bitand_();
    for (;;) {
        const char* q = ws(parse.exprp);
        int len = bitxorop(q);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        bitand_();
        setnum(binop('^', a, val.valnum));
    }
}

void bitor_() {
    bitxor_();
    for (;;) {
        const char* q = ws(parse.exprp);
        int len = bitorop(q);
        if (len == 0) return;
        parse.exprp = q + len;
        double a = val.valnum;
        bitxor_();
        setnum(binop('|', a, val.valnum));
    }
}

// Levels 5 and 4: && and || yield an operand's value; operands after the deciding one
// are only scanned.
void andexpr() {
    bitor_();
    for (;;) {
        const char* q = ws(parse.exprp);
        int len = andop(q);
        if (len == 0) return;
        parse.exprp = q + len;
        SkipIf skip(val.valnum == 0);
        bitor_();
    }
}

void orexpr() {
    andexpr();
    for (;;) {
        const char* q = ws(parse.exprp);
        int len = orop(q);
        if (len == 0) return;
        parse.exprp = q + len;
        SkipIf skip(val.valnum != 0);
        andexpr();
    }
}

// Level 3: C ? comma-expression : conditional.
void cond() {
    Nest nest;
    const char* start = ws(parse.exprp);
    orexpr();
    const char* q = ws(parse.exprp);
    if (*q != '?') return;
    parse.exprp = q + 1;
    bool taken = val.valnum != 0;
    {
        SkipIf skip(!taken);
        comma();
    }
    q = ws(parse.exprp);
    if (*q == ':') {
        parse.exprp = q + 1;
    } else {
        badexpression(start, q);
        parse.exprp = q;
    }
    SkipIf skip(taken);
    cond();
}

// The right side of an assignment to the name [name, end) with operator op.
void assignto(const char* name, const char* end, int op) {
    std::string_view nm(name, static_cast<std::size_t>(end - name));
    if (op == '=') {
        assign();
        if (val.noeval) return;
        needtext(val.valnum);
        writename(nm, valtext());
        return;
    }
    double a = 0;
    if (!val.noeval) readname(nm, &a);
    assign();
    if (val.noeval) return;
    double b = val.valnum;
    if (op == '/' || op == '%') b = divisor(b, name);
    setnumtext(binop(op, a, b));
    writenamenum(nm, valtext(), val.valnum);
}

// Level 2: name = assignment, name op= assignment (right-associative), or a
// conditional expression.
void assign() {
    Nest nest;
    const char* start = ws(parse.exprp);
    const char* end = nameend(start);
    int op = 0;
    if (end > start) {
        const char* q = ws(end);
        if (int len = assignop(q, &op)) {
            parse.exprp = q + len;
            assignto(start, end, op);
            return;
        }
    }
    parse.exprp = start;
    cond();
    const char* q = ws(parse.exprp);
    if (int len = assignop(q, &op)) {
        parse.exprp = q + len;
        badassignment(start, parse.exprp);
        SkipIf skip(true);  // quiet mode: the right side is stepped over
        assign();
    }
}

// Level 1: assignment expressions separated by commas; the last one's value.
void comma() {
    assign();
    for (;;) {
        const char* q = ws(parse.exprp);
        if (*q != ',') return;
        parse.exprp = q + 1;
        assign();
    }
}

// ( ... ) or [ ... ]; quiet mode steps over the rest up to the next bracket.
void group() {
    const char* open = parse.exprp;
    char close = *open == '(' ? ')' : ']';
    parse.exprp = ws(open + 1);
    if (*parse.exprp != ')' && *parse.exprp != ']') comma();
    const char* q = ws(parse.exprp);
    if (*q == close) {
        parse.exprp = q + 1;
        parse.unclosed = 0;
        return;
    }
    exprerror("'%c' expected: %.*s", close, span(open, parse.exprp), open);
    SkipIf skip(true);
    for (;;) {
        q = ws(parse.exprp);
        if (*q == '\0') {
            parse.exprp = q;
            parse.unclosed = 1;
            return;
        }
        if (*q == ')' || *q == ']') {
            parse.exprp = q + 1;
            parse.unclosed = 0;
            return;
        }
        parse.exprp = q;
        if (startsexpr(q)) comma();
        if (parse.exprp <= q) parse.exprp = q + charlen(q);
    }
}

// { ... }: a braced %-expansion.
void brace() {
    const char* end;
    int n = expandto(val.valbuf, val.valend, parse.exprp + 1, &end, true);
    parse.exprp = end;
    if (val.noeval) return;
    val.vallen = n;
    val.valnum = neednum(0);
}

// "...": a string literal; literals written back to back are one text.
void literal() {
    const char* open = parse.exprp;
    const char* p = open + 1;
    int n = 0;
    for (;;) {
        const char* end;
        n += strparamto(val.noeval ? nullptr : val.valbuf + n, val.valend, p, &end, '"');
        if (*end != '"') {
            parse.exprp = end;
            parse.unclosed = 1;
            exprerror("'\"' expected: %s", open);
            break;
        }
        p = end + 1;
        if (*p != '"') {
            parse.exprp = p;
            break;
        }
        p++;
    }
    if (val.noeval) return;
    val.vallen = n;
    val.valnum = neednum(0);
}

// '...': the bytes combined into one number, big-endian.
void charconst() {
    const char* open = parse.exprp;
    const char* end;
    int n = strparamto(val.noeval ? nullptr : val.valbuf, val.valend, open + 1, &end, '\'');
    if (*end == '\'') {
        parse.exprp = end + 1;
    } else {
        parse.exprp = end;
        parse.unclosed = 1;
        exprerror("\"'\" expected: %s", open);
    }
    if (val.noeval) return;
    double x = 0;
    for (int i = 0; i < n; i++) x = x * 256 + static_cast<unsigned char>(val.valbuf[i]);
    setnum(x);
}

// `primary: the source text of one primary, unevaluated.
void raw() {
    const char* after = parse.exprp + 1;
    const char* end = evalscan(after, 3, 2);
    if (end == after) {
        parse.exprp = after;
        parse.unclosed = 0;
        return;
    }
    const char* from = ws(after);
    parse.exprp = end;
    if (val.noeval) return;
    settext({from, static_cast<std::size_t>(end - from)});
}

// .name: a system variable; a period before anything else is the empty value.
void sysvarref() {
    const char* p = parse.exprp;
    if (!isnamestart(static_cast<unsigned char>(p[1]))) {
        parse.exprp = p + 1;
        return;
    }
    const char* end = skipsysname(p + 1);
    parse.exprp = end;
    if (val.noeval) return;
    double x = 0;
    readname({p, static_cast<std::size_t>(end - p)}, &x);
    setnum(x);
}

// A number literal, or a character that cannot start a primary.
void number() {
    const char* p = parse.exprp;
    const char* end;
    double x = strnum(p, &end);
    if (end == p) {
        if (*p != '.' && !isdigitc(static_cast<unsigned char>(*p)))
            badexpression(parse.exprstart, p);
        setnum(0);
        return;
    }
    auto next = static_cast<unsigned char>(*end);
    if (next == '.' || isletter(next) || isdigitc(next)) {
        end++;
        while (isletter(static_cast<unsigned char>(*end)) ||
               isdigitc(static_cast<unsigned char>(*end)))
            end++;
        parse.exprp = end;
        exprerror("Illegal number: %.*s", span(p, end), p);
        setnum(0);
        return;
    }
    parse.exprp = end;
    setnum(x);
}

// An identifier: a call when a primary opener follows directly, else a variable.
void name() {
    const char* p = parse.exprp;
    const char* end = skipname(p);
    std::string_view nm(p, static_cast<std::size_t>(end - p));
    if (isopener(*end)) {
        double num = 0;
        const char* after = end;
        int n = callname(val.noeval ? nullptr : val.valbuf, val.valend, nm, end, &after, &num);
        parse.exprp = after;
        if (val.noeval) return;
        val.vallen = n;
        val.valnum = num != 0 ? num : neednum(0);
        return;
    }
    parse.exprp = end;
    if (val.noeval) return;
    settext(readname(nm, nullptr));
}

// Level 17: a primary, after any number of @. Ctrl+C is looked at here: a malformed
// expression of a few hundred bytes (groups and calls nested in one another, each
// scanned again at every level) can keep the parser busy for seconds without reading
// or calling anything.
// A bracketed primary met again in the same skip run: taken from the memo, unless the
// nesting would now pass the bound or an error passed over in quiet mode is due now.
bool remembered(const char* p) {
    auto it = memo.ends.find(p);
    if (it == memo.ends.end()) return false;
    const SkipMemo::Entry& e = it->second;
    if (parse.depth + e.peak > maxexprdepth || (e.quieted > 0 && !settings.nwflag)) return false;
    parse.exprp = e.end;
    parse.unclosed = e.unclosed;
    parse.peak = std::max(parse.peak, parse.depth + e.peak);
    // One more for a primary whose first scan passed over errors: the count only has to
    // change when errors were passed over. Adding the first scan's count again would
    // double it at every level of groups nested and met again, past any integer.
    if (e.quieted > 0) parse.quieted++;
    return true;
}

// The primary at p by its kind.
void primaryof(const char* p) {
    switch (primarykind(p)) {
    case PrimaryKind::group: group(); break;
    case PrimaryKind::brace: brace(); break;
    case PrimaryKind::literal: literal(); break;
    case PrimaryKind::charconst: charconst(); break;
    case PrimaryKind::raw: raw(); break;
    case PrimaryKind::sysvar: sysvarref(); break;
    case PrimaryKind::number: number(); break;
    case PrimaryKind::name: name(); break;
    }
}

void primary() {
    pollbreak();
    Nest nest;
    parse.unclosed = 0;
    const char* p = skipat(ws(parse.exprp));
    parse.exprp = p;
    if (!val.noeval) {
        val.valbuf[0] = '\0';
        val.vallen = 0;
        val.valnum = 0;
    }
    auto c = static_cast<unsigned char>(*p);
    bool memoable = val.noeval && memo.from != nullptr && p >= memo.from && p < memo.to &&
                    (c == '(' || c == '[' || c == '`' || c == '{');
    if (!memoable) return primaryof(p);
    if (remembered(p)) return;
    int peak = parse.peak;
    long quieted = parse.quieted;
    parse.peak = parse.depth;
    primaryof(p);
    memo.ends[p] = {parse.exprp, parse.unclosed, parse.peak - parse.depth,
                    parse.quieted - quieted};
    parse.peak = std::max(peak, parse.peak);
}

}  // namespace

const char* primaryat(const char* p) {
    parse.exprp = p;
    primary();
    return parse.exprp;
}

void baddivisor(const char* from, const char* to) {
    exprerror("Can't divide by 0: %.*s", span(from, to), from);
}

void badassignment(const char* from, const char* to) {
    exprerror("Illegal assignment: %.*s", span(from, to), from);
}

int compareop(const char* q, int* op) {
    if ((q[0] == '=' || q[0] == '!' || q[0] == '<' || q[0] == '>') && q[1] == '=') {
        *op = q[0] == '<' ? 'l' : q[0] == '>' ? 'g' : q[0];
        return 2;
    }
    if ((q[0] == '<' || q[0] == '>') && q[1] != q[0]) {
        *op = q[0];
        return 1;
    }
    return 0;
}

bool ordered(int op, double a, double b) {
    double d = addround(a, -b);
    return op == '<' ? d < 0 : op == 'l' ? d <= 0 : op == '>' ? d > 0 : d >= 0;
}

EqualLeft equalleft() {
    EqualLeft left{val.valnum, val.valbuf, 0};
    needtext(left.num);
    left.len = val.vallen;
    val.valbuf = left.text + left.len + 1;
    needroom(val.valbuf, val.valend, 0);
    val.valbuf[0] = '\0';
    val.vallen = 0;
    return left;
}

void equalright(const EqualLeft& left, bool equal) {
    double b = val.valnum;
    needtext(b);
    bool same = addround(left.num, -b) == 0 && val.vallen == left.len &&
                std::memcmp(left.text, val.valbuf, static_cast<std::size_t>(left.len)) == 0;
    val.valbuf = left.text;
    setnum(same == equal);
}

bool startsexpr(const char* p) {
    auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80 || isnamestart(c) || isdigitc(c) || isopener(static_cast<char>(c)))
        return true;
    return (c == '-' || c == '!' || c == '~' || c == '+' || c == '.') && p[1] != '=';
}

int exprto(char* out, const char* lim, const char* text, const char** end, int mode) {
    // Only the number is read: with room for any number's text, none needs writing.
    bool numonly = (mode & evalnumonly) != 0 && lim - out >= numtextroom;
    // A whole number alone may stay a number when its text would fit anyway.
    bool keepnum = (mode & evalkeepnum) != 0 && lim - out >= numtextroom;
    mode &= ~(evalnumonly | evalkeepnum);
    ExprScope saved;
    const char* p = ws(text);
    SkipRun skiprun(p);
    parse.exprp = parse.exprstart = p;
    val.valbuf = out;
    val.valend = lim;
    val.vallen = 0;
    val.valnum = 0;
    if (!val.noeval) out[0] = '\0';
    if (!val.noeval && runcompiled(p, mode, end == nullptr)) {
        // evaluated from the parsed form kept for this text
    } else if (startsexpr(p)) {
        if (mode == 0) comma();
        else if (mode == 1) assign();
        else primary();
    }
    int n;
    if (numonly)
        n = 0;
    else if (keepnum && !val.noeval && wholealone())
        n = -1;
    else
        n = needtext(val.valnum);
    if (end) {
        *end = backsp(text, parse.exprp);
    } else {
        const char* q = ws(parse.exprp);
        if (*q != '\0' && *q != ';')
            badexpression(parse.exprstart, q);
    }
    return n;
}

int evalexpr(char* out, std::size_t cap, const char* text, const char** end, int mode) {
    if (val.noeval) return exprto(nullptr, nullptr, text, end, mode);
    if (cap == 0) fatalmsg("Eval buffer over");
    return exprto(out, out + cap - 1, text, end, mode);
}

}  // namespace zam
