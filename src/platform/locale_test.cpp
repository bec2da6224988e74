// The locale read from the environment: which variable wins, and what a name says about
// the language and the code set.
#include "platform/locale.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zam {
namespace {

// Sets the locale variables for one test and puts the caller's values back after it.
class LocaleEnv : public ::testing::Test {
protected:
    static constexpr const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG"};
    std::optional<std::string> saved[4];

    void SetUp() override {
        for (int i = 0; i < 4; i++) {
            if (const char* v = std::getenv(vars[i])) saved[i] = v;
            unsetenv(vars[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 4; i++) {
            if (saved[i]) setenv(vars[i], saved[i]->c_str(), 1);
            else unsetenv(vars[i]);
        }
    }
    static void set(const char* var, const char* value) {
        if (value) setenv(var, value, 1);
        else unsetenv(var);
    }
};

TEST_F(LocaleEnv, FirstSetVariableWins) {
    struct Row {
        const char* all;
        const char* messages;
        const char* lang;
        const char* want;
    } rows[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "en_GB.UTF-8"},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", "C"},
        {"ja_JP.SJIS", nullptr, "C", "ja_JP.SJIS"},
        // An empty variable counts as unset.
        {"", "", "ja_JP.eucJP", "ja_JP.eucJP"},
        {"", "de_DE", "", "de_DE"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.want);
        set("LC_ALL", r.all);
        set("LC_MESSAGES", r.messages);
        set("LANG", r.lang);
        EXPECT_EQ(localename("LC_MESSAGES"), r.want);
    }
}

TEST_F(LocaleEnv, CategoriesAreApart) {
    setenv("LC_MESSAGES", "ja_JP.SJIS", 1);
    setenv("LC_CTYPE", "en_US.UTF-8", 1);
    setenv("LANG", "C", 1);
    EXPECT_EQ(localename("LC_MESSAGES"), "ja_JP.SJIS");
    EXPECT_EQ(localename("LC_CTYPE"), "en_US.UTF-8");
}

TEST(LocaleName, LanguageAndCodeSet) {
    struct Row {
        const char* name;
        bool japanese;
        bool utf8;
    } rows[] = {
        {"ja_JP.UTF-8", true, true},
        {"ja_JP.utf8", true, true},
        {"ja", true, false},
        {"ja_JP.SJIS", true, false},
        {"ja_JP.eucJP@cjknarrow", true, false},
        {"en_US.UTF-8@euro", false, true},
        {"C.UTF-8", false, true},
        {"C", false, false},
        {"POSIX", false, false},
        {"", false, false},
        {"en_US.UTF-16", false, false},
        {"de_DE@euro", false, false},
        {"UTF-8", false, false},   // no code set part: the name is a language
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(localejapanese(r.name), r.japanese);
        EXPECT_EQ(localenamesutf8(r.name), r.utf8);
    }
}

}  // namespace
}  // namespace zam
