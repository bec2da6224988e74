// The parsed form of expressions: a compiler that follows the parser's grammar level by
// level and builds a tree, a store of trees by text, and the walk that evaluates one.
//
// The compiler accepts what the parser reads without a message: numbers, variables,
// system variables, groups, every operator, assignments, ++ and --, and leaves string
// literals, character constants and calls to the parser (a leaf is evaluated by the
// parser's own primary at its place in the text). Anything else, a syntax error
// included, is left to the parser, which reports it where it stands; so is a text with
// more than one call, or with a byte that can lead a kanji after its call (see primary).
#include "expr/compiled.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/keptforms.h"
#include "core/settings.h"
#include "core/textmap.h"
#include "expr/call.h"
#include "expr/eval.h"
#include "expr/keptkey.h"
#include "expr/parser.h"
#include "expr/pool.h"
#include "expr/value.h"
#include "expr/vars.h"
#include "input/sjis.h"

namespace zam {

CompiledState compiled;

namespace {

enum class Op : unsigned char {
    Num,      // a number literal
    Var,      // a user variable
    Sys,      // a system variable
    Empty,    // a primary with no value: "." alone, "()"
    Leaf,     // a primary the parser evaluates: a literal, a character constant, a call
    Group,    // ( comma ) or [ comma ]
    Unary,    // ! ~ - + before an operand
    Step,     // ++ or -- before or after a primary
    Mul,      // * / %
    Arith,    // ** + - << >> & ^ |: binop of the two operands
    Juxt,     // operands side by side
    Compare,  // < <= > >=
    Equal,    // == !=
    And,      // &&
    Or,       // ||
    Cond,     // ? :
    Assign,   // = and the compound assignments
    Comma,    // ,
};

struct Node {
    Op op = Op::Empty;
    int sub = 0;            // the operator (binop letters, 'l'/'g' for <= >=, '=' '!')
    int a = -1, b = -1, c = -1;  // operands
    int from = 0, to = 0;   // offsets in the text: a message's span, or a leaf's start
                            // and end
    int depth = 0;          // Leaf: the parser's nesting depth before its primary
    double x = 0;           // Num: the number; Step: +1 or -1
    bool postfix = false;   // Step: the value is the one before the step
    std::string name;       // Var, Sys, Step, Assign: the name as written
    std::vector<int> list;  // Juxt: the operands
    mutable VarSlot slot;   // Var, Step, Assign: where the variable was found last
    VarList* vars = nullptr;  // Var, Step, Assign: the list of user variables its name
                              // (cut to varnamemax) belongs to; none for a system name
};

struct Tree {
    std::vector<Node> nodes;
    int root = -1;
    int end = 0;            // where the parser stops, from the start of the text
    int maxdepth = 0;       // deepest nesting the parser reaches in it
    KeptKey key;            // what the tree holds under (reach: maxdepth). The kanji mode
                            // is the store's; trees are not used in quiet mode (see
                            // treesallowed): a use checks the nesting alone (keptwithin)
    bool whole = false;     // only white space or ';' follows the end
    bool alone = false;     // no leaf and no system variable: the walk starts no other
                            // evaluation and writes nothing but the variables and the
                            // value's buffer
    bool varsonly = false;  // alone, and no system variable is assigned: the walk reads
                            // and writes the user variables alone
};

struct Reject {};           // the text is left to the parser

// Builds the tree of one text. Every function follows the parser's function of the
// same level, with the same recognisers (expr/parser.h) in the same order.
class Compiler {
public:
    Compiler(const char* text, Tree& code) : base_(text), pos_(text), code_(code) {}

    void run(int mode) {
        if (!startsexpr(base_)) throw Reject{};
        code_.root = mode == 0 ? comma() : mode == 1 ? assign() : primary();
        code_.end = off(pos_);
        const char* q = skipsp(pos_);
        code_.whole = *q == '\0' || *q == ';';
        code_.alone = std::none_of(code_.nodes.begin(), code_.nodes.end(), [](const Node& n) {
            return n.op == Op::Leaf || n.op == Op::Sys;
        });
        code_.varsonly = code_.alone && std::none_of(code_.nodes.begin(), code_.nodes.end(),
                                                     [](const Node& n) {
            return (n.op == Op::Assign || n.op == Op::Step) && n.vars == nullptr;
        });
    }

private:
    const char* base_;
    const char* pos_;
    Tree& code_;
    int depth_ = 0;
    int calls_ = 0;         // calls among the leaves

