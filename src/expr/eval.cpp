// The evaluation-buffer protocol and the entry points built on it, and the scans.
#include "expr/eval.h"

#include <memory>
#include <vector>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/compiled.h"
#include "expr/parser.h"
#include "expr/value.h"
#include "input/sjis.h"

namespace zam {

namespace {

// Evaluation buffers, one for each evaluation in progress (evaluations nest through
// calls), kept for the next evaluation at the same level instead of allocated each time.
struct BufferPool {
    std::vector<std::unique_ptr<char[]>> bufs;
    std::vector<std::size_t> caps;
    std::size_t inuse = 0;
};
BufferPool pool;

// Takes the next buffer of at least cap bytes for the life of the scope.
class PoolBuffer {
public:
    explicit PoolBuffer(std::size_t cap) : level_(pool.inuse++) {
        if (level_ == pool.bufs.size()) {
            pool.bufs.emplace_back();
            pool.caps.push_back(0);
        }
        if (pool.caps[level_] < cap) {
            pool.bufs[level_] = std::make_unique_for_overwrite<char[]>(cap);
            pool.caps[level_] = cap;
        }
    }
    ~PoolBuffer() { pool.inuse--; }
    char* get() const { return pool.bufs[level_].get(); }
    PoolBuffer(const PoolBuffer&) = delete;
    PoolBuffer& operator=(const PoolBuffer&) = delete;

private:
    std::size_t level_;
};

// Runs an evaluator into a buffer of evalsize bytes and returns the text (nothing is
// taken in skip mode). The evaluators never write past the buffer: a text that does
// not fit is already the fatal "Eval buffer over" there.
template <class Evaluator>
std::string inbuffer(Evaluator run) {
    if (val.noeval) {
        run(nullptr, nullptr);
        return {};
    }
    auto cap = static_cast<std::size_t>(settings.evalsize > 0 ? settings.evalsize : 1);
    PoolBuffer buf(cap);
    auto n = static_cast<std::size_t>(run(buf.get(), buf.get() + cap - 1));
    if (n >= cap) fatalmsg("Eval buffer over");
    return std::string(buf.get(), n);
}

}  // namespace

std::string evalbuf(const char* text, const char** end, int mode) {
    return inbuffer([&](char* out, const char* lim) { return exprto(out, lim, text, end, mode); });
}

bool evalwhole(const char* text, int mode, std::string& out, double* num) {
    bool kept = false;
    out = inbuffer([&](char* o, const char* lim) {
        int n = exprto(o, lim, text, nullptr, mode | evalkeepnum);
        kept = n < 0;
        return kept ? 0 : n;
    });
    *num = val.valnum;
    return kept;
}

double evalnum(const char* text, const char** end, int mode) {
    inbuffer([&](char* out, const char* lim) {
        return exprto(out, lim, text, end, mode | evalnumonly);
    });
    return val.valnum;
}

namespace {

// The evaluation buffer's size when a held text may use its parsed form: room for any
// number's text; 0 when not.
std::size_t heldcap() {
    if (val.noeval || settings.evalsize <= numtextroom) return 0;
    return static_cast<std::size_t>(settings.evalsize);
}

// The buffer of walks that start no other evaluation (heldalone): one is enough.
std::vector<char> alonebuf;

// Runs a held text into an evaluation buffer: the pool's, or the one of walks that
// start no other evaluation. False when it must be evaluated the ordinary way.
template <class Run>
bool inheldbuffer(HeldTree& held, const char* text, int mode, Run run) {
    std::size_t cap = heldcap();
    if (cap == 0) return false;
    int kind = heldkind(held, text, mode);
    if (kind == heldnone) return false;
    if (kind == heldalone) {
        if (alonebuf.size() < cap) alonebuf.resize(cap);
        run(alonebuf.data(), alonebuf.data() + cap - 1);
        return true;
    }
    PoolBuffer buf(cap);
    run(buf.get(), buf.get() + cap - 1);
    return true;
}

}  // namespace

bool evalwhole(HeldTree& held, const char* text, int mode, std::string& out, double* num) {
    int n = 0;
    if (!inheldbuffer(held, text, mode, [&](char* o, const char* lim) {
            n = runheld(held, o, lim);
            if (n > 0) out.assign(o, static_cast<std::size_t>(n));
            else out.clear();
        }))
        return evalwhole(text, mode, out, num);
    *num = val.valnum;
    return n < 0;
}

double evalnum(HeldTree& held, const char* text, int mode) {
    double x = 0;
    if (!inheldbuffer(held, text, mode,
                      [&](char* o, const char* lim) { x = runheldnum(held, o, lim); }))
        return evalnum(text, nullptr, mode);
    return x;
}

namespace {

// The scan itself, in skip mode: where the expression at start ends.
const char* scanto(const char* start, int mode) {
    const char* end;
    exprto(nullptr, nullptr, start, &end, mode);
    return end;
}

}  // namespace

const char* evalscan(const char* text, int mode, int action) {
    ScanScope scope(action != scanreport);
    const char* start = skipsp(text);
    parse.unclosed = 0;
    const char* end = action == scanreport ? scanto(start, mode)
                                           : scanquietly(start, mode, scanto);
    bool failed = end == start || (parse.unclosed && *skipsp(end) == '\0');
    if (!failed) return end;
    if (action == scanstay) return text;
    if (action == scanstep) return *start != '\0' ? start + charlen(start) : start;
    return end;
}

int evaltext(char* out, std::size_t cap, const char* text) {
    return evalexpr(out, cap, text, nullptr, evalcomma);
}

std::string evaltextbuf(const char* text) {
    return evalbuf(text, nullptr, evalcomma);
}

std::string expandbuf(const char* text, const char** end, bool braced) {
    return inbuffer(
        [&](char* out, const char* lim) { return expandto(out, lim, text, end, braced); });
}

std::string expandnbuf(const char* text, std::size_t len) {
    return inbuffer([&](char* out, const char* lim) { return expandnto(out, lim, text, len); });
}

std::string pctbuf(const char* text, const char** end) {
    const char* stop;
    std::string s = inbuffer(
        [&](char* out, const char* lim) { return pctto(out, lim, text, &stop); });
    if (end) *end = stop;
    return s;
}

std::string strparambuf(const char* text, const char** end, int stop) {
    return inbuffer(
        [&](char* out, const char* lim) { return strparamto(out, lim, text, end, stop); });
}

const char* skipstrparam(const char* text) {
    ScanScope scope(true);
    const char* end;
    strparamto(nullptr, nullptr, text, &end, 0);
    return end;
}

}  // namespace zam
