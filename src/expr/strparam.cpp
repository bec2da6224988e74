// Escapes of string literals and string parameters, and the string-parameter copy
// that literals, character constants and command parameters share.
#include <cstring>

#include "core/diag.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/value.h"
#include "input/sjis.h"
#include "platform/utf8.h"

namespace zam {

namespace {

// The letters of the one-letter escapes and the bytes they stand for, in order.
constexpr char escletters[] = "abfnrtvecsqy";
constexpr char escbytes[] = "\a\b\f\n\r\t\v\x1b\x1c \"\\";
static_assert(sizeof escletters == sizeof escbytes);

int hexvalue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

// Reads up to max digits of the base at p; *count receives how many were read.
unsigned readdigits(const char*& p, int max, int base, int* count) {
    unsigned v = 0;
    int k = 0;
    for (; k < max; k++) {
        int d = hexvalue(*p);
        if (d < 0 || d >= base) break;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        p++;
    }
    *count = k;
    return v;
}

// \x and \X: a byte, or two bytes taken as Shift-JIS, or else as JIS.
int hexescape(char* bytes, const char*& p, int max) {
    const char* digits = p;
    int count;
    unsigned v = readdigits(p, max, 16, &count);
    if (count == 0) return 0;
    if (v < 256) {
        bytes[0] = static_cast<char>(v);
        return 1;
    }
    if (!isleadbyte(static_cast<unsigned char>(v >> 8)) ||
        !istrailbyte(static_cast<unsigned char>(v & 0xFF))) {
        v = jistosjis(v);
        if (v == 0) exprerror("Invalid kanji code: \\x%.*s", count, digits);
    }
    bytes[0] = static_cast<char>(v >> 8);
    bytes[1] = static_cast<char>(v & 0xFF);
    return 2;
}

}  // namespace

int escape(char* out, const char* lim, const char*& p) {
    char bytes[2];
    int n = 0;
    int count;
    char c = *p;
    const char* letter = c != '\0' ? std::strchr(escletters, c) : nullptr;
    if (c == '\0') {
        return 0;                       // a backslash at the very end
    } else if (letter) {
        p++;
        bytes[0] = escbytes[letter - escletters];
        n = 1;
    } else if (c == 'S') {
        p++;
        bytes[0] = '\x81';
        bytes[1] = '\x40';
        n = 2;
    } else if (c == 'x' || c == 'X') {
        p++;
        n = hexescape(bytes, p, c == 'x' ? 4 : 2);
    } else if (c == 'd' || (c >= '0' && c <= '9')) {
        if (c == 'd') p++;
        unsigned v = readdigits(p, 3, 10, &count);
        bytes[0] = static_cast<char>(v % 256);
        n = count > 0 ? 1 : 0;
    } else if (c == 'o') {
        p++;
        unsigned v = readdigits(p, 3, 8, &count);
        bytes[0] = static_cast<char>(v % 256);
        n = count > 0 ? 1 : 0;
    } else if (c == 'z' || c == '\n') {
        p++;
    } else if (c == '\r') {
        p += p[1] == '\n' ? 2 : 1;      // a CR LF line end is one line end
    } else {
        n = charlen(p);                 // the character stands for itself
        std::memcpy(bytes, p, static_cast<std::size_t>(n));
        p += n;
        return putbytes(out, lim, 0, bytes, n);
    }
    // In UTF-8 mode a byte of 128 or more given by its number is that byte exactly, in a
    // printer code as in text: it becomes the code the conversion carries such a byte on,
    // so it is written as given and never pairs with the byte beside it.
    if (n == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80 && settings.uflag) {
        if (Utf8Codec* codec = utf8codec()) {
            std::string carried = codec->decode(std::string_view(bytes, 1));
            return putbytes(out, lim, 0, carried.data(), static_cast<int>(carried.size()));
        }
    }
    return putbytes(out, lim, 0, bytes, n);
}

int strparamto(char* out, const char* lim, const char* text, const char** end, int stop) {
    const char* p = text;
    int n = 0;
    bool quoted = false;
    while (*p != '\0') {
        char c = *p;
        if (!quoted && (stop == 0 ? isblankbyte(c) : stop > 0 && c == stop)) break;
        if (c == '"' && stop != '\'') {
            quoted = !quoted;
            p++;
        } else if (c == '\\') {
            p++;
            n += escape(val.noeval ? nullptr : out + n, lim, p);
        } else {
            int k = charlen(p);
            n += putbytes(out, lim, n, p, k);
            p += k;
        }
    }
    if (end) *end = p;
    return endtext(out, n);
}

int strparam(char* out, std::size_t cap, const char* text, const char** end, int stop) {
    if (val.noeval) return strparamto(nullptr, nullptr, text, end, stop);
    if (cap == 0) fatalmsg("Eval buffer over");
    return strparamto(out, out + cap - 1, text, end, stop);
}

}  // namespace zam
