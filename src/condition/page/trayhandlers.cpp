// SPDX-License-Identifier: GPL-3.0-or-later
// Tray-sketch inputs: weir length and downcomer width kept in step through the
// tray circle, section 2 following section 1 on request, and the picture of
// the receiving pan.
#include "formreaders.h"
#include "pagehandlers.h"

#include "drafting/traysketch.h"

#include "UI/main_draw_form.h"
#include "UI/resourcesmanager.h"
#include "UI/svgpicture.h"

#include "common/main_draw_choices.h"

namespace kolmira::condition {

namespace {

enum class Computes { WeirLength, DowncomerWidth };

// One member of the conversion: a section-1 field first hands its text to
// section 2 when its same-box is ticked; then, under its own base, it writes
// its partner. Partners never compute (their base is not chosen), so the chain
// ends after at most three members.
void convert(Ui::MAIN_DRAW &ui, QLineEdit *own, QRadioButton *base, QCheckBox *same,
             QLineEdit *sectionTwo, Computes computes, QLineEdit *partner)
{
    if (same && same->isChecked())
        sectionTwo->setText(own->text());
    if (!base->isChecked())
        return;
    const double D = comboNumber(ui.comboBox_D->currentText());
    partner->setText(computes == Computes::WeirLength
                         ? drafting::weirLengthText(own->text(), D)
                         : drafting::downcomerWidthText(own->text(), D));
}

bool panIsFlat(const Ui::MAIN_DRAW &ui)
{
    return ui.comboBox_syplx->currentText() == QStringView(ui::main_draw::panFlat);
}

} // namespace

void radioButton_base_lw_on_toggled(Ui::MAIN_DRAW &ui)
{
    if (ui.radioButton_base_lw->isChecked()) {
        ui.checkBox_IF_Wdsame->setChecked(false);
        ui.lineEdit_lw1->setEnabled(true);
        ui.lineEdit_lw2->setEnabled(true);
        ui.checkBox_IF_lwsame->setEnabled(true);
        ui.lineEdit_Wd1->setEnabled(false);
        ui.lineEdit_Wd2->setEnabled(false);
        ui.checkBox_IF_Wdsame->setEnabled(false);
    } else {
        ui.checkBox_IF_lwsame->setChecked(false);
        ui.lineEdit_Wd1->setEnabled(true);
        ui.lineEdit_Wd2->setEnabled(true);
        ui.checkBox_IF_Wdsame->setEnabled(true);
        ui.lineEdit_lw1->setEnabled(false);
        ui.lineEdit_lw2->setEnabled(false);
        ui.checkBox_IF_lwsame->setEnabled(false);
    }
    // The fields of the new base are now the given values: the others follow
    // them at once instead of keeping what the former base computed.
    updateTrayPartners(ui);
}

void lineEdit_Wd1_textChanged(Ui::MAIN_DRAW &ui)
{
    convert(ui, ui.lineEdit_Wd1, ui.radioButton_base_wd, ui.checkBox_IF_Wdsame, ui.lineEdit_Wd2,
            Computes::WeirLength, ui.lineEdit_lw1);
}

void lineEdit_Wd2_textChanged(Ui::MAIN_DRAW &ui)
{
    convert(ui, ui.lineEdit_Wd2, ui.radioButton_base_wd, nullptr, nullptr, Computes::WeirLength,
            ui.lineEdit_lw2);
}

void lineEdit_lw1_textChanged(Ui::MAIN_DRAW &ui)
{
    convert(ui, ui.lineEdit_lw1, ui.radioButton_base_lw, ui.checkBox_IF_lwsame, ui.lineEdit_lw2,
            Computes::DowncomerWidth, ui.lineEdit_Wd1);
}

void lineEdit_lw2_textChanged(Ui::MAIN_DRAW &ui)
{
    convert(ui, ui.lineEdit_lw2, ui.radioButton_base_lw, nullptr, nullptr, Computes::DowncomerWidth,
            ui.lineEdit_Wd2);
}

void updateTrayPartners(Ui::MAIN_DRAW &ui)
{
    if (ui.radioButton_base_lw->isChecked()) {
        lineEdit_lw1_textChanged(ui);
        lineEdit_lw2_textChanged(ui);
    } else {
        lineEdit_Wd1_textChanged(ui);
        lineEdit_Wd2_textChanged(ui);
    }
}

void checkBox_IF_Wdsame_toggled(Ui::MAIN_DRAW &ui)
{
    if (!ui.radioButton_base_wd->isChecked())
        return;
    if (ui.checkBox_IF_Wdsame->isChecked()) {
        ui.lineEdit_Wd2->setText(ui.lineEdit_Wd1->text());
        ui.lineEdit_Wd2->setEnabled(false);
    } else {
        ui.lineEdit_Wd2->setEnabled(true);
    }
}

void checkBox_IF_lwsame_toggled(Ui::MAIN_DRAW &ui)
{
    if (!ui.radioButton_base_lw->isChecked())
        return;
    if (ui.checkBox_IF_lwsame->isChecked()) {
        ui.lineEdit_lw2->setText(ui.lineEdit_lw1->text());
        ui.lineEdit_lw2->setEnabled(false);
    } else {
        ui.lineEdit_lw2->setEnabled(true);
    }
}

void comboBox_syplx_on_textchanged(Ui::MAIN_DRAW &ui)
{
    if (ui.comboBox_syplx->currentText() == QStringView(ui::main_draw::panRecessed)) {
        // A recessed pan takes no inlet weir.
        ui.checkBox_IF_jky->setChecked(false);
        ui.checkBox_IF_jky->setEnabled(false);
        ui::showPicture(ui.label_jygsvg, ResourcesManager::taban_jyg3);
    } else {
        ui.checkBox_IF_jky->setEnabled(true);
        ui.checkBox_IF_jky->setChecked(true);
        ui::showPicture(ui.label_jygsvg, ResourcesManager::taban_jyg2);
    }
}

void checkBox_IF_jky_toggled(Ui::MAIN_DRAW &ui)
{
    if (!panIsFlat(ui))
        return;
    ui::showPicture(ui.label_jygsvg, ui.checkBox_IF_jky->isChecked()
                                         ? ResourcesManager::taban_jyg2
                                         : ResourcesManager::taban_jyg1);
}

void checkBox_IF_no_tbcc_toggled(Ui::MAIN_DRAW &ui)
{
    const bool on = !ui.checkBox_IF_no_tbcc->isChecked();
    ui.groupBox_tblx->setEnabled(on);
    ui.groupBox_ylzzcc->setEnabled(on);
}

} // namespace kolmira::condition
