// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "startup.h"

#include "common/log.h"
#include "condition/conditionpage.h"
#include "condition/startcadthread.h"
#include "help/helploader.h"
#include "help/helpnavigation.h"
#include "help/helpprogram.h"
#include "help/helpviewer.h"

#include "ui_MAIN_DRAW.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace kolmira::app {

namespace {

constexpr int no_limit = QWIDGETSIZE_MAX;

const log::Logger &shell_log()
{
    return log::logger(QStringLiteral("module"));
}

// The program's help viewer: the help log gets its file on the first
// request, the window comes from the help module.
help::HelpViewer *program_help_viewer(QString *error)
{
    help::setup_help_log();
    return help::create_help_viewer(help::program_help_services(
                                        [] { return load_fonts(QStringLiteral("r")); }),
                                    error);
}

} // namespace

std::optional<QString> help_title(PageKind kind)
{
    switch (kind) {
    case PageKind::PlateByPlate:
        return QStringLiteral("5逐板计算理论板");
    case PageKind::Graphical:
        return QStringLiteral("6图解求理论板");
    case PageKind::Shortcut:
        return QStringLiteral("7简洁计算理论板");
    case PageKind::Condition:
    case PageKind::Tray:
        break;
    }
    return std::nullopt;
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_helpFactory(program_help_viewer)
    , m_errorBox([](QWidget *over, const QString &title, const QString &text) {
        QMessageBox::critical(over, title, text);
    })
{
    central_widget = new QWidget(this);
    setCentralWidget(central_widget);
    main_layout = new QVBoxLayout(central_widget);
    main_layout->setContentsMargins(0, 0, 0, 0);
    main_layout->setSpacing(0);
    tabs = new QTabWidget(this);
    create_help_button();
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

MainWindow::~MainWindow()
{
    // The help window has no parent; its web page must go while the
    // application still runs.
    delete m_helpWindow.data();
}

void MainWindow::build_pages()
{
    // Each tool page adds its tab here, in the order of the tool pages.
    auto condition = std::make_shared<condition::ConditionPage>();
    if (!condition->isReady()) // the page has logged why
        throw std::runtime_error("the condition-diagram page could not be set up");
    condition::install_condition_jobs(*condition);
    condition->hooks().show_help = [this](const QString &section, const QString &anchor) {
        show_help_window(section, anchor);
    };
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

namespace kolmira::app {

void MainWindow::create_help_button()
{
    help_button = new QPushButton(QStringLiteral("❓ 帮助"), this);
    help_button->setToolTip(QStringLiteral("打开帮助系统"));
    help_button->setFixedSize(70, 25);
    connect(help_button, &QPushButton::clicked, this, [this] { show_help_window(); });
    help_button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #f0f0f0; border: 1px solid #c0c0c0; border-radius: 3px;"
        " padding: 2px 5px; font-size: 12px; font-weight: bold; margin: 0px; }"
        "QPushButton:hover { background-color: #e0e0e0; border: 1px solid #a0a0a0; }"
        "QPushButton:pressed { background-color: #d0d0d0; }"));
    tabs->tabBar()->setExpanding(false);
    auto *corner = new QWidget;
    auto *layout = new QHBoxLayout(corner);
    layout->setContentsMargins(0, 0, 5, 0);
    layout->addStretch();
    layout->addWidget(help_button);
    tabs->setCornerWidget(corner, Qt::TopRightCorner);
}

void MainWindow::set_help_viewer_factory(HelpViewerFactory factory)
{
    m_helpFactory = std::move(factory);
}

void MainWindow::set_error_box(ErrorBox box)
{
    m_errorBox = std::move(box);
}

help::HelpViewer *MainWindow::help_viewer() const
{
    return m_helpWindow ? m_helpViewer : nullptr;
}

void MainWindow::show_help_window(const QString &target_section, const QString &anchor_id)
{
    const QString failure = QStringLiteral("无法打开帮助系统：");
    try {
        if (!m_helpWindow || !m_helpWindow->isVisible()) {
            // A window the user closed is only hidden: it gives way to a new one.
            if (m_helpWindow)
                m_helpWindow->deleteLater();
            m_helpWindow = nullptr;
            m_helpViewer = nullptr;
            QString error;
            help::HelpViewer *viewer = m_helpFactory ? m_helpFactory(&error) : nullptr;
            if (!viewer) {
                if (m_errorBox)
                    m_errorBox(this, QStringLiteral("错误"), failure + error);
                return;
            }
            m_helpViewer = viewer;
            m_helpWindow = viewer->main_window();
            m_helpWindow->setWindowModality(Qt::NonModal);
            const QRect at = geometry();
            m_helpWindow->move(at.x() + 10, at.y());
        }
        if (!target_section.isEmpty())
            _navigate_to_specific_section(target_section, anchor_id);
        else
            _navigate_to_help_page(tabs->currentIndex());
        m_helpWindow->show();
        m_helpWindow->raise();
        m_helpWindow->activateWindow();
    } catch (const std::exception &e) {
        if (m_errorBox)
            m_errorBox(this, QStringLiteral("错误"), failure + QString::fromUtf8(e.what()));
    }
}

void MainWindow::_navigate_to_help_page(int tab_index)
{
    try {
        if (tab_index < 0 || tab_index >= tabs->count())
            return;
        const std::optional<QString> title = help_title(kind_of_tab(tab_index));
        if (!title)
            return; // a new window shows its first document, a reused one stays
        if (m_helpViewer->doc_paths().contains(*title))
            m_helpViewer->load_html_file_and_select_tree(m_helpViewer->doc_paths().value(*title),
                                                         *title);
        else
            _find_and_load_help_page(*title);
    } catch (const std::exception &e) {
        shell_log().error(QStringLiteral("跳转到帮助页面时出错: ") + QString::fromUtf8(e.what()));
    }
}

void MainWindow::_find_and_load_help_page(const QString &target_title)
{
    try {
        if (const auto doc = help::find_tab_document(m_helpViewer->doc_paths(), target_title))
            m_helpViewer->load_html_file_and_select_tree(doc->second, doc->first);
    } catch (const std::exception &e) {
        shell_log().error(QStringLiteral("模糊匹配帮助页面时出错: ") + QString::fromUtf8(e.what()));
    }
}

void MainWindow::_navigate_to_specific_section(const QString &section_name, const QString &anchor_id)
{
    try {
        const auto doc = help::find_section_document(m_helpViewer->doc_paths(), section_name);
        if (!doc) {
            shell_log().warning(QStringLiteral("未找到章节: ") + section_name);
            return;
        }
        // The page scrolls itself half a second after it has loaded.
        m_helpViewer->load_html_file_and_select_tree(doc->second, doc->first,
                                                     help::ScrollTarget{anchor_id});
    } catch (const std::exception &e) {
        shell_log().error(QStringLiteral("导航到特定章节时出错: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace kolmira::app
