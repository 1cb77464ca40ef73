// SPDX-License-Identifier: GPL-3.0-or-later
#include "formvalues.h"

#include "common/numbertext.h"

#include "UI/main_draw_form.h"

namespace kolmira::condition {

double combo_number(const QString &text)
{
    return to_number(text).value_or(0.0);
}

ConditionFormValues read_form_values(const Ui::MAIN_DRAW &ui)
{
    ConditionFormValues v;
    v.D = combo_number(ui.comboBox_D->currentText());
    v.HT1 = ui.lineEdit_HT_1->text();
    v.HT2 = ui.lineEdit_HT_2->text();
    v.HD = ui.lineEdit_HD->text();
    v.HB = ui.lineEdit_HB->text();
    v.H2 = ui.lineEdit_H2->text();
    v.manholeList = ui.lineEdit_RK_FBU->text();
    v.NR = ui.spinBox_NR->value();
    v.NF = ui.spinBox_NF->value();
    v.NP = ui.spinBox_NP->value();
    v.HF = combo_number(ui.comboBox_HF->currentText());
    v.HR = combo_number(ui.comboBox_HR->currentText());
    v.DR = combo_number(ui.comboBox_DR->currentText());

    const QLineEdit *const outside[] = {ui.lineEdit_tubeN1_DO, ui.lineEdit_tubeN2_DO,
                                        ui.lineEdit_tubeN3_DO, ui.lineEdit_tubeN4_DO,
                                        ui.lineEdit_tubeN5_DO};
    const QLineEdit *const walls[] = {ui.lineEdit_tubeN1_Th, ui.lineEdit_tubeN2_Th,
                                      ui.lineEdit_tubeN3_Th, ui.lineEdit_tubeN4_Th,
                                      ui.lineEdit_tubeN5_Th};
    const QComboBox *const nominal[] = {ui.comboBox_tubeN1_DN, ui.comboBox_tubeN2_DN,
                                        ui.comboBox_tubeN3_DN, ui.comboBox_tubeN4_DN,
                                        ui.comboBox_tubeN5_DN};
    for (std::size_t i = 0; i < 5; ++i) {
        v.nozzleDO[i] = outside[i]->text();
        v.nozzleTh[i] = walls[i]->text();
        v.nozzleDN[i] = nominal[i]->currentText();
    }

    v.noTraySizes = ui.checkBox_IF_no_tbcc->isChecked();
    v.Wd1 = ui.lineEdit_Wd1->text();
    v.Wd2 = ui.lineEdit_Wd2->text();
    v.lw1 = ui.lineEdit_lw1->text();
    v.lw2 = ui.lineEdit_lw2->text();
    v.hw1 = ui.lineEdit_hw1->text();
    v.hw2 = ui.lineEdit_hw2->text();
    v.h01 = ui.lineEdit_h01->text();
    v.h02 = ui.lineEdit_h02->text();

    v.noWallThickness = ui.checkBox_IF_no_th->isChecked();
    v.shellTh = ui.lineEdit_cylinder_th->text();
    v.topHeadTh = ui.lineEdit_head_th1->text();
    v.bottomHeadTh = ui.lineEdit_head_th2->text();
    v.skirtTh = ui.lineEdit_skirt_th->text();

    v.noDavit = ui.checkBox_IF_noDZ->isChecked();
    return v;
}

HeightInputs read_height_inputs(const Ui::MAIN_DRAW &ui)
{
    HeightInputs in;
    in.HT1 = ui.lineEdit_HT_1->text();
    in.HT2 = ui.lineEdit_HT_2->text();
    in.HD = ui.lineEdit_HD->text();
    in.HB = ui.lineEdit_HB->text();
    in.H2 = ui.lineEdit_H2->text();
    in.H1 = ui.lineEdit_H1->text();
    in.h1 = ui.lineEdit_h1->text();
    in.manholeList = ui.lineEdit_RK_FBU->text();
    in.NP = ui.spinBox_NP->value();
    in.NF = ui.spinBox_NF->value();
    in.NR = ui.spinBox_NR->value();
    in.HF = combo_number(ui.comboBox_HF->currentText());
    in.HR = combo_number(ui.comboBox_HR->currentText());
    return in;
}

} // namespace kolmira::condition
