// Replacement rules: the definition syntax of the r command, the two rule lists kept
// as buckets by first byte, the printer-code lists their modes fill, and cmddot.
// Owns RuleState `rpl`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zam {

inline constexpr int rplworkmax = 1022;  // search and replacement together stay below this

// Flag bits of a rule.
inline constexpr int rfwordend = 0x0001;     // "}": no word character after the match
inline constexpr int rfwordstart = 0x0002;   // "{": no word character before it
inline constexpr int rfspaceafter = 0x0004;  // "}}": a space-like character after it
inline constexpr int rfspacebefore = 0x0008; // "{{": a space-like character before it
inline constexpr int rfblankend = 0x0010;    // "$$" or "}$": only blanks up to the line end
inline constexpr int rfblankstart = 0x0020;  // "^^" or "^{": only blanks before it
inline constexpr int rfeol = 0x0040;         // "$": at the line end
inline constexpr int rfsol = 0x0080;         // "^": at the very start of an input line
inline constexpr int rfsecond = 0x0100;      // S: the second rule list
inline constexpr int rfcase = 0x0200;        // i: ASCII letters in either case
inline constexpr int rfformat = 0x0400;      // m: the replacement meets the other rules
inline constexpr int rfeval = 0x0800;        // E: the replacement is evaluated
inline constexpr int rfwild = 0x1000;        // the search holds wildcard tokens
inline constexpr int rfwidth = 0x2000;       // s: the replacement keeps the match's width
inline constexpr int rfzen = 0x4000;         // Z: full-width and half-width forms match
inline constexpr int rfdelete = 0x8000;      // -: delete the rule
inline constexpr int rfidentity = 0x01FF;    // the bits that tell rules apart
inline constexpr int rftrailing = rfwordend | rfspaceafter | rfblankend | rfeol;

// Wildcard tokens: a 0 byte followed by one of these.
inline constexpr unsigned char wildgroup = 0xA1;   // "**"
inline constexpr unsigned char wildrun = 0xA2;     // "*"
inline constexpr unsigned char wildone = 0xA3;     // "?"
inline constexpr unsigned char wildblank = 0xA4;   // one blank: any blanks, also none
inline constexpr unsigned char wildblanks = 0xA5;  // two or more blanks: at least one

// Actions of the embedded commands (the printer-code actions are in output/codelists.h).
inline constexpr int actcmd = 23;        // "."  command line
inline constexpr int actindent = 24;     // "/"  indentation here (~/)
inline constexpr int actfillprev = 25;   // ">"  fill point repeating the previous character
inline constexpr int actfillnext = 26;   // "<"  fill point repeating the next character
inline constexpr int actliteral = 27;    // "\"  the next character is literal
inline constexpr int actconv = 28;       // "%"  a %-conversion
inline constexpr int actbreak = 29;      // "|"  forced line break
inline constexpr int actkeep = 30;       // "{"  a range without breaking starts
inline constexpr int actkeepend = 31;    // "}"  that range ends

struct Rule {
    std::string search;    // the pattern, wildcard tokens included
    std::string repl;      // the replacement text or printer code
    int flags = 0;         // anchor and mode bits
    int action = 0;        // 0 plain replacement, 1..31 from the mode letters
    int ident = 0;         // decoration identifier 0..255
    unsigned serial = 0;   // tells a rule apart from one made later at the same place
    int litlen = 0;        // leading bytes of search compared as they stand (letters
                           // folded under i) before any look-ahead; 0: none
};

struct Bucket {
    int key = 0;           // first byte of the searches (ASCII upper-cased), 0 for any
    int bflags = 0;        // 1: a search holds a line feed; 2: some rule has wildcards
    int maxlen = 0;        // the longest look-ahead a rule needs [bytes]
    int allflags = 0;      // the flag bits every rule of the bucket has
    std::vector<std::unique_ptr<Rule>> rules;  // in descending order of their searches
};

struct RuleList {
    std::vector<Bucket> buckets;  // in descending order of key
};

struct RuleState {
    RuleList rules;        // rplrules: the rules applied to the text
    RuleList rules2;       // rplrules2: mode S, for rpl and ":" only
    std::array<unsigned char, 256> first{};  // a byte that may start a match of `rules`
    std::array<unsigned short, 256> slot{};  // 1 + index of the bucket of `rules` by key
    // By the first byte of a character, the set of bytes (bit b of word b / 64) that
    // may stand second in a match of `rules`: the trail byte of a double-byte
    // character, else the next byte of the input. Every byte when some rule that may
    // start there has no known second byte.
    std::array<std::array<std::uint64_t, 4>, 256> second{};
    unsigned serial = 0;   // serial of the newest rule
    unsigned version = 0;  // changes with `first`
};
extern RuleState rpl;      // defined in rules.cpp

// Parses the text of r after its leading "/": one or more definitions.
void rpldefine(const char* text);
// Parses one search pattern up to an unquoted "/" into pattern; returns the position
// after it and adds the anchor and wildcard bits to flags.
const char* rplsearch(const char* text, std::string& pattern, int& flags);
// Adds, redefines or deletes (flag rfdelete) one rule on a list.
void rpladd(const std::string& search, const std::string& repl, int flags, int action,
            int ident, RuleList& list);
// Frees every rule of a list; clearing the main list clears cmddot too.
void rplclear(RuleList& list);
// Frees every printer-code list and the open decorations.
void codeclear();
// Bucket key of a rule's first character.
int rulekey(const std::string& search, int flags);
// Bytes at the start of a search that match text bytes one for one (ASCII letters in
// either case under i): up to the first wildcard token; under i up to the first byte
// that is not ASCII; none under Z.
int literallen(const std::string& search, int flags);
// True when a character code may start a match of the main list (first-byte test).
inline bool rplmaystart(unsigned c) { return rpl.first[c > 0xFF ? c >> 8 : c] != 0; }
// True when byte b may stand second in a match that starts with first byte f.
inline bool rplmaysecond(unsigned f, unsigned b) {
    return (rpl.second[f][b >> 6] >> (b & 63) & 1) != 0;
}

}  // namespace zam
