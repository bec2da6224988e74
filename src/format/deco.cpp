// Decorations in the line: the open lists change as start and end codes match, and a
// history by column lets folding close exactly what was open at the cut.
#include "format/deco.h"

#include <algorithm>
#include <utility>

#include "core/settings.h"
#include "format/line.h"
#include "format/linebuf.h"

namespace zam {

DecoHistory decohistory;

namespace {

// The open list of the kind a start action (2, 4, ..., 12) opens.
int kindofstart(int action) { return action / 2 - 1; }

bool anyopen() {
    for (const CodeList& list : deco.open) {
        if (!list.empty()) return true;
    }
    return false;
}

// Nothing to record or restore: no decoration open, none in the history, no fold under
// way (the history then holds only its column-0 entries with nothing open).
bool idle() { return !deco.possible || (decohistory.clean && !anyopen()); }

// Adds the entry (column, list) to the history of kind k unless the list is already the
// newest one there or the history is full. A list given as a temporary is moved in.
template <class List>
void record(int k, int column, List&& open) {
    int& n = decohistory.count[k];
    auto& hist = decohistory.entries[k];
    if (n > 0 && hist[n - 1].open == open) return;
    if (n >= decohistmax) return;   // a line with more changes keeps the first ones
    hist[n].column = column;
    hist[n].open = std::forward<List>(open);
    ++n;
}

}  // namespace

void decoflags() {
    if (!deco.possible) {
        line.vexpflag = line.wexpflag = 0;
        return;
    }
    const auto& o = deco.open;
    line.vexpflag = !o[kindv].empty() || !o[kindq].empty();
    line.wexpflag = !o[kindw].empty() || !o[kindq].empty() || !o[kindh].empty();
}

void decoapply(const CodeEntry& e) {
    int a = e.action;
    deco.possible = true;
    if (a != actinit && a != actlinestart) {
        for (CodeList& list : deco.open) codedrop(list, e);
    }
    if (a >= actdecostart && a <= 12 && a % 2 == 0) {
        codepush(deco.open[kindofstart(a)], e);
        if (a == 4 || a == 8 || a == 10) line.wexpflag = 1;
        if (a == 6 || a == 8) line.vexpflag = 1;
    } else if (a == actinit) {
        for (CodeList& list : deco.open) list.items.clear();
    } else if (a == actlinestart) {
        for (int k = kinda; k < kindf; ++k) deco.open[k].items.clear();
    } else if (a >= actkin && a <= actkin + 3) {
        CodeList* lists[] = {&codes.k, &codes.K, &codes.j, &codes.J};
        *lists[a - actkin] = CodeList{{e}};
    }
    decohist();
}

void decohist() {
    if (idle()) return;
    decohistory.clean = false;
    for (int k = 0; k < decokinds; ++k) record(k, line.xpos, deco.open[k]);
}

void decoat() {
    if (idle()) return;
    decohistory.clean = false;
    decohistory.folding = true;
    for (int k = 0; k < decokinds; ++k) {
        decohistory.foldsave[k] = deco.open[k];
        auto& hist = decohistory.entries[k];
        int n = decohistory.count[k];
        int pick = 0;
        for (int i = n - 1; i > 0; --i) {
            if (hist[i].column <= line.xpos) {
                pick = i;
                break;
            }
        }
        deco.open[k] = hist[pick].open;
        // The changes after the cut travel with the rest to the continuation line.
        int m = 0;
        for (int i = pick + 1; i < n; ++i) decohistory.carried[k][m++] = std::move(hist[i]);
        decohistory.carriedcount[k] = m;
        decohistory.count[k] = pick + 1;   // the first part's history ends at the cut
    }
}

void decoback(int from, int at) {
    if (!decohistory.folding) return;
    decohistory.folding = false;
    for (int k = 0; k < decokinds; ++k) {
        auto& moved = decohistory.carried[k];
        for (int i = 0; i < decohistory.carriedcount[k]; ++i) {
            int column = at + std::max(0, moved[i].column - from);
            record(k, column, std::move(moved[i].open));
            moved[i].open.items.clear();
        }
        decohistory.carriedcount[k] = 0;
        deco.open[k] = std::move(decohistory.foldsave[k]);
        decohistory.foldsave[k] = CodeList{};
    }
    decohist();
}

void decoreset() {
    if (idle()) return;
    decohistory.clean = !anyopen() && !decohistory.folding;
    for (int k = 0; k < decokinds; ++k) {
        decohistory.entries[k][0] = {0, deco.open[k]};
        for (int i = 1; i < decohistory.count[k]; ++i) decohistory.entries[k][i] = {};
        decohistory.count[k] = 1;
    }
}

void decoforget() {
    for (int k = kinda; k < kindf; ++k) deco.open[k].items.clear();
}

void decostart() {
    if (!deco.possible || !anyopen()) {
        line.vexpflag = line.wexpflag = 0;
        return;
    }
    if (!settings.pnflag) {
        for (int k = kinda; k < kindf; ++k) {
            if (deco.open[k].empty()) continue;
            int n = codebuild(deco.open[k]);
            lputcode(cbuf.buf.data(), static_cast<std::size_t>(n));
        }
    }
    decoflags();
}

}  // namespace zam
