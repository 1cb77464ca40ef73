// SPDX-License-Identifier: GPL-3.0-or-later
// Nozzle outside diameter and wall from the nominal diameter.
#include "pagehandlers.h"

#include "condition/check/tubesize.h"

#include "common/numbertext.h"

#include "UI/main_draw_form.h"

namespace kolmira::condition {

void updateTubeSize(Ui::MAIN_DRAW &ui, int index)
{
    QComboBox *const nominal[] = {ui.comboBox_tubeN1_DN, ui.comboBox_tubeN2_DN,
                                  ui.comboBox_tubeN3_DN, ui.comboBox_tubeN4_DN,
                                  ui.comboBox_tubeN5_DN};
    QLineEdit *const outside[] = {ui.lineEdit_tubeN1_DO, ui.lineEdit_tubeN2_DO,
                                  ui.lineEdit_tubeN3_DO, ui.lineEdit_tubeN4_DO,
                                  ui.lineEdit_tubeN5_DO};
    QLineEdit *const walls[] = {ui.lineEdit_tubeN1_Th, ui.lineEdit_tubeN2_Th, ui.lineEdit_tubeN3_Th,
                                ui.lineEdit_tubeN4_Th, ui.lineEdit_tubeN5_Th};
    if (index < 0 || index >= 5)
        return;
    const auto i = static_cast<std::size_t>(index);
    const auto DN = toNumber(nominal[i]->currentText());
    if (!DN)
        return;
    const auto size = tubeSizeFor(*DN);
    if (!size)
        return;
    // "114", "6", "2.5": whole sizes without a decimal point.
    outside[i]->setText(QString::number(size->outside));
    walls[i]->setText(QString::number(size->wall));
}

void update_tuben1_size(Ui::MAIN_DRAW &ui)
{
    updateTubeSize(ui, 0);
}

void update_tuben2_size(Ui::MAIN_DRAW &ui)
{
    updateTubeSize(ui, 1);
}

void update_tuben3_size(Ui::MAIN_DRAW &ui)
{
    updateTubeSize(ui, 2);
}

void update_tuben4_size(Ui::MAIN_DRAW &ui)
{
    updateTubeSize(ui, 3);
}

void update_tuben5_size(Ui::MAIN_DRAW &ui)
{
    updateTubeSize(ui, 4);
}

void combobox_tuben1_dn_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_tuben1_size(ui);
}

void combobox_tuben2_dn_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_tuben2_size(ui);
}

void combobox_tuben3_dn_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_tuben3_size(ui);
}

void combobox_tuben4_dn_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_tuben4_size(ui);
}

void combobox_tuben5_dn_on_value_changed(Ui::MAIN_DRAW &ui)
{
    update_tuben5_size(ui);
}

} // namespace kolmira::condition
