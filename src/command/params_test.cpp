// The parameter forms: numbers with relative values and on/off suffixes, flags,
// optional texts, character sets, texts, page ranges and the hz table.
#include "command/params.h"

#include "command/cmdtest.h"
#include "input/sjis.h"

namespace zam {
namespace {

using Params = CommandTest;

// One row of the numeric forms: the parameter, the flag and value before the call, what both must
// be afterwards, the reply text, and whether numparam must throw. Every row runs with the range
// 10..250.
struct NumCase {
    const char* param;
    int flag, value;        // before
    int wantflag, wantvalue;
    const char* reply;      // nullptr: the reply stays empty
    bool error;
};

TEST_F(Params, NumericForms) {
    // Traced: "=-59.9" skips the '=', evaluates -59.9, truncates it to -59 and clamps it to the
    // minimum 10, leaving the flag alone. "+9999999999" is held at 1e9 by truncnum, 72 plus that
    // clamps to 250, and a leading sign sets no suffix, so the flag stays 0.
    const NumCase rows[] = {
        {"", 0, 72, 255, 72, nullptr, false},
        {"+", 0, 72, 255, 72, nullptr, false},
        {"-", 255, 72, 0, 72, nullptr, false},
        {"60", 0, 72, 255, 60, nullptr, false},
        {"=60", 0, 72, 0, 60, nullptr, false},
        {"=60", 255, 72, 255, 60, nullptr, false},
        {"+8", 0, 60, 0, 68, nullptr, false},
        {"-8", 255, 60, 255, 52, nullptr, false},
        {"60-", 255, 72, 0, 60, nullptr, false},
        {"60+", 0, 72, 255, 60, nullptr, false},
        {"+8-", 255, 60, 0, 68, nullptr, false},
        {" 60 ", 0, 72, 255, 60, nullptr, false},
        {"60 -", 255, 72, 0, 60, nullptr, false},
        {"(50+10)", 0, 72, 255, 60, nullptr, false},
        {"2*30", 0, 72, 255, 60, nullptr, false},
        {"59.9", 0, 72, 255, 59, nullptr, false},
        {"=-59.9", 0, 72, 0, 10, nullptr, false},
        {"1000", 0, 72, 255, 250, nullptr, false},
        {"0", 0, 72, 255, 10, nullptr, false},
        {"+9999999999", 0, 72, 0, 250, nullptr, false},
        {"-9999999999", 0, 72, 0, 10, nullptr, false},
        {"", 3, 72, 3, 72, nullptr, false},
        {"?", 255, 72, 255, 72, "255", false},
        {"??", 255, 72, 255, 72, "72", false},
        {"??x", 255, 72, 255, 72, nullptr, true},
        {"???", 255, 72, 255, 72, nullptr, true},
        {"60)", 0, 72, 0, 72, nullptr, true},
        {"60;x", 0, 72, 0, 72, nullptr, true},
    };
    for (const NumCase& row : rows) {
        SCOPED_TRACE(std::string("param \"") + row.param + "\"");
        clearreply();
        // badparam puts exec.curcmd into its message, so each row sets a command word before the
        // call.
        exec.curcmd = std::string("w") + row.param;
        int flag = row.flag, value = row.value;
        bool failed = false;
        try {
            numparam(row.param, flag, value, 10, 250);
        } catch (const RecoverableError&) {
            failed = true;
        }
        EXPECT_EQ(failed, row.error);
        // After a throw, the flag, value and reply of that row are not compared.
        if (failed) continue;
        EXPECT_EQ(flag, row.wantflag);
        EXPECT_EQ(value, row.wantvalue);
        EXPECT_EQ(replied(), row.reply ? row.reply : "");
    }
}

// flagparam passes the flag as its own value with the range 0..255. "3+" sets 3, and because a
// number was given the '+' suffix leaves it at 3. "" from 3 turns it to 255. "-9" from 3 gives -6,
// which clamps to 0.
TEST_F(Params, FlagForms) {
    struct Row {
        const char* param;
        int before, want;
    };
    const Row rows[] = {
        {"", 0, 255},  {"+", 0, 255}, {"-", 255, 0}, {"3", 0, 3},   {"=3", 0, 3},
        {"3+", 0, 3},  {"+1", 3, 4},  {"-1", 3, 2},  {"", 3, 255},  {"300", 0, 255},
        {"-9", 3, 0},  {"3-", 255, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("param \"") + row.param + "\"");
        int flag = row.before;
        EXPECT_EQ(flagparam(row.param, flag), row.want);
        EXPECT_EQ(flag, row.want);
    }
}

TEST_F(Params, OptionalTextForms) {
    struct Row {
        const char* param;
        int before;
        bool handtext;
        int want;
        const char* reply;
        bool error;
    };
    // "=text" hands the text over but leaves the flag at 0, because only a leading '/' or double
    // quote sets it. "- " is trimmed to "-".
    const Row rows[] = {
        {"", 0, false, 1, "", false},       {"+", 0, false, 1, "", false},
        {"-", 1, false, 0, "", false},      {"- ", 1, false, 0, "", false},
        {"?", 1, false, 1, "1", false},     {"??", 1, true, 1, "", false},
        {"/text", 0, true, 1, "", false},   {"\"text\"", 0, true, 1, "", false},
        {"=text", 0, true, 0, "", false},   {"?x", 0, false, 0, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("param \"") + row.param + "\"");
        // Each row starts from the reply "old", which is cleared for every row except "?" and
        // "?x". The "?" row therefore shows replynum replacing an earlier reply.
        replystate.cmdreply = "old";
        if (row.param[0] != '?' || row.param[1] == '?') clearreply();
        int flag = row.before;
        bool failed = false;
        bool handtext = false;
        try {
            handtext = optstrparam(row.param, flag);
        } catch (const RecoverableError&) {
            failed = true;
        }
        EXPECT_EQ(failed, row.error);
        if (failed) continue;
        EXPECT_EQ(handtext, row.handtext);
        EXPECT_EQ(flag, row.want);
        EXPECT_EQ(replied(), row.reply);
    }
}

TEST_F(Params, StrStart) {
    EXPECT_STREQ(strstart("/a"), "a");
    EXPECT_STREQ(strstart("=a"), "a");
    EXPECT_STREQ(strstart("\"a\""), "\"a\"");
    EXPECT_STREQ(strstart(""), "");
    // The error message names exec.curcmd, so it is set before the failing call.
    exec.curcmd = "qa";
    EXPECT_THROW(strstart("a"), RecoverableError);
}

TEST_F(Params, CharacterSetAndTextForms) {
    const std::string ten = "\x81\x41", maru = "\x81\x42";  // 、 。
    struct Row {
        const char* name;
        std::string param;
        std::string before, want, reply;
    };
    const Row rows[] = {
        {"empty restores the default", "", "x", "DEF", ""},
        {"= replaces", "=" + ten + maru, "x", ten + maru, ""},
        {"/ appends", "/" + ten, "x", "x" + ten, ""},
        {"a quoted text appends, blanks kept", "\"a b\"", "x", "xa b", ""},
        {"escapes are decoded", "/\\x41", "x", "xA", ""},
        {"? replies the set", "?", "abc", "abc", "abc"},
        {"?? replies the set too", "??", "abc", "abc", "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearreply();
        std::string set = row.before;
        setparam(set, "DEF", row.param.c_str());
        EXPECT_EQ(set, row.want);
        EXPECT_EQ(replied(), row.reply);
    }
    std::string text = "old";
    textparam(text, "DEF", "/new");
    EXPECT_EQ(text, "new");
    // strstart skips '=' just as it skips '/', so "=x" replaces the text with x.
    textparam(text, "DEF", "=x");
    EXPECT_EQ(text, "x");
    textparam(text, "DEF", "");
    EXPECT_EQ(text, "DEF");
    exec.curcmd = "esx";
    // A leading letter is not '/', '=', a quote or the end, so strstart throws.
    EXPECT_THROW(textparam(text, "DEF", "x"), RecoverableError);
}

// Each word runs as a command through fails(), starting from default settings. A refused range
// must fail, and its pp settings are then not compared.
TEST_F(Params, PageRanges) {
    struct Row {
        const char* word;
        const char* from;
        const char* to;
        int digits, step;
        const char* error;  // the text of "Page error", nullptr when accepted
    };
    // checkpage strips leading zeros but keeps one character: "007" becomes "7" and "000" becomes
    // "0". The rows expect ppdigits 1 when the range begins with digits, which rules out Roman
    // letters, so "pp3/v" fails. "Iv" mixes cases, and "x1" matches neither set.
    const Row rows[] = {
        {"pp3", "3", "3", 1, 1, nullptr},
        {"pp3/5", "3", "5", 1, 1, nullptr},
        {"pp3/5/2", "3", "5", 1, 2, nullptr},
        {"pp/iii/v", "iii", "v", 0, 1, nullptr},
        {"pp/III/V", "III", "V", 0, 1, nullptr},
        {"pp/007/9", "7", "9", 0, 1, nullptr},
        {"pp0", "0", "0", 1, 1, nullptr},
        {"pp/000", "0", "0", 0, 1, nullptr},
        {"pp3/v", nullptr, nullptr, 1, 1, "v"},
        {"pp/Iv", nullptr, nullptr, 0, 1, "Iv"},
        {"pp/x1", nullptr, nullptr, 0, 1, "x1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        settings = Settings{};
        bool failed = fails(row.word);
        EXPECT_EQ(failed, row.error != nullptr);
        if (failed) continue;
        EXPECT_EQ(settings.ppfrom, row.from);
        EXPECT_EQ(settings.ppto, row.to);
        EXPECT_EQ(settings.ppdigits, row.digits);
        EXPECT_EQ(settings.ppstep, row.step);
        EXPECT_EQ(settings.pgflag, 255);
    }
}

TEST_F(Params, HalfFullTable) {
    // Starting from the default table keeps the reply independent of earlier tests.
    resetzentables();
    hzparam("?");
    // The 95 codes from 0x20 to 0x7E and the 63 from 0xA1 to 0xDF give 158 entries of three bytes
    // each (the byte, then the full form's high and low byte). That makes 158 × 3 = 474 bytes, and
    // the last entry starts at 157 × 3 = 471.
    ASSERT_EQ(replied().size(), 474u);
    EXPECT_EQ(replied().substr(0, 3), "\x20\x81\x40");       // the blank and its full form
    EXPECT_EQ(replied().substr(471), "\xDF\x81\x4B");        // the semi-voiced mark
    clearreply();
    // A pair changes the full-width form of a half-width character.
    hzparam("/A\x81\x81");
    EXPECT_EQ(zenof('A'), 0x8181u);
    // A refused pair stops the command; pairs before it stay applied.
    struct Row {
        const char* param;
        Code half, kept;
    };
    // The split string literals stop a \x escape from swallowing the following C or E, which are
    // hex digits. In the first row C has no full form after it, so badparam fires after B's pair
    // was set. In the second row setzen returns 0 for the kanji.
    const Row refused[] = {
        {"/B\x81\x82" "C", 'B', 0x8182},           // C has no second character
        {"/D\x81\x83" "E\x88\x9f", 'D', 0x8183},  // a kanji is no full-width form
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.param);
        exec.curcmd = std::string("hz") + row.param;
        EXPECT_THROW(hzparam(row.param), RecoverableError);
        EXPECT_EQ(zenof(row.half), row.kept);
    }
    // Restores the default table for the tests that follow.
    resetzentables();
}

}  // namespace
}  // namespace zam
