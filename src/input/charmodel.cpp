// The model of character widths and kinds, kept in line with the commands u and ua and
// with the codes the UTF-8 conversion gives out while text is read.
#include "input/charmodel.h"

#include <bitset>
#include <memory>

#include "core/settings.h"
#include "platform/utf8.h"

namespace zam {

CharModel chars;

namespace {

CharClass classof(UniKind k) {
    switch (k) {
    case UniKind::wide: return cwide;
    case UniKind::word:
    case UniKind::ambigword: return cword;
    case UniKind::narrow: return cnarrow;
    case UniKind::ambig: return cambig;
    case UniKind::mark: return cmark;
    case UniKind::joiner: return cjoiner;
    case UniKind::nobreak: return cnobreak;
    }
    return cwide;
}

inline void setbit(std::array<std::uint64_t, 0x10000 / 64>& bits, Code c, bool on) {
    std::uint64_t bit = std::uint64_t{1} << (c & 63);
    if (on) bits[c >> 6] |= bit;
    else bits[c >> 6] &= ~bit;
}
inline void setnarrow(Code c, bool on) { setbit(chars.narrow, c, on); }

// A code given out by the conversion: its kind, and its width.
void learn(unsigned code, std::uint32_t cp, UniKind kind) {
    if (!chars.utf8) return;
    unsigned t = code & 0xFF;
    unsigned k = ((code >> 8) - 0xF0) * 188 + (t < 0x80 ? t - 0x40 : t - 0x80 + 63);
    CharClass c = classof(kind);
    chars.kinds[k] = c;
    bool joins = c == cmark || c == cjoiner;
    setbit(chars.joining, code, joins);
    setnarrow(code, c != cwide && !joins && (c != cambig || chars.ua));
    if (cp == 0xFEFF) chars.bom = code;
}

// Rows of Shift-JIS that hold characters of ambiguous width; the kanji rows hold none.
bool ambiguousrow(unsigned lead) {
    return (lead >= 0x81 && lead <= 0x87) || lead == 0xED || lead == 0xEE ||
           (lead >= 0xFA && lead <= 0xFC);
}

// The Shift-JIS codes whose characters have an ambiguous width, found once through the
// conversion's own mapping.
const std::bitset<0x10000>& ambiguouscodes(Utf8Codec& codec) {
    static std::unique_ptr<std::bitset<0x10000>> found;
    if (found) return *found;
    found = std::make_unique<std::bitset<0x10000>>();
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!ambiguousrow(lead)) continue;
        for (unsigned t = 0x40; t <= 0xFC; ++t) {
            if (t == 0x7F) continue;
            unsigned code = lead << 8 | t;
            if (code >= 0x8540 && code <= 0x869E) continue;
            std::uint32_t cp = codec.codepointof(code);
            UniKind k = cp != 0 ? unikind(cp) : UniKind::wide;
            if (k == UniKind::ambig || k == UniKind::ambigword) found->set(code);
        }
    }
    return *found;
}

}  // namespace

void syncchars() {
    onusercode = learn;
    bool utf8 = settings.uflag != 0;
    bool ua = utf8 && settings.uaflag != 0;
    Utf8Codec* codec = utf8 ? utf8codec() : nullptr;
    if (!codec) utf8 = ua = false;
    if (utf8 == chars.utf8 && ua == chars.ua) return;
    if (chars.utf8) chars = CharModel{};   // the Shift-JIS model is the model's start
    if (!utf8) return;
    chars.utf8 = true;
    chars.ua = ua;
    chars.userfrom = userfirst;
    for (unsigned lead = userfirst >> 8; lead <= userlast >> 8; ++lead) chars.rows[lead] = 1;
    if (ua) {
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (ambiguousrow(lead)) chars.rows[lead] = 1;
        }
    }
    for (int k = 0; k < codec->userused(); ++k) {
        unsigned code = Utf8Codec::usercodeat(k);
        learn(code, codec->codepointof(code), codec->userkind(code));
    }
    if (!ua) return;
    const auto& amb = ambiguouscodes(*codec);
    for (unsigned c = 0x8140; c < userfirst; ++c) {
        if (amb[c]) setnarrow(c, true);
    }
}

}  // namespace zam
