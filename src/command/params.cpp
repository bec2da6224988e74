// The parameter forms of the formatting commands and their queries.
#include "command/params.h"

#include <cmath>
#include <cstring>

#include "command/executor.h"
#include "command/reply.h"
#include "core/diag.h"
#include "core/settings.h"
#include "expr/eval.h"
#include "input/sjis.h"

namespace zam {

namespace {

// A copy of the text without leading and trailing white space.
std::string trimmed(const char* s) {
    s = skipsp(s);
    std::size_t n = std::strlen(s);
    while (n > 0 && isblankbyte(s[n - 1])) n--;
    return std::string(s, n);
}

// A number truncated toward zero, held far enough from the integer limits that the
// relative forms cannot overflow before clamping.
long long truncnum(double x) {
    if (std::isnan(x)) return 0;
    if (x > 1e9) return 1000000000;
    if (x < -1e9) return -1000000000;
    return static_cast<long long>(std::trunc(x));
}

// Rejects anything after the question mark(s) of a query.
void checkquery(const std::string& t) {
    std::size_t marks = t.size() > 1 && t[1] == '?' ? 2 : 1;
    if (t.size() > marks) badparam();
}

}  // namespace

void badparam() {
    errmsg("Invalid parameter: %s", exec.curcmd.c_str());
}

void badcmd() {
    errmsg("Unknown command: %s", exec.curcmd.c_str());
}

int numparam(const char* param, int& flag, int& value, int min, int max) {
    std::string t = trimmed(param);
    if (!t.empty() && t[0] == '?') {
        checkquery(t);
        replynum(t.size() == 2 ? value : flag);
        return flag;
    }
    char suffix = 0;
    if (!t.empty()) {
        const char* last = lastchar(t.c_str(), t.size());
        if (*last == '+' || *last == '-') {
            suffix = *last;
            t.resize(last - t.c_str());
            while (!t.empty() && isblankbyte(t.back())) t.pop_back();
        }
    }
    char op = 0;
    std::size_t at = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) op = t[at++];
    else if (!t.empty() && t[0] == '=') at++;
    else if (!suffix) suffix = '+';
    const char* num = skipsp(t.c_str() + at);
    bool given = *num != 0;
    if (given && !op) op = '=';
    if (op) {
        const char* end = nullptr;
        long long n = truncnum(evalnum(num, &end, 0));
        if (end != t.c_str() + t.size()) badparam();
        long long v = op == '+' ? value + n : op == '-' ? value - n : n;
        // A range that a narrow width has emptied (t and s take 1..width-2) keeps its
        // minimum: a tab or blank-run width of 0 would divide by zero later.
        if (v > max) v = max;
        if (v < min) v = min;
        value = static_cast<int>(v);
    }
    if (suffix == '-') {
        flag = 0;
    } else if (suffix == '+') {
        if (&flag == &value) {
            if (!given) flag = 255;
        } else if (flag == 0) {
            flag = 255;
        }
    }
    return flag;
}

int flagparam(const char* param, int& flag) {
    return numparam(param, flag, flag, 0, 255);
}

bool optstrparam(const char* param, int& flag) {
    std::string t = trimmed(param);
    if (t.empty() || t == "+") {
        flag = 1;
        return false;
    }
    if (t == "-") {
        flag = 0;
        return false;
    }
    if (t[0] == '?') {
        checkquery(t);
        if (t.size() == 2) {
            clearreply();
            return true;
        }
        replynum(flag);
        return false;
    }
    if (param[0] == '/' || param[0] == '"') flag = 1;
    return true;
}

const char* strstart(const char* p) {
    if (*p == '/' || *p == '=') return p + 1;
    if (*p == '\0' || *p == '"') return p;
    badparam();
}

std::string strparamtext(const char* p, const char** end, int stop) {
    return strparambuf(p, end, stop);
}

void setparam(std::string& current, const char* dflt, const char* param) {
    if (!*param) {
        current = dflt;
    } else if (*param == '?') {
        checkquery(param);
        reply(current);
    } else if (*param == '=') {
        current = strparamtext(param + 1, nullptr, -1);
    } else {
        current += strparamtext(strstart(param), nullptr, -1);
    }
}

void textparam(std::string& current, const char* dflt, const char* param) {
    if (!*param) {
        current = dflt;
    } else if (*param == '?') {
        checkquery(param);
        reply(current);
    } else {
        current = strparamtext(strstart(param), nullptr, -1);
    }
}

namespace {

// Leading zeros go (one character stays); then the text must be empty, all digits, or,
// unless the range was given in digits, Roman letters of one case.
void checkpage(std::string& page) {
    std::size_t zeros = 0;
    while (zeros + 1 < page.size() && page[zeros] == '0') zeros++;
    page.erase(0, zeros);
    if (page.empty()) return;
    auto all = [&](const char* set) {
        for (char c : page)
            if (!c || !std::strchr(set, c)) return false;
        return true;
    };
    if (all("0123456789")) return;
    if (!settings.ppdigits) {
        bool upper = page[0] >= 'A' && page[0] <= 'Z';
        if (all(upper ? "IVXLCDM" : "ivxlcdm")) return;
    }
    errmsg("Page error: %s", page.c_str());
}

}  // namespace

void checkpages() {
    checkpage(settings.ppfrom);
    checkpage(settings.ppto);
}

void hzparam(const char* param) {
    if (!*param) return;
    if (*param == '?') {
        checkquery(param);
        std::string table;
        auto add = [&](Code half) {
            Code full = zenof(half);
            table += static_cast<char>(half);
            table += static_cast<char>(full >> 8);
            table += static_cast<char>(full & 0xFF);
        };
        for (Code c = 0x20; c <= 0x7E; c++) add(c);
        for (Code c = 0xA1; c <= 0xDF; c++) add(c);
        reply(table);
        return;
    }
    std::string pairs = strparamtext(strstart(param), nullptr, -1);
    const char* p = pairs.c_str();
    const char* end = p + pairs.size();
    while (p < end) {
        Code half = getcode(p);
        if (p >= end) badparam();
        Code full = getcode(p);
        if (setzen(half, full) == 0) badparam();
    }
}

}  // namespace zam
