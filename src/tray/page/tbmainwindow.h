// SPDX-License-Identifier: GPL-3.0-or-later
// The tray-layout page: its form built on a main window of its own (never
// shown; the application's main window shows the form's central widget as
// its second tab), the page state, and what the page hands over to others.
#pragma once

#include "pagestate.h"

#include "UI/dialogs.h"
#include "UI/page.h"

#include <QMainWindow>

#include <functional>
#include <memory>

namespace Ui {
class MAIN_DRAW_TB;
}

namespace kolmira::tray {

// What the page hands over to the parts that own the work. The dialogs can
// be replaced (tests answer them without a window); the rest is installed by
// its owner.
struct TrayPageHooks
{
    ui::DialogHooks dialogs;
    // The main window's help navigation: section and anchor (empty for none).
    // Without it the help links say that no help is available.
    std::function<void(const QString &section, const QString &anchor)> showHelp;
    // The draw request and the request to open the saved drawing, pressed on
    // "绘制cad" and "查看结果"; until installed a press does nothing.
    std::function<void()> tb_pushbutton_draw_on_clicked;
    std::function<void()> tb_pushbutton_opendrawpic_on_clicked;
};

class tbMainWindow
    : public QMainWindow
    , public ui::Page
{
    Q_OBJECT

public:
    // Builds the form on this window, sets the start state (tb_init_main_ui)
    // and then wires the signals (tb_bind_control), so that no start value
    // reaches a handler.
    explicit tbMainWindow(QWidget *parent = nullptr);
    ~tbMainWindow() override;

    Ui::MAIN_DRAW_TB &ui() { return *m_ui; }
    const Ui::MAIN_DRAW_TB &ui() const { return *m_ui; }
    // The form's central widget, which the main window takes into its
    // second tab. The page styles its own zone tabs (no formTabs()).
    ui::PageKind kind() const override { return ui::PageKind::Tray; }
    QWidget *widget() const override;
    QString title() const override { return QStringLiteral("板式塔塔板布置图"); }
    ui::PageSize windowSize() const override { return {QSize(790, 780), QSize(790, 760)}; }
    TrayPageState &state() { return m_state; }
    TrayPageHooks &hooks() { return m_hooks; }
    // False when the start state could not be set (logged); the program must
    // not go on with such a page.
    bool isReady() const { return m_ready; }

    // The help links: "yiliuqu" (overflow zone) opens help section 4.2 at
    // anchor _1, "else" (drawing settings) at _5, any other key at no anchor.
    void on_help_label_clicked(const QString &label_type);
    // "检查数据": the data check alone, with no busy state.
    void tb_pushbutton_check_on_clicked();

private:
    void tb_bind_control();

    std::unique_ptr<Ui::MAIN_DRAW_TB> m_ui;
    TrayPageState m_state;
    TrayPageHooks m_hooks;
    bool m_ready = false;
};

} // namespace kolmira::tray
