// File-name helpers: every walk goes character by character, so a trail byte that
// happens to be "\" never splits a name.
#include "input/filename.h"

#include "input/sjis.h"

namespace zam {

namespace {

bool isseparator(char c) {
    return c == '\\' || c == '/';
}

// Calls f(position, first byte, length) for every character of the name.
template <class F>
void eachchar(std::string_view name, F f) {
    for (std::size_t i = 0; i < name.size();) {
        auto b = static_cast<unsigned char>(name[i]);
        bool pair = islead(b) && i + 1 < name.size() &&
                    istrailbyte(static_cast<unsigned char>(name[i + 1]));
        std::size_t n = pair ? 2 : 1;
        f(i, name[i], n);
        i += n;
    }
}

char lowerascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t extof(std::string_view name) {
    std::size_t dot = std::string_view::npos;
    eachchar(name, [&](std::size_t i, char c, std::size_t n) {
        if (n == 2) return;
        if (c == '.') dot = i;
        else if (isseparator(c)) dot = std::string_view::npos;
    });
    return dot;
}

bool hasdir(std::string_view name) {
    if (name.empty()) return false;
    return name[0] == '.' || isseparator(name[0]) || (name.size() >= 2 && name[1] == ':');
}

void joindir(std::string& dir, std::string_view name) {
    dir.resize(trimright(dir).size());
    if (!dir.empty()) {
        bool endsep = false;
        eachchar(dir, [&](std::size_t, char c, std::size_t n) { endsep = n == 1 && isseparator(c); });
        if (!endsep) dir += '/';
    }
    dir += name;
}

std::string newjoin(std::string_view dir, std::string_view name) {
    std::string joined(dir);
    joindir(joined, name);
    return joined;
}

std::string newext(std::string_view name, std::string_view ext) {
    std::size_t dot = extof(name);
    std::string result(name.substr(0, dot));
    if (!ext.empty() && ext[0] == '.') ext.remove_prefix(1);
    result += '.';
    result += ext;
    return result;
}

std::string basename(std::string_view name) {
    std::size_t from = name.size() >= 2 && name[1] == ':' ? 2 : 0;
    eachchar(name, [&](std::size_t i, char c, std::size_t n) {
        if (n == 1 && isseparator(c) && i + 1 > from) from = i + 1;
    });
    return std::string(name.substr(from));
}

bool samename(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    bool same = true;
    eachchar(a, [&](std::size_t i, char c, std::size_t n) {
        // A trail byte compares exactly: only single-byte letters fold.
        if (n == 2) same = same && a.substr(i, 2) == b.substr(i, 2);
        else same = same && lowerascii(c) == lowerascii(b[i]);
    });
    return same;
}

}  // namespace zam