    int off(const char* p) const { return static_cast<int>(p - base_); }

    // The name of a variable node, cut where names stop counting, and the list of user
    // variables it belongs to (none for a system variable).
    static void named(Node& n, const char* p, const char* end) {
        n.name.assign(p, std::min<std::size_t>(static_cast<std::size_t>(end - p), varnamemax));
        n.vars = n.name[0] == '.' ? nullptr : &varlistof(n.name);
    }

    int add(Node n) {
        code_.nodes.push_back(std::move(n));
        return static_cast<int>(code_.nodes.size()) - 1;
    }
    int binary(Op op, int sub, int a, int b) {
        Node n;
        n.op = op;
        n.sub = sub;
        n.a = a;
        n.b = b;
        return add(std::move(n));
    }

    // The parser's nesting counter, kept for the bound check before a walk.
    class Level {
    public:
        explicit Level(Compiler& c) : c_(c) {
            if (++c_.depth_ > c_.code_.maxdepth) c_.code_.maxdepth = c_.depth_;
        }
        ~Level() { --c_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Compiler& c_;
    };

    int step(int prim, const char* name, const char* end, int delta, bool postfix) {
        if (end == name) throw Reject{};   // "Illegal assignment"
        Node n;
        n.op = Op::Step;
        n.a = prim;
        named(n, name, end);
        n.x = delta;
        n.postfix = postfix;
        return add(std::move(n));
    }

    int incdec() {
        const char* q = skipsp(pos_);
        int delta = 0;
        if (int len = incdecop(q, &delta)) {
            pos_ = skipsp(q + len);
            const char* prim = pos_;
            const char* end = nameend(prim);
            int p = primary();
            return step(p, prim, end, delta, false);
        }
        const char* end = nameend(q);
        int p = primary();
        const char* op = skipsp(pos_);
        if (int len = incdecop(op, &delta)) {
            pos_ = op + len;
            return step(p, q, end, delta, true);
        }
        return p;
    }

    int power() {
        int left = incdec();
        for (;;) {
            const char* q = skipsp(pos_);
            int len = powerop(q);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Arith, 'P', left, incdec());
        }
    }

    int unary() {
        Level level(*this);
        const char* q = skipsp(pos_);
        int c = 0;
        int len = unaryop(q, &c);
        if (len == 0) return power();
        pos_ = q + len;
        return binary(Op::Unary, c, unary(), -1);
    }

    int mul() {
        const char* start = skipsp(pos_);
        int left = unary();
        for (;;) {
            const char* q = skipsp(pos_);
            int c = 0;
            int len = mulop(q, &c);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Mul, c, left, unary());
            code_.nodes[static_cast<std::size_t>(left)].from = off(start);
            code_.nodes[static_cast<std::size_t>(left)].to = off(pos_);
        }
    }

    int addsub() {
        int left = mul();
        for (;;) {
            const char* q = skipsp(pos_);
            int c = 0;
            int len = addop(q, &c);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Arith, c, left, mul());
        }
    }

