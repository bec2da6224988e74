// UTF-8 conversion for the stream edges: ASCII runs copied a word at a time, lookup
// tables filled from iconv on first sight of each character, the user-defined codes given
// to what Shift-JIS cannot hold, and the tests of text and locale for UTF-8.
#include "platform/utf8.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <new>
#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/process.h"
#include "platform/stream.h"

namespace zam {

void (*onuserfull)() = nullptr;
void (*onusercode)(unsigned code, std::uint32_t cp, UniKind kind) = nullptr;
unsigned (*halfwidthform)(unsigned code) = nullptr;

namespace {

constexpr std::size_t formcount = 128 + 0x8000;   // single bytes 0x80..0xFF, then pairs

inline bool islead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool istrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

inline std::size_t formindex(unsigned code) { return code < 0x100 ? code - 0x80 : 128 + (code - 0x8000); }

// The codes the table of UTF-8 forms has an entry for: single bytes from 0x80 and pairs of
// a lead byte and a trail byte. Only these are ever stored there, so that the loop of
// encode can take any two bytes from a lead byte on as an index and find an empty entry
// for a pair that is no code.
inline bool tablecode(unsigned code) {
    if (code < 0x80 || code > 0xFFFF) return false;
    return code <= 0xFF || (islead(static_cast<unsigned char>(code >> 8)) &&
                            istrail(static_cast<unsigned char>(code)));
}

inline bool isusercode(unsigned code) {
    return code >= Utf8Codec::userfirst && code <= Utf8Codec::userlast && istrail(code & 0xFF);
}

// Index of a user-defined code: ten lead bytes of 188 trail bytes each.
inline int userindex(unsigned code) {
    unsigned t = code & 0xFF;
    return static_cast<int>(((code >> 8) - 0xF0) * 188 + (t < 0x80 ? t - 0x40 : t - 0x80 + 63));
}

inline unsigned usercode(int k) {
    unsigned t = static_cast<unsigned>(k % 188);
    return (0xF0u + static_cast<unsigned>(k / 188)) << 8 | (t < 63 ? 0x40 + t : 0x80 + t - 63);
}

// Length of the UTF-8 sequence at p (n bytes available): 1..4 when valid, 0 when p[0]
// starts no valid sequence (overlong forms and surrogates included), -1 when the bytes
// begin a valid sequence that n cuts short.
[[gnu::always_inline]] inline int seqlen(const unsigned char* p, std::size_t n) {
    unsigned char b = p[0], lo = 0x80, hi = 0xBF;
    int len;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (int k = 1; k < len; k++) {
        if (static_cast<std::size_t>(k) >= n) return -1;
        if (p[k] < lo || p[k] > hi) return 0;
        lo = 0x80;
        hi = 0xBF;
    }
    return len;
}

// Inline: decode runs it for every character outside ASCII.
[[gnu::always_inline]] inline std::uint32_t codepoint(const unsigned char* p, int len) {
    if (len == 2) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    if (len == 3) return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
}

// One conversion through iconv; the number of bytes written, 0 when it fails.
std::size_t convertone(void* cd, const unsigned char* in, std::size_t n, unsigned char* out,
                       std::size_t cap) {
    auto* ip = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    auto* op = reinterpret_cast<char*>(out);
    std::size_t il = n, ol = cap;
    std::size_t r = iconv(static_cast<iconv_t>(cd), &ip, &il, &op, &ol);
    if (r == static_cast<std::size_t>(-1) || il != 0) {
        // Both encodings are stateless; a failed call is reset all the same, so that
        // nothing of it can reach the next one.
        iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    return cap - ol;
}

// The table from code points to codes (tosjis_) keeps each code as the bytes it is
// written with, read as one 16-bit number: the lead byte, then the trail byte, or a single
// byte followed by 0 (a trail byte is never 0). The decode loop stores the number as it
// is and moves on by one byte or two.
inline std::uint16_t codebytes(unsigned code) {
    unsigned char b[2] = {static_cast<unsigned char>(code > 0xFF ? code >> 8 : code),
                          static_cast<unsigned char>(code > 0xFF ? code : 0)};
    std::uint16_t v;
    std::memcpy(&v, b, 2);
    return v;
}

inline unsigned bytescode(std::uint16_t v) {
    unsigned char b[2];
    std::memcpy(b, &v, 2);
    return b[1] != 0 ? static_cast<unsigned>(b[0]) << 8 | b[1] : b[0];
}

// The place of a code point in tosjis_. For a three-byte sequence, lead byte 0xE0 | x,
// then 0x80 | y and 0x80 | z, the bytes shifted into place and joined by exclusive or,
// (b0 << 12 ^ b1 << 6 ^ b2) & 0xFFFF, give x << 12 | y << 6 | z with the marker bits 0x2000
// and 0x0080 flipped: the code point's place without masking the marker bits out.
inline std::size_t cpslot(std::uint32_t cp) { return cp ^ 0x2080; }

// Copies the ASCII bytes at the start of src, at most n, to dst and returns how many
// there were. Eight bytes are looked at and copied at once; the word that holds the
// first byte of 0x80 or more is copied whole (dst has room for n bytes), and the count
// stops at that byte.
[[gnu::always_inline]] inline std::size_t asciirun(const unsigned char* src, std::size_t n,
                                                   unsigned char* dst) {
    constexpr std::uint64_t high = 0x8080808080808080u;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, src + k, 8);
        std::memcpy(dst + k, &w, 8);
        if (std::uint64_t h = w & high) {
            if constexpr (std::endian::native == std::endian::little)
                return k + static_cast<std::size_t>(std::countr_zero(h)) / 8;
            else
                return k + static_cast<std::size_t>(std::countl_zero(h)) / 8;
        }
    }
    for (; k < n && src[k] < 0x80; ++k) dst[k] = src[k];
    return k;
}

}  // namespace

