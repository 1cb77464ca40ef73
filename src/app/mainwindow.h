// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one visible window: the tool pages as tabs, sized per tab.
#pragma once

#include "pagesizes.h"
#include "toolpages.h"

#include "UI/page.h"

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
    // Makes every page of the list and takes it into a tab, in the order of
    // the page kinds. Throws kolmira::Error with the reason when a page
    // cannot be set up.
    explicit MainWindow(const std::vector<ui::PageFactory> &pages = toolPages(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // Takes the page into a tab at the place of its kind and holds the page
    // for the window's lifetime.
    void addPage(std::unique_ptr<ui::Page> page);

    void on_tab_changed(int idx);
    void update_tab_font();
    void update_tabwidget_font();

    PageKind kindOfTab(int idx) const;

    QWidget *central_widget = nullptr;
    QVBoxLayout *main_layout = nullptr;
    QTabWidget *tabs = nullptr;

private:
    // What the window offers the pages it makes.
    ui::PageHost pageHost();

    std::vector<std::unique_ptr<ui::Page>> m_pages; // in tab order
};

} // namespace kolmira::app
