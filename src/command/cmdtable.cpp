// The command table and its lookup. A word is a table command when it starts with a
// lower-case letter: two leading lower-case letters form the name, a third makes it no
// table command at all; otherwise the name is the single letter.
#include "command/cmdtable.h"

#include <algorithm>
#include <string_view>

#include "command/commands.h"
#include "command/params.h"
#include "command/reply.h"
#include "core/settings.h"

namespace zam {

namespace {

// A command that only sets its switch by the flag form.
template <int Settings::*Flag>
void flagcmd(const char* p) {
    flagparam(p, settings.*Flag);
}

struct Command {
    std::string_view name;
    void (*run)(const char* param);
};

constexpr Command commands[] = {   // sorted by name
    {"a", cmd_a},
    {"ab", cmd_ab},
    {"ac", cmd_ac},
    {"af", cmd_af},
    {"ai", flagcmd<&Settings::aiflag>},
    {"aj", cmd_aj},
    {"al", flagcmd<&Settings::alflag>},
    {"ar", cmd_ar},
    {"as", flagcmd<&Settings::asflag>},
    {"b", cmd_b},
    {"be", cmd_be},
    {"ch", cmd_ch},
    {"cz", cmd_cz},
    {"d", cmd_d},
    {"dd", cmd_dd},
    {"e", cmd_e},
    {"ec", cmd_ec},
    {"es", cmd_es},
    {"f", flagcmd<&Settings::fflag>},
    {"h", cmd_h},
    {"hz", cmd_hz},
    {"i", cmd_i},
    {"ii", flagcmd<&Settings::iiflag>},
    {"il", flagcmd<&Settings::ilflag>},
    {"ip", cmd_ip},
    {"ka", cmd_ka},
    {"kb", cmd_kb},
    {"kc", flagcmd<&Settings::kcflag>},
    {"kd", cmd_kd},
    {"ke", flagcmd<&Settings::keflag>},
    {"kf", flagcmd<&Settings::kfflag>},
    {"kh", flagcmd<&Settings::khflag>},
    {"ki", cmd_ki},
    {"kj", flagcmd<&Settings::kjflag>},
    {"kk", flagcmd<&Settings::kkflag>},
    {"km", cmd_km},
    {"kn", flagcmd<&Settings::knflag>},
    {"ko", flagcmd<&Settings::koflag>},
    {"kp", cmd_kp},
    {"ks", cmd_ks},
    {"kt", cmd_kt},
    {"kx", flagcmd<&Settings::kxflag>},
    {"kz", flagcmd<&Settings::kzflag>},
    {"l", cmd_l},
    {"ln", cmd_ln},
    {"m", cmd_m},
    {"n", cmd_n},
    {"nk", cmd_nk},
    {"nn", flagcmd<&Settings::nnflag>},
    {"np", flagcmd<&Settings::npflag>},
    {"nr", flagcmd<&Settings::nrflag>},
    {"nw", flagcmd<&Settings::nwflag>},
    {"nz", flagcmd<&Settings::nzflag>},
    {"o", cmd_o},
    {"p", cmd_p},
    {"pb", cmd_pb},
    {"pc", flagcmd<&Settings::pcflag>},
    {"pf", cmd_pf},
    {"pg", cmd_pg},
    {"ph", cmd_ph},
    {"pj", flagcmd<&Settings::pjflag>},
    {"pl", cmd_pl},
    {"pm", flagcmd<&Settings::pmflag>},
    {"pn", flagcmd<&Settings::pnflag>},
    {"po", cmd_po},
    {"pp", cmd_pp},
    {"ps", cmd_ps},
    {"pt", cmd_pt},
    {"pv", cmd_pv},
    {"pw", cmd_pw},
    {"px", flagcmd<&Settings::pxflag>},
    {"q", cmd_q},
    {"r", cmd_r},
    {"rc", cmd_rc},
    {"re", cmd_re},
    {"s", cmd_s},
    {"sh", flagcmd<&Settings::shflag>},
    {"sj", flagcmd<&Settings::sjflag>},
    {"sk", cmd_sk},
    {"sn", flagcmd<&Settings::snflag>},
    {"sp", cmd_sp},
    {"ss", flagcmd<&Settings::ssflag>},
    {"sz", flagcmd<&Settings::szflag>},
    {"t", cmd_t},
    {"u", cmd_u},
    {"ua", cmd_ua},
    {"v", cmd_v},
    {"w", cmd_w},
    {"wk", cmd_wk},
    {"wl", cmd_wl},
    {"z", flagcmd<&Settings::zflag>},
};
static_assert(std::ranges::is_sorted(commands, {}, &Command::name));
static_assert(std::ranges::adjacent_find(commands, {}, &Command::name) == std::end(commands));
static_assert(std::size(commands) == 91);

bool islowerbyte(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

bool runtable(const char* word) {
    if (!islowerbyte(word[0])) return false;
    std::size_t n = 1;
    if (islowerbyte(word[1])) {
        if (islowerbyte(word[2])) return false;
        n = 2;
    }
    std::string_view name(word, n);
    auto it = std::ranges::lower_bound(commands, name, {}, &Command::name);
    if (it == std::end(commands) || it->name != name) return false;
    const char* param = word + n;
    it->run(param);
    // A query leaves its answer as the reply; every other command clears it.
    if (*param != '?') clearreply();
    return true;
}

}  // namespace zam