namespace {

// Zeroed memory for a table. The C library hands blocks this large out as fresh pages of
// the system, already zero, so the parts of a table never used take no memory: a run
// over ASCII alone leaves both tables untouched. Failure goes to the handler of failed
// allocations, as new would.
void* zeroed(std::size_t count, std::size_t size) {
    for (;;) {
        if (void* p = std::calloc(count, size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

Utf8Codec::Utf8Codec()
    : tosjis_(static_cast<std::uint16_t*>(zeroed(0x10000, sizeof(std::uint16_t)))),
      toutf8_(static_cast<Utf8Form*>(zeroed(formcount, sizeof(Utf8Form)))) {
    iconv_t to = iconv_open("CP932", "UTF-8");
    iconv_t from = iconv_open("UTF-8", "CP932");
    if (to != reinterpret_cast<iconv_t>(-1)) toiconv_ = to;
    if (from != reinterpret_cast<iconv_t>(-1)) fromiconv_ = from;
}

Utf8Codec::~Utf8Codec() {
    if (toiconv_) iconv_close(static_cast<iconv_t>(toiconv_));
    if (fromiconv_) iconv_close(static_cast<iconv_t>(fromiconv_));
}

// Gives the next free user-defined code to a character or byte (cp 0), remembering its
// bytes and its kind.
unsigned Utf8Codec::assign(const unsigned char* seq, std::size_t len, std::uint32_t cp) {
    if (nextuser_ == usercount) {
        if (!toldfull_ && onuserfull) {
            toldfull_ = true;
            onuserfull();
        }
        return fullcode;
    }
    Utf8Form& f = user_[static_cast<std::size_t>(nextuser_)];
    f.len = static_cast<unsigned char>(len);
    std::memcpy(f.b, seq, len);
    UniKind kind = cp != 0 ? unikind(cp) : UniKind::ambig;
    kinds_[static_cast<std::size_t>(nextuser_)] = kind;
    unsigned code = usercode(nextuser_++);
    toutf8_[formindex(code)] = f;   // what encode finds for the code from now on
    if (onusercode) onusercode(code, cp, kind);
    return code;
}

unsigned Utf8Codec::usercodeat(int k) { return usercode(k); }

UniKind Utf8Codec::userkind(unsigned code) const {
    return kinds_[static_cast<std::size_t>(userindex(code))];
}

std::uint32_t Utf8Codec::codepointof(unsigned code) {
    if (code < 0x80) return code;
    const Utf8Form& f = form(code);
    if (f.len == 0 || f.len > 4) return 0;
    int len = seqlen(f.b, f.len);
    if (len != f.len) return 0;
    return len == 1 ? f.b[0] : codepoint(f.b, len);
}

// The code of a character seen in UTF-8. A character keeps iconv's code only when that
// code converts back to the same character: several characters share one code (the wave
// dash and the full-width tilde, the yen sign and the backslash), and the user-defined
// area is handed out by this codec.
unsigned Utf8Codec::lookup(std::uint32_t cp, const unsigned char* seq, std::size_t len) {
    if (cp >= 0x10000) {
        auto it = astral_.find(cp);
        if (it != astral_.end()) return it->second;
        unsigned code = assign(seq, len, cp);
        astral_.emplace(cp, static_cast<std::uint16_t>(code));
        return code;
    }
    if (std::uint16_t v = tosjis_[cpslot(cp)]) return bytescode(v);
    unsigned char out[4];
    std::size_t k = convertone(toiconv_, seq, len, out, sizeof out);
    unsigned code = k == 1 ? out[0] : k == 2 ? static_cast<unsigned>(out[0]) << 8 | out[1] : 0;
    bool same = false;
    if (code >= 0x80 && !isusercode(code)) {
        const Utf8Form& f = form(code);
        same = f.len == len && std::memcmp(f.b, seq, len) == 0;
    }
    if (!same) code = assign(seq, len, cp);
    tosjis_[cpslot(cp)] = codebytes(code);
    return code;
}

// The UTF-8 form of a code of 0x80 or more: the bytes a user-defined code was given for,
// else iconv's form, else the form of the character a two-byte half-width code stands for.
// The table holds the first two (assign puts a user-defined code's bytes there).
const Utf8Codec::Utf8Form& Utf8Codec::form(unsigned code) {
    if (tablecode(code)) {
        const Utf8Form& f = toutf8_[formindex(code)];
        if (f.len - 1u < 4u) return f;
    }
    return formslow(code);
}

// A code the table has no form for: iconv once more, then the half-width code's character.
const Utf8Codec::Utf8Form& Utf8Codec::formslow(unsigned code) {
    if (isusercode(code) && userindex(code) < nextuser_)
        return user_[static_cast<std::size_t>(userindex(code))];
    // A code outside the table (no lead byte, no trail byte) is worked out every time.
    Utf8Form& f = tablecode(code) ? toutf8_[formindex(code)] : (other_ = Utf8Form{});
    if (f.len != 0) return f;
    unsigned char in[2] = {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
    bool pair = code > 0xFF;
    std::size_t k = convertone(fromiconv_, pair ? in : in + 1, pair ? 2 : 1, f.b, sizeof f.b);
    if (k > 0) {
        f.len = static_cast<unsigned char>(k);
        return f;
    }
    f.len = 0xFF;
    if (code >= 0x8540 && code <= 0x869E && halfwidthform) {
        unsigned alt = halfwidthform(code);
        if (alt >= 0x80 && !(alt >= 0x8540 && alt <= 0x869E)) f = form(alt);
        else if (alt > 0 && alt < 0x80) {
            f.len = 1;
            f.b[0] = static_cast<unsigned char>(alt);
        }
    }
    return f;
}

// ASCII runs are copied as they are; every other character is a lookup in tosjis_, or
// lookup() for what the table does not hold yet. The loop keeps two bytes of room, as a
// character may take two.
std::size_t Utf8Codec::decode(const unsigned char* src, std::size_t n, std::size_t& used,
                              unsigned char* dst, std::size_t cap, bool atend) {
    std::size_t i = 0, o = 0;
    while (i < n && o + 2 <= cap) {
        unsigned char b = src[i];
        if (b < 0x80) {
            std::size_t k = asciirun(src + i, std::min(n - i, cap - 1 - o), dst + o);
            i += k;
            o += k;
            continue;
        }
            // Three-byte characters the table holds, one after another: kana and kanji,
        // nearly every character of Japanese text, without the general checks below.
        // Leads 0xE1..0xEF: no overlong form is possible, and the table has no entry for
        // a surrogate (0xED 0xA0..), which ends the loop as an unknown character does.
        if (b >= 0xE1 && b <= 0xEF) {
            const unsigned char* p = src + i;
            unsigned char* q = dst + o;
            const std::uint16_t* table = tosjis_.get();   // not reloaded after each store
            // Room for left more steps of three bytes in, two out; a run of ASCII between
            // the characters is copied here as well, a byte for a step.
            for (std::size_t left = std::min((n - i) / 3, (cap - o) / 2); left > 0;) {
                unsigned b0 = p[0];
                std::uint16_t tail;   // both bytes after the lead 10xxxxxx: one test
                std::memcpy(&tail, p + 1, 2);
                if ((b0 - 0xE1u > 0xEFu - 0xE1u) | ((tail & 0xC0C0) != 0x8080)) {
                    if (b0 >= 0x80) break;
                    std::size_t k = asciirun(p, left, q);
                    p += k;
                    q += k;
                    left -= k;
                    continue;
                }
                unsigned b1 = p[1], b2 = p[2];
                std::uint16_t v = table[((b0 << 12) ^ (b1 << 6) ^ b2) & 0xFFFF];   // cpslot
                std::memcpy(q, &v, 2);   // room for two: a single byte's 0 is written over
                if (v > 0xFF) [[likely]] {
                    q += 2;
                } else {
                    if (v == 0) break;
                    ++q;
                }
                p += 3;
                --left;
            }
            std::size_t moved = static_cast<std::size_t>(p - (src + i));
            if (moved > 0) {
                i += moved;
                o = static_cast<std::size_t>(q - dst);
                continue;
            }
        }
        int len = seqlen(src + i, n - i);
        if (len < 0 && !atend) break;
        unsigned code;
        if (len > 0) {
            std::uint32_t cp = codepoint(src + i, len);
            code = cp < 0x10000 ? bytescode(tosjis_[cpslot(cp)]) : 0;
            if (code == 0) code = lookup(cp, src + i, static_cast<std::size_t>(len));
        } else {
            len = 1;
            if (!badbyte_[b]) badbyte_[b] = static_cast<std::uint16_t>(assign(src + i, 1, 0));
            code = badbyte_[b];
        }
        if (code > 0xFF) dst[o++] = static_cast<unsigned char>(code >> 8);
        dst[o++] = static_cast<unsigned char>(code);
        i += static_cast<std::size_t>(len);
    }
    used = i;
    return o;
}

// ASCII runs are copied as they are; every other code is a lookup in toutf8_, or form()
// for what the table does not hold yet. The loop keeps four bytes of room, as a code
// may take four.
std::size_t Utf8Codec::encode(const unsigned char* src, std::size_t n, std::size_t& used,
                              unsigned char* dst, std::size_t cap, bool atend, bool knownonly) {
    std::size_t i = 0, o = 0;
    while (i < n && o + 4 <= cap) {
        unsigned char b = src[i];
        if (b < 0x80) {
            std::size_t k = asciirun(src + i, std::min(n - i, cap - 3 - o), dst + o);
            i += k;
            o += k;
            continue;
        }
        // Double-byte codes the table holds, one after another, without the general
        // checks below. Any two bytes from a lead byte on index the table: a pair that
        // is no code finds an empty entry (see tablecode) and ends the loop.
        if (islead(b)) {
            const unsigned char* p = src + i;
            unsigned char* q = dst + o;
            const Utf8Form* table = toutf8_.get();   // not reloaded after each store
            // Room for left more steps of two bytes in, four out; a run of ASCII between
            // the codes is copied here as well, two bytes for a step.
            for (std::size_t left = std::min((n - i) / 2, (cap - o) / 4); left > 0;) {
                unsigned p0 = p[0];
                if (p0 < 0x80) {
                    std::size_t k = asciirun(p, 2 * left, q);
                    p += k;
                    q += k;
                    left -= (k + 1) / 2;
                    continue;
                }
                const Utf8Form& f = table[(p0 << 8 | p[1]) - 0x8000 + 128];
                unsigned len = f.len;
                std::memcpy(q, f.b, 4);   // room for four: what is past len is written over
                if (len - 1u >= 4u) break;
                q += len;
                p += 2;
                --left;
            }
            std::size_t moved = static_cast<std::size_t>(p - (src + i));
            if (moved > 0) {
                i += moved;
                o = static_cast<std::size_t>(q - dst);
                continue;
            }
        }
        unsigned code = b;
        std::size_t k = 1;
        if (islead(b)) {
            if (i + 1 == n && !atend) break;
            if (i + 1 < n && istrail(src[i + 1])) {
                code = static_cast<unsigned>(b) << 8 | src[i + 1];
                k = 2;
            }
        }
        const Utf8Form* f = &toutf8_[formindex(code)];
        if (f->len - 1u >= 4u) {
            if (knownonly && f->len == 0) break;
            f = &formslow(code);
        }
        if (f->len == 0xFF) {
            // No UTF-8 form: a byte the formatter made (the blank 0xA0 of sk, a lead byte
            // left alone) is written as a character, so the output stays UTF-8: 0xA0 as
            // the no-break space, anything else as the replacement character.
            const char* rep = code == 0xA0 ? "\xC2\xA0" : "\xEF\xBF\xBD";
            std::size_t rn = std::strlen(rep);
            std::memcpy(dst + o, rep, rn);
            o += rn;
        } else {
            std::memcpy(dst + o, f->b, 4);
            o += f->len;
        }
        i += k;
    }
    used = i;
    return o;
}

int Utf8Codec::encodedlength(unsigned code) {
    if (code < 0x80) return 1;
    const Utf8Form& f = form(code);
    if (f.len == 0xFF) return code == 0xA0 ? 2 : 3;   // as encode writes it
    return f.len;
}

std::size_t Utf8Codec::encodedsize(const unsigned char* p, std::size_t n) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < n;) {
        unsigned code = p[i++];
        if (islead(static_cast<unsigned char>(code)) && i < n && istrail(p[i])) code = code << 8 | p[i++];
        size += static_cast<std::size_t>(encodedlength(code));
    }
    return size;
}

namespace {

// A whole text through one of the buffer conversions, a buffer at a time.
template <class Step>
std::string convertall(std::string_view s, Step step) {
    std::string out;
    unsigned char buf[256];
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size();
    while (n > 0) {
        std::size_t used;
        std::size_t k = step(p, n, used, buf, sizeof buf);
        out.append(reinterpret_cast<char*>(buf), k);
        p += used;
        n -= used;
    }
    return out;
}

}  // namespace

std::string Utf8Codec::decode(std::string_view s) {
    return convertall(s, [this](const unsigned char* p, std::size_t n, std::size_t& used,
                                unsigned char* buf, std::size_t room) {
        return decode(p, n, used, buf, room, true);
    });
}

std::string Utf8Codec::encode(std::string_view s) {
    return convertall(s, [this](const unsigned char* p, std::size_t n, std::size_t& used,
                                unsigned char* buf, std::size_t room) {
        return encode(p, n, used, buf, room, true);
    });
}

Utf8Codec* utf8codec() {
    static std::unique_ptr<Utf8Codec> codec = [] {
        auto c = std::make_unique<Utf8Codec>();
        if (!c->ready()) c.reset();
        return c;
    }();
    return codec.get();
}

bool looksutf8(const unsigned char* p, std::size_t n, bool cut) {
    bool multi = false;
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        int len = seqlen(p + i, n - i);
        if (len < 0) return cut && multi;
        if (len == 0) return false;
        multi = true;
        i += static_cast<std::size_t>(len);
    }
    return multi;
}

bool isutf8(std::string_view s) {
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < s.size()) {
        int len = seqlen(p + i, s.size() - i);
        if (len <= 0) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

std::string tosystem(std::string_view text) {
    Utf8Codec* codec = utf8streams ? utf8codec() : nullptr;
    return codec ? codec->encode(text) : std::string(text);
}

std::string fromsystem(std::string_view text) {
    Utf8Codec* codec = utf8streams ? utf8codec() : nullptr;
    return codec ? codec->decode(text) : std::string(text);
}

int codingline(int fd) {
    char buf[256];
    ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n <= 0) return -1;
    std::string_view first(buf, static_cast<std::size_t>(n));
    first = first.substr(0, first.find('\n'));
    std::string low(first);
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::size_t at = low.find("coding:");
    if (at == std::string::npos) return -1;
    at = low.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos) return -1;
    std::size_t end = low.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-", at);
    std::string name = low.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (name == "utf-8" || name == "utf8") return 1;
    for (const char* sj : {"shift_jis", "shift-jis", "sjis", "cp932", "windows-31j", "ms932"})
        if (name == sj) return 0;
    return -1;
}

bool localeutf8() {
    static const bool utf8 = [] {
        const char* now = std::setlocale(LC_CTYPE, nullptr);
        std::string saved = now ? now : "C";
        bool yes = false;
        if (std::setlocale(LC_CTYPE, "")) {
            const char* cs = nl_langinfo(CODESET);
            yes = cs && (strcasecmp(cs, "UTF-8") == 0 || strcasecmp(cs, "UTF8") == 0);
        }
        std::setlocale(LC_CTYPE, saved.c_str());
        return yes;
    }();
    return utf8;
}

bool consoleutf8(int fd) {
    return isconsole(fd) && localeutf8();
}

namespace {

bool stderrconsole = false;   // stderr is a terminal whose locale is UTF-8

// The write function of the replaced stderr: one call per formatted piece.
ssize_t stderrwrite(void*, const char* buf, std::size_t n) {
    std::string_view text(buf, n);
    Utf8Codec* codec = utf8streams || stderrconsole ? utf8codec() : nullptr;
    // In UTF-8 mode every text of the program is Shift-JIS inside; on a UTF-8 terminal
    // a text that is UTF-8 already (a name from the command line) goes out as it is.
    if (!codec || (!utf8streams && isutf8(text))) {
        writeall(2, buf, n);
    } else {
        std::string out = codec->encode(text);
        writeall(2, out.data(), out.size());
    }
    if (::isatty(2)) notettywrite(buf, n, true);
    return static_cast<ssize_t>(n);
}

void replacestderr() {
    static bool done = false;
    if (done) return;
    done = true;
    cookie_io_functions_t io{nullptr, stderrwrite, nullptr, nullptr};
    if (FILE* f = fopencookie(nullptr, "w", io)) {
        std::setvbuf(f, nullptr, _IONBF, 0);
        stderr = f;
    }
}

}  // namespace

void convertstderr(bool console) {
    stderrconsole = console;
    replacestderr();
}

}  // namespace zam
