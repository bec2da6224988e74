// Shift-JIS string helpers and the half-width/full-width conversions. Owns the two
// conversion tables that `hz` can change.
#include "input/sjis.h"

#include <array>
#include <cstring>
#include <iterator>

namespace zam {

namespace {

// Full-width forms of ASCII 0x20..0x7E, in order.
constexpr unsigned short zendefault[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0..7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ A..G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H..O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P..W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X Y Z [ \ ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // ` a..g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h..o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p..w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // x y z { | } ~
};

// Full-width forms of the half-width katakana 0xA1..0xDF, in order.
constexpr unsigned short kanadefault[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,  // 0xA1..
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,  // 0xA9..
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,  // 0xB1..
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,  // 0xB9..
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,  // 0xC1..
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,  // 0xC9..
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,  // 0xD1..
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,          // 0xD9..0xDF
};

// Half-width kana that take the voiced mark 0xDE, and their full-width voiced forms.
constexpr unsigned char voicedbase[21] = {
    0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
};
constexpr unsigned short voicedzen[21] = {
    0x8394, 0x834B, 0x834D, 0x834F, 0x8351, 0x8353, 0x8355, 0x8357, 0x8359, 0x835B, 0x835D,
    0x835F, 0x8361, 0x8364, 0x8366, 0x8368, 0x836F, 0x8372, 0x8375, 0x8378, 0x837B,
};
// Half-width kana that take the semi-voiced mark 0xDF, and their full-width forms.
constexpr unsigned char semibase[5] = {0xCA, 0xCB, 0xCC, 0xCD, 0xCE};
constexpr unsigned short semizen[5] = {0x8370, 0x8373, 0x8376, 0x8379, 0x837C};

// Full-width forms of the two-byte half-width codes 0x85DE..0x85FC and 0x8690..0x869E.
constexpr unsigned short w85de[31] = {
    0x8390, 0x8391, 0x838E, 0x8395, 0x8396, 0x8394, 0x834B, 0x834D, 0x834F, 0x8351, 0x8353,
    0x8355, 0x8357, 0x8359, 0x835B, 0x835D, 0x835F, 0x8361, 0x8364, 0x8366, 0x8368, 0x836F,
    0x8370, 0x8372, 0x8373, 0x8375, 0x8376, 0x8378, 0x8379, 0x837B, 0x837C,
};
constexpr unsigned short w8690[15] = {
    0x814C, 0x814E, 0x8165, 0x8167, 0x816B, 0x816C, 0x8171, 0x8172,
    0x8173, 0x8174, 0x8177, 0x8178, 0x8179, 0x817A, 0x815C,
};

// The two conversion tables, each a NUL-terminated string of double-byte codes so
// that entry i is the character at bytes 2i and 2i + 1.
template <std::size_t N>
constexpr std::array<char, N * 2 + 1> maketable(const unsigned short (&codes)[N]) {
    std::array<char, N * 2 + 1> table{};
    for (std::size_t i = 0; i < N; i++) {
        table[2 * i] = static_cast<char>(codes[i] >> 8);
        table[2 * i + 1] = static_cast<char>(codes[i] & 0xFF);
    }
    return table;
}
constinit std::array<char, 95 * 2 + 1> zentab = maketable(zendefault);
constinit std::array<char, 63 * 2 + 1> kanatab = maketable(kanadefault);

// Table entry i as a code.
Code entry(const char* table, std::size_t i) {
    auto* u = reinterpret_cast<const unsigned char*>(table + 2 * i);
    return (static_cast<Code>(u[0]) << 8) | u[1];
}

// Position of the first entry equal to c, or -1.
int findentry(const char* table, Code c) {
    for (std::size_t i = 0; table[2 * i] != '\0'; i++)
        if (entry(table, i) == c) return static_cast<int>(i);
    return -1;
}

// Only symbols, digits, Latin letters, kana and user codes are looked up backwards.
bool reversible(Code c) {
    return (c >= 0x8140 && c <= 0x829D) || (c >= 0x8340 && c <= 0x839E) || c >= 0xEA9F;
}

bool issymbyte(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           b == '_' || b == '$';
}

constexpr const char* defaultset = " \f\n\r\t\v";

// Bytes of the character at p when the text ends at end (a lead byte in the last
// position stands alone).
std::size_t charlenin(const char* p, const char* end) {
    return end - p >= 2 && charlen(p) == 2 ? 2 : 1;
}

// Length of the leading run of characters whose membership in the set is want.
std::size_t leadspan(const char* s, const char* set, bool want) {
    if (set == nullptr) set = defaultset;
    const char* p = s;
    while (*p != '\0') {
        const char* q = p;
        if (incharset(getcode(q), set) != want) break;
        p = q;
    }
    return static_cast<std::size_t>(p - s);
}

// Bytes at the end of the first len bytes taken by characters whose membership is
// want. Characters are found walking forward from the start, so a trail byte is never
// taken for a character; a NUL ends the run.
std::size_t trailspan(const char* s, std::size_t len, const char* set, bool want) {
    if (set == nullptr) set = defaultset;
    const char* end = s + len;
    const char* runstart = s;
    for (const char* p = s; p < end;) {
        std::size_t n = charlenin(p, end);
        const char* q = p;
        Code c = n == 2 ? getcode(q) : static_cast<unsigned char>(*p);
        p += n;
        if (c == 0 || incharset(c, set) != want) runstart = p;
    }
    return static_cast<std::size_t>(end - runstart);
}

}  // namespace

void resetzentables() {
    zentab = maketable(zendefault);
    kanatab = maketable(kanadefault);
}

Code zenof(Code half) {
    if (half >= 0x20 && half <= 0x7E) return entry(zentab.data(), half - 0x20);
    if (half >= 0xA1 && half <= 0xDF) return entry(kanatab.data(), half - 0xA1);
    return 0;
}

const char* backsp(const char* begin, const char* end) {
    while (end > begin && isblankbyte(end[-1])) end--;
    return end;
}

std::size_t trimspn(char* s, std::size_t len) {
    len = static_cast<std::size_t>(backsp(s, s + len) - s);
    s[len] = '\0';
    return len;
}

std::size_t trimsp(char* s) {
    return trimspn(s, std::strlen(s));
}

const char* skipsym(const char* s) {
    while (issymbyte(static_cast<unsigned char>(*s))) s++;
    return s;
}

const char* skipname(const char* s) {
    for (;;) {
        auto b = static_cast<unsigned char>(*s);
        if (b >= 0x80) {
            s += charlen(s);   // any byte from 0x80 up, with its trail byte when paired
        } else if (issymbyte(b)) {
            s++;               // a single byte: never a lead byte
        } else {
            return s;
        }
    }
}

const char* skipdigit(const char* s) {
    while (*s >= '0' && *s <= '9') s++;
    return s;
}

const char* skipxdigit(const char* s) {
    while ((*s >= '0' && *s <= '9') || (*s >= 'a' && *s <= 'f') || (*s >= 'A' && *s <= 'F')) s++;
    return s;
}

bool incharset(Code c, const char* set) {
    while (*set != '\0')
        if (getcode(set) == c) return true;
    return false;
}

const char* lastchar(const char* s, std::size_t len) {
    const char* end = s + len;
    const char* last = s;
    for (const char* p = s; p < end; p += charlenin(p, end)) last = p;
    return last;
}

std::size_t jspn(const char* s, const char* set) {
    return leadspan(s, set, true);
}

std::size_t jcspn(const char* s, const char* set) {
    return leadspan(s, set, false);
}

std::size_t jrspn(const char* s, std::size_t len, const char* set) {
    return trailspan(s, len, set, true);
}

std::size_t jrcspn(const char* s, std::size_t len, const char* set) {
    return trailspan(s, len, set, false);
}

std::size_t copystr(char* dst, const char* src) {
    std::size_t len = src ? std::strlen(src) : 0;
    return copybytes(dst, src, len);
}

std::size_t copyrange(char* dst, const char* begin, const char* end) {
    return copybytes(dst, begin, static_cast<std::size_t>(end - begin));
}

std::size_t copybytes(char* dst, const char* src, std::size_t len) {
    if (len > 0) std::memmove(dst, src, len);
    dst[len] = '\0';
    return len;
}

Code tozen(Code c) {
    if (c >= 0x20 && c <= 0x7E) return entry(zentab.data(), c - 0x20);
    if (c >= 0xA1 && c <= 0xDF) return entry(kanatab.data(), c - 0xA1);
    return c;
}

Code tozena(Code c) {
    return c >= 0x20 && c <= 0x7E ? entry(zentab.data(), c - 0x20) : c;
}

Code tozenk(Code c, Code next, Code& used) {
    used = 0;
    if (c >= 0xE0) return c;
    if (next == 0xDF) {
        for (std::size_t i = 0; i < std::size(semibase); i++)
            if (semibase[i] == c) {
                used = 0xDF;
                return semizen[i];
            }
    } else if (next == 0xDE) {
        for (std::size_t i = 0; i < std::size(voicedbase); i++)
            if (voicedbase[i] == c) {
                used = 0xDE;
                return voicedzen[i];
            }
    }
    return tozen(c);
}

Code tohana(Code c) {
    if (!reversible(c)) return c;
    int p = findentry(zentab.data(), c);
    return p >= 0 ? 0x20 + static_cast<Code>(p) : c;
}

Code tohan(Code c) {
    if (!reversible(c)) return c;
    int p = findentry(zentab.data(), c);
    if (p >= 0) return 0x20 + static_cast<Code>(p);
    p = findentry(kanatab.data(), c);
    return p >= 0 ? 0xA1 + static_cast<Code>(p) : c;
}

Code tohank(Code c, Code& mark) {
    mark = 0;
    if (!reversible(c)) return c;
    for (std::size_t i = 0; i < std::size(semizen); i++)
        if (semizen[i] == c) {
            mark = 0xDF;
            return semibase[i];
        }
    for (std::size_t i = 0; i < std::size(voicedzen); i++)
        if (voicedzen[i] == c) {
            mark = 0xDE;
            return voicedbase[i];
        }
    return tohan(c);
}

Code setzen(Code half, Code full) {
    char* slot;
    if (half >= 0x20 && half <= 0x7E) slot = zentab.data() + 2 * (half - 0x20);
    else if (half >= 0xA1 && half <= 0xDF) slot = kanatab.data() + 2 * (half - 0xA1);
    else return 0;
    // Codes above 0xFFFF are not characters and could not be stored in two bytes.
    if (full < 0x8140 || (full >= 0x829E && full <= 0x833F) ||
        (full >= 0x839F && full <= 0xEA9E) || full > 0xFFFF)
        return 0;
    Code old = entry(slot, 0);
    putcode(slot, full);
    return old;
}

Code ank2w(Code c) {
    if (c == 0x20) return 0x8640;
    if (c >= 0x21 && c <= 0x5F) return c + 0x851F;
    if (c >= 0x60 && c <= 0x7E) return c + 0x8520;
    if (c >= 0xA1 && c <= 0xDF) return c + 0x84FE;
    return c;
}

Code w2ank(Code c) {
    if (c == 0x8640) return 0x20;
    if (c >= 0x859F && c <= 0x85DD) return c - 0x84FE;
    if (c >= 0x8580 && c <= 0x859E) return c - 0x8520;
    if (c >= 0x8540 && c <= 0x857E) return c - 0x851F;
    return c;
}

Code w2zen(Code c) {
    if (c == 0x8640) return 0x8140;
    if (c <= 0x85DD) return tozen(w2ank(c));
    if (c <= 0x85FC) return w85de[c - 0x85DE];
    if (c <= 0x867E) return c + 0x5F;
    if (c <= 0x868F) return c + 0x5E;
    if (c <= 0x869E) return w8690[c - 0x8690];
    return c;
}

Code sjistojis(Code c, OutsideJis outside) {
    unsigned hi = c >> 8, lo = c & 0xFF;
    bool masked = outside == OutsideJis::masked;
    if (!masked && (c > 0xFFFF || !isleadbyte(static_cast<unsigned char>(hi)) ||
                    !istrailbyte(static_cast<unsigned char>(lo))))
        return 0;
    hi = (hi - (hi <= 0x9F ? 0x71 : 0xB1)) * 2 + 1;
    if (lo > 0x7F) --lo;
    if (lo >= 0x9E) {
        lo -= 0x7D;
        ++hi;
    } else {
        lo -= 0x1F;
    }
    if (hi >= 0x21 && hi <= 0x7E) return hi << 8 | lo;
    return masked ? (hi & 0xFF) << 8 | (lo & 0xFF) : 0;
}

Code jistosjis(Code c) {
    unsigned j1 = c >> 8, j2 = c & 0xFF;
    if (c > 0xFFFF || j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
    unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    return s1 << 8 | s2;
}

char* romandigit(char* buf, char one, char five, char ten, int digit) {
    if (digit == 4 && five != 0) {
        *buf++ = one;
        *buf++ = five;
    } else if (digit == 9 && ten != 0) {
        *buf++ = one;
        *buf++ = ten;
    } else {
        if (five != 0 && digit >= 5) {
            *buf++ = five;
            digit -= 5;
        }
        for (; digit > 0; digit--) *buf++ = one;
    }
    return buf;
}

}  // namespace zam
