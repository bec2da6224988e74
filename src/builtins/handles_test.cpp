// Tests of variable handles beyond the end-to-end tables: the slot table's bound, values
// longer than the bytes a handle reaches, and handles after the value moved in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/handles.h"
#include "builtins/io.h"
#include "expr/exprtest.h"
#include "macro/macro.h"

namespace zam {
namespace {

class HandleTest : public ExprTest {
protected:
    double varadr(const std::string& name) {
        char buf[32];
        int n = fn_varadr(Out{buf, buf + sizeof buf - 1}, name, 0);
        return std::stod(std::string(buf, static_cast<std::size_t>(n)));
    }
    double peekb(double a) {
        builtin.nargs = 1;
        return fn_peekb(a);
    }
    void pokeb(double a, double v) {
        builtin.nargs = 2;
        char buf[4];
        fn_pokeb(Out{buf, buf + sizeof buf - 1}, a, v);
    }
};

// Every slot taken: a new variable gets no handle, those given keep working.
TEST_F(HandleTest, FullTableGivesNoHandle) {
    for (std::size_t k = 0; k < maxhandles - 2; ++k) {
        std::string name = "V" + std::to_string(k);
        handles.slots.push_back({name, 0});
        handles.slotof[{name, 0}] = k;
    }
    setvar("V7", "v");
    setvar("A", "a");
    setvar("B", "b");
    setvar("LAST", "x");
    EXPECT_EQ(varadr("A"), (maxhandles - 1) * static_cast<double>(handlestride));
    double top = varadr("B");
    EXPECT_EQ(top, maxhandles * static_cast<double>(handlestride));
    EXPECT_EQ(varadr("LAST"), 0);
    EXPECT_EQ(varadr("V7"), 8.0 * handlestride);
    EXPECT_EQ(peekb(top), 'b');
    EXPECT_EQ(peekb(top + handlestride), 0);
    EXPECT_LT(top + handlestride - 1, 2147483648.0);   // every handle is a 32-bit number
}

// A handle reaches the first 65,536 bytes of a value; one past them is the next slot.
TEST_F(HandleTest, LongValueAndGrowth) {
    setvar("A", std::string(70000, 'a'));
    setvar("B", "b");
    double a = varadr("A"), b = varadr("B");
    EXPECT_EQ(peekb(a + handlestride - 1), 'a');
    EXPECT_EQ(b, a + handlestride);
    EXPECT_EQ(peekb(a + handlestride), 'b');
    // The value grows and moves in memory: the handle follows it.
    setvar("A", std::string(1 << 20, 'c'));
    pokeb(a + 5, 'Z');
    EXPECT_EQ(getvar("A")[5], 'Z');
    EXPECT_EQ(getvar("A").size(), std::size_t{1} << 20);
    setvar("A", "");
    pokeb(a, 'Q');
    EXPECT_EQ(peekb(a), 0);
    EXPECT_TRUE(getvar("A").empty());
}

}  // namespace
}  // namespace zam