    int shift() {
        int left = addsub();
        for (;;) {
            const char* q = skipsp(pos_);
            int op = 0;
            int len = shiftop(q, &op);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Arith, op, left, addsub());
        }
    }

    int juxt() {
        int first = shift();
        const char* q = skipsp(pos_);
        if (!juxtaposes(q)) return first;
        Node n;
        n.op = Op::Juxt;
        n.list.push_back(first);
        do {
            n.list.push_back(shift());
            if (pos_ <= q) throw Reject{};   // nothing read: the parser stops oddly there
            q = skipsp(pos_);
        } while (juxtaposes(q));
        return add(std::move(n));
    }

    int compare() {
        int left = juxt();
        for (;;) {
            const char* q = skipsp(pos_);
            int op = 0;
            int len = compareop(q, &op);
            if (len == 0) return left;
            pos_ = q + len;
            Op kind = op == '=' || op == '!' ? Op::Equal : Op::Compare;
            left = binary(kind, op, left, juxt());
        }
    }

    int bitand_() {
        int left = compare();
        for (;;) {
            const char* q = skipsp(pos_);
            int len = bitandop(q);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Arith, '&', left, compare());
        }
    }

    int bitxor_() {
        int left = bitand_();
        for (;;) {
            const char* q = skipsp(pos_);
            int len = bitxorop(q);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Arith, '^', left, bitand_());
        }
    }

    int bitor_() {
        int left = bitxor_();
        for (;;) {
            const char* q = skipsp(pos_);
            int len = bitorop(q);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Arith, '|', left, bitxor_());
        }
    }

    int andexpr() {
        int left = bitor_();
        for (;;) {
            const char* q = skipsp(pos_);
            int len = andop(q);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::And, 0, left, bitor_());
        }
    }

    int orexpr() {
        int left = andexpr();
        for (;;) {
            const char* q = skipsp(pos_);
            int len = orop(q);
            if (len == 0) return left;
            pos_ = q + len;
            left = binary(Op::Or, 0, left, andexpr());
        }
    }

    int cond() {
        Level level(*this);
        int test = orexpr();
        const char* q = skipsp(pos_);
        if (*q != '?') return test;
        pos_ = q + 1;
        int yes = comma();
        q = skipsp(pos_);
        if (*q != ':') throw Reject{};   // "Invalid expression"
        pos_ = q + 1;
        int no = cond();
        Node n;
        n.op = Op::Cond;
        n.a = test;
        n.b = yes;
        n.c = no;
        return add(std::move(n));
    }

    int assign() {
        Level level(*this);
        const char* start = skipsp(pos_);
        const char* end = nameend(start);
        int op = 0;
        if (end > start) {
            const char* q = skipsp(end);
            if (int len = assignop(q, &op)) {
                pos_ = q + len;
                Node n;
                n.op = Op::Assign;
                n.sub = op;
                named(n, start, end);
                n.a = assign();
                n.from = off(start);
                n.to = off(pos_);
                return add(std::move(n));
            }
        }
        pos_ = start;
        int value = cond();
        if (assignop(skipsp(pos_), &op)) throw Reject{};   // "Illegal assignment"
        return value;
    }

    int comma() {
        int left = assign();
        for (;;) {
            const char* q = skipsp(pos_);
            if (*q != ',') return left;
            pos_ = q + 1;
            left = binary(Op::Comma, 0, left, assign());
        }
    }

    int group() {
        const char* open = pos_;
        char close = *open == '(' ? ')' : ']';
        pos_ = skipsp(open + 1);
        Node n;
        n.op = Op::Group;
        if (*pos_ != ')' && *pos_ != ']') n.a = comma();
        const char* q = skipsp(pos_);
        if (*q != close) throw Reject{};   // "')' expected"
        pos_ = q + 1;
        return add(std::move(n));
    }

    // A primary the parser evaluates in place. Where it ends is found by the parser in
    // skip mode, quietly: a primary that would report anything is not compiled.
    int leaf(const char* p) {
        long quieted = parse.quieted;
        const char* end;
        {
            ScanScope quiet(true);
            parse.unclosed = 0;
            parse.peak = 0;
            end = primaryat(p);
        }
        if (parse.quieted != quieted || parse.unclosed) throw Reject{};
        // A leaf in a branch not taken is scanned by the parser, which counts its
        // nesting (a call's arguments too): the bound check before a walk covers it.
        code_.maxdepth = std::max(code_.maxdepth, depth_ - 1 + parse.peak);
        pos_ = end;
        Node n;
        n.op = Op::Leaf;
        n.from = off(p);
        n.to = off(end);
        n.depth = depth_ - 1;
        return add(std::move(n));
    }

    int number(const char* p) {
        const char* end;
        double x = strnum(p, &end);
        if (end == p) throw Reject{};
        auto next = static_cast<unsigned char>(*end);
        if (next == '.' || isletter(next) || isdigitc(next)) throw Reject{};  // "Illegal number"
        pos_ = end;
        Node n;
        n.op = Op::Num;
        n.x = x;
        return add(std::move(n));
    }

    int primary() {
        Level level(*this);
        const char* p = skipat(skipsp(pos_));
        pos_ = p;
        Node n;
        switch (primarykind(p)) {
        case PrimaryKind::group: return group();
        case PrimaryKind::literal: case PrimaryKind::charconst: return leaf(p);
        case PrimaryKind::brace: case PrimaryKind::raw: throw Reject{};
        case PrimaryKind::sysvar: {
            if (!isnamestart(static_cast<unsigned char>(p[1]))) {
                pos_ = p + 1;
                n.op = Op::Empty;
                return add(std::move(n));
            }
            const char* end = nameend(p);
            pos_ = end;
            n.op = Op::Sys;
            n.name.assign(p, end);
            return add(std::move(n));
        }
        case PrimaryKind::number: return number(p);
        case PrimaryKind::name: break;
        }
        const char* end = skipname(p);
        if (isopener(*end)) {
            if (*end != '(' && *end != '"') throw Reject{};
            // A call may turn quiet mode on (a macro running nw); a later call of an
            // unknown function then leaves its arguments to be read as the next
            // operand, which only the parser can follow. Texts with a second call
            // are left to the parser.
            if (++calls_ > 1) throw Reject{};
            // A call may also switch the kanji mode (a macro running nk), and the
            // parser reads what follows the call in the mode it then finds: a lead byte
            // takes the next byte with it in one mode and not in the other. The places
            // the tree keeps after the call hold in both modes only where no byte can
            // be a lead byte; other texts are left to the parser.
            if (std::any_of(end, end + std::strlen(end),
                            [](char c) { return isleadbyte(static_cast<unsigned char>(c)); }))
                throw Reject{};
            return leaf(p);
        }
        pos_ = end;
        n.op = Op::Var;
        named(n, p, end);
        return add(std::move(n));
    }
};

