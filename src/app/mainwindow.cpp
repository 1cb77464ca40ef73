// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "condition/conditionpage.h"
#include "condition/startcadthread.h"

#include "ui_MAIN_DRAW.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace kolmira::app {

namespace {
constexpr int no_limit = QWIDGETSIZE_MAX;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    central_widget = new QWidget(this);
    setCentralWidget(central_widget);
    main_layout = new QVBoxLayout(central_widget);
    main_layout->setContentsMargins(0, 0, 0, 0);
    main_layout->setSpacing(0);
    tabs = new QTabWidget(this);
    main_layout->addWidget(tabs);

    build_pages();

    if (tabs->count() > 0)
        tabs->setCurrentIndex(0);
    const PageSize first = page_size(m_tabKinds.empty() ? PageKind::Condition : m_tabKinds.front());
    resize(first.size);
    setMinimumSize(first.minimum);

    connect(tabs, &QTabWidget::currentChanged, this, &MainWindow::on_tab_changed);
    update_tab_font();
    if (m_conditionTabWidget) {
        connect(m_conditionTabWidget, &QTabWidget::currentChanged, this,
                &MainWindow::update_tabwidget_font);
    }
    update_tabwidget_font();
}

MainWindow::~MainWindow() = default;

void MainWindow::build_pages()
{
    // Each tool page adds its tab here, in the order of the tool pages.
    auto condition = std::make_shared<condition::ConditionPage>();
    if (!condition->isReady()) // the page has logged why
        throw std::runtime_error("the condition-diagram page could not be set up");
    condition::install_condition_jobs(*condition);
    m_conditionTabWidget = condition->ui().tabWidget;
    add_page(PageKind::Condition, condition->centralWidget(), condition);
}

void MainWindow::add_page(PageKind kind, QWidget *pageWidget, std::shared_ptr<QObject> pageObject)
{
    tabs->addTab(pageWidget, page_title(kind));
    m_tabKinds.push_back(kind);
    if (pageObject)
        m_pages.push_back(std::move(pageObject));
}

PageKind MainWindow::kind_of_tab(int idx) const
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_tabKinds.size())
        return PageKind::Condition;
    return m_tabKinds[static_cast<std::size_t>(idx)];
}

void MainWindow::on_tab_changed(int idx)
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_tabKinds.size())
        return;
    const PageSize page = page_size(kind_of_tab(idx));
    setMinimumSize(page.minimum);
    if (page.fixed) {
        setFixedSize(page.size);
    } else {
        setMaximumSize(no_limit, no_limit);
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
    if (!m_conditionTabWidget)
        return;
    m_conditionTabWidget->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { font-size: 11px; font-weight: bold;  min-height: 30px;}"
                       "QTabBar::tab:selected { font-size: 13px; font-weight: bold; }"));
}

} // namespace kolmira::app
