// SPDX-License-Identifier: GPL-3.0-or-later
// The page's starting state, and the two operation-panel actions that need
// nothing but the form: the busy switch and clearing the inputs.
#include "pagehandlers.h"

#include "common/log.h"

#include "UI/main_draw_form.h"
#include "UI/resourcesmanager.h"
#include "UI/svgpicture.h"

namespace kolmira::condition {

// Brings the form to its starting state and offers two actions on it: locking the buttons and
// clearing the inputs. init_main_ui first locks the fields that a ticked box takes over, then
// picks five list entries, and only then calls the update functions and shows the pictures. A
// start entry missing from its list ends it with false before those last steps, leaving the form
// partly prepared. ConditionJobs uses set_control_ifdisabled to hold the page while a job runs.
bool init_main_ui(Ui::MAIN_DRAW &ui)
{
    // The head is always the standard elliptical one: its heights and the
    // total height are computed, never typed.
    ui.checkBox_sta_FT->setEnabled(false);
    if (ui.checkBox_sta_FT->isChecked()) {
        ui.lineEdit_H1->setEnabled(false);
        ui.lineEdit_h1->setEnabled(false);
        ui.lineEdit_H->setEnabled(false);
    }
    if (ui.checkBox_IF_autoDZ->isChecked()) {
        ui.comboBox_DZ_useT->setEnabled(false);
        ui.comboBox_DZ_W->setEnabled(false);
        ui.comboBox_DZ_S->setEnabled(false);
    }

    const std::pair<QComboBox *, QString> starts[] = {
        {ui.comboBox_HF, QStringLiteral("650")},
        {ui.comboBox_DR, QStringLiteral("450")},
        {ui.comboBox_HR, QStringLiteral("650")},
        {ui.comboBox_D, QStringLiteral("1200")},
        {ui.comboBox_anchor_bolt_spec, QStringLiteral("M48X5")},
    };
    for (const auto &[box, text] : starts) {
        box->setCurrentText(text);
        // On a list that can't be edited, setCurrentText does nothing when no entry matches, so
        // reading the text back reveals a missing option. If comboBox_D had no "1200", it would
        // keep its former text, the error would name the box, and the function would end here.
        if (box->currentText() != text) {
            log::moduleLogger().error(QStringLiteral("错误: ") + box->objectName()
                                      + QStringLiteral(" 中没有选项 ") + text);
            return false;
        }
    }

    update_ft(ui);
    update_total_h(ui);
    update_david(ui);

    ui::showPicture(ui.label_tbsvg, ResourcesManager::taban_lw_wd);
    ui::showPicture(ui.label_jygsvg, ResourcesManager::taban_jyg1);
    return true;
}

void set_control_ifdisabled(Ui::MAIN_DRAW &ui, int mode)
{
    // Only 0 frees the controls; every other value locks them, such as the 2 that
    // ConditionJobs::set_busy passes.
    const bool enabled = mode == 0;
    ui.pushButton_check->setEnabled(enabled);
    ui.pushButton_opendrawpic->setEnabled(enabled);
    ui.pushButton_draw->setEnabled(enabled);
    ui.pushButton_exit->setEnabled(enabled);
    ui.comboBox_sheetsize->setEnabled(enabled);
    ui.pushButton_clean_input->setEnabled(enabled);
}

// Empties text fields only; ticks and list choices stay as they are. Locked fields are emptied
// too, since disabling a field stops the user but not the code.
void pushButton_clean_input_clicked(Ui::MAIN_DRAW &ui)
{
    for (QLineEdit *field :
         {ui.lineEdit_HT_1, ui.lineEdit_HT_2, ui.lineEdit_HD, ui.lineEdit_HB, ui.lineEdit_H2})
        field->clear();
    // An automatic list is derived, not typed: it stays.
    if (!ui.checkBox_RKSK_NUMFBU->isChecked())
        ui.lineEdit_RK_FBU->clear();
    for (QLineEdit *field : {ui.lineEdit_tubeN1_DO, ui.lineEdit_tubeN2_DO, ui.lineEdit_tubeN3_DO,
                             ui.lineEdit_tubeN4_DO, ui.lineEdit_tubeN5_DO, ui.lineEdit_tubeN1_Th,
                             ui.lineEdit_tubeN2_Th, ui.lineEdit_tubeN3_Th, ui.lineEdit_tubeN4_Th,
                             ui.lineEdit_tubeN5_Th})
        field->clear();
    // Only the pair belonging to the chosen base holds given values. The other pair is what
    // convert in the tray handlers writes from it.
    if (ui.radioButton_base_wd->isChecked()) {
        ui.lineEdit_Wd1->clear();
        ui.lineEdit_Wd2->clear();
    } else {
        ui.lineEdit_lw1->clear();
        ui.lineEdit_lw2->clear();
    }
    for (QLineEdit *field : {ui.lineEdit_hw1, ui.lineEdit_hw2, ui.lineEdit_h01, ui.lineEdit_h02,
                             ui.lineEdit_cylinder_th, ui.lineEdit_head_th1, ui.lineEdit_head_th2,
                             ui.lineEdit_skirt_th})
        field->clear();
}

} // namespace kolmira::condition