// Holds the parser's depth for a leaf and puts it back on every exit.
class DepthAt {
public:
    explicit DepthAt(int depth) : saved_(parse.depth) { parse.depth = depth; }
    ~DepthAt() { parse.depth = saved_; }
    DepthAt(const DepthAt&) = delete;
    DepthAt& operator=(const DepthAt&) = delete;

private:
    int saved_;
};

std::string_view valtext() {
    return {val.valbuf, static_cast<std::size_t>(val.vallen)};
}

// The value a primary starts from: no text, no number.
void blank() {
    parse.unclosed = 0;
    val.valbuf[0] = '\0';
    val.vallen = 0;
    val.valnum = 0;
}

// Walks a tree over the text it was compiled from (the same bytes at base).
class Walker {
public:
    Walker(const Tree& code, const char* base) : code_(code), base_(base), depth_(parse.depth) {}

    void eval(int i) {
        const Node& n = code_.nodes[static_cast<std::size_t>(i)];
        switch (n.op) {
        case Op::Num:
            blank();
            setnum(n.x);
            return;
        case Op::Var: {
            blank();
            Var* v = findvarin(*n.vars, n.name, n.slot);
            if (v && v->numtext && roomy()) {
                setnum(v->num);   // its text is the number's own, made when it is needed
                return;
            }
            double x = v ? varnum(*v) : 0;
            settextnum(v ? vartext(*v) : std::string_view{}, x);
            return;
        }
        case Op::Sys: {
            blank();
            double x = 0;
            readname(n.name, &x);
            setnum(x);
            return;
        }
        case Op::Empty:
            blank();
            return;
        case Op::Leaf: {
            DepthAt at(depth_ + n.depth);
            primaryat(base_ + n.from);
            return;
        }
        case Op::Group:
            blank();
            if (n.a >= 0) eval(n.a);
            return;
        case Op::Unary: case Op::Arith: case Op::Mul: case Op::Compare:
            setnum(combine(n));
            return;
        case Op::Step: {
            double old = operand(n.a);
            store(n, old + n.x);
            if (n.postfix) setnum(old);
            return;
        }
        case Op::Juxt:
            juxt(n);
            return;
        case Op::Equal: {
            eval(n.a);
            EqualLeft left = equalleft();
            eval(n.b);
            equalright(left, n.sub == '=');
            return;
        }
        case Op::And:
            eval(n.a);
            if (val.valnum != 0) eval(n.b);
            return;
        case Op::Or:
            eval(n.a);
            if (val.valnum == 0) eval(n.b);
            return;
        case Op::Cond:
            eval(operand(n.a) != 0 ? n.b : n.c);
            return;
        case Op::Assign:
            assign(n);
            return;
        case Op::Comma:
            operand(n.a);
            eval(n.b);
            return;
        }
    }

    // The number of node i where nothing reads its value but the number: an operand of
    // an operator that takes numbers, a condition, the left of a comma. With room in the
    // buffer for any number's text, num gives it without making the value (see num);
    // without, eval makes the value, for a text that does not fit is fatal there.
    double operand(int i) {
        if (roomy()) return num(i);
        eval(i);
        return val.valnum;
    }

