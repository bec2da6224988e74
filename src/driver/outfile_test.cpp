// The output file's errors inside a run.
#include "driver/outfile.h"

#include <gtest/gtest.h>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/stream.h"

namespace zam {
namespace {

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
