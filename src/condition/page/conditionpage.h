// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram page: its form on a main window of its own (whose
// central widget the application's main window shows as its first tab), the
// page state, and the operation panel's actions.
#pragma once

#include "pagestate.h"

#include "UI/dialogs.h"
#include "UI/page.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMainWindow;
class QTabWidget;
class QWidget;

namespace Ui {
class MAIN_DRAW;
}

namespace kolmira::condition {

class ConditionJobs;

// The save dialog of the condition diagram.
inline const QString saveDialogCaption = QStringLiteral("选择文件保存位置");
inline const QString saveDialogFileName = QStringLiteral("工艺条件图.dxf");
inline const QString saveDialogFilter = QStringLiteral("图形文件 (*.dxf)");

using HelpNavigation = std::function<void(const QString &section, const QString &anchor)>;

// What the page hands over to others. The dialogs can be replaced (tests
// answer them without a window); the help comes from the shell and the two
// starters from installConditionJobs.
struct PageHooks
{
    ui::DialogHooks dialogs;
    // The main window's help navigation; without it the help buttons say that
    // no help is available.
    HelpNavigation showHelp;
    // Starts the drawing job and answers whether one started (start_cad_thread
    // below). Called by the draw request once the data check has passed and a
    // path has been chosen; the job takes a copy of the path. While a started
    // job runs, the page stays busy until the job reports its end.
    std::function<bool()> start_cad_thread;
    // Starts the job that opens the saved drawing.
    std::function<void()> start_opendrawpic;
};

// The full data check: findings, prompts and time stamp replace the board's
// text, each tab gets its mark, and state.is_data_right the outcome.
void check_data(Ui::MAIN_DRAW &ui, PageState &state);

// The save dialog; its answer (empty when cancelled) replaces the path.
void choose_savepath(Ui::MAIN_DRAW &ui, PageState &state, const ui::SaveFileDialog &dialog);

// The check before a drawing: answers yes only when the data are right and a
// path has been chosen, writing the board lines of each outcome.
bool check_before_draw(Ui::MAIN_DRAW &ui, PageState &state, const ui::SaveFileDialog &dialog);

// Reads the form into the drawing's parameters and starts the drawing job on
// the chosen path; answers whether a job started. A form value that cannot be
// read ends the request with its reason on the board.
bool start_cad_thread(Ui::MAIN_DRAW &ui, const PageState &state, ConditionJobs &jobs);

class ConditionPage
    : public QObject
    , public ui::Page
{
    Q_OBJECT

public:
    // Builds the form on the page's own main window ("MainWindow", never
    // shown), puts it into its starting state (init_main_ui) and wires its
    // signals (bind_control).
    explicit ConditionPage(QObject *parent = nullptr);
    ~ConditionPage() override;

    Ui::MAIN_DRAW &ui() { return *m_ui; }
    const Ui::MAIN_DRAW &ui() const { return *m_ui; }
    // The form's central widget, which the main window takes into its tabs.
    QWidget *centralWidget() const;

    ui::PageKind kind() const override { return ui::PageKind::Condition; }
    QWidget *widget() const override { return centralWidget(); }
    QString title() const override { return QStringLiteral("板式塔工艺条件图"); }
    ui::PageSize windowSize() const override { return {QSize(850, 850), QSize(850, 800)}; }
    // The form's six input tabs, whose tab bar the main window styles.
    QTabWidget *formTabs() const override;
    QMainWindow *mainDrawWindow() const { return m_mainDrawWindow.get(); }
    PageState &state() { return m_state; }
    PageHooks &hooks() { return m_hooks; }
    // False when the starting state could not be set (logged); the program
    // must not go on with such a page.
    bool isReady() const { return m_ready; }

    // The operation panel.
    void pushbutton_draw_on_clicked();
    void pushbutton_check_on_clicked();
    void pushbutton_opendrawpic_on_clicked();
    void pushbutton_how_set_kfbb_on_clicked();
    void pushButton_how_H_on_clicked();

private:
    void bind_control();
    void showHelp(const QString &section, const QString &anchor);

    std::unique_ptr<Ui::MAIN_DRAW> m_ui;
    std::unique_ptr<QMainWindow> m_mainDrawWindow;
    PageState m_state;
    PageHooks m_hooks;
    bool m_ready = false;
};

// Gives the page its jobs, once (a second call answers the first): the draw
// and view hooks then start them, and they report on the page's board.
ConditionJobs *installConditionJobs(ConditionPage &page);

} // namespace kolmira::condition
