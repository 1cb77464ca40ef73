// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram page's reactions to its inputs. Each handler takes the
// page's form and reads every widget it needs afresh; writing a connected
// widget runs that widget's handler at once, inside the write, so the chains
// below nest synchronously, and a write that leaves a widget as it was runs
// nothing.
#pragma once

#include "condition/check/davitcatalogue.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace Ui {
class MAIN_DRAW;
}

namespace kolmira::condition {

// Page start: locks the derived fields, sets the starting choices (D 1200,
// HF and HR 650, DR 450, anchor bolts M48X5), derives the head, the total
// height and the davit once and loads the tray pictures. Runs before the
// signals are wired, so none of its writes runs a handler. Answers false (and
// logs why) when the form does not offer a starting choice.
bool init_main_ui(Ui::MAIN_DRAW &ui);

// Head height and total height.
void update_ft(Ui::MAIN_DRAW &ui);
QString cal_total_h(const Ui::MAIN_DRAW &ui);
void update_total_h(Ui::MAIN_DRAW &ui);
void lineedit_ht_on_text_changed(Ui::MAIN_DRAW &ui);
void lineedit_hd_on_text_changed(Ui::MAIN_DRAW &ui);
void lineedit_hb_on_text_changed(Ui::MAIN_DRAW &ui);
void lineedit_h2_on_text_changed(Ui::MAIN_DRAW &ui);
void lineedit_H1_on_text_changed(Ui::MAIN_DRAW &ui);
void lineedit_h1_on_text_changed(Ui::MAIN_DRAW &ui);
void combobox_hf_on_value_changed(Ui::MAIN_DRAW &ui);
void combobox_hr_on_value_changed(Ui::MAIN_DRAW &ui);
void spinbox_nr_on_value_changed(Ui::MAIN_DRAW &ui);
void lineEdit_RK_FBU_on_changed(Ui::MAIN_DRAW &ui);

// Manhole count and plate list.
std::pair<int, std::vector<int>> cal_rk_num_fbu(const Ui::MAIN_DRAW &ui);
void update_rk_num_fbu(Ui::MAIN_DRAW &ui);
void checkbox_rksk_numfbu_on_clicked(Ui::MAIN_DRAW &ui, bool checked);
void spinbox_np_on_value_changed(Ui::MAIN_DRAW &ui);
void spinbox_nf_on_value_changed(Ui::MAIN_DRAW &ui);

// Nozzle sizes: index 0 to 4 for N1 to N5.
void updateTubeSize(Ui::MAIN_DRAW &ui, int index);
void update_tuben1_size(Ui::MAIN_DRAW &ui);
void update_tuben2_size(Ui::MAIN_DRAW &ui);
void update_tuben3_size(Ui::MAIN_DRAW &ui);
void update_tuben4_size(Ui::MAIN_DRAW &ui);
void update_tuben5_size(Ui::MAIN_DRAW &ui);
void combobox_tuben1_dn_on_value_changed(Ui::MAIN_DRAW &ui);
void combobox_tuben2_dn_on_value_changed(Ui::MAIN_DRAW &ui);
void combobox_tuben3_dn_on_value_changed(Ui::MAIN_DRAW &ui);
void combobox_tuben4_dn_on_value_changed(Ui::MAIN_DRAW &ui);
void combobox_tuben5_dn_on_value_changed(Ui::MAIN_DRAW &ui);

// Tray-sketch inputs.
void radioButton_base_lw_on_toggled(Ui::MAIN_DRAW &ui);
void lineEdit_Wd1_textChanged(Ui::MAIN_DRAW &ui);
void lineEdit_Wd2_textChanged(Ui::MAIN_DRAW &ui);
void lineEdit_lw1_textChanged(Ui::MAIN_DRAW &ui);
void lineEdit_lw2_textChanged(Ui::MAIN_DRAW &ui);
void checkBox_IF_Wdsame_toggled(Ui::MAIN_DRAW &ui);
void checkBox_IF_lwsame_toggled(Ui::MAIN_DRAW &ui);
void comboBox_syplx_on_textchanged(Ui::MAIN_DRAW &ui);
void checkBox_IF_jky_toggled(Ui::MAIN_DRAW &ui);
void checkBox_IF_no_tbcc_toggled(Ui::MAIN_DRAW &ui);
// Recomputes the partner fields from the fields of the chosen base (both
// sections), so that they follow a new diameter or a new base at once.
void updateTrayPartners(Ui::MAIN_DRAW &ui);

// Wall thicknesses.
void checkBox_IF_no_th_toggled(Ui::MAIN_DRAW &ui);
void checkBox_IF_Thsame_toggled(Ui::MAIN_DRAW &ui);
void lineEdit_cylinder_th_changed(Ui::MAIN_DRAW &ui);

// Davit.
void update_david(Ui::MAIN_DRAW &ui);
void update_dz_s(Ui::MAIN_DRAW &ui);
void checkbox_if_nodz_on_clicked(Ui::MAIN_DRAW &ui, bool checked);
void checkbox_if_autodz_on_toggled(Ui::MAIN_DRAW &ui, bool checked);
void combobox_dz_w_on_textchanged(Ui::MAIN_DRAW &ui);
void combobox_d_on_textchanged(Ui::MAIN_DRAW &ui);
// The catalogue size named by the lifting-mass and arm-length boxes; nothing
// when the pair has no row (the boxes never offer such a pair).
std::optional<DavitRecord> get_david_size(const Ui::MAIN_DRAW &ui);

// Busy state: a non-zero mode disables the six action controls (check, view
// result, draw, exit, sheet size, clean input), 0 enables them. Sets the state
// outright; nothing is counted.
void set_control_ifdisabled(Ui::MAIN_DRAW &ui, int mode);

// Clears the typed inputs; the derived fields follow through their handlers.
void pushButton_clean_input_clicked(Ui::MAIN_DRAW &ui);

} // namespace kolmira::condition
