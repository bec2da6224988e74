// Test fixture for the formatting engine and the writer: fresh state, pushed text as
// the input, and the output captured in a temporary file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "driver/driver.h"
#include "format/fold.h"
#include "format/formatloop.h"
#include "format/linebuf.h"
#include "input/reader.h"
#include "output/codelists.h"
#include "output/pagestate.h"
#include "output/writer.h"
#include "platform/stream.h"

namespace zam {

// Shift-JIS kana shared by the engine tests.
inline const std::string A = "\x82\xa0";     // あ
inline const std::string I = "\x82\xa2";     // い
inline const std::string U = "\x82\xa4";     // う
inline const std::string E = "\x82\xa6";     // え
inline const std::string O = "\x82\xa8";     // お

// Control bytes made visible, so a failing comparison reads well.
inline std::string visible(std::string_view s) {
    std::string v;
    for (unsigned char c : s) {
        if (c == '\r') v += "<CR>";
        else if (c == '\n') v += "<LF>\n";
        else if (c == '\t') v += "<TAB>";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            v += hex;
        } else {
            v += static_cast<char>(c);
        }
    }
    return v;
}

// One row of a table: input text, the settings it runs under, expected output bytes.
struct EngineCase {
    const char* name;
    std::string input;
    std::function<void()> set;
    std::string expect;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        clear();
        drv.outfile = nullptr;
        drv.inrun = false;
        stream_.reset();
    }

    // Fresh engine, writer, page and input state, output to a new temporary file.
    void reset() {
        clear();
        settings.noprogress = 1;
        in.textonly = true;
        char name[] = "/tmp/zamengineXXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        unlink(name);
        stream_ = std::make_unique<OutStream>(fd, "(output)");
        drv.outfile = stream_.get();
        drv.infile = nullptr;
        drv.inrun = true;
        drv.alldone = false;
        drv.outistty = drv.inistty = false;
    }

    // Every state back to its start.
    static void clear() { resetstate(); }

    // Formats the text as one input and returns the bytes written.
    std::string format(std::string_view text) {
        pushtext(text.data(), text.size());
        runinput();
        return output();
    }

    // Formats the text read from a file in text mode, as the driver runs an input.
    std::string formatfile(std::string_view text) {
        char name[] = "/tmp/zaminputXXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        unlink(name);
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        lseek(fd, 0, SEEK_SET);
        InStream input(fd, true);
        drv.infile = &input;
        in.textonly = false;
        runinput();
        drv.infile = nullptr;
        return output();
    }

    // Everything written so far.
    std::string output() {
        stream_->flush();
        std::string all;
        char buf[4096];
        off_t at = 0;
        ssize_t n;
        while ((n = pread(stream_->fd(), buf, sizeof buf, at)) > 0) {
            all.append(buf, static_cast<std::size_t>(n));
            at += n;
        }
        return all;
    }

    // Walks a table: each row on fresh state.
    void runcases(const std::vector<EngineCase>& rows) {
        for (const EngineCase& row : rows) {
            SCOPED_TRACE(row.name);
            reset();
            if (row.set) row.set();
            EXPECT_EQ(visible(format(row.input)), visible(row.expect));
        }
    }

    std::unique_ptr<OutStream> stream_;
};

inline std::string rep(std::string_view s, int n) {
    std::string r;
    for (int k = 0; k < n; ++k) r += s;
    return r;
}

}  // namespace zam
