// Classification of command-line arguments into input files and options.
#include "driver/driver.h"

#include <gtest/gtest.h>

namespace zam {
namespace {

TEST(Driver, IsFileArg) {
    struct Row {
        const char* arg;
        bool file;
    } rows[] = {
        {".hidden", true}, {"/", false}, {"/x", true}, {"\\", false}, {"\\x", true},
        {"\x82\xA0.txt", true}, {"\xB1", true}, {"a.txt", true}, {"9", true},
        {"$x", true}, {"&", true}, {"#x", true}, {"%", true}, {"'", true}, {"_", true},
        {"^", true}, {"(", true}, {")", true}, {"{", true}, {"}", true}, {"~", true},
        {"!", true}, {"-w60", false}, {"?x", false}, {"@inc", false}, {"=x", false},
        {":x", false}, {"+x", false}, {"[", false}, {"*", false}, {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arg);
        EXPECT_EQ(isfilearg(r.arg), r.file);
    }
}

}  // namespace
}  // namespace zam
