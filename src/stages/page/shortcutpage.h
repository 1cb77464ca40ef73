// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut stage calculator's page: the form on the left, the Gilliland
// chart on the right, and the handlers behind them.
//
// The page window is never shown: the main window takes its page widget
// central_widget into the tab "简捷计算理论板" and holds the window itself as
// the page object (no Qt parent, so it has one owner).
//
// Two roads lead through the calculation, both on the page's one solution
// object: the calculate button checks the data, computes and writes the
// results and the calculation text on the board; the quiet recompute, 500 ms
// after the last edit of one of the six inputs, checks silently, computes and
// moves the design point, and never touches the board or the calculation
// text, so the Word report always holds the last calculation made with the
// button. A click on "检查数据" or "计算" while a recompute is pending runs it
// first, so that the check judges the X and Y of the inputs as they stand.
//
// The handlers are plain member functions connected once by bind_signal.
// Three bear names of the form on_<object>_<signal>; none is a slot, so the
// form's connection by name finds nothing and a click runs its handler once.
#pragma once

#include "stages/check/jllcheck.h"
#include "stages/check/jllsolution.h"

#include "UI/dialogs.h"
#include "UI/page.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QTimer;
class QVBoxLayout;

namespace Ui {
class idrt_way_caltheoN;
}

namespace kolmira::stages {

class JililanPlotWidget;

// The save dialog of the Word report.
inline const QString docxDialogCaption = QStringLiteral("选择文件保存位置");
inline const QString docxDialogFileName = QStringLiteral("简捷法计算过程.docx");
inline const QString docxDialogFilter = QStringLiteral("WORD文档 (*.docx)");

// The pause after the last edit before the design point follows.
inline constexpr int jllDebounceMsecs = 500;

class IntegratedMainWindow
    : public QMainWindow
    , public kolmira::ui::Page
{
    Q_OBJECT
public:
    explicit IntegratedMainWindow(QWidget *parent = nullptr);
    ~IntegratedMainWindow() override;

    // The page as the shell sees it.
    kolmira::ui::PageKind kind() const override { return kolmira::ui::PageKind::Shortcut; }
    QWidget *widget() const override { return central_widget; }
    QString title() const override { return QStringLiteral("简捷计算理论板"); }
    kolmira::ui::PageSize windowSize() const override
    {
        return {QSize(1050, 500), QSize(1050, 500), true};
    }
    QString helpTitle() const override;

    // What the page hands to others; tests answer the dialogs and catch the
    // exit.
    struct Hooks
    {
        kolmira::ui::DialogHooks dialogs;
        std::function<void()> quit; // kolmira::quitProgram
    };
    Hooks hooks;

    // Set-up, in the constructor's order.
    void init_window();
    void setup_layout();
    void jllcal_n_initui();
    void bind_signal();

    // Handlers.
    void on_savedocx();
    void on_idc_pushButton_cal_clicked();
    void on_idc_pushButton_check_clicked();
    void on_checkBox_clicked();
    void on_input_changed();
    void on_jll_coordinates_changed();

    // The data check; mode 1 reports on the board, 0 is silent.
    bool check_data(int mode = 1);
    // Switches the four action buttons off (non-zero) or on (0).
    void set_btn_is_disable(int mode);
    void choose_docx_save_path();
    // The quiet recompute and the marker update.
    void update_jll_cood();
    void update_plot_marker();

    static bool is_number(const QString &s);

    // The form as the check and the calculation read it.
    JllFormTexts readForm() const;

    std::optional<QString> docx_path; // no path until a dialog answered
    JllSololution jllsol;
    std::unique_ptr<Ui::idrt_way_caltheoN> ui;
    QWidget *central_widget = nullptr;
    QHBoxLayout *main_layout = nullptr;
    QWidget *left_widget = nullptr;
    QVBoxLayout *left_layout = nullptr;
    JililanPlotWidget *jililan_widget = nullptr;
    std::unique_ptr<QTimer> debounce_timer;

private:
    // The data check of check_data, with what it read and calculated.
    JllCheckOutcome runCheck(JllCheckMode mode);
    // Runs a recompute that is still waiting on the timer.
    void flushPendingRecompute();
    void writeBoardFailure(const QString &what);
    void appendStatus(const QString &line);
};

} // namespace kolmira::stages
