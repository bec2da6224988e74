// The command lines kept with a macro body, and reading a command line through them.
#include "command/keptlines.h"

#include <algorithm>
#include <cstring>

#include "core/keptforms.h"
#include "core/settings.h"
#include "expr/parser.h"
#include "input/reader.h"

namespace zam {

namespace {

KeptLines* running = nullptr;   // the store of the running body

// The kept line for the pending text, or null. readcmdline reads nothing but the bytes
// it consumes (up to a line feed that ends the command, or to the end of pushed-only
// text), pairs them by the kanji mode, and scans groups quietly: the same bytes read
// while the line's key holds give the same text, input line buffer and unclosed mark.
KeptLine* findkept(KeptLines& store, std::size_t rest) {
    std::size_t n = store.lines.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = store.next + k < n ? store.next + k : store.next + k - n;
        if (store.lines[i]->rest == rest) {
            store.next = i + 1 < n ? i + 1 : 0;
            return store.lines[i].get();
        }
    }
    return nullptr;
}

bool samebytes(const KeptLine& kept, std::size_t rest) {
    return kept.bytes.size() <= rest && (!kept.toend || kept.bytes.size() == rest) &&
           std::memcmp(srcpending(), kept.bytes.data(), kept.bytes.size()) == 0;
}

}  // namespace

KeptScope::KeptScope(KeptLines* store) : saved_(running) {
    running = store;
}

KeptScope::~KeptScope() {
    running = saved_;
}

const char* nextcmdline(std::string& hold) {
    if (running == nullptr || !in.textonly || !keepforms) {
        hold = readcmdline();
        return hold.c_str();
    }
    std::size_t rest = srclen();
    KeptLine* kept = findkept(*running, rest);
    if (kept != nullptr && samebytes(*kept, rest) && keptholds(kept->key)) {
        in.srcptr += kept->bytes.size();
        std::memcpy(in.ibuf.data(), kept->bytes.data() + kept->bytes.size() - kept->lastline,
                    kept->lastline);
        in.ibuf[kept->lastline] = '\0';
        in.iptr = kept->lastline;
        parse.unclosed = kept->unclosed;
        return kept->text.c_str();
    }
    std::size_t start = in.srcptr;
    KeptReading reading;
    hold = readcmdline();
    if (!in.textonly || in.srcptr < start || in.iptr > in.srcptr - start) return hold.c_str();
    if (kept != nullptr || running->lines.size() >= maxkeptlines) return hold.c_str();
    KeptLine& k = *running->lines.emplace_back(std::make_unique<KeptLine>());
    k.rest = rest;
    k.bytes.assign(in.srcbuf.data() + start, in.srcptr - start);
    k.lastline = in.iptr;
    k.toend = in.srcptr == srcbufsize;
    k.key = reading.key();
    k.unclosed = parse.unclosed;
    k.text = hold;
    return hold.c_str();
}

}  // namespace zam
