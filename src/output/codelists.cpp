// The printer-code lists, the open decorations and the code buffer in which codes are
// assembled: appending with the merge of graphic-rendition sequences, building a list,
// the end codes of open decorations and the start codes that an end code renews.
#include "output/codelists.h"

#include <cstring>

#include "core/diag.h"
#include "core/settings.h"

namespace zam {

CodeLists codes;
DecoState deco;
CodeBuf cbuf;

namespace {

// True when the buffer ends with "[", then only "0" to ";", then "m": an open
// select-graphic-rendition sequence that a following one can join.
bool endsinsgr() {
    int n = cbuf.codelen;
    if (n < 2 || cbuf.buf[n - 1] != 'm') return false;
    int k = n - 2;
    while (k >= 0 && cbuf.buf[k] >= '0' && cbuf.buf[k] <= ';') --k;
    return k >= 0 && cbuf.buf[k] == '[';
}

void append(const char* s, std::size_t n) {
    if (n > static_cast<std::size_t>(codemax - cbuf.codelen)) fatalmsg("Code buffer over");
    std::memcpy(cbuf.buf.data() + cbuf.codelen, s, n);
    cbuf.codelen += static_cast<int>(n);
    cbuf.buf[cbuf.codelen] = '\0';
}

}  // namespace

void codeempty() {
    cbuf.codelen = 0;
    cbuf.buf[0] = '\0';
}

void codeput(const CodeEntry& e) {
    std::string evaluated;
    const std::string* code = &e.code;
    if (e.eval && cbuf.evalcode) {
        // Evaluation may use the code buffer itself (rpl): keep what is assembled.
        std::string kept(cbuf.buf.data(), cbuf.codelen);
        evaluated = cbuf.evalcode(e.code);
        codeempty();
        append(kept.data(), kept.size());
        code = &evaluated;
    }
    std::size_t n = code->size();
    if (n <= static_cast<std::size_t>(cbuf.codelen) &&
        std::memcmp(cbuf.buf.data() + cbuf.codelen - n, code->data(), n) == 0) {
        return;   // the buffer already ends with these bytes
    }
    const char* p = code->data();
    if (settings.pcflag && n >= 3 && p[0] == 27 && p[1] == '[' && p[n - 1] == 'm' &&
        endsinsgr()) {
        cbuf.buf[cbuf.codelen - 1] = ';';
        append(p + 2, n - 2);
        return;
    }
    append(p, n);
}

int codebuild(const CodeList& list, int ident) {
    codeempty();
    for (const CodeEntry& e : list.items) {
        if (ident == 0 || e.ident == ident) codeput(e);
    }
    return cbuf.codelen;
}

int codeends(const CodeList& open, const CodeList& ends) {
    codeempty();
    for (auto d = open.items.rbegin(); d != open.items.rend(); ++d) {
        for (const CodeEntry& e : ends.items) {
            if (d->ident == 0 || e.ident == d->ident) codeput(e);
        }
    }
    return cbuf.codelen;
}

int coderenew(const CodeEntry& end) {
    codeempty();
    for (int k = 0; k < decokinds; ++k) {
        for (const CodeEntry& d : deco.open[k].items) {
            if (d.ident == 0) continue;
            for (const CodeEntry& e : codes.ends[k].items) {
                if (e.ident == d.ident && e.code == end.code) codeput(d);
            }
        }
    }
    return cbuf.codelen;
}

bool codematch(const CodeEntry& a, const CodeEntry& b) {
    if (a.ident != 0 || b.ident != 0) return a.ident == b.ident;
    return a.action == b.action && a.code == b.code;
}

void codepush(CodeList& list, const CodeEntry& e) {
    if (!list.empty() && list.items.back().ident == e.ident && list.items.back().code == e.code)
        return;
    list.items.push_back(e);
}

bool codedrop(CodeList& list, const CodeEntry& e) {
    for (auto it = list.items.end(); it != list.items.begin();) {
        --it;
        if (codematch(*it, e)) {
            list.items.erase(it);
            return true;
        }
    }
    return false;
}

int codebuiltlength(const CodeList& list) {
    if (list.items.size() == 1 && !list.items[0].eval) {
        return static_cast<int>(list.items[0].code.size());
    }
    std::string kept(cbuf.buf.data(), cbuf.codelen);
    int n = codebuild(list);
    codeempty();
    std::memcpy(cbuf.buf.data(), kept.data(), kept.size());
    cbuf.codelen = static_cast<int>(kept.size());
    cbuf.buf[cbuf.codelen] = '\0';
    return n;
}

}  // namespace zam
