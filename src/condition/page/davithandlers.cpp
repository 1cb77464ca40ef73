// SPDX-License-Identifier: GPL-3.0-or-later
// Davit inputs: no davit, automatic choice from the diameter, or by hand; and
// the diameter handler that refreshes everything derived from D.
#include "pagehandlers.h"

#include "common/numbertext.h"

#include "UI/main_draw_form.h"

namespace kolmira::condition {

void update_david(Ui::MAIN_DRAW &ui)
{
    const auto D = toWholeNumber(ui.comboBox_D->currentText());
    if (!ui.checkBox_IF_autoDZ->isChecked() || !D || *D < 0 || *D > 1000000)
        return;
    const DavitChoice choice = chooseDavit(static_cast<int>(*D));
    // W first: its handler refills the arm lengths of that mass, among which
    // S is then selected. With no fitting size the text "0" names no item and
    // the arm length stays; the data check says so.
    ui.comboBox_DZ_W->setCurrentText(QString::number(choice.W));
    ui.comboBox_DZ_S->setCurrentText(QString::number(choice.S));
}

void update_dz_s(Ui::MAIN_DRAW &ui)
{
    ui.comboBox_DZ_S->clear();
    ui.comboBox_DZ_S->addItems(davitArmLengths(ui.comboBox_DZ_W->currentText()));
}

void checkbox_if_nodz_on_clicked(Ui::MAIN_DRAW &ui, bool checked)
{
    if (checked) {
        ui.checkBox_IF_autoDZ->setChecked(false);
        const QList<QWidget *> davitBoxes{ui.checkBox_IF_autoDZ, ui.comboBox_DZ_useT,
                                          ui.comboBox_DZ_W,      ui.comboBox_DZ_S,
                                          ui.comboBox_29,        ui.comboBox_30};
        for (QWidget *w : davitBoxes)
            w->setEnabled(false);
    } else {
        // Leaving "no davit" always returns to the automatic choice.
        ui.checkBox_IF_autoDZ->setEnabled(true);
        ui.checkBox_IF_autoDZ->setChecked(true);
    }
}

void checkbox_if_autodz_on_toggled(Ui::MAIN_DRAW &ui, bool checked)
{
    ui.comboBox_DZ_useT->setEnabled(!checked);
    ui.comboBox_DZ_W->setEnabled(!checked);
    ui.comboBox_DZ_S->setEnabled(!checked);
    if (checked)
        update_david(ui);
}

void combobox_dz_w_on_textchanged(Ui::MAIN_DRAW &ui)
{
    update_dz_s(ui);
}

void combobox_d_on_textchanged(Ui::MAIN_DRAW &ui)
{
    update_ft(ui);
    update_total_h(ui);
    update_david(ui);
    // Weir length and downcomer width depend on the diameter too.
    updateTrayPartners(ui);
}

std::optional<DavitRecord> get_david_size(const Ui::MAIN_DRAW &ui)
{
    const auto W = toWholeNumber(ui.comboBox_DZ_W->currentText());
    const auto S = toWholeNumber(ui.comboBox_DZ_S->currentText());
    if (!W || !S)
        return std::nullopt;
    return findDavit(*W, *S);
}

} // namespace kolmira::condition
