// Printer-code lists that replacement rules define, one code string per mode letter.
// Empty until replacement rules exist; the writer writes whatever they hold.
#pragma once

#include <string>

namespace zam {

struct CodeLists {
    std::string r;  // mode r: written once before the first output
    std::string R;  // mode R: at the start of every output line
    std::string T;  // mode T: when the program ends
    std::string L;  // mode L: instead of CR LF (unless pn)
    std::string P;  // mode P: instead of the form feed (unless pn)
    std::string k;  // mode k: before a run of double-byte characters
    std::string K;  // mode K: after a run of double-byte characters
    std::string j;  // mode j: before two-byte half-width characters
    std::string J;  // mode J: after two-byte half-width characters
};
extern CodeLists codes;  // defined in writer.cpp

}  // namespace zam