    // The number of an operator that takes numbers, from its operands.
    double combine(const Node& n) {
        switch (n.op) {
        case Op::Unary: {
            double x = operand(n.a);
            switch (n.sub) {
            case '!': return x == 0;
            case '~': return ~toint32(x);
            case '-': return -x;
            default: return x;
            }
        }
        case Op::Mul: {
            double a = operand(n.a);
            double b = operand(n.b);
            return binop(n.sub, a, n.sub == '*' ? b : divisor(b, n));
        }
        case Op::Compare: {
            double a = operand(n.a);
            return ordered(n.sub, a, operand(n.b));
        }
        default: {   // Arith
            double a = operand(n.a);
            return binop(n.sub, a, operand(n.b));
        }
        }
    }

    // The number of node i, with every effect its walk by eval has on the variables,
    // the messages and the parser's state, but without making the current value: it is
    // left in any state, and whoever reads it next makes it first. Runs only with room
    // in the buffer for any number's text (roomy), which holds for the whole walk below
    // it (only eval moves valbuf, and puts it back): every value eval would have made on
    // the way would have fitted, and a variable's text is checked as eval checks it.
    // The unclosed mark, which eval clears at every primary, is left alone: its every
    // reader (a scan) clears it first. A number, and a variable whose text is its
    // number's own, are read where num is called; every other node is walked.
    [[gnu::always_inline]] double num(int i) {
        const Node& n = code_.nodes[static_cast<std::size_t>(i)];
        if (n.op == Op::Num) return n.x;
        if (n.op == Op::Var) {
            Var* v = findvarin(*n.vars, n.name, n.slot);
            if (v && v->numtext) return v->num;
        }
        return walknum(n);
    }

private:
    const Tree& code_;
    const char* base_;
    int depth_;   // the parser's depth when the evaluation began

    // num of node n by its kind (num has read a number and a variable kept as a whole
    // number already).
    double walknum(const Node& n) {
        switch (n.op) {
        case Op::Num:
            return n.x;
        case Op::Var: {
            Var* v = findvarin(*n.vars, n.name, n.slot);
            if (!v) return 0;
            double x = varnum(*v);
            needroom(val.valbuf, val.valend, vartext(*v).size());
            return x;
        }
        case Op::Empty:
            return 0;
        case Op::Group:
            return n.a >= 0 ? num(n.a) : 0;
        case Op::Unary: case Op::Arith: case Op::Mul: case Op::Compare:
            return combine(n);
        case Op::Step: {
            double old = num(n.a);
            double x = old + n.x;
            store(n, x);
            return n.postfix ? old : x;
        }
        case Op::And: {
            double a = num(n.a);
            return a != 0 ? num(n.b) : a;
        }
        case Op::Or: {
            double a = num(n.a);
            return a == 0 ? num(n.b) : a;
        }
        case Op::Cond:
            return num(num(n.a) != 0 ? n.b : n.c);
        case Op::Comma:
            num(n.a);
            return num(n.b);
        case Op::Sys: case Op::Leaf: case Op::Juxt: case Op::Equal: case Op::Assign:
            break;
        }
        eval(static_cast<int>(&n - code_.nodes.data()));   // n's own index
        return val.valnum;
    }

    // The divisor of / or %: 0 is reported with the text the parser shows.
    double divisor(double b, const Node& n) {
        if (b != 0) return b;
        baddivisor(base_ + n.from, base_ + n.to);
        return 1;
    }

    // Operands side by side: their texts are written one after the other.
    void juxt(const Node& n) {
        char* start = val.valbuf;
        int total = 0;
        eval(n.list[0]);
        for (std::size_t k = 1; k < n.list.size(); ++k) {
            needtext(val.valnum);
            total += val.vallen;
            val.valbuf += val.vallen;
            eval(n.list[k]);
        }
        needtext(val.valnum);
        total += val.vallen;
        val.valbuf = start;
        val.vallen = total;
        val.valnum = neednum(0);
    }

    // Room in the buffer for any number's text: a value may then be left as a number
    // alone, its text made only where it is needed, without missing "Eval buffer over".
    static bool roomy() { return val.valend - val.valbuf >= numtextroom; }

    static bool sysname(const Node& n) { return n.name[0] == '.'; }

    // The result x of ++, -- or a compound assignment becomes the value and the
    // variable's. A whole number is kept as a number (its text is made when read);
    // any other is written as text at once, as the parser writes it.
    static void store(const Node& n, double x) {
        if (iswhole(x) && !sysname(n) && roomy()) {
            setnum(x);
            setvarwholein(*n.vars, n.name, n.slot, x);
            return;
        }
        setnumtext(x);
        writenamenum(n.name, valtext(), val.valnum);
    }

