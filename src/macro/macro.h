// The macro layer: definitions, the running statement or macro, the loop-control flag
// and the nesting of calls and text runs. Owns MacroState `macro`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "command/keptlines.h"
#include "core/runstate.h"
#include "expr/args.h"

namespace zam {

// A definition made by ##: a name for a body with a parameter list.
struct Definition {
    std::string name;      // the defined name
    ArgItem body;          // type 1: one command word; type 5: a block
    int mode = 0;          // argument mode: 0 without a parameter list, else 1, 2, 3, 4 or 7
    int maxargs = 0;       // most arguments; -1: the argument text is not cut at all
    std::string params;    // names separated by single blanks, the first one optionally
                           // "@name"; or "!" (share the caller's local variables)
    mutable KeptLines kept;   // command lines of the body as calls read them (dropped
                              // with the definition when it is redefined or deleted)
};

struct Statement;

// A generation of the definitions never handed out before, not even before a reset of
// the state: the joined statement lines, which outlive a reset, keep what their first
// word named with the generation they found it in.
std::uint64_t newgen();

// Names looked up lately, with what they name: a command word or a called name is
// looked up among the definitions and then the statements each time it runs, and a
// loop or a body runs the same few names again and again. An entry holds while no
// definition was made or deleted since it was filled (its gen is the current one). A
// lookup reads no text (the name is cut already), so no key (expr/keptkey.h) applies:
// the generation is all it depends on.
struct NameCache {
    struct Entry {
        std::string name;
        std::shared_ptr<const Definition> def;   // the definition, or null
        const Statement* st = nullptr;           // else the statement, or null
        std::uint64_t gen = 0;                   // 0: empty
    };
    static constexpr std::size_t size = 64;
    std::array<Entry, size> entries;
    std::uint64_t gen = newgen();   // renewed whenever a definition is made or deleted
};

// The loop-control flag: what stops the items of a body.
inline constexpr int ctlnone = 0;
inline constexpr int ctlcontinue = 1;
inline constexpr int ctlbreak = 2;
inline constexpr int ctlreturn = -1;   // also set by an error inside a block

struct MacroState {
    // Definitions by name (a running call holds its own reference, so a body may
    // redefine or delete the macro that runs it).
    std::map<std::string, std::shared_ptr<const Definition>, std::less<>> deflist;
    NameCache names;       // lately looked-up names (deflist and the statements)
    const char* curname = "";   // the running statement or macro, for messages: the
                                // name of a definition a running call holds, or a
                                // statement keyword (both outlive the run)
    int ctlflag = ctlnone; // 0, continue, break, or return/error (ctl* above)
    int textruns = 0;      // text runs in progress
    int framebase = 0;     // text runs in progress when the innermost loop or call began
    bool callbody = false; // the next text run is the block body of the call starting
    std::uint64_t localframe = 0;  // the running macro's local scope (0: the top level)
    std::uint64_t frames = 0;      // local scopes opened so far (each gets a new number)
};
extern MacroState macro;   // defined in define.cpp

// Call styles: how an argument text is cut.
inline constexpr int cmdstyle = 0;    // words after a command name
inline constexpr int funcstyle = 1;   // comma-separated expressions in a function call
inline constexpr int ststyle = 2;     // words that keep the white space after them

// Most arguments one statement or call collects.
inline constexpr int maxitems = 100;

// The definition of a name, or null.
const Definition* finddef(std::string_view name);

// What a name names now: its entry in the name cache, filled when out of date (the
// entry is good until the next lookup).
const NameCache::Entry& lookupname(std::string_view name);

// Sets the running name for messages and puts the previous one back on every exit.
// The name must outlive the scope.
class NameScope {
public:
    explicit NameScope(const char* name) : saved_(macro.curname) { macro.curname = name; }
    ~NameScope() { macro.curname = saved_; }
    NameScope(const NameScope&) = delete;
    NameScope& operator=(const NameScope&) = delete;

private:
    const char* saved_;
};

// Counts one call or text run in drv.nesting (shared with includes, core/runstate.h)
// for the life of the scope; past maxnesting it is fatal. Not counted: the text run of a
// call's own block body, which is part of the call.
class NestScope {
public:
    explicit NestScope(std::string_view what, bool counted = true);
    ~NestScope() {
        if (counted_) --drv.nesting;
    }
    NestScope(const NestScope&) = delete;
    NestScope& operator=(const NestScope&) = delete;

private:
    bool counted_;
};

// The innermost loop or call begins: break, continue and return end the text runs
// opened since. Puts the outer frame back on every exit.
class FrameScope {
public:
    FrameScope() : saved_(macro.framebase) { macro.framebase = macro.textruns; }
    ~FrameScope() { macro.framebase = saved_; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    int saved_;
};

}  // namespace zam
