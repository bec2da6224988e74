// Printer codes that replacement rules define: the code list of each mode letter, the
// open decorations, and the code buffer in which a list is assembled before it is
// written. Owns CodeLists `codes`, DecoState `deco` and CodeBuf `cbuf`.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zam {

inline constexpr int codebufsize = 1026;  // bytes of the code buffer
inline constexpr int codemax = 1024;      // bytes of codes it may assemble

// Actions of rules whose replacement is a printer code or a decoration.
inline constexpr int actplaincode = 1;    // N: code bytes in the line, no columns
inline constexpr int actdecostart = 2;    // a; w v q h f follow as 4, 6, 8, 10, 12
inline constexpr int actdecoend = 3;      // A; W V Q H F follow as 5, 7, 9, 11, 13
inline constexpr int actterm = 14;        // T
inline constexpr int actlineend = 15;     // L
inline constexpr int actpage = 16;        // P
inline constexpr int actinit = 17;        // r
inline constexpr int actlinestart = 18;   // R
inline constexpr int actkin = 19;         // k; K j J follow as 20, 21, 22

// The six kinds of decoration, in the order lines open and close them.
enum DecoKind { kinda, kindw, kindv, kindq, kindh, kindf, decokinds };

// One printer code: a copy of the rule that defined it.
struct CodeEntry {
    std::string code;   // the code bytes (the rule's replacement)
    int ident = 0;      // decoration identifier 0..255 (digits of the mode field)
    int action = 0;     // the rule's action
    bool eval = false;  // the code is evaluated each time it is written (mode E)
};

// A chain of codes, oldest first. Assigning a text makes it the one code of the list.
struct CodeList {
    std::vector<CodeEntry> items;
    bool empty() const { return items.empty(); }
    CodeList& operator=(std::string_view code) {
        items.assign(1, CodeEntry{std::string(code)});
        return *this;
    }
    friend bool operator==(const CodeList&, const CodeList&) = default;
};
inline bool operator==(const CodeEntry& a, const CodeEntry& b) {
    return a.code == b.code && a.ident == b.ident && a.action == b.action && a.eval == b.eval;
}

struct CodeLists {
    CodeList r;  // mode r: written once before the first output
    CodeList R;  // mode R: at the start of every output line
    CodeList T;  // mode T: when the program ends
    CodeList L;  // mode L: instead of CR LF (unless pn)
    CodeList P;  // mode P: instead of the form feed (unless pn)
    CodeList k;  // mode k: before a run of double-byte characters (one entry at most)
    CodeList K;  // mode K: after a run of double-byte characters
    CodeList j;  // mode j: before two-byte half-width characters
    CodeList J;  // mode J: after two-byte half-width characters
    std::array<CodeList, decokinds> ends;  // end codes of each decoration kind (A W V Q H F)
};
extern CodeLists codes;  // defined in codelists.cpp

// The decorations open in the text, per kind, oldest first.
struct DecoState {
    std::array<CodeList, decokinds> open;
    bool possible = false;   // a rule that starts a decoration was defined; until then
                             // lines skip all decoration bookkeeping
};
extern DecoState deco;   // defined in codelists.cpp

struct CodeBuf {
    std::array<char, codebufsize> buf{};  // the assembled codes, NUL-terminated
    int codelen = 0;                      // bytes assembled [bytes]
    // Evaluates the code of a mode-E rule (set by the rule layer when it defines one).
    std::string (*evalcode)(const std::string& code) = nullptr;
};
extern CodeBuf cbuf;     // defined in codelists.cpp

// Empties the code buffer.
void codeempty();
// Appends one code (evaluated first under E); the same bytes twice in a row go in once;
// under pc consecutive ESC [ ... m sequences merge. Past 1,024 bytes: "Code buffer over".
void codeput(const CodeEntry& e);
// Assembles the codes of a list, oldest first (only those with ident when it is not 0).
int codebuild(const CodeList& list, int ident = 0);
// For each open decoration, newest first, the end codes (oldest first) with its ident.
int codeends(const CodeList& open, const CodeList& ends);
// The start codes of open decorations closed by the same end code as e.
int coderenew(const CodeEntry& e);
// True when two entries stand for the same code: equal non-zero identifiers, or both 0
// with the same action and code.
bool codematch(const CodeEntry& a, const CodeEntry& b);
// Pushes a copy unless the newest entry has the same identifier and code.
void codepush(CodeList& list, const CodeEntry& e);
// Removes the newest entry that matches e; false when there is none.
bool codedrop(CodeList& list, const CodeEntry& e);
// Byte length of a list's code string as written (its codes built in the buffer).
int codebuiltlength(const CodeList& list);
inline int codelength(const CodeList& list) {
    return list.empty() ? 0 : codebuiltlength(list);
}
// True when some decoration of a kind that widens (w, q) or halves (h) is open.
inline bool wideopen() { return !deco.open[kindw].empty() || !deco.open[kindq].empty(); }
inline bool halfopen() { return !deco.open[kindh].empty(); }

}  // namespace zam