    void assign(const Node& n) {
        if (n.sub == '=') {
            eval(n.a);
            // A value that is a number alone has the number's own text.
            if (wholealone() && !sysname(n) && roomy()) {
                setvarwholein(*n.vars, n.name, n.slot, val.valnum);
                return;
            }
            needtext(val.valnum);
            writename(n.name, valtext());
            return;
        }
        double a = 0;
        if (sysname(n)) {
            readname(n.name, &a);
        } else if (Var* v = findvarin(*n.vars, n.name, n.slot)) {
            a = varnum(*v);
        }
        double b = operand(n.a);
        if (n.sub == '/' || n.sub == '%') b = divisor(b, n);
        store(n, binop(n.sub, a, b));
    }
};

using Store = TextMap<std::unique_ptr<const Tree>>;

// By mode (comma, assignment, primary) and by kanji mode, which decides how bytes of
// 128 and more pair up.
Store stores[3][2];

// The store of an evaluation mode: comma, assignment, or one primary (2 and 3).
int storemode(int mode) {
    return mode == 0 ? 0 : mode == 1 ? 1 : 2;
}

// The store of the kanji mode: 0 with kanji (nk off), 1 without.
int nkstore() {
    return settings.nkflag == 0 ? 0 : 1;
}

// Trees may be walked: not in quiet mode (the parser reads calls differently there),
// and only while the built-in call seam is in place (any other dispatcher gets the
// parser).
bool treesallowed() {
    return keepforms && compiled.enabled && !settings.nwflag && calls.dispatch == callbuiltin;
}

std::unique_ptr<const Tree> compile(const char* text, int mode) {
    auto code = std::make_unique<Tree>();
    // The compiler's scans must not meet the bound where the evaluation stands.
    DepthAt at(0);
    const char* exprp = parse.exprp;
    const char* exprstart = parse.exprstart;
    try {
        Compiler(text, *code).run(mode);
        code->key = {settings.nkflag, settings.nwflag, code->maxdepth};
    } catch (const Reject&) {
        code = nullptr;
    }
    parse.exprp = exprp;
    parse.exprstart = exprstart;
    return code;
}

// Where a quiet scan of a text ends. A scan evaluates nothing: no call is made, no
// variable read, and the %-conversions of a brace are only stepped over (their
// primaries scanned, no argument, variable or environment read), so the result of a
// text holds under its key (expr/keptkey.h).
struct ScanResult {
    int end = 0;        // offset of the end from the start of the text
    int unclosed = 0;   // parse.unclosed after the scan
    KeptKey key;
};
using ScanStore = TextMap<ScanResult>;
ScanStore scans[4][2];

// The last tree found for a text at an address, by address: an evaluation of the same
// text from the same place (a loop's condition, a body line) skips the store's lookup.
// The bytes are compared in full, so a different text at that address is a miss.
struct Recent {
    const char* at = nullptr;
    int mode = -1;
    int nk = -1;
    std::string text;
    const Tree* tree = nullptr;
};
Recent recent[64];

// Counts the times the stores were emptied: a held tree is good while it is the same.
unsigned long generation = 1;

// Trees being walked must outlive a store emptied under them (a call inside an
// expression evaluates others): while any walk runs, emptied stores' trees wait here.
int walking = 0;
std::vector<std::unique_ptr<const Tree>> retired;

class Walking {
public:
    Walking() { ++walking; }
    ~Walking() {
        if (--walking == 0) retired.clear();
    }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
};

Recent& recentslot(const char* p) {
    auto bits = reinterpret_cast<std::uintptr_t>(p);
    return recent[(bits >> 3 ^ bits >> 9) & 63];
}

}  // namespace

void clearcompiled() {
    generation++;
    for (Recent& r : recent) r = Recent{};
    for (auto& bymode : stores)
        for (Store& s : bymode) {
            if (walking > 0)
                for (auto& entry : s) retired.push_back(std::move(entry.second));
            s.clear();
        }
    for (auto& bymode : scans)
        for (ScanStore& s : bymode) s.clear();
    compiled.entries = 0;
    compiled.scans = 0;
}

