// SPDX-License-Identifier: GPL-3.0-or-later
// The fields that follow others: the tray division, the hole-pitch fields of
// the chosen arrangement, the second calming-zone width, and the weir length,
// downcomer width and lw/D of the overflow zone.
#include "pagehandlers.h"

#include "tray/check/derivedvalues.h"
#include "tray/check/holegrid.h"

#include "drafting/traysketch.h"

#include "common/numbertext.h"

#include "UI/main_draw_tb_form.h"

namespace kolmira::tray {

namespace {

// The box offers whole diameters only; 0 would never show.
double diameter(const Ui::MAIN_DRAW_TB &ui)
{
    return toNumber(ui.tb_comboBox_D->currentText()).value_or(0.0);
}

} // namespace

// Runs on a change of D and when the automatic choice is ticked. A diameter that is no whole
// number, or a cleared tick, leaves the division as it stands.
void update_tb_fenkuaishu(Ui::MAIN_DRAW_TB &ui)
{
    const auto D = toWholeNumber(ui.tb_comboBox_D->currentText());
    if (!D || !ui.tb_checkBox_IF_auto_tbfk->isChecked())
        return;
    ui.tb_comboBox_taban_fenkuai->setCurrentText(tray_pieces_for_diameter(*D));
}

void on_if_auto_tbfk_clicked(Ui::MAIN_DRAW_TB &ui)
{
    if (ui.tb_checkBox_IF_auto_tbfk->isChecked()) {
        ui.tb_comboBox_taban_fenkuai->setEnabled(false);
        update_tb_fenkuaishu(ui);
    } else {
        // The division last computed stays selected as the start of the manual choice.
        ui.tb_comboBox_taban_fenkuai->setEnabled(true);
    }
}

// Any text that names neither equilateral arrangement takes the second branch, with base and
// height in place of the single pitch. The fields not in use are emptied as well as disabled,
// because readTrayForm reads disabled fields too and would pass an old value on.
void on_hole_layout_changed(Ui::MAIN_DRAW_TB &ui)
{
    const auto arrangement = arrangementFromText(ui.tb_comboBox_hole_layout->currentText());
    if (arrangement == Arrangement::StaggeredEquilateral
        || arrangement == Arrangement::InLineEquilateral) {
        ui.tb_lineEdit_dysjx_di->setEnabled(false);
        ui.tb_lineEdit_dysjx_h->setEnabled(false);
        ui.tb_lineEdit_dysjx_di->clear();
        ui.tb_lineEdit_dysjx_h->clear();
        ui.tb_lineEdit_hole_dstnce->setEnabled(true);
    } else {
        ui.tb_lineEdit_dysjx_di->setEnabled(true);
        ui.tb_lineEdit_dysjx_h->setEnabled(true);
        ui.tb_lineEdit_hole_dstnce->setEnabled(false);
        ui.tb_lineEdit_hole_dstnce->clear();
    }
}

void on_D_changed(Ui::MAIN_DRAW_TB &ui)
{
    update_tb_fenkuaishu(ui);
    // While lw is the base its text does not change with D, so the ratio has to be refreshed here.
    update_tb_lineEdit_lw_BI_D(ui);
    // Both updates can be called without a test: each returns at once unless its own base button
    // is checked.
    update_wd(ui);
    update_lw(ui);
}

void on_if_auto_ws_same_clicked(Ui::MAIN_DRAW_TB &ui)
{
    if (ui.checkBox_IF_auto_ws_same->isChecked()) {
        ui.tb_lineEdit_jky_behd_Ws->setEnabled(false);
        ui.tb_lineEdit_jky_behd_Ws->setText(ui.tb_lineEdit_yly_frt_Ws->text());
    } else {
        // The copied width stays in the field and can be edited from there.
        ui.tb_lineEdit_jky_behd_Ws->setEnabled(true);
    }
}

void on_yly_frt_Ws_changed(Ui::MAIN_DRAW_TB &ui)
{
    if (ui.checkBox_IF_auto_ws_same->isChecked())
        ui.tb_lineEdit_jky_behd_Ws->setText(ui.tb_lineEdit_yly_frt_Ws->text());
}

void update_tb_lineEdit_lw_BI_D(Ui::MAIN_DRAW_TB &ui)
{
    ui.tb_lineEdit_lw_BI_D->setText(lw_ratio_text(ui.tb_lineEdit_lw->text(), diameter(ui)));
}

// The ratio follows lw whichever base is chosen; Wd follows it only while lw is the base.
void on_lw_chanded(Ui::MAIN_DRAW_TB &ui)
{
    update_tb_lineEdit_lw_BI_D(ui);
    update_wd(ui);
}

// When update_wd has written Wd, lw is the base and update_lw returns at its first test, which
// ends the chain.
void on_wd_chanded(Ui::MAIN_DRAW_TB &ui)
{
    update_lw(ui);
}

void on_base_lw_clicked(Ui::MAIN_DRAW_TB &ui)
{
    if (!ui.tb_radioButton_base_lw->isChecked())
        return;
    ui.tb_lineEdit_lw->setEnabled(true);
    ui.tb_lineEdit_Wd->setEnabled(false);
    ui.tb_lineEdit_Wd->clear();
    update_wd(ui);
}

void on_base_wd_clicked(Ui::MAIN_DRAW_TB &ui)
{
    if (!ui.tb_radioButton_base_wd->isChecked())
        return;
    ui.tb_lineEdit_lw->setEnabled(false);
    ui.tb_lineEdit_Wd->setEnabled(true);
    // Emptying lw runs on_lw_chanded, but update_wd does nothing once the lw button is off, so Wd
    // keeps its value and lw can be computed from it next.
    ui.tb_lineEdit_lw->clear();
    update_lw(ui);
    // A downcomer width that had no solution is no base to start from.
    if (ui.tb_lineEdit_Wd->text() == drafting::noRealSolutionText)
        ui.tb_lineEdit_Wd->clear();
}

void update_wd(Ui::MAIN_DRAW_TB &ui)
{
    if (!ui.tb_radioButton_base_lw->isChecked())
        return;
    // The result may be the no-solution text instead of a number; on_base_wd_clicked looks for it
    // when the base changes.
    ui.tb_lineEdit_Wd->setText(
        drafting::downcomerWidthText(ui.tb_lineEdit_lw->text(), diameter(ui)));
}

void update_lw(Ui::MAIN_DRAW_TB &ui)
{
    if (!ui.tb_radioButton_base_wd->isChecked())
        return;
    ui.tb_lineEdit_lw->setText(drafting::weirLengthText(ui.tb_lineEdit_Wd->text(), diameter(ui)));
}

} // namespace kolmira::tray
