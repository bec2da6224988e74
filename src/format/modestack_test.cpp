// The formatting-mode stack: which entry a restore takes, the line countdown and the
// fold limit when folding comes back.
#include "format/modestack.h"

#include "command/cmdtest.h"
#include "format/fold.h"
#include "format/linebuf.h"

namespace zam {
namespace {

using ModeStackTest = CommandTest;

TEST_F(ModeStackTest, RestoreChoosesTheEntry) {
    settings.width = 40;
    modesave(-1);        // 40
    settings.width = 50;
    modesave(-1);        // 50
    settings.width = 60;
    modesave(2);         // 60, counted
    settings.width = 70;
    moderestore(-1);     // drops the counted entry, takes the second "["
    EXPECT_EQ(settings.width, 50);
    EXPECT_EQ(modestack.entries.size(), 1u);
    moderestore(-1);
    EXPECT_EQ(settings.width, 40);
    EXPECT_TRUE(modestack.entries.empty());
    moderestore(-1);     // nothing left: nothing happens
    EXPECT_EQ(settings.width, 40);

    modesave(5);
    settings.width = 50;
    modesave(-1);
    settings.width = 60;
    moderestore(-2);     // the oldest, whatever its count
    EXPECT_EQ(settings.width, 40);
    EXPECT_TRUE(modestack.entries.empty());

    modesave(5);
    settings.width = 50;
    moderestore(-1);     // no entry without a count: the oldest is taken
    EXPECT_EQ(settings.width, 40);
}

TEST_F(ModeStackTest, AllSettingsReturn) {
    Settings before = settings;
    modesave(-1);
    runcmdline("w60 f a3 aj ac as ss al af i5 h4 ip3 ii il l2 q t4 s4 sk32 sz sh sn pj pm "
               "ko kn kh kc kz kk ke kx kf kj nk z ch");
    moderestore(-1);
    for (int Settings::*field :
         {&Settings::wflag, &Settings::width, &Settings::fflag, &Settings::aflag,
          &Settings::amax, &Settings::ajflag, &Settings::acflag, &Settings::asflag,
          &Settings::ssflag, &Settings::sjflag, &Settings::alflag, &Settings::aiflag,
          &Settings::afflag, &Settings::iflag, &Settings::indent, &Settings::hflag,
          &Settings::hindent, &Settings::ipflag, &Settings::pindent, &Settings::iiflag,
          &Settings::ilflag, &Settings::lflag, &Settings::lspace, &Settings::qflag,
          &Settings::tflag, &Settings::tabwidth, &Settings::sflag, &Settings::stabwidth,
          &Settings::skflag, &Settings::skchar, &Settings::szflag, &Settings::shflag,
          &Settings::snflag, &Settings::pjflag, &Settings::pmflag, &Settings::rflag,
          &Settings::koflag, &Settings::knflag, &Settings::khflag, &Settings::kcflag,
          &Settings::kzflag, &Settings::kkflag, &Settings::keflag, &Settings::kxflag,
          &Settings::kfflag, &Settings::kjflag, &Settings::nkflag, &Settings::zflag})
        EXPECT_EQ(settings.*field, before.*field);
    // Not part of a mode: the conversion switch stays.
    EXPECT_EQ(settings.chmode, 1);
}

TEST_F(ModeStackTest, Countdown) {
    settings.width = 40;
    modesave(3);
    settings.width = 50;
    modecountdown();
    modecountdown();
    EXPECT_EQ(settings.width, 50);
    modecountdown();
    EXPECT_EQ(settings.width, 40);
    EXPECT_TRUE(modestack.entries.empty());
    modecountdown();     // an empty stack counts nothing

    // Only the newest entry counts down.
    modesave(1);
    settings.width = 50;
    modesave(-1);
    settings.width = 60;
    modecountdown();
    EXPECT_EQ(settings.width, 60);
    EXPECT_EQ(modestack.entries.front().count, 1);
    modestack = ModeStack{};

    // A count of 0 becomes "none" at the first line end and never restores.
    modesave(0);
    settings.width = 70;
    for (int i = 0; i < 5; i++) modecountdown();
    EXPECT_EQ(settings.width, 70);
    ASSERT_EQ(modestack.entries.size(), 1u);
    EXPECT_EQ(modestack.entries.back().count, -1);
}

TEST_F(ModeStackTest, FoldLimitWhenFoldingReturns) {
    struct Row {
        const char* name;
        int savedw, noww, xpos, savedwidth;
        int limit;  // fold limit afterwards (starts at 99)
    };
    const Row rows[] = {
        {"folding comes back on", 255, 0, 30, 60, 0},
        {"folding goes off", 0, 255, 30, 60, 30},
        {"unchanged switch", 255, 255, 30, 60, 99},
        {"saved width below the column", 0, 255, 70, 60, 99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        modestack = ModeStack{};
        settings.wflag = row.savedw;
        settings.width = row.savedwidth;
        modesave(-1);
        settings.wflag = row.noww;
        line.xpos = row.xpos;
        fold.foldlimit = 99;
        moderestore(-1);
        EXPECT_EQ(fold.foldlimit, row.limit);
        EXPECT_EQ(settings.wflag, row.savedw);
    }
    line = LineState{};
    fold = FoldState{};
}

}  // namespace
}  // namespace zam
