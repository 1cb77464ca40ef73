// SPDX-License-Identifier: GPL-3.0-or-later
#include "trayform.h"

#include "UI/main_draw_tb_form.h"

namespace kolmira::test {

using namespace Qt::StringLiterals;

// Fills the tray form's widgets for tests, from a set of entries or with fixed values that pass
// the check. The combo boxes come before the line edits, because the chosen arrangement decides
// which pitch fields are open.
TrayFormEntries startFormEntries()
{
    TrayFormEntries e;
    e.Wd = u"150"_s;
    e.Wc = u"50"_s;
    e.Ws = u"70"_s;
    e.d0 = u"5"_s;
    e.t = u"15"_s;
    return e;
}

void fillTrayForm(Ui::MAIN_DRAW_TB &ui, const TrayFormEntries &entries)
{
    ui.tb_comboBox_sheetsize->setCurrentText(entries.sheet);
    ui.tb_comboBox_D->setCurrentText(entries.D);
    ui.tb_comboBox_taban_fenkuai->setCurrentText(entries.pieces);
    // The arrangement opens its own pitch fields and empties the others.
    ui.tb_comboBox_hole_layout->setCurrentText(entries.arrangement);
    ui.tb_comboBox_yxckp_ab->setCurrentText(entries.holeCat);
    ui.tb_lineEdit_Wd->setText(entries.Wd);
    ui.tb_lineEdit_Wc->setText(entries.Wc);
    ui.tb_lineEdit_yly_frt_Ws->setText(entries.Ws);
    ui.tb_lineEdit_hole_d0->setText(entries.d0);
    // Read only after the arrangement is set; a pitch given for a closed field is dropped
    // silently.
    if (ui.tb_lineEdit_hole_dstnce->isEnabled())
        ui.tb_lineEdit_hole_dstnce->setText(entries.t);
    // The base field's state stands for the height field too: both are filled or neither.
    if (ui.tb_lineEdit_dysjx_di->isEnabled()) {
        ui.tb_lineEdit_dysjx_di->setText(entries.tPrime);
        ui.tb_lineEdit_dysjx_h->setText(entries.hPrime);
    }
}

void fillCleanForm(Ui::MAIN_DRAW_TB &ui)
{
    // Goes first, since a later change of arrangement could empty the pitch. Sheet, diameter and
    // pieces stay as the form has them.
    ui.tb_comboBox_hole_layout->setCurrentText(u"正三角叉排"_s);
    ui.tb_lineEdit_Wd->setText(u"120"_s);
    ui.tb_lineEdit_hole_d0->setText(u"5"_s);
    ui.tb_lineEdit_hole_dstnce->setText(u"15"_s);
    ui.tb_lineEdit_yly_frt_Ws->setText(u"70"_s);
    ui.tb_lineEdit_Wc->setText(u"50"_s);
}

QList<QWidget *> actionControls(Ui::MAIN_DRAW_TB &ui)
{
    return {ui.tb_pushButton_check, ui.tb_pushButton_opendrawpic, ui.tb_pushButton_draw,
            ui.tb_pushButton_exit,  ui.tb_comboBox_sheetsize,     ui.tb_pushButton_clean_input};
}

} // namespace kolmira::test
