// The evaluation-buffer protocol and the entry points built on it, and the scans.
#include "expr/eval.h"

#include <memory>
#include <vector>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/compiled.h"
#include "expr/parser.h"
#include "expr/pool.h"
#include "expr/value.h"
#include "input/sjis.h"

namespace zam {

BufferPool evalbuffers;

namespace {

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
