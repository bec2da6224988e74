// Test fixture for the command language: default settings, a run in progress (so
// errors throw RecoverableError instead of ending the program) and no reply.
#pragma once

#include <gtest/gtest.h>

#include "command/executor.h"
#include "command/reply.h"
#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "format/modestack.h"
#include "output/pagestate.h"

namespace zam {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = Settings{};
        settings.noprogress = 1;
        page = PageState{};
        modestack = ModeStack{};
        clearreply();
        exec = ExecState{};
        drv.cmdecho = false;
        drv.outfile = nullptr;
        drv.infile = nullptr;
        drv.inrun = true;
    }
    void TearDown() override {
        drv.inrun = false;
        diag.error = 0;
    }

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
