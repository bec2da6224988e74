// Test fixture for the expression engine: fresh settings, variables and value state
// inside a run, so that errors recover; messages are captured from the error stream.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/diag.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "driver/driver.h"
#include "expr/eval.h"
#include "expr/parser.h"
#include "expr/value.h"
#include "expr/vars.h"
#include "output/pagestate.h"

namespace zam {

struct Outcome {
    std::string text;   // the result's text
    double num = 0;     // the result's number
    std::string error;  // the message reported, without its frame; empty when none
    bool fatal = false; // the program was ended
};

class ExprTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetstate();
        drv.inrun = true;
    }
    void TearDown() override { resetstate(); }

    // Runs an evaluation, catching the error exits, and keeps the message reported.
    template <class F>
    Outcome capture(F run) {
        Outcome o;
        testing::internal::CaptureStderr();
        try {
            o.text = run();
            o.num = val.valnum;
        } catch (const RecoverableError&) {
        } catch (const ExitRequest&) {
            o.fatal = true;
        }
        o.error = message(testing::internal::GetCapturedStderr());
        return o;
    }

    Outcome eval(const std::string& text, int mode = evalcomma) {
        return capture([&] { return evalbuf(text.c_str(), nullptr, mode); });
    }

    // The message of an error line "name line \a*** message ***".
    static std::string message(const std::string& line) {
        auto from = line.find("\a*** ");
        if (from == std::string::npos) return line;
        from += 5;
        auto to = line.rfind(" ***");
        return to == std::string::npos || to < from ? line.substr(from) : line.substr(from, to - from);
    }
};

}  // namespace zam
