// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one visible window: the tool pages as tabs, sized per tab,
// and the help button that opens the help viewer.
#pragma once

#include "pagesizes.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kolmira::help {
class HelpViewer;
}

namespace kolmira::app {

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Takes a page's widget into a new tab; the page object that owns the
    // widget's handlers is held for the window's lifetime.
    void add_page(PageKind kind, QWidget *pageWidget, std::shared_ptr<QObject> pageObject = {});

    void on_tab_changed(int idx);
    void update_tab_font();
    void update_tabwidget_font();

    PageKind kind_of_tab(int idx) const;

    // Opens the help viewer, reusing the one on show: at the first document
    // whose title holds `target_section` ("3.2"), scrolled to `anchor_id` (to
    // the page's end without one), or, without a section, at the chapter of
    // the current tab. Every page's help link calls this.
    void show_help_window(const QString &target_section = {}, const QString &anchor_id = {});

    // Builds a help viewer, or answers nothing with the reason. The program's
    // loads the help module on first use; tests give stand-ins.
    using HelpViewerFactory = std::function<help::HelpViewer *(QString *error)>;
    void set_help_viewer_factory(HelpViewerFactory factory);
    using ErrorBox = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
    void set_error_box(ErrorBox box);
    // The viewer now held, visible or not; null before the first request.
    help::HelpViewer *help_viewer() const;

    QWidget *central_widget = nullptr;
    QVBoxLayout *main_layout = nullptr;
    QTabWidget *tabs = nullptr;
    QPushButton *help_button = nullptr;

private:
    void build_pages();
    void create_help_button();
    void _navigate_to_help_page(int tab_index);
    void _find_and_load_help_page(const QString &target_title);
    void _navigate_to_specific_section(const QString &section_name, const QString &anchor_id);

    std::vector<PageKind> m_tabKinds;
    std::vector<std::shared_ptr<QObject>> m_pages;
    QTabWidget *m_conditionTabWidget = nullptr;
    HelpViewerFactory m_helpFactory;
    ErrorBox m_errorBox;
    QPointer<QMainWindow> m_helpWindow; // the viewer's window; it owns the viewer
    help::HelpViewer *m_helpViewer = nullptr;
};

// The help chapter of a tab's page by its title; the condition and tray
// pages have none (their help links name sections).
std::optional<QString> help_title(PageKind kind);

} // namespace kolmira::app
