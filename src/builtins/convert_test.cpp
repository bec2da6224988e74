// Tests of the conversion functions beyond the end-to-end tables: quoting reads back as
// the text it quoted, for every text of one and two bytes, under both character modes.
#include <gtest/gtest.h>

#include <string>

#include "builtins/builtin.h"
#include "expr/exprtest.h"

namespace zam {
namespace {

class ConvertTest : public ExprTest {
protected:
    std::string run(int (*f)(Out, std::string_view), std::string_view s) {
        char buf[64];
        int n = f(Out{buf, buf + sizeof buf - 1}, s);
        return std::string(buf, static_cast<std::size_t>(n));
    }
};

TEST_F(ConvertTest, QuotedTextsReadBackAsTheirText) {
    // Every byte alone and every pair of bytes: escapes that a following digit would
    // extend, "??", quotes, backslashes, lead and trail bytes, NUL bytes. The quoted
    // text is read back as a string literal and by unq.
    for (int nk : {0, 255}) {
        settings.nkflag = nk;
        for (int a = 0; a < 256; a++) {
            for (int b = -1; b < 256; b++) {
                std::string s(1, static_cast<char>(a));
                if (b >= 0) s += static_cast<char>(b);
                for (auto f : {fn_quo, fn_quo2}) {
                    std::string q = run(f, s);
                    ASSERT_EQ(evalbuf(q.c_str()), s) << "nk " << nk << " quoted " << q;
                    ASSERT_EQ(run(fn_unq, q), s) << "nk " << nk << " quoted " << q;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zam
