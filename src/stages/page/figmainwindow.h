// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical (McCabe-Thiele) page: its form on a main window of its own
// (never shown; the application's main window takes the form's central
// widget as its tab "图解求理论板"), the VLE table's editing, the data check,
// the calculation request and the report.
//
// A request ("开始图解") runs in the GUI thread up to the drawing: busy
// state on, check, save dialog, stepping; then the drawing job draws and
// saves in its own thread and the page answers its signals. Every way out
// of a request that starts no job ends the busy state at once; otherwise
// the job's last signal ends it. The stage results are shown, and kept for
// the report, only once the drawing has been saved.
#pragma once

#include "stages/check/figcalsolution.h"
#include "stages/check/figtabledata.h"

#include "common/jobholder.h"

#include "UI/dialogs.h"
#include "UI/page.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QEvent;
class QMenu;
class QPoint;
class QTableWidgetItem;

namespace Ui {
class fig_stage_ui;
}

namespace kolmira::stages {

class VLEImportWindow;
class VLESystemSelectWindow;

// The page's two save dialogs.
inline const QString figSaveCaption = QStringLiteral("选择文件保存位置");
inline const QString figDrawingFileName = QStringLiteral("图解理论板数.dxf");
inline const QString figDrawingFilter = QStringLiteral("图形文件(*.dxf)");
inline const QString figReportFileName = QStringLiteral("塔板组成分布.docx");
inline const QString figReportFilter = QStringLiteral("WORD文档 (*.docx)");

class FigMainWindow
    : public QMainWindow
    , public ui::Page
{
    Q_OBJECT

public:
    // Builds the form on this window, prepares the table, connects the
    // buttons, watches the table's keys and makes its shortcuts.
    FigMainWindow();
    ~FigMainWindow() override;

    ui::PageKind kind() const override { return ui::PageKind::Graphical; }
    QWidget *widget() const override;
    QString title() const override { return QStringLiteral("图解求理论板"); }
    ui::PageSize windowSize() const override { return {QSize(631, 542), QSize(610, 520)}; }
    QString helpTitle() const override;

    Ui::fig_stage_ui &ui() { return *m_ui; }
    const Ui::fig_stage_ui &ui() const { return *m_ui; }
    // The dialogs the page opens (the import window's too, once made);
    // tests answer them without a window.
    ui::DialogHooks &dialogs() { return m_dialogs; }

    // The solution of the last request that came past its save dialog.
    FigCalSolution *calsloution() const { return m_calsloution.get(); }
    const std::optional<QString> &docx_path() const { return m_docx_path; }
    const std::optional<QString> &fig_path() const { return m_fig_path; }
    // The curve of the last check that came as far as the curve tests.
    const std::optional<EquilData> &equalibru_data() const { return m_equalibru_data; }
    VLEImportWindow *vle_import_window() const;
    VLESystemSelectWindow *vle_system_select_window() const;
    JobHolder &figCADthread() { return m_figCADthread; }

    // The table.
    void check_and_add_column(QTableWidgetItem *item);
    void copy_selected_cells();
    FigTableRows get_table_raw_data() const;
    void paste_from_clipboard();
    void clear_selected_cells();
    void handle_backspace();
    // The context menu: "复制", "粘贴", "清除"; shown at the pointer.
    std::unique_ptr<QMenu> context_menu();
    void show_context_menu(const QPoint &pos);
    bool eventFilter(QObject *obj, QEvent *event) override;

    // The buttons.
    void on_pushButton_fig_solve_clicked();
    void on_upload_vle_by_xlsx();
    void on_choose_crt_vle();
    void on_savedocx();

    // Non-zero disables the six action controls, zero enables them.
    void set_btn_is_disable(int mode);
    static bool is_number(const QString &s);
    // The data check: false when a rule failed, the findings then on the board.
    bool check_data();
    void on_cal_start();
    void choose_fig_save_path();
    void choose_docx_save_path();

    // The answers to the drawing job's signals.
    void on_fig_start();
    void on_pdf_start();
    void on_pdf_timeout();
    void on_figcad_success(const QString &pdfFailure = QString());
    void on_figcad_failed(const QString &reason = QString());

signals:
    // A request has ended with its job: the drawing was saved, or not.
    void figJobFinished(bool saved);

private:
    void ui_init();
    void bind_signal();
    void setup_shortcuts();
    void append(const QString &text);
    // Ends a request that starts no job: the reason on the board and in
    // the log, the page idle again.
    void requestFailed(const QString &reason);
    template<typename Action>
    void guarded(const char *name, Action action);

    std::unique_ptr<FigCalSolution> m_calsloution;
    std::optional<QString> m_docx_path;
    std::optional<QString> m_fig_path;
    std::optional<EquilData> m_equalibru_data;
    QPointer<VLEImportWindow> m_vle_import_window;
    QPointer<VLESystemSelectWindow> m_vle_system_select_window;
    std::unique_ptr<Ui::fig_stage_ui> m_ui;
    ui::DialogHooks m_dialogs;
    JobHolder m_figCADthread;
    // While a paste writes: the columns the table's growth appended, to be
    // sized to their contents once the paste is done.
    bool m_sizeColumnsLater = false;
    QList<int> m_columnsToSize;
};

} // namespace kolmira::stages
