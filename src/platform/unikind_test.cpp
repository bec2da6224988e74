// The kinds of Unicode characters: width classes, letters against symbols, and the
// characters that join their neighbours.
#include "platform/unikind.h"

#include <gtest/gtest.h>

namespace zam {
namespace {

// Checks unikind against one row per character kind or edge case. ASCII rows take the
// letter-or-not branch and never reach the table. The rest go through the range search, including
// code points beyond the BMP and 0x80, the first code past ASCII, which needs a range starting at
// or before it.
TEST(UniKind, KindsOfCharacters) {
    // Each row pairs a code point with the kind it must get; the name labels the row in a failure
    // message.
    struct Row {
        const char* name;
        std::uint32_t cp;
        UniKind kind;
    } rows[] = {
        {"ASCII letter", 'A', UniKind::word},
        {"ASCII digit", '7', UniKind::word},
        {"ASCII punctuation", '!', UniKind::narrow},
        {"accented letter of ambiguous width", 0x00E9, UniKind::ambigword},   // é
        {"sharp s", 0x00DF, UniKind::ambigword},
        {"narrow accented letter", 0x0107, UniKind::word},                   // ć
        {"Greek letter", 0x03B1, UniKind::ambigword},
        {"Cyrillic letter outside the ambiguous block", 0x0452, UniKind::word}, // ђ
        {"inverted exclamation mark", 0x00A1, UniKind::ambig},
        {"guillemets are neutral", 0x00AB, UniKind::narrow},
        {"em dash", 0x2014, UniKind::ambig},
        {"typographic apostrophe", 0x2019, UniKind::ambig},
        {"euro sign", 0x20AC, UniKind::ambig},
        {"private use", 0xE000, UniKind::ambig},
        {"kanji", 0x65E5, UniKind::wide},
        {"rare kanji beyond the BMP", 0x20BB7, UniKind::wide},
        {"emoji", 0x1F600, UniKind::wide},
        {"full-width letter", 0xFF21, UniKind::wide},
        {"half-width katakana", 0xFF71, UniKind::word},
        {"combining acute accent", 0x0301, UniKind::mark},
        {"combining voiced sound mark", 0x3099, UniKind::mark},
        {"variation selector 16", 0xFE0F, UniKind::mark},
        {"variation selector beyond the BMP", 0xE0100, UniKind::mark},
        {"emoji modifier", 0x1F3FD, UniKind::mark},
        {"zero-width joiner", 0x200D, UniKind::joiner},
        {"word joiner", 0x2060, UniKind::joiner},
        {"zero-width no-break space", 0xFEFF, UniKind::joiner},
        {"no-break space", 0x00A0, UniKind::nobreak},
        {"narrow no-break space", 0x202F, UniKind::nobreak},
        {"figure space", 0x2007, UniKind::nobreak},
        {"first code past ASCII", 0x80, UniKind::narrow},
        {"musical symbol beyond the BMP", 0x1D11E, UniKind::narrow},
    };
    for (const Row& r : rows) {
        // Inside a loop a failed EXPECT looks the same for every row, so the row's name is added
        // to any failure reported in this pass.
        SCOPED_TRACE(r.name);
        // Comparing as ints lets a mismatch print as numbers in declaration order (wide 0 up to
        // nobreak 7), with no printer needed for UniKind.
        EXPECT_EQ(static_cast<int>(unikind(r.cp)), static_cast<int>(r.kind));
    }
}

}  // namespace
}  // namespace zam
