// Command lines kept with a macro body: the text readcmdline gave for the bytes at a
// place of the pending text, so that the same bytes met again give the same text
// without being read character by character.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "command/run.h"
#include "expr/keptkey.h"

namespace zam {

// One command line as readcmdline read it from pending pushed text.
struct KeptLine {
    std::size_t rest = 0;       // pending bytes when its reading began (its place)
    std::string bytes;          // every byte it read, line feeds included
    std::size_t lastline = 0;   // length of the last physical line (the input line
                                // buffer holds it afterwards)
    bool toend = false;         // reading stopped at the end of the pending text
    KeptKey key;                // what the reading holds under
    int unclosed = 0;           // the scans' unclosed mark it left
    std::string text;           // the command text
};

// The command lines of one body. Lines are only added, at most maxkeptlines, and the
// store is never emptied while its body lives: the text of a line is handed out by
// pointer (nextcmdline) and must stay where it is. Lines are found by their place in
// the pending text and their bytes, not looked up by text, and have no text limit: a
// body holds at most its own bytes.
struct KeptLines {
    std::vector<std::unique_ptr<KeptLine>> lines;
    std::size_t next = 0;       // the line after the last one used, looked at first
};
inline constexpr std::size_t maxkeptlines = 256;

// The store of the running body, or null; set for the life of the scope.
class KeptScope {
public:
    explicit KeptScope(KeptLines* store);
    ~KeptScope();
    KeptScope(const KeptScope&) = delete;
    KeptScope& operator=(const KeptScope&) = delete;

private:
    KeptLines* saved_;
};

}  // namespace zam
