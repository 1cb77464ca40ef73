// SPDX-License-Identifier: GPL-3.0-or-later
// The tray page's reactions to its inputs. Each handler takes the page's form
// and reads every widget it needs afresh. Writing a connected widget runs that
// widget's handler at once, inside the write, so the chains below nest
// synchronously; a write that leaves a widget as it was runs nothing. Every
// chain ends: a computed weir length or downcomer width is written only while
// the other one is the base, so the pair is passed through at most once.
#pragma once

#include "tray/check/traycheck.h"

namespace Ui {
class MAIN_DRAW_TB;
}

namespace kolmira::tray {

struct TrayPageState;

// The page's start state, set before any signal is wired; answers false (and
// logs why) when the form does not offer a starting choice or a sketch.
bool tb_init_main_ui(Ui::MAIN_DRAW_TB &ui);
// Gives the hole-arrangement and centre-pattern boxes their picture items.
bool init_shape_combo(Ui::MAIN_DRAW_TB &ui);

// Tray division, hole-pitch fields and the second calming-zone width.
void on_if_auto_tbfk_clicked(Ui::MAIN_DRAW_TB &ui);
// Selects the division for the current D, while "自动" is ticked.
void update_tb_fenkuaishu(Ui::MAIN_DRAW_TB &ui);
void on_hole_layout_changed(Ui::MAIN_DRAW_TB &ui);
// Division, lw/D, then whichever of Wd and lw follows the base.
void on_D_changed(Ui::MAIN_DRAW_TB &ui);
void on_if_auto_ws_same_clicked(Ui::MAIN_DRAW_TB &ui);
void on_yly_frt_Ws_changed(Ui::MAIN_DRAW_TB &ui);

// Weir length lw, downcomer width Wd and the ratio lw/D.
void update_tb_lineEdit_lw_BI_D(Ui::MAIN_DRAW_TB &ui);
void on_lw_chanded(Ui::MAIN_DRAW_TB &ui);
void on_wd_chanded(Ui::MAIN_DRAW_TB &ui);
void on_base_lw_clicked(Ui::MAIN_DRAW_TB &ui);
void on_base_wd_clicked(Ui::MAIN_DRAW_TB &ui);
// Wd from lw while lw is the base.
void update_wd(Ui::MAIN_DRAW_TB &ui);
// lw from Wd while Wd is the base.
void update_lw(Ui::MAIN_DRAW_TB &ui);

// The tab bar's style, set again on every change of tab.
void update_tb_tabWidget_font(Ui::MAIN_DRAW_TB &ui);
// Empties the eleven text fields; the fields that follow them empty through
// their handlers. Choices, ticks, board and tab marks stay.
void tb_clean_input(Ui::MAIN_DRAW_TB &ui);
// The four zone pictures of the current division.
void update_tb_svg(Ui::MAIN_DRAW_TB &ui);

// Busy state: a non-zero mode disables the page's actions (check, view
// result, draw, exit, sheet size, clear), 0 enables them. Sets the state
// outright; nothing is counted.
void tb_set_control_ifdisabled(Ui::MAIN_DRAW_TB &ui, int mode);

// The form as typed, for the data check and the drawing job alike.
TrayForm readTrayForm(const Ui::MAIN_DRAW_TB &ui);

// The full data check: the time-stamped report replaces the board's text,
// each tab gets its mark, and state.tb_is_data_right the outcome.
void tb_check_data(Ui::MAIN_DRAW_TB &ui, TrayPageState &state);

} // namespace kolmira::tray
