// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one visible window: the tool pages as tabs, sized per tab.
#pragma once

#include "pagesizes.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QTabWidget;
class QVBoxLayout;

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

    QWidget *central_widget = nullptr;
    QVBoxLayout *main_layout = nullptr;
    QTabWidget *tabs = nullptr;

private:
    void build_pages();

    std::vector<PageKind> m_tabKinds;
    std::vector<std::shared_ptr<QObject>> m_pages;
    QTabWidget *m_conditionTabWidget = nullptr;
};

} // namespace kolmira::app
