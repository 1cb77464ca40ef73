// SPDX-License-Identifier: GPL-3.0-or-later
// Head height, total height and the manhole plate list.
#include "formreaders.h"
#include "pagehandlers.h"

#include "condition/check/manholelist.h"
#include "condition/check/totalheight.h"

#include "common/numbertext.h"

#include "UI/main_draw_form.h"

namespace kolmira::condition {

void update_ft(Ui::MAIN_DRAW &ui)
{
    if (!ui.checkBox_sta_FT->isChecked())
        return;
    const auto D = toWholeNumber(ui.comboBox_D->currentText());
    if (!D || *D < 0 || *D > 1000000)
        return;
    const HeadHeights head = standardHead(static_cast<int>(*D));
    // Each write recomputes the total height through the field's handler.
    ui.lineEdit_h1->clear();
    ui.lineEdit_h1->setText(QString::number(head.h1));
    ui.lineEdit_H1->clear();
    ui.lineEdit_H1->setText(QString::number(head.H1));
}

QString cal_total_h(const Ui::MAIN_DRAW &ui)
{
    return totalHeightText(readHeightInputs(ui));
}

void update_total_h(Ui::MAIN_DRAW &ui)
{
    ui.lineEdit_H->setText(cal_total_h(ui));
}

void lineedit_ht_on_text_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void lineedit_hd_on_text_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void lineedit_hb_on_text_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void lineedit_h2_on_text_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void lineedit_H1_on_text_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void lineedit_h1_on_text_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void combobox_hf_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void combobox_hr_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void spinbox_nr_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

void lineEdit_RK_FBU_on_changed(Ui::MAIN_DRAW &ui)
{
    update_total_h(ui);
}

std::pair<int, std::vector<int>> cal_rk_num_fbu(const Ui::MAIN_DRAW &ui)
{
    std::vector<int> trays = autoManholeTrays(ui.spinBox_NP->value(), ui.spinBox_NF->value());
    const int count = static_cast<int>(trays.size());
    return {count, std::move(trays)};
}

void update_rk_num_fbu(Ui::MAIN_DRAW &ui)
{
    if (!ui.checkBox_RKSK_NUMFBU->isChecked())
        return;
    ui.spinBox_NR->clear();
    ui.lineEdit_RK_FBU->clear();
    const auto [count, trays] = cal_rk_num_fbu(ui);
    ui.spinBox_NR->setValue(count);
    ui.lineEdit_RK_FBU->setText(manholeListText(trays));
}

void checkbox_rksk_numfbu_on_clicked(Ui::MAIN_DRAW &ui, bool checked)
{
    if (checked) {
        ui.spinBox_NR->setEnabled(false);
        ui.lineEdit_RK_FBU->setEnabled(false);
        update_rk_num_fbu(ui);
    } else {
        // The derived count and list stay as a starting point for editing.
        ui.spinBox_NR->setEnabled(true);
        ui.lineEdit_RK_FBU->setEnabled(true);
    }
}

void spinbox_np_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_rk_num_fbu(ui);
    update_total_h(ui);
}

void spinbox_nf_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_rk_num_fbu(ui);
    update_total_h(ui);
}

} // namespace kolmira::condition
