// Printer-code lists that replacement rules define, one code string per mode letter.
// Empty until replacement rules exist; the writer writes whatever they hold.
#pragma once

#include <string>

namespace zam {

struct CodeLists {
    std::string init;       // mode r: written once before the first output
    std::string linestart;  // mode R: at the start of every output line
    std::string term;       // mode T: when the program ends
    std::string lineend;    // mode L: instead of CR LF (unless pn)
    std::string pagefeed;   // mode P: instead of the form feed (unless pn)
    std::string kanjiin;    // mode k: before a run of double-byte characters
    std::string kanjiout;   // mode K: after a run of double-byte characters
    std::string halfin;     // mode j: before two-byte half-width characters
    std::string halfout;    // mode J: after two-byte half-width characters
};
extern CodeLists codes;     // defined in writer.cpp

}  // namespace zam
