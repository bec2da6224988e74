// Test fixture for the command language: default settings, a run in progress (so
// errors throw RecoverableError instead of ending the program) and no reply.
#pragma once

#include <gtest/gtest.h>

#include "command/executor.h"
#include "command/reply.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "driver/driver.h"
#include "format/modestack.h"
#include "output/pagestate.h"

namespace zam {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetstate();
        settings.noprogress = 1;
        drv.inrun = true;
    }
    void TearDown() override { resetstate(); }

    // Runs one command; true when it reported an error.
    static bool fails(const char* word) {
        try {
            runcmd(word);
        } catch (const RecoverableError&) {
            return true;
        }
        return false;
    }
    // Runs a command line; true when it reported an error.
    static bool linefails(const char* text) {
        try {
            runcmdline(text);
        } catch (const RecoverableError&) {
            return true;
        }
        return false;
    }
    static const std::string& replied() { return replytext(); }
};

}  // namespace zam