const char* scanquietly(const char* start, int mode, const char* (*scan)(const char*, int)) {
    std::string_view text(start);
    if (!keepforms || !compiled.enabled || text.size() > maxkepttext) return scan(start, mode);
    int m = mode < 0 || mode > 3 ? 3 : mode;
    int nk = nkstore();
    auto it = scans[m][nk].find(text);
    if (it != scans[m][nk].end() && usekeptinscan(it->second.key)) {
        parse.unclosed = it->second.unclosed;
        return start + it->second.end;
    }
    bool known = it != scans[m][nk].end();
    ScanResult r;
    const char* end;
    {
        KeptReading reading;
        end = scan(start, mode);   // may fill or empty the store
        r = {static_cast<int>(end - start), parse.unclosed, reading.key()};
    }
    if (!known) {
        if (keptfull(compiled.scans)) clearcompiled();
        if (scans[m][nk].emplace(std::string(text), r).second) compiled.scans++;
    }
    return end;
}

namespace {

const Tree* findtree(const char* p, int m, int nk) {
    Recent& r = recentslot(p);
    if (r.at == p && r.mode == m && r.nk == nk && std::strcmp(r.text.c_str(), p) == 0)
        return r.tree;
    std::string_view text(p);
    if (text.size() > maxkepttext) return nullptr;
    Store& store = stores[m][nk];
    auto it = store.find(text);
    const Tree* tree;
    if (it != store.end()) {
        tree = it->second.get();
    } else {
        std::unique_ptr<const Tree> made = compile(p, m);   // may fill or empty the store
        if (keptfull(compiled.entries)) clearcompiled();
        auto [at, added] = stores[m][nk].try_emplace(std::string(text), std::move(made));
        if (added) compiled.entries++;
        tree = at->second.get();
    }
    r.at = p;
    r.mode = m;
    r.nk = nk;
    r.text.assign(text);
    r.tree = tree;
    return tree;
}

}  // namespace

namespace {

// The tree of a held text, found first when the holder has none yet or the stores or
// the kanji mode have changed; null when the text must be read by the parser.
const Tree* heldtree(HeldTree& held, const char* text, int mode) {
    if (!treesallowed()) return nullptr;
    int nk = nkstore();
    if (held.generation != generation || held.text != text || held.mode != mode ||
        held.nk != nk) {
        held.text = text;
        held.start = skipsp(text);
        held.mode = mode;
        held.nk = nk;
        held.tree = findtree(held.start, storemode(mode), nk);
        held.generation = generation;   // after the lookup, which may empty the stores
    }
    auto code = static_cast<const Tree*>(held.tree);
    if (!code || !code->whole || !keptwithin(code->key)) return nullptr;
    return code;
}

// The value a walk into out..lim starts from, as exprto sets it up.
void startwalk(char* out, const char* lim) {
    val.valbuf = out;
    val.valend = lim;
    val.vallen = 0;
    val.valnum = 0;
    out[0] = '\0';
}

// What exprto sets up around an evaluation into out..lim, and puts back at its end. A
// walk that starts no other evaluation reads neither the parser's position nor the
// stores, so it is left without them.
class HeldScope {
public:
    HeldScope(const HeldTree& held, bool alone, char* out, const char* lim)
        : alone_(alone), valbuf_(val.valbuf), valend_(val.valend), vallen_(val.vallen) {
        if (!alone_) {
            exprp_ = parse.exprp;
            exprstart_ = parse.exprstart;
            parse.exprp = parse.exprstart = held.start;
            ++walking;   // the tree outlives the walk even when the store is emptied
        }
        startwalk(out, lim);
    }
    ~HeldScope() {
        val.valbuf = valbuf_;
        val.valend = valend_;
        val.vallen = vallen_;
        if (alone_) return;
        parse.exprp = exprp_;
        parse.exprstart = exprstart_;
        if (--walking == 0) retired.clear();
    }
    HeldScope(const HeldScope&) = delete;
    HeldScope& operator=(const HeldScope&) = delete;

private:
    bool alone_;
    char* valbuf_;
    const char* valend_;
    int vallen_;
    const char* exprp_ = nullptr;
    const char* exprstart_ = nullptr;
};

// The evaluation buffer's size when a held text may use its parsed form: room for any
// number's text; 0 when not.
std::size_t heldcap() {
    if (val.noeval || settings.evalsize <= numtextroom) return 0;
    return static_cast<std::size_t>(settings.evalsize);
}

// The buffer of walks that start no other evaluation (Tree::alone): one is enough.
std::vector<char> alonebuf;

// alonebuf, with room for cap bytes.
char* alonebufof(std::size_t cap) {
    if (alonebuf.size() < cap) alonebuf.resize(cap);
    return alonebuf.data();
}

// Walks the tree of a held text as exprto would, into an evaluation buffer of cap
// bytes: the pool's, or for a walk that starts no other evaluation the one kept for
// those. walk(walker, root, out) is the walk; false, having done nothing, when the
// text must be evaluated the ordinary way.
template <class Walk>
bool runheld(HeldTree& held, const char* text, int mode, Walk& walk) {
    std::size_t cap = heldcap();
    if (cap == 0) return false;
    const Tree* code = heldtree(held, text, mode);
    if (!code) return false;
    compiled.runs++;
    if (code->alone) {
        char* buf = alonebufof(cap);
        HeldScope scope(held, true, buf, buf + cap - 1);
        walk(Walker(*code, held.start), code->root, buf);
        return true;
    }
    PoolBuffer buf(cap);
    HeldScope scope(held, false, buf.get(), buf.get() + cap - 1);
    walk(Walker(*code, held.start), code->root, buf.get());
    return true;
}

// The walk of evalnum: the number alone.
struct NumberWalk {
    double x = 0;
    void operator()(Walker w, int root, const char*) { x = w.num(root); }
};

// The walk of evalwhole: the value's text in out, unless it is a whole number kept
// alone (n < 0).
struct WholeWalk {
    std::string& out;
    int n = 0;
    double x = 0;
    void operator()(Walker w, int root, const char* buf) {
        w.eval(root);
        n = wholealone() ? -1 : needtext(val.valnum);
        x = val.valnum;
        if (n > 0) out.assign(buf, static_cast<std::size_t>(n));
        else out.clear();
    }
};

double numberof(const NumberWalk& walk) {
    val.valnum = walk.x;
    return walk.x;
}

bool wholeof(const WholeWalk& walk, double* num) {
    val.valnum = walk.x;
    *num = walk.x;
    return walk.n < 0;
}

}  // namespace

