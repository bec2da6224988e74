// The formatting-mode stack: the 51 settings a mode consists of, saved as one byte each.
#include "format/modestack.h"

#include <string>

#include "command/run.h"
#include "core/settings.h"
#include "format/fold.h"
#include "format/linebuf.h"

namespace zam {

ModeStack modestack;

namespace {

// The settings of a mode, in their stored order. Every one lies within 0..255.
constexpr int Settings::*modefields[] = {
    &Settings::eflag,   &Settings::wflag,  &Settings::fflag,  &Settings::aflag,
    &Settings::ajflag,  &Settings::acflag, &Settings::arflag, &Settings::abflag,
    &Settings::asflag,  &Settings::ssflag, &Settings::sjflag, &Settings::alflag,
    &Settings::aiflag,  &Settings::afflag, &Settings::iflag,  &Settings::hflag,
    &Settings::ipflag,  &Settings::iiflag, &Settings::ilflag, &Settings::lflag,
    &Settings::qflag,   &Settings::tflag,  &Settings::sflag,  &Settings::szflag,
    &Settings::shflag,  &Settings::skflag, &Settings::snflag, &Settings::pjflag,
    &Settings::pmflag,  &Settings::rflag,  &Settings::koflag, &Settings::knflag,
    &Settings::khflag,  &Settings::kcflag, &Settings::kzflag, &Settings::kkflag,
    &Settings::keflag,  &Settings::kxflag, &Settings::kfflag, &Settings::kjflag,
    &Settings::nkflag,  &Settings::zflag,  &Settings::width,  &Settings::amax,
    &Settings::indent,  &Settings::hindent, &Settings::pindent, &Settings::lspace,
    &Settings::tabwidth, &Settings::stabwidth, &Settings::skchar,
};
static_assert(std::size(modefields) == modesettings);
constexpr int eindex = 0;      // position of the e switch
constexpr int windex = 1;      // position of the w switch
constexpr int widthindex = 42; // position of the width

// Runs a command line held in a setting; the copy survives a command that replaces it.
void runsetting(const std::string& cmds) {
    std::string copy = cmds;
    runcmdline(copy.c_str());
}

}  // namespace

void modesave(int count) {
    SavedMode m;
    for (int i = 0; i < modesettings; i++)
        m.bytes[i] = static_cast<std::uint8_t>(settings.*modefields[i]);
    m.count = static_cast<std::int16_t>(count);
    modestack.entries.push_back(m);
}

void moderestore(int which) {
    auto& st = modestack.entries;
    if (st.empty()) return;
    // Entries above the one to restore are dropped; the oldest is taken when none fits.
    while (st.size() > 1 && which < 0 && st.back().count != which) st.pop_back();
    SavedMode m = st.back();
    st.pop_back();
    // The embedded-command rules follow the restored e switch.
    int savede = m.bytes[eindex];
    if (settings.eflag && !savede) runsetting(settings.eccmds);
    else if (!settings.eflag && savede) runsetting(settings.escmds);
    // Switching folding back sets the fold limit as the w command does.
    bool savedw = m.bytes[windex] != 0;
    if (savedw != (settings.wflag != 0) && m.bytes[widthindex] >= line.xpos)
        fold.foldlimit = settings.wflag ? line.xpos : 0;
    for (int i = 0; i < modesettings; i++) settings.*modefields[i] = m.bytes[i];
    settingschanged();
}

void modecountdown() {
    auto& st = modestack.entries;
    if (st.empty() || st.back().count == -1) return;
    // A count of 0 turns into -1 here and so never restores.
    st.back().count = static_cast<std::int16_t>(st.back().count - 1);
    if (st.back().count == 0) moderestore(0);
}

}  // namespace zam
