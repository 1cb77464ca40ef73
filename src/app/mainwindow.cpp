// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "common/error.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kolmira::app {

namespace {
constexpr int noLimit = QWIDGETSIZE_MAX;

const QString formTabStyle = QStringLiteral(
    "QTabBar::tab { font-size: 11px; font-weight: bold;  min-height: 30px;}"
    "QTabBar::tab:selected { font-size: 13px; font-weight: bold; }");
} // namespace

MainWindow::MainWindow(const std::vector<ui::PageFactory> &pages, QWidget *parent)
    : QMainWindow(parent)
{
    central_widget = new QWidget(this);
    setCentralWidget(central_widget);
    main_layout = new QVBoxLayout(central_widget);
    main_layout->setContentsMargins(0, 0, 0, 0);
    main_layout->setSpacing(0);
    tabs = new QTabWidget(this);
    main_layout->addWidget(tabs);

    // Every page is made before the first tab is added: a page that cannot be
    // set up takes the others down with it while they are still apart.
    const ui::PageHost host = pageHost();
    std::vector<std::unique_ptr<ui::Page>> made;
    for (const ui::PageFactory &make : pages) {
        ui::PageResult result = make ? make(host) : ui::PageResult{};
        if (!result.page)
            throw Error(QStringLiteral("工具页面无法建立: ")
                        + (result.error.isEmpty() ? QStringLiteral("未知错误") : result.error));
        made.push_back(std::move(result.page));
    }
    for (std::unique_ptr<ui::Page> &page : made)
        addPage(std::move(page));

    if (tabs->count() > 0)
        tabs->setCurrentIndex(0);
    const PageSize first = pageSize(kindOfTab(0));
    resize(first.size);
    setMinimumSize(first.minimum);

    connect(tabs, &QTabWidget::currentChanged, this, &MainWindow::on_tab_changed);
    update_tab_font();
    update_tabwidget_font();
}

MainWindow::~MainWindow()
{
    // The pages go before the widgets do: nothing that fires while the tabs
    // are taken down may reach this half-destroyed window.
    tabs->disconnect(this);
    for (const std::unique_ptr<ui::Page> &page : m_pages) {
        if (QTabWidget *formTabs = page->formTabs())
            formTabs->disconnect(this);
    }
}

ui::PageHost MainWindow::pageHost()
{
    // The help viewer is not built yet: the pages say that help is not
    // available.
    return ui::PageHost{};
}

void MainWindow::addPage(std::unique_ptr<ui::Page> page)
{
    if (!page)
        return;
    const auto at = std::upper_bound(m_pages.begin(), m_pages.end(), page->kind(),
                                     [](PageKind kind, const std::unique_ptr<ui::Page> &other) {
                                         return kind < other->kind();
                                     });
    const int index = static_cast<int>(at - m_pages.begin());
    tabs->insertTab(index, page->widget(), page->title());
    if (QTabWidget *formTabs = page->formTabs()) {
        connect(formTabs, &QTabWidget::currentChanged, this, &MainWindow::update_tabwidget_font);
        formTabs->tabBar()->setStyleSheet(formTabStyle);
    }
    m_pages.insert(at, std::move(page));
}

PageKind MainWindow::kindOfTab(int idx) const
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_pages.size())
        return PageKind::Condition;
    return m_pages[static_cast<std::size_t>(idx)]->kind();
}

void MainWindow::on_tab_changed(int idx)
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_pages.size())
        return;
    const PageSize page = pageSize(kindOfTab(idx));
    setMinimumSize(page.minimum);
    if (page.fixed) {
        setFixedSize(page.size);
    } else {
        setMaximumSize(noLimit, noLimit);
        resize(page.size);
    }
    update_tab_font();
}

void MainWindow::update_tab_font()
{
    tabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { font-size: 12px; font-weight: bold;  min-height: 35px;}"
                       "QTabBar::tab:selected { font-size: 14px; font-weight: bold; }"));
}

void MainWindow::update_tabwidget_font()
{
    for (const std::unique_ptr<ui::Page> &page : m_pages) {
        if (QTabWidget *formTabs = page->formTabs())
            formTabs->tabBar()->setStyleSheet(formTabStyle);
    }
}

} // namespace kolmira::app
