// SPDX-License-Identifier: GPL-3.0-or-later
// The plate-by-plate page: its form on a main window of its own (never shown;
// the application's main window takes the form's central widget as its tab),
// the solution of the last complete calculation and the two save actions.
//
// Everything runs in the GUI thread, synchronously within a click: the check,
// the stepping, the report and the picture each take milliseconds.
#pragma once

#include "stages/check/calsolution.h"
#include "stages/check/theocheck.h"

#include "UI/dialogs.h"
#include "UI/page.h"
#include "UI/savefolders.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class theo_stage_ui;
}

namespace kolmira::stages {

// The save dialogs: title, proposed name and filter of each output.
inline const QString saveDialogCaption = QStringLiteral("选择文件保存位置");
inline const QString reportFileName = QStringLiteral("逐板计算过程.docx");
inline const QString reportFilter = QStringLiteral("WORD文档 (*.docx)");
inline const QString staircaseFileName = QStringLiteral("阶梯图.png");
inline const QString staircaseFilter = QStringLiteral("图形文件 (*.png)");

// The page window is also the page the shell holds: the shell shows the
// form's central widget as the tab and keeps this window (hidden) alive.
class caltnMainWindow
    : public QMainWindow
    , public kolmira::ui::Page
{
    Q_OBJECT

public:
    // Builds the form on this window and connects the four buttons.
    caltnMainWindow();
    ~caltnMainWindow() override;

    kolmira::ui::PageKind kind() const override { return kolmira::ui::PageKind::PlateByPlate; }
    QWidget *widget() const override;
    QString title() const override { return QStringLiteral("逐板计算理论板"); }
    kolmira::ui::PageSize windowSize() const override { return {QSize(631, 400), QSize(631, 400)}; }
    QString helpTitle() const override;

    Ui::theo_stage_ui &ui() { return *m_ui; }
    // The dialogs the page opens; tests answer them without a window.
    kolmira::ui::DialogHooks &dialogs() { return m_dialogs; }

    // The solution of the last calculation that ended with a result.
    const std::optional<CalSolution> &calsloution() const { return m_calsloution; }
    // The paths chosen in the save dialogs, between a dialog and its write.
    const std::optional<QString> &docx_path() const { return m_docxPath; }
    const std::optional<QString> &jieti_path() const { return m_jietiPath; }

    // Non-zero disables the four buttons, zero enables them.
    void set_btn_is_disable(int mode);
    // The data check: false when a rule failed, the findings then on the board.
    bool check_data();
    // The actions of the four buttons ("退出" ends the program).
    void on_cal_start();
    void on_savedocx();
    void on_plot();
    void choose_jieti_save_path();
    void choose_docx_save_path();

    // Whether a field's text is a number.
    static bool is_number(const QString &s);

private:
    void ui_init();
    void bind_signal();
    TheoInputTexts inputTexts() const;
    bool hasResult() const;
    // The save dialog of one output; its answer (empty when cancelled)
    // replaces the field.
    void chooseSavePath(std::optional<QString> &field, ui::SaveDialogKind kind,
                        const QString &fileName, const QString &filter);
    // After the dialog: whether a path was chosen and there is a result to
    // save (the board says so when there is none).
    bool readyToSave(const std::optional<QString> &field, const QString &noResultText);
    void append(const QString &text);
    // Runs an action; an error that escapes it becomes a board line.
    template<typename Action>
    void guarded(Action action);

    std::optional<CalSolution> m_calsloution;
    std::optional<QString> m_docxPath;
    std::optional<QString> m_jietiPath;
    std::unique_ptr<Ui::theo_stage_ui> m_ui;
    kolmira::ui::DialogHooks m_dialogs;
};

} // namespace kolmira::stages
