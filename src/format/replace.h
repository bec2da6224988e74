// The replacement stage: rules matched against the input as it flows (look-ahead with
// wildcards and captures), the actions of the rules that fire, the embedded commands,
// and the lookup of a whole string for rpl and ":". Owns MatchState `match`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format/rules.h"
#include "input/reader.h"

namespace zam {

inline constexpr int rpldepthmax = 64;   // replacements formatted or evaluated inside another

struct MatchState {
    bool inmatch = false;      // matching at the input (true) or a whole string (false)
    const char* matchstart = nullptr;  // start of the text being matched
    int matchlen = 0;          // bytes matched by the last successful match
    unsigned currule = 0;      // serial of the rule whose replacement is running, 0 if none
    std::vector<std::string_view> captures;  // wildcard matches in pattern order
    int depth = 0;             // replacements running inside one another
    long steps = 0;            // wildcard steps of the match being tried
};
extern MatchState match;       // defined in replace.cpp

// rplinput past its first test: the buckets of character c (loop.curc).
bool rplbuckets(Code c);
// Offers character c (loop.curc) to the rules; true when a rule fired and consumed it.
// Most characters fail the test of their first two bytes: the lead and trail bytes
// of a double-byte character, else its byte and the next byte at hand.
inline bool rplinput(Code c) {
    if (!rplmaystart(c)) return false;
    if (c > 0xFF) {
        if (!rplmaysecond(c >> 8, c & 0xFF)) return false;
    } else {
        std::size_t n;
        const char* next = peekahead(n);
        if (n > 0 && !rplmaysecond(c, static_cast<unsigned char>(*next))) return false;
    }
    return rplbuckets(c);
}
// True when the rule matches at the start of text (len bytes, NUL after them).
bool rplmatch(const char* text, std::size_t len, const Rule& rule);
// The end of a wildcard or character-wise match of pattern [p, pend) at text, or nullptr.
const char* rplwild(const char* text, const char* p, const char* pend, int flags);
// True when the trailing anchors of flags hold at p.
bool rpltail(const char* p, int flags);
// Looks a whole text up in the second and then the main list. Mode 1 and 2 also apply
// the rule's decoration action. Returns the code buffer with the replacement, or
// nullptr when no rule covers the text.
const char* rpllookup(const std::string& text, int mode);
// Formats a replacement: without a rule not replaced again; with one (mode m) the other
// rules apply to it.
void rplformat(const char* text, int len, const Rule* rule);

}  // namespace zam
