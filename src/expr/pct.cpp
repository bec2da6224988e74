// %-conversions: expansion of texts with %-conversions and braces, and the single
// conversion: primaries, names, macro arguments, environment variables, %:spec.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/diag.h"
#include "expr/call.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/pct.h"
#include "expr/value.h"
#include "input/sjis.h"
#include "platform/process.h"

namespace zam {

namespace {

// Digits, ASCII letters in either case (c | 0x20 folds upper to lower), _ and $. No byte of 0x80
// or above counts.
bool issymchar(char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' ||
           c == '$';
}

// In skip mode this gives a null output, so the callee writes nothing; otherwise it gives the
// position after the n bytes written so far.
char* at(char* out, int n) { return val.noeval ? nullptr : out + n; }

// %name, %n, %-n, %NAME%, %5name, %-5name.
int nameconv(char* out, const char* lim, const char* p, const char** end) {
    // A leading minus or digits make a width. "%5name" gives width "5" and name "name". "%HOME%"
    // has no width and a closing %, so it reads the environment. "%3" and "%-2" are digits only,
    // so they give macro arguments 3 and -2.
    bool minus = *p == '-';
    const char* q = p + (minus ? 1 : 0);
    const char* digitsend = skipdigit(q);
    const char* nameend = skipsym(q);
    bool width = minus || digitsend > q;
    if (!width && *nameend == '%') {
        *end = nameend + 1;
        return envtext(out, lim, std::string_view(q, static_cast<std::size_t>(nameend - q)));
    }
    if (nameend == digitsend) {
        *end = nameend;
        long index = 0;
        // Accumulation stops once index reaches 100000, so a long digit run cannot overflow.
        for (const char* d = q; d < digitsend && index < 100000; d++) index = index * 10 + (*d - '0');
        std::string_view arg = macroarg(minus ? -index : index);
        putbytes(out, lim, 0, arg.data(), static_cast<int>(arg.size()));
        return endtext(out, static_cast<int>(arg.size()));
    }
    std::string_view name(digitsend, static_cast<std::size_t>(nameend - digitsend));
    int n = callname(out, lim, name, nameend, end, nullptr);
    // In skip mode nothing was written, so there is nothing to format.
    if (!width || val.noeval) return n;
    // The text is copied because fmtvalue writes into the same out it would read from.
    std::string text(out, static_cast<std::size_t>(n));
    return fmtvalue(out, lim, std::string_view(p, static_cast<std::size_t>(digitsend - p)), text);
}

// %:spec followed by a primary: the primary's text formatted by that format
// specification, which runs over flags, width, precision and a run of name characters
// (the type).
int specconv(char* out, const char* lim, const char* p, const char** end) {
    const char* q = p;
    while (*q == '-' || *q == '+' || *q == ' ' || *q == '#') q++;
    q = skipdigit(q);
    if (*q == '.') q = skipdigit(q + 1);
    q = skipsym(q);
    std::string_view spec(p, static_cast<std::size_t>(q - p));
    *end = q;
    // Without a primary after the spec the result is empty, and end stays just past the spec.
    if (!isopener(*q)) return endtext(out, 0);
    if (val.noeval) {
        // Skip mode only scans the primary with a null output, so end still moves past it.
        exprto(nullptr, nullptr, q, end, evalprimary);
        return 0;
    }
    std::string text = evalbuf(q, end, evalprimary);
    return fmtvalue(out, lim, spec, text);
}

}  // namespace

int envtext(char* out, const char* lim, std::string_view name) {
    if (val.noeval) return 0;
    // At most 127 characters are used, and ASCII letters are upper-cased, so %path% and %PATH%
    // read the same variable.
    std::string key(name.substr(0, 127));
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string value = getenvvar(key);
    int n = static_cast<int>(value.size());
    putbytes(out, lim, 0, value.c_str(), n);
    return endtext(out, n);
}

int pctto(char* out, const char* lim, const char* text, const char** end) {
    char c = *text;
    if (isopener(c)) return exprto(out, lim, text, end, 3);
    // A minus starts a name conversion only when a name character follows it.
    if (issymchar(c) || (c == '-' && issymchar(text[1]))) return nameconv(out, lim, text, end);
    if (c == ':') return specconv(out, lim, text + 1, end);
    const char* literal = "%";
    *end = text + 1;
    if (c == '<') literal = "{";
    else if (c == '>') literal = "}";
    else if (c == '\\') {
        const char* p = text + 1;
        int n = escape(out, lim, p);
        *end = p;
        return endtext(out, n);
    } else if (c != '%') {
        *end = text;  // the percent sign stands for itself; the character is left
    }
    putbytes(out, lim, 0, literal, 1);
    return endtext(out, 1);
}

int expandto(char* out, const char* lim, const char* text, const char** end, bool braced) {
    const char* p = text;
    int n = 0;
    // Every brace inside the text is counted, so nested pairs are copied and only the matching }
    // ends a braced text.
    int depth = 1;
    for (;;) {
        char c = *p;
        // In a braced text, reaching the NUL before the matching } sets parse.unclosed and reports
        // the error; in an unbraced text the NUL simply ends it.
        if (c == '\0') {
            if (braced) {
                parse.unclosed = 1;
                exprerror("'}' expected: {%s", text);
            }
            break;
        }
        if (c == '%') {
            // The conversion writes after the n bytes already produced, and p moves to where the
            // conversion ended.
            n += pctto(at(out, n), lim, p + 1, &p);
            continue;
        }
        if (braced && c == '{') depth++;
        if (braced && c == '}' && --depth == 0) {
            p++;
            break;
        }
        // A whole multibyte character is copied at once, so its later bytes are never examined as
        // braces or %.
        int k = charlen(p);
        n += putbytes(out, lim, n, p, k);
        p += k;
    }
    if (end) *end = p;
    return endtext(out, n);
}

int expandnto(char* out, const char* lim, const char* text, std::size_t len) {
    const char* p = text;
    const char* stop = text + len;
    int n = 0;
    while (p < stop && *p != '\0') {
        if (*p == '%') {
            const char* e;
            // The conversion may read past len, since it stops only at its own end. Its result is
            // kept only if it ended within the length.
            int k = pctto(at(out, n), lim, p + 1, &e);
            if (e > stop) break;  // the conversion ran past the length: dropped
            n += k;
            p = e;
            continue;
        }
        int k = charlen(p);
        // A character cut by the length is truncated to the bytes before stop.
        if (k > stop - p) k = static_cast<int>(stop - p);
        n += putbytes(out, lim, n, p, k);
        p += k;
    }
    return endtext(out, n);
}

}  // namespace zam
