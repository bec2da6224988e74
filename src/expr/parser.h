// Internals shared by the expression evaluator, string parameters, %-conversions and
// the call dispatch: the parser state, character classes and bounded writers.
// Owns ParseState `parse`.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/settings.h"
#include "input/sjis.h"
#include "expr/value.h"

namespace zam {

struct ParseState {
    const char* exprp = nullptr;      // current parse position
    const char* exprstart = nullptr;  // start of the current evaluation, for messages
    int unclosed = 0;                 // a primary ran to the end without its closing quote
                                      // or bracket; read by the scans
    int depth = 0;                    // nesting of parse levels, bounded by maxexprdepth
    int peak = 0;                     // the deepest nesting reached, for the compiled form
    long quieted = 0;                 // errors passed over in quiet mode (nw), counted so
                                      // that a quiet scan can tell a clean text
    int calls = 0;                    // macro calls made from expressions in progress
};
extern ParseState parse;              // defined in parser.cpp

// Nesting of brackets, unary operators, assignments and conditionals that one
// evaluation (and those it starts) may reach before it is refused.
inline constexpr int maxexprdepth = 1000;

// The seven characters that open a special primary: ( { " ' @ ` [.
inline bool isopener(char c) {
    switch (c) {
    case '(': case '{': case '"': case '\'': case '@': case '`': case '[': return true;
    default: return false;
    }
}
// True when the text at p can start an expression.
bool startsexpr(const char* p);

// Reports an expression error unless quiet mode (nw) is on; then it returns.
void exprerror(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Saves what one evaluation changes and restores it on any exit; the result's number
// stays in valnum. A scan in skip mode produces no value, so it leaves valnum as it was:
// a skipped operand (1 || f(1)) never wipes the value already decided.
class ExprScope {
public:
    ExprScope()
        : exprp_(parse.exprp), exprstart_(parse.exprstart), valbuf_(val.valbuf),
          valend_(val.valend), vallen_(val.vallen), noeval_(val.noeval), valnum_(val.valnum) {}
    ~ExprScope() {
        if (noeval_) val.valnum = valnum_;
        parse.exprp = exprp_;
        parse.exprstart = exprstart_;
        val.valbuf = valbuf_;
        val.valend = valend_;
        val.vallen = vallen_;
        val.noeval = noeval_;
    }
    ExprScope(const ExprScope&) = delete;
    ExprScope& operator=(const ExprScope&) = delete;

private:
    const char* exprp_;
    const char* exprstart_;
    char* valbuf_;
    const char* valend_;
    int vallen_;
    int noeval_;
    double valnum_;
};

// Evaluates the expression at text into out, whose last usable byte (for the NUL) is
// lim; in skip mode out and lim may be null. Returns the text length; see evalexpr.
int exprto(char* out, const char* lim, const char* text, const char** end, int mode);

// The grammar, shared by the parser and the compiled form (expr/compiled.cpp): the
// byte classes of names and numbers, what kind of primary starts at a byte, and one
// recogniser per operator level. A recogniser looks at q (white space already
// skipped) and returns the length of its level's operator there, 0 when there is none;
// where a level has several operators, *op receives the one found.
inline bool isletter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool isdigitc(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool isnamestart(unsigned char c) { return isletter(c) || c == '_' || c == '$'; }

// The kinds of primary, by the bytes that start one (after any "@").
enum class PrimaryKind { group, brace, literal, charconst, raw, sysvar, number, name };
inline PrimaryKind primarykind(const char* p) {
    auto c = static_cast<unsigned char>(*p);
    switch (c) {
    case '(': case '[': return PrimaryKind::group;
    case '{': return PrimaryKind::brace;
    case '"': return PrimaryKind::literal;
    case '\'': return PrimaryKind::charconst;
    case '`': return PrimaryKind::raw;
    default: break;
    }
    // A period before a digit starts a number; before anything else a system variable
    // (or, alone, the empty value).
    if (c == '.' && !isdigitc(static_cast<unsigned char>(p[1]))) return PrimaryKind::sysvar;
    // Any other byte below 0x80 that starts no name is read as a number (or refused).
    if (c < 0x80 && !isnamestart(c)) return PrimaryKind::number;
    return PrimaryKind::name;
}
// Where the "@" signs before a primary end.
inline const char* skipat(const char* p) {
    while (*p == '@') p = skipsp(p + 1);
    return p;
}
// The end of a name at p, a system variable (.name) or an identifier; p when none.
const char* nameend(const char* p);

// Level 16: ++ or -- before or after a primary; *delta receives +1 or -1.
inline int incdecop(const char* q, int* delta) {
    if ((q[0] != '+' && q[0] != '-') || q[1] != q[0]) return 0;
    *delta = q[0] == '+' ? 1 : -1;
    return 2;
}
// Level 15: ** (not **=).
inline int powerop(const char* q) {
    return q[0] == '*' && q[1] == '*' && q[2] != '=' ? 2 : 0;
}
// Level 14: prefix ! ~ - + (not !=, ++, --, -=, +=).
inline int unaryop(const char* q, int* op) {
    char c = q[0];
    bool isop = (c == '!' && q[1] != '=') || c == '~' ||
                ((c == '-' || c == '+') && q[1] != c && q[1] != '=');
    *op = c;
    return isop ? 1 : 0;
}
// Level 13: * / % (not before * or =).
inline int mulop(const char* q, int* op) {
    char c = q[0];
    if ((c != '*' && c != '/' && c != '%') || q[1] == '*' || q[1] == '=') return 0;
    *op = c;
    return 1;
}
// Level 12: + - (not doubled, not before =).
inline int addop(const char* q, int* op) {
    char c = q[0];
    if ((c != '+' && c != '-') || q[1] == c || q[1] == '=') return 0;
    *op = c;
    return 1;
}
// Level 11: << >> (not before =); *op receives 'L' or 'R', as binop takes them.
inline int shiftop(const char* q, int* op) {
    char c = q[0];
    if ((c != '<' && c != '>') || q[1] != c || q[2] == '=') return 0;
    *op = c == '<' ? 'L' : 'R';
    return 2;
}
// Level 9: == != < <= > >= (not << >>); *op receives '=' '!' for == !=, '<' 'l' '>'
// 'g' for < <= > >=.
int compareop(const char* q, int* op);
// Levels 8, 7, 6: & ^ | (not &&, ||, nor before =).
inline int bitandop(const char* q) { return q[0] == '&' && q[1] != '&' && q[1] != '=' ? 1 : 0; }
inline int bitxorop(const char* q) { return q[0] == '^' && q[1] != '=' ? 1 : 0; }
inline int bitorop(const char* q) { return q[0] == '|' && q[1] != '|' && q[1] != '=' ? 1 : 0; }
// Levels 5 and 4: && and ||.
inline int andop(const char* q) { return q[0] == '&' && q[1] == '&' ? 2 : 0; }
inline int orop(const char* q) { return q[0] == '|' && q[1] == '|' ? 2 : 0; }
// Level 2: the assignment operators; *op receives '=' for the plain one, the operator
// character for the compound ones, and L, R, P for <<=, >>=, **=.
int assignop(const char* p, int* op);

// The messages of the grammar's errors, written once; each reports the text [from, to)
// unless quiet mode is on (exprerror).
void baddivisor(const char* from, const char* to);   // "Can't divide by 0"
void badassignment(const char* from, const char* to);  // "Illegal assignment"

// The operations of the levels.
double shiftbits(double a, double b, bool left);
double powof(double a, double b);
// A op B for the arithmetic, shift and bitwise operators (divisors already checked).
double binop(int op, double a, double b);
// Makes the current value the copy of a text; its number is the numeric reading.
void settext(std::string_view text);
// settext for a text whose numeric reading x is already known.
void settextnum(std::string_view text, double x);
// True when another operand follows directly at q: juxtaposition.
bool juxtaposes(const char* q);
// < <= > >= (op '<', 'l', '>', 'g'): the rounded difference decides, as for sums.
bool ordered(int op, double a, double b);
// == and != compare numbers and texts: the right text is written behind the left one.
// equalleft keeps the current value as the left operand and starts an empty value
// behind it for the right operand; once that is evaluated, equalright compares the two
// and makes the value 1 or 0 (equal: == , else !=).
struct EqualLeft {
    double num;
    char* text;
    int len;
};
EqualLeft equalleft();
void equalright(const EqualLeft& left, bool equal);
// Evaluates the one primary at p as the parser does (parse.depth counts it); returns
// where it ends.
const char* primaryat(const char* p);

// Decodes the escape after a backslash (p points past it) into out, advancing p;
// returns the bytes written. Nothing is written (or terminated) in skip mode.
int escape(char* out, const char* lim, const char*& p);
// The string-parameter copy into a bounded output; see strparam.
int strparamto(char* out, const char* lim, const char* text, const char** end, int stop);

// %-conversions into a bounded output; see expandbuf, expandnbuf and pctbuf.
int expandto(char* out, const char* lim, const char* text, const char** end, bool braced);
int expandnto(char* out, const char* lim, const char* text, std::size_t len);
int pctto(char* out, const char* lim, const char* text, const char** end);

// Writes n bytes at out + at unless in skip mode, after checking the room for them and
// a NUL; returns n.
int putbytes(char* out, const char* lim, int at, const char* bytes, int n);
// Terminates the text of length n at out unless in skip mode; returns n, or 0 in skip mode.
int endtext(char* out, int n);

// Holds skip mode and quiet mode for a scan (the parser's, or the parsed form's
// scan of a leaf); restores both on every exit.
class ScanScope {
public:
    explicit ScanScope(bool quiet) : noeval_(val.noeval), nwflag_(settings.nwflag) {
        val.noeval = 1;
        if (quiet) settings.nwflag = 1;
    }
    ~ScanScope() {
        val.noeval = noeval_;
        settings.nwflag = nwflag_;
    }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;

private:
    int noeval_;
    int nwflag_;
};

}  // namespace zam
