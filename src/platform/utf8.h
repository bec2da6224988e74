// UTF-8 at the stream edges: converts between UTF-8 and the Shift-JIS codes the
// formatter works on, with glibc's iconv (CP932) as the mapping. Owns the one codec
// that every converting stream shares, so a character read in is written back the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/unikind.h"

namespace zam {

// Characters that Shift-JIS cannot hold, and bytes that are not UTF-8, are given free
// codes of the user-defined area for the run and written back as they came. Runs of
// ASCII pass through a word at a time. Any other character is looked up through iconv
// once, at its first sight, and kept in two tables (code point to code, code to UTF-8
// bytes), so from then on it costs one table lookup each way.
class Utf8Codec {
public:
    static constexpr unsigned userfirst = 0xF040, userlast = 0xF9FC;
    static constexpr int usercount = 10 * 188;   // codes 0xF040..0xF9FC
    static constexpr unsigned fullcode = 0x81AC; // stands for characters past the area

    Utf8Codec();
    ~Utf8Codec();
    Utf8Codec(const Utf8Codec&) = delete;
    Utf8Codec& operator=(const Utf8Codec&) = delete;

    // UTF-8 to Shift-JIS: converts from src (n bytes) into dst (cap bytes, at least 4);
    // returns the bytes written and sets used to the bytes consumed. Unless atend, an
    // incomplete sequence at the end of src is left for the next call.
    std::size_t decode(const unsigned char* src, std::size_t n, std::size_t& used,
                       unsigned char* dst, std::size_t cap, bool atend);
    // Shift-JIS to UTF-8, the same way round; unless atend a lead byte at the end of src
    // waits for its trail byte. Bytes that have no UTF-8 form (the formatter's own, since
    // bytes read in are carried on user-defined codes) become U+00A0 for 0xA0 and U+FFFD
    // otherwise, so every byte written is UTF-8. With knownonly it stops before a
    // character not looked up yet, so it never calls iconv (a signal handler may use it).
    std::size_t encode(const unsigned char* src, std::size_t n, std::size_t& used,
                       unsigned char* dst, std::size_t cap, bool atend, bool knownonly = false);

    // Bytes one code (a byte, or lead byte * 256 + trail byte) takes written as UTF-8,
    // and the bytes a Shift-JIS text takes: what the byte limit of a line counts.
    int encodedlength(unsigned code);
    std::size_t encodedsize(const unsigned char* p, std::size_t n);

    // Convenience forms for short texts (options, messages).
    std::string decode(std::string_view s);
    std::string encode(std::string_view s);

    // False when iconv has no conversion between UTF-8 and CP932.
    bool ready() const { return toiconv_ && fromiconv_; }
    // Number of user-defined codes given out so far.
    int userused() const { return nextuser_; }
    // The k-th user-defined code given out (k below userused()).
    static unsigned usercodeat(int k);
    // What the character behind a user-defined code given out is (see unikind); invalid
    // bytes are ambiguous, as the replacement character that shows them.
    UniKind userkind(unsigned code) const;
    // The code point a code stands for on output; 0 for none (an invalid byte kept).
    std::uint32_t codepointof(unsigned code);

private:
    struct Utf8Form {
        unsigned char len = 0;     // 0: not looked up yet; 0xFF: has no UTF-8 form
        unsigned char b[4] = {};
    };
    unsigned lookup(std::uint32_t cp, const unsigned char* seq, std::size_t len);
    unsigned assign(const unsigned char* seq, std::size_t len, std::uint32_t cp);
    const Utf8Form& form(unsigned code);
    const Utf8Form& formslow(unsigned code);

    struct FreeTable {
        void operator()(void* p) const { std::free(p); }
    };
    // Both tables start zeroed; the pages of them never used take no memory (see zeroed).
    // tosjis_: BMP code point -> code as written (see cpslot, codebytes); 0 unknown (always
    // for surrogates and ASCII). toutf8_: codes 0x80..0xFF, then 0x8000..0xFFFF.
    std::unique_ptr<std::uint16_t[], FreeTable> tosjis_;
    std::unique_ptr<Utf8Form[], FreeTable> toutf8_;
    Utf8Form other_;                            // the form of a code outside toutf8_
    std::unordered_map<std::uint32_t, std::uint16_t> astral_;  // planes 1..16
    std::array<std::uint16_t, 256> badbyte_{};  // bytes that are not UTF-8 -> code
    std::array<Utf8Form, usercount> user_{};    // what each user-defined code stands for
    std::array<UniKind, usercount> kinds_{};    // and what kind of character that is
    int nextuser_ = 0;
    bool toldfull_ = false;      // the area was full once; told the user
    void* toiconv_ = nullptr;    // iconv_t: UTF-8 to CP932
    void* fromiconv_ = nullptr;  // iconv_t: CP932 to UTF-8
};

// The shared codec, made on first use; nullptr when iconv cannot convert between UTF-8
// and CP932.
Utf8Codec* utf8codec();

// Called once when the user-defined area is used up; later characters become 0x81AC.
extern void (*onuserfull)();
// Called when a user-defined code is given out, with the code point it stands for (0 for
// an invalid byte) and its kind; the line model learns the code's width from it.
extern void (*onusercode)(unsigned code, std::uint32_t cp, UniKind kind);
// Gives the code a two-byte half-width code stands for (its single-byte or full-width
// form), so that it can be written as UTF-8; installed by a layer that knows the tables.
extern unsigned (*halfwidthform)(unsigned code);

// True when the text holds only valid UTF-8 with at least one multi-byte sequence; a
// sequence cut by the end of the text counts as valid when cut is set.
bool looksutf8(const unsigned char* p, std::size_t n, bool cut);
// True when the text is valid UTF-8 (ASCII included).
bool isutf8(std::string_view s);

// Texts crossing to the system and back: file names, environment values, command lines.
// In UTF-8 mode (utf8streams) the system's texts are UTF-8 and the program's are the
// Shift-JIS codes of the codec, so a name read in comes back out as the same bytes;
// otherwise both are the same bytes.
std::string tosystem(std::string_view text);
std::string fromsystem(std::string_view text);

// The encoding a file names in a coding line of its first line ("coding: utf-8",
// "coding: shift_jis", in any case, also in the -*- form): 1 UTF-8, 0 Shift-JIS, -1 none
// or another name. Looks at the bytes at the start of the file without moving the
// descriptor's offset; a pipe gives -1.
int codingline(int fd);

// True when the locale's code set (LC_CTYPE from the environment) is UTF-8.
bool localeutf8();
// True when the descriptor is a terminal and the locale's code set is UTF-8.
bool consoleutf8(int fd);
// Makes stderr a stream that converts each Shift-JIS text written to it to UTF-8: always
// in UTF-8 mode, and when console is set (a terminal whose locale is UTF-8) for texts that
// are not valid UTF-8 already (a file name from the command line, an ASCII message);
// otherwise the bytes pass unchanged. On a terminal it also records what each text leaves
// on the terminal's line (see notettywrite).
void convertstderr(bool console);

}  // namespace zam
