// Handlers of the formatting commands whose parameter does more than set one flag.
// Each receives the parameter: the rest of the word after the command's name.
#pragma once

namespace zam {

// Line layout and filling.
void cmd_w(const char* p);
void cmd_a(const char* p);
void cmd_aj(const char* p);
void cmd_ac(const char* p);
void cmd_ar(const char* p);
void cmd_ab(const char* p);
void cmd_af(const char* p);
void cmd_i(const char* p);
void cmd_h(const char* p);
void cmd_ip(const char* p);
void cmd_l(const char* p);
void cmd_q(const char* p);
void cmd_t(const char* p);
void cmd_s(const char* p);
void cmd_sk(const char* p);
void cmd_wl(const char* p);
void cmd_wk(const char* p);

// Character sets of the line-breaking rules.
void cmd_ka(const char* p);
void cmd_kb(const char* p);
void cmd_kd(const char* p);
void cmd_ki(const char* p);
void cmd_km(const char* p);
void cmd_kp(const char* p);
void cmd_ks(const char* p);
void cmd_kt(const char* p);

// Pages.
void cmd_pg(const char* p);
void cmd_p(const char* p);
void cmd_n(const char* p);
void cmd_sp(const char* p);
void cmd_ln(const char* p);
void cmd_pl(const char* p);
void cmd_ph(const char* p);
void cmd_pf(const char* p);
void cmd_ps(const char* p);
void cmd_pt(const char* p);
void cmd_pb(const char* p);
void cmd_po(const char* p);
void cmd_pp(const char* p);

// Output and printer control.
void cmd_pv(const char* p);
void cmd_pw(const char* p);

// Replacement, conversion and embedded commands.
void cmd_r(const char* p);
void cmd_rc(const char* p);
void cmd_re(const char* p);
void cmd_ch(const char* p);
void cmd_cz(const char* p);
void cmd_hz(const char* p);
void cmd_e(const char* p);
void cmd_es(const char* p);
void cmd_ec(const char* p);

// Input, output and system.
void cmd_m(const char* p);
void cmd_d(const char* p);
void cmd_o(const char* p);
void cmd_b(const char* p);
void cmd_be(const char* p);
void cmd_dd(const char* p);
void cmd_v(const char* p);
// UTF-8 mode (utf8cmd.cpp).
void cmd_u(const char* p);
void cmd_nk(const char* p);
void cmd_ua(const char* p);

}  // namespace zam
