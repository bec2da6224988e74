// Cutting argument texts into items, and reading blocks.
#include "macro/args.h"

#include <cstring>
#include <string_view>

#include "command/executor.h"
#include "core/diag.h"
#include "expr/eval.h"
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

// An argument's text made into an item by mode and call style.
ArgItem makeitem(const char* begin, const char* end, int mode, int style) {
    std::string src(begin, end);
    if (mode == moderaw) return {std::move(src), itemraw};
    if (mode == modeexpr || style == funcstyle ||
        (mode == modedefault && (src[0] == '(' || src[0] == '{')))
        return {evaltextbuf(src.c_str()), itemvalue};
    if (mode == modeexpand) return {expandnbuf(begin, src.size()), itemexpanded};
    return {strparambuf(src.c_str(), nullptr, -1), itemunquoted};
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

int collectargs(ArgList& list, const char* text, int mode, int maxargs, int style) {
    text = skipsp(text);
    list.clear();
    list.reserve(8);   // most statements and calls have a few items: one allocation
    list.push_back({text, itemraw});
    const char* whole = list[0].text.c_str();
    if (maxargs < 0) {
        if (opensblock(whole, whole + list[0].text.size()))
            errmsg("Invalid argument: %s %s", macro.curname.c_str(), whole);
        return 0;
    }
    std::string rest;   // the text after a block's closing brace, cut next
    const char* p = text;
    int n = 0;
    while (*p && n < maxitems) {
        const char* end;
        if (style == funcstyle || mode == modeexpr) end = elementend(p);
        else if (mode == modeexpand) end = p + std::strlen(p);
        else end = wordend(p);
        const char* next = skipsp(end);
        bool elements = style == funcstyle || mode == modeexpr;
        if (elements && *next == ',') {
            next = skipsp(next + 1);
        } else if (!*next && style != funcstyle && opensblock(p, end)) {
            if (end - p > 1) {
                // "word{": the brace is an argument of its own, read next.
                next = end - 1;
                end = backsp(p, next);
            } else {
                std::string following;
                std::string block = readblock(following);
                bool expand = mode == modeexpand || mode == modedefault;
                if (expand) list.push_back({expandnbuf(block.c_str(), block.size()), itemexpblock});
                else list.push_back({std::move(block), itemblock});
                n++;
                rest = std::move(following);
                p = rest.c_str();
                continue;
            }
        }
        if (style == ststyle) end = next;
        list.push_back(makeitem(p, end, mode, style));
        n++;
        p = next;
    }
    whole = list[0].text.c_str();
    const char* name = macro.curname.c_str();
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