double evalnum(HeldTree& held, const char* text, int mode) {
    NumberWalk walk;
    if (!runheld(held, text, mode, walk)) return evalnum(text, nullptr, mode);
    return numberof(walk);
}

bool evalwhole(HeldTree& held, const char* text, int mode, std::string& out, double* num) {
    WholeWalk walk{out};
    if (!runheld(held, text, mode, walk)) return evalwhole(text, mode, out, num);
    return wholeof(walk, num);
}

bool walksalone(HeldTree& held, const char* text, int mode) {
    if (heldcap() == 0) return false;
    const Tree* code = heldtree(held, text, mode);
    return code && code->varsonly;
}

AloneWalks::AloneWalks() : valbuf_(val.valbuf), valend_(val.valend), vallen_(val.vallen) {
    std::size_t cap = static_cast<std::size_t>(settings.evalsize);
    buf_ = alonebufof(cap);
    lim_ = buf_ + cap - 1;
}

AloneWalks::~AloneWalks() {
    val.valbuf = valbuf_;
    val.valend = valend_;
    val.vallen = vallen_;
}

namespace {

// Walks a held text in the buffer of AloneWalks.
template <class Walk>
[[gnu::always_inline]] inline void walkin(char* buf, const char* lim, const HeldTree& held,
                                          Walk& walk) {
    startwalk(buf, lim);
    auto code = static_cast<const Tree*>(held.tree);
    walk(Walker(*code, held.start), code->root, buf);
}

}  // namespace

double AloneWalks::num(const HeldTree& held) {
    NumberWalk walk;
    walkin(buf_, lim_, held, walk);
    return numberof(walk);
}

bool AloneWalks::whole(const HeldTree& held, std::string& out, double* num) {
    WholeWalk walk{out};
    walkin(buf_, lim_, held, walk);
    return wholeof(walk, num);
}

bool runcompiled(const char* p, int mode, bool whole) {
    if (!treesallowed()) return false;
    const Tree* code = findtree(p, storemode(mode), nkstore());
    if (!code || (whole && !code->whole) || !keptwithin(code->key)) return false;
    compiled.runs++;
    Walking walk;   // the tree outlives the walk even when the store is emptied
    Walker(*code, p).eval(code->root);
    parse.exprp = p + code->end;
    return true;
}

}  // namespace zam
