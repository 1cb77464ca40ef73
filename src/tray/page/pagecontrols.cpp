// SPDX-License-Identifier: GPL-3.0-or-later
// The page-wide actions: zone pictures, tab-bar style, clearing, the busy
// switch and the data check with its marks and report.
#include "pagehandlers.h"
#include "pagestate.h"

#include "common/main_draw_tb_choices.h"
#include "common/timestamp.h"

#include "UI/main_draw_tb_form.h"
#include "UI/resourcesmanager.h"
#include "UI/svgpicture.h"

#include <QTabBar>

namespace kolmira::tray {

namespace {

// One row of the table below: a tray division and its four pictures. The members are references to
// the ResourcesManager strings, so nothing is copied and those strings must outlive the table.
struct ZonePictures
{
    std::u16string_view pieces;
    const QString &kkq, &ylq, &adq, &wxq;
};

// Perforated, overflow, calming and dead zone, for each division.
const ZonePictures zone_pictures[] = {
    {ui::main_draw_tb::tray_pieces[0], ResourcesManager::tb_kkq_1, ResourcesManager::tb_ylq_1,
     ResourcesManager::tb_adq_1, ResourcesManager::tb_wxq_1},
    {ui::main_draw_tb::tray_pieces[1], ResourcesManager::tb_kkq_3, ResourcesManager::tb_ylq_3,
     ResourcesManager::tb_adq_3, ResourcesManager::tb_wxq_3},
    {ui::main_draw_tb::tray_pieces[2], ResourcesManager::tb_kkq_4, ResourcesManager::tb_ylq_4,
     ResourcesManager::tb_adq_4, ResourcesManager::tb_wxq_4},
    {ui::main_draw_tb::tray_pieces[3], ResourcesManager::tb_kkq_5, ResourcesManager::tb_ylq_5,
     ResourcesManager::tb_adq_5, ResourcesManager::tb_wxq_5},
};

} // namespace

// The sheet goes on the tab bar itself and replaces the one it had. The selected tab also matches
// the first rule, so it keeps the minimum height of 30px and changes its font size from 11px to
// 13px.
void update_tb_tabWidget_font(Ui::MAIN_DRAW_TB &ui)
{
    ui.tb_tabWidget->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { font-size: 11px; font-weight: bold;  min-height: 30px;}"
                       "QTabBar::tab:selected { font-size: 13px; font-weight: bold; }"));
}

// Clearing a field can run its handler, which may write another field. lw therefore comes before
// lw/D, and the front calming width before the one that may copy it. Disabled fields are cleared
// as well, and so is the hole count of the last drawing.
void tb_clean_input(Ui::MAIN_DRAW_TB &ui)
{
    for (QLineEdit *field :
         {ui.tb_lineEdit_Wd, ui.tb_lineEdit_lw, ui.tb_lineEdit_lw_BI_D, ui.tb_lineEdit_hole_d0,
          ui.tb_lineEdit_hole_dstnce, ui.tb_lineEdit_dysjx_di, ui.tb_lineEdit_dysjx_h,
          ui.tb_lineEdit_yly_frt_Ws, ui.tb_lineEdit_jky_behd_Ws, ui.tb_lineEdit_Wc,
          ui.tb_lineEdit_real_holes})
        field->clear();
}

// The division's text is compared with the table's texts, and the first equal row supplies the
// four pictures. A text without a row leaves the earlier pictures in place.
void update_tb_svg(Ui::MAIN_DRAW_TB &ui)
{
    const QString pieces = ui.tb_comboBox_taban_fenkuai->currentText();
    for (const ZonePictures &row : zone_pictures) {
        if (pieces != QStringView(row.pieces))
            continue;
        ui::showPicture(ui.tb_label_kkq, row.kkq);
        ui::showPicture(ui.tb_label_ylq, row.ylq);
        ui::showPicture(ui.tb_label_adq, row.adq);
        ui::showPicture(ui.tb_label_wxq, row.wxq);
        return;
    }
}

void tb_set_control_ifdisabled(Ui::MAIN_DRAW_TB &ui, int mode)
{
    // The drawing request passes 2, but any non-zero mode has the same effect. The input fields
    // are not touched and stay editable during a job, which works on records read before it
    // started.
    const bool disabled = mode != 0;
    ui.tb_pushButton_check->setDisabled(disabled);
    ui.tb_pushButton_opendrawpic->setDisabled(disabled);
    ui.tb_pushButton_draw->setDisabled(disabled);
    ui.tb_pushButton_exit->setDisabled(disabled);
    ui.tb_comboBox_sheetsize->setDisabled(disabled);
    ui.tb_pushButton_clean_input->setDisabled(disabled);
}

// Copies the texts without converting or checking them; that is left to evaluateCheck,
// readTabanConf and readHolesConf. The drawing request calls this twice, for the check and again
// after the save dialog.
TrayForm readTrayForm(const Ui::MAIN_DRAW_TB &ui)
{
    TrayForm form;
    form.D = ui.tb_comboBox_D->currentText();
    form.pieces = ui.tb_comboBox_taban_fenkuai->currentText();
    form.arrangement = ui.tb_comboBox_hole_layout->currentText();
    form.holeCat = ui.tb_comboBox_yxckp_ab->currentText();
    form.d0 = ui.tb_lineEdit_hole_d0->text();
    form.t = ui.tb_lineEdit_hole_dstnce->text();
    form.tPrime = ui.tb_lineEdit_dysjx_di->text();
    form.hPrime = ui.tb_lineEdit_dysjx_h->text();
    form.Wc = ui.tb_lineEdit_Wc->text();
    form.Ws = ui.tb_lineEdit_yly_frt_Ws->text();
    form.WsPrime = ui.tb_lineEdit_jky_behd_Ws->text();
    form.lw = ui.tb_lineEdit_lw->text();
    form.Wd = ui.tb_lineEdit_Wd->text();
    return form;
}

// The outcome is kept in the state because tb_check_before_draw reads it right after this call.
void tb_check_data(Ui::MAIN_DRAW_TB &ui, TrayPageState &state)
{
    const TrayCheckOutcome outcome = evaluateCheck(readTrayForm(ui));
    state.tb_is_data_right = outcome.dataRight;
    // Bounded by both counts, so neither a missing mark nor a missing tab is addressed. Marks and
    // tabs are paired by position: moving a tab in the form means moving its mark.
    for (int tab = 0; tab < trayTabCount && tab < ui.tb_tabWidget->count(); ++tab) {
        // Any mark other than Error shows the icon for correct data.
        const bool error = outcome.marks[static_cast<std::size_t>(tab)] == TabMark::Error;
        ui.tb_tabWidget->setTabIcon(tab, ResourcesManager::get_icon(
                                             error ? ResourcesManager::setup_err
                                                   : ResourcesManager::setup_right));
    }
    // Replaces the whole board, so lines that belong below the report must be appended after this
    // call.
    ui.tb_plainTextEdit_messageboard->setPlainText(checkReportText(outcome, asctimeNow()));
}

} // namespace kolmira::tray
