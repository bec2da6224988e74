// The output file's names and its errors inside a run.
#include "driver/outfile.h"

#include <gtest/gtest.h>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/stream.h"

namespace zam {
namespace {

TEST(Outfile, NewExtension) {
    const struct {
        const char* name;
        const char* ext;
        const char* result;
    } rows[] = {
        {"a.txt", "BAK", "a.BAK"},
        {"a", ".prn", "a.prn"},
        {"a.b.c", "x", "a.b.x"},
        {"dir.d/a", "BAK", "dir.d/a.BAK"},
        {"dir.d\\a", "BAK", "dir.d\\a.BAK"},
        {"./a", "", "./a."},
        // The trail byte of 表 is a backslash: it is no path separator.
        {"a.\x95\x5c", "BAK", "a.BAK"},
        {"\x95\x5c.txt", "BAK", "\x95\x5c.BAK"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(newext(row.name, row.ext), row.result);
    }
}

// Inside a run a file that cannot be created is a recoverable error, and the output
// stays where it was.
TEST(Outfile, CannotCreateInsideARunRecovers) {
    OutStream out(-1, "(test)");
    OutStream* before = drv.outfile;
    drv.outfile = &out;
    drv.inrun = true;
    settings.oflag = settings.oextflag = 0;
    int errors = diag.error;
    EXPECT_THROW(openout("/nonexistent-folder/x.txt"), RecoverableError);
    EXPECT_EQ(drv.outfile, &out);
    EXPECT_EQ(diag.error, errors + 1);
    drv.inrun = false;
    drv.outfile = before;
}

}  // namespace
}  // namespace zam
