// Cutting argument texts into items, and reading blocks.
#include "macro/args.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "command/executor.h"
#include "core/diag.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/value.h"
#include "format/formatloop.h"
#include "input/reader.h"
#include "input/sjis.h"
#include "macro/macro.h"

namespace zam {

namespace {

// Where a comma-separated element starting at p ends: expressions are scanned one
// after another (a character that starts none is stepped over) up to a "," or the end.
const char* elementend(const char* p) {
    const char* end = p;
    for (const char* q = p; *skipsp(q) != ',' && *skipsp(q) != '\0';) {
        q = evalscan(q, evalassign, scanstep);
        end = q;
    }
    return end;
}

// An argument's text made into an item by mode and call style. The text is used where
// it stands when it runs to the end of its string (a NUL follows it), else copied.
void makeitem(ArgItem& item, const char* begin, const char* end, int mode, int style) {
    if (mode == moderaw) {
        item.text.assign(begin, end);
        item.type = itemraw;
        return;
    }
    // Function style evaluates in every mode but the raw one.
    bool evaluate = mode == modeexpr || style == funcstyle ||
                    (mode == modedefault && begin != end && (*begin == '(' || *begin == '{'));
    if (!evaluate && mode == modeexpand) {
        item.text = expandnbuf(begin, static_cast<std::size_t>(end - begin));
        item.type = itemexpanded;
        return;
    }
    std::string copy;
    const char* src = begin;
    if (*end != '\0') {
        copy.assign(begin, end);
        src = copy.c_str();
    }
    if (evaluate) {
        item.text = evaltextbuf(src);
        item.type = itemvalue;
        return;
    }
    item.type = itemunquoted;
    // Unquoting copies every character but a double quote or a backslash as it stands
    // (a trail byte 0x5C is left to it): a word without them is its own text, when it
    // fits the evaluation buffer.
    auto len = static_cast<std::size_t>(end - begin);
    auto cap = static_cast<std::size_t>(settings.evalsize > 0 ? settings.evalsize : 1);
    const char* q = begin;
    while (q < end && *q != '"' && *q != '\\') q++;
    if (!val.noeval && len < cap && q == end) {
        item.text.assign(begin, end);
        return;
    }
    item.text = strparambuf(src, nullptr, -1);
}

[[gnu::noinline]] ArgItem& addentry(ArgList& list) {
    return list.emplace_back();
}

// Entry i of a list being made: an entry of the list's last use is written over (its
// room reused), else a new one is added.
inline ArgItem& entry(ArgList& list, std::size_t i) {
    return i < list.size() ? list[i] : addentry(list);
}

}  // namespace

bool opensblock(const char* begin, const char* end) {
    bool escaped = false;
    bool brace = false;
    for (const char* q = begin; q < end;) {
        int n = charlen(q);
        brace = n == 1 && *q == '{' && !escaped;
        escaped = n == 1 && *q == '\\' && !escaped;
        q += n;
    }
    return brace;
}

int collectargs(ArgList& list, const char* text, int mode, int maxargs, int style,
                ElementCut* cut) {
    text = skipsp(text);
    list.reserve(8);   // most statements and calls have a few items: one allocation
    ArgItem& first = entry(list, 0);
    first.text.assign(text);
    first.type = itemraw;
    const char* whole = list[0].text.c_str();
    if (maxargs < 0) {
        list.resize(1);
        if (opensblock(whole, whole + list[0].text.size()))
            errmsg("Invalid argument: %s %s", macro.curname, whole);
        return 0;
    }
    std::string rest;   // the text after a block's closing brace, cut next
    const char* p = text;
    int n = 0;
    if (style != funcstyle) cut = nullptr;
    bool along = cut != nullptr;   // every element so far was cut as the cut holds
    while (*p && n < maxitems) {
        const char* end;
        const char* next;
        auto k = static_cast<std::size_t>(n);
        bool elements = style == funcstyle || mode == modeexpr;
        bool comma = false;   // the argument ends at a comma
        const ElementCut::Element* kept =
            along && k < cut->elements.size() ? &cut->elements[k] : nullptr;
        if (kept && keptholds(kept->key)) {
            // Cut alike before: the same bytes from here (see ElementCut).
            end = text + kept->end;
            next = text + kept->next;
        } else {
            along = along && !kept;   // cut otherwise than kept: the rest may differ
            std::optional<KeptReading> reading;   // measured only for a cut
            if (along) reading.emplace();
            if (elements) end = elementend(p);
            else if (mode == modeexpand) end = p + std::strlen(p);
            else end = wordend(p);
            next = skipsp(end);
            if (elements && *next == ',') {
                next = skipsp(next + 1);
                comma = true;
            }
            if (along && !settings.nwflag)
                cut->elements.push_back({static_cast<std::size_t>(end - text),
                                         static_cast<std::size_t>(next - text), reading->key()});
            else
                along = false;
        }
        // A block opens only at a "{" that ends the line (opensblock tells an escaped
        // one or a trail byte).
        if (!comma && !*next && style != funcstyle && end > p && end[-1] == '{' &&
            opensblock(p, end)) {
            if (end - p > 1) {
                // "word{": the brace is an argument of its own, read next.
                next = end - 1;
                end = backsp(p, next);
            } else {
                std::string following;
                std::string block = readblock(following);
                bool expand = mode == modeexpand || mode == modedefault;
                ArgItem& item = entry(list, static_cast<std::size_t>(n) + 1);
                if (expand) item = {expandnbuf(block.c_str(), block.size()), itemexpblock};
                else item = {std::move(block), itemblock};
                n++;
                rest = std::move(following);
                p = rest.c_str();
                continue;
            }
        }
        if (style == ststyle) end = next;
        makeitem(entry(list, static_cast<std::size_t>(n) + 1), p, end, mode, style);
        n++;
        p = next;
    }
    list.resize(static_cast<std::size_t>(n) + 1);
    whole = list[0].text.c_str();
    const char* name = macro.curname;
    if (maxargs >= 0 && n > maxargs) {
        if (style == funcstyle) errmsg("Too many arguments: %s(%s)", name, whole);
        errmsg("Too many arguments: %s %s", name, whole);
    }
    if (*p) errmsg("Invalid argument: %s %s", name, whole);
    return n;
}

std::string readblock(std::string& following) {
    std::string block;
    block.reserve(1024);
    following.clear();
    exec.blockdepth = 0;
    for (;;) {
        Code c = readc();
        if (c == endofinput) break;
        bool command = static_cast<int>(c) == loop.mcmddot ||
                       (loop.cmddot != 0 && static_cast<int>(c) == loop.cmddot);
        if (!command) {
            unreadc(c);
            std::size_t n = readline();
            block.append(in.ibuf.data(), n);
            continue;
        }
        std::string hold;
        std::string_view line = nextcmdline(hold);
        const char* close = nullptr;
        if (blockend(line.data(), line.data() + line.size(), false, &close)) {
            following = skipsp(close);
            break;
        }
        block += static_cast<char>(loop.mcmddot);
        block += line;
        block += '\n';
    }
    return block;
}

}  // namespace zam
