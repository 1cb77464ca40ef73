// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawrequest.h"

#include "pagehandlers.h"
#include "pagestate.h"
#include "tbmainwindow.h"

#include "tray/job/trayjobs.h"

#include "common/error.h"
#include "common/messageboard.h"

#include "UI/main_draw_tb_form.h"
#include "UI/savefolders.h"

namespace kolmira::tray {

void tb_choose_savepath(Ui::MAIN_DRAW_TB &ui, TrayPageState &state, const ui::SaveFileDialog &dialog)
{
    QPlainTextEdit *board = ui.tb_plainTextEdit_messageboard;
    board->setPlainText(
        board::stamped(board::statusLine(board::note, QStringLiteral("选择保存位置"))));
    // The dialog's parent is the main window, of which the page is a tab.
    QWidget *parent = ui.centralwidget->window();
    // A cancelled dialog forgets the earlier path too; "查看结果" keeps
    // the last drawing saved.
    state.taban_path = dialog ? dialog(parent, saveDialogCaption,
                                       ui::saveDialogStartPath(ui::SaveDialogKind::TrayDrawing,
                                                               saveDialogFileName),
                                       saveDialogFilter)
                              : QString();
    if (!state.taban_path.isEmpty())
        board->appendPlainText(board::statusLine(board::done, QStringLiteral("选择完成")));
    else
        board->appendPlainText(board::statusLine(board::note, QStringLiteral("取消选择保存位置")));
}

bool tb_check_before_draw(Ui::MAIN_DRAW_TB &ui, TrayPageState &state,
                          const ui::SaveFileDialog &dialog)
{
    QPlainTextEdit *board = ui.tb_plainTextEdit_messageboard;
    tb_check_data(ui, state);
    if (!state.tb_is_data_right) {
        board->appendPlainText(board::stamped(
            board::statusLine(board::failure, QStringLiteral("数据检查不通过，不可以绘制"))));
        return false;
    }
    tb_choose_savepath(ui, state, dialog);
    if (state.taban_path.isEmpty()) {
        board->appendPlainText(board::statusLine(board::note, QStringLiteral("取消绘制")));
        return false;
    }
    board->appendPlainText(board::stamped(drawingPassLine()));
    return true;
}

bool tb_start_cad_thread(Ui::MAIN_DRAW_TB &ui, const TrayPageState &state, TrayJobs &jobs)
{
    TabanConf taban;
    HolesConf holes;
    try {
        const TrayForm form = readTrayForm(ui);
        taban = readTabanConf(form);
        holes = readHolesConf(form);
    } catch (...) {
        const QString reason = current_error_text();
        state.logger.error(QStringLiteral("塔板布置图：读取绘图参数出错: ") + reason);
        ui.tb_plainTextEdit_messageboard->appendPlainText(
            board::stamped(board::drawingFailureLine(reason)));
        return false;
    }
    return jobs.startDrawing(std::move(taban), std::move(holes), state.taban_path,
                             ui.tb_comboBox_sheetsize->currentText());
}

void tb_pushbutton_draw_on_clicked(Ui::MAIN_DRAW_TB &ui, TrayPageState &state,
                                   const ui::SaveFileDialog &dialog, TrayJobs &jobs)
{
    // While a drawing runs the page is busy and the button disabled; a
    // request that comes all the same is refused before the check, so that
    // no dialog replaces the path meanwhile and the page stays busy.
    if (jobs.drawingInProgress()) {
        ui.tb_plainTextEdit_messageboard->appendPlainText(board::stamped(stillDrawingLine()));
        return;
    }
    // Busy before the check, through the dialog and, once a job has started,
    // until its outcome has been written.
    tb_set_control_ifdisabled(ui, 2);
    bool started = false;
    try {
        if (tb_check_before_draw(ui, state, dialog)) {
            // The save dialog has just closed over the page: paint the page,
            // pass line included, before the job's first step, so that the
            // dialog's image does not stay on it while a large tray is drawn.
            ui.centralwidget->window()->repaint();
            started = tb_start_cad_thread(ui, state, jobs);
        }
    } catch (...) {
        const QString reason = current_error_text();
        state.logger.error(QStringLiteral("塔板布置图：绘制请求出错: ") + reason);
        ui.tb_plainTextEdit_messageboard->appendPlainText(
            board::stamped(board::drawingFailureLine(reason)));
    }
    if (!started)
        tb_set_control_ifdisabled(ui, 0);
}

void tb_pushbutton_opendrawpic_on_clicked(TrayJobs &jobs)
{
    jobs.tb_start_opendrawpic();
}

TrayJobs *installTrayJobs(tbMainWindow &page)
{
    if (auto *existing = page.findChild<TrayJobs *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    auto *jobs = new TrayJobs({{ui.tb_plainTextEdit_messageboard,
                                [&ui](bool busy) { tb_set_control_ifdisabled(ui, busy ? 2 : 0); }},
                               ui.tb_lineEdit_real_holes},
                              page.state().tb_cad_thread, page.state().opendrawpic, &page);
    page.hooks().tb_pushbutton_draw_on_clicked = [&page, jobs] {
        tb_pushbutton_draw_on_clicked(page.ui(), page.state(), page.hooks().dialogs.saveFile, *jobs);
    };
    page.hooks().tb_pushbutton_opendrawpic_on_clicked = [jobs] {
        tb_pushbutton_opendrawpic_on_clicked(*jobs);
    };
    // The next save dialog opens where the last drawing was written.
    QObject::connect(jobs, &TrayJobs::drawingFinished, &page, [jobs](bool saved) {
        if (saved)
            ui::noteSavedFile(ui::SaveDialogKind::TrayDrawing, jobs->lastSavedPath());
    });
    return jobs;
}

} // namespace kolmira::tray
