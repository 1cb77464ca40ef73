// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "common/error.h"
#include "common/log.h"
#include "help/helploader.h"
#include "help/helpnavigation.h"
#include "help/helpprogram.h"
#include "help/helpviewer.h"

#include <QHBoxLayout>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace kolmira::app {

namespace {
constexpr int noLimit = QWIDGETSIZE_MAX;

const QString formTabStyle = QStringLiteral(
    "QTabBar::tab { font-size: 11px; font-weight: bold;  min-height: 30px;}"
    "QTabBar::tab:selected { font-size: 13px; font-weight: bold; }");

// The program's help viewer: the help log gets its file on the first
// request, the window comes from the help module, web links go to the
// process's opener.
help::HelpViewer *programHelpViewer(QString *error)
{
    help::setupHelpLog();
    return help::createHelpViewer(help::programHelpServices(), error);
}

} // namespace

std::optional<QString> helpTitleOf(const ui::Page &page)
{
    const QString own = page.helpTitle();
    if (own.isEmpty())
        return std::nullopt;
    return own;
}

MainWindow::MainWindow(const std::vector<ui::PageFactory> &pages, QWidget *parent)
    : QMainWindow(parent)
    , m_helpFactory(programHelpViewer)
{
    central_widget = new QWidget(this);
    setCentralWidget(central_widget);
    main_layout = new QVBoxLayout(central_widget);
    main_layout->setContentsMargins(0, 0, 0, 0);
    main_layout->setSpacing(0);
    tabs = new PageTabs(this);
    create_help_button();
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
    applyPageSize(true);

    connect(tabs, &QTabWidget::currentChanged, this, &MainWindow::on_tab_changed);
    update_tab_font();
    update_tabwidget_font();
}

MainWindow::~MainWindow()
{
    // The help window has no parent; its web page must go while the
    // application still runs.
    delete m_helpWindow.data();
    // The pages go before the widgets do: nothing that fires while the tabs
    // are taken down may reach this half-destroyed window.
    tabs->disconnect(this);
    if (QWindow *handle = windowHandle())
        handle->removeEventFilter(this);
    for (const std::unique_ptr<ui::Page> &page : m_pages) {
        if (QTabWidget *formTabs = page->formTabs())
            formTabs->disconnect(this);
    }
}

ui::PageHost MainWindow::pageHost()
{
    ui::PageHost host;
    // The pages live inside this window and go with it.
    host.showHelp = [this](const QString &section, const QString &anchor) {
        show_help_window(section, anchor);
    };
    return host;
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
    // A page taller than the screen's room scrolls rather than being cut:
    // the window never grows past the screen, and the scroll bars only show
    // when the room is smaller than the page.
    auto *scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // No stop of its own in the page's tab order; it still scrolls to the
    // field that takes the focus.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(page->widget());
    tabs->insertTab(index, scroller, page->title());
    if (QTabWidget *formTabs = page->formTabs()) {
        connect(formTabs, &QTabWidget::currentChanged, this, &MainWindow::update_tabwidget_font);
        formTabs->tabBar()->setStyleSheet(formTabStyle);
    }
    m_pages.insert(at, std::move(page));
}

const ui::Page *MainWindow::pageOfTab(int idx) const
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_pages.size())
        return nullptr;
    return m_pages[static_cast<std::size_t>(idx)].get();
}

QWidget *MainWindow::pageWidget(int idx) const
{
    const ui::Page *page = pageOfTab(idx);
    return page ? page->widget() : nullptr;
}

QScrollArea *MainWindow::scrollerOfTab(int idx) const
{
    return qobject_cast<QScrollArea *>(tabs->widget(idx));
}

PageKind MainWindow::kindOfTab(int idx) const
{
    const ui::Page *page = pageOfTab(idx);
    return page ? page->kind() : PageKind::Condition;
}

void MainWindow::on_tab_changed(int idx)
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_pages.size())
        return;
    update_tab_font();
    applyPageSize(true);
}

QSize MainWindow::screenRoom() const
{
    const QScreen *at = screen();
    if (!at)
        return {};
    QSize room = at->availableGeometry().size();
    // The window system's frame, known once the window has been shown.
    if (isVisible())
        room -= frameGeometry().size() - geometry().size();
    return room;
}

void MainWindow::applyPageSize(bool resizeToPage)
{
    const int idx = tabs->currentIndex();
    const QScrollArea *scroller = scrollerOfTab(idx);
    const int scrollBar = scroller ? scroller->verticalScrollBar()->sizeHint().width() : 0;
    m_fittedFrame = frameGeometry().size() - geometry().size();
    const ui::Page *shown = pageOfTab(idx);
    const PageSize page = fittedPageSize(shown ? shown->windowSize() : PageSize{},
                                         tabs->sizeNeededFor(pageWidget(idx)), screenRoom(),
                                         scrollBar);
    if (page.fixed) {
        m_askedSize = {};
        setMinimumSize(page.minimum);
        setFixedSize(page.size);
    } else {
        // The limits lifted, the size asked, and only then the page's
        // minimum: set while the window is smaller (the last tab's fixed
        // size), it would have the window system asked for a size in between
        // first (the last tab's width with the new tab's height), which a
        // busy manager may report after the size asked, and a refit for the
        // new frame then keep. A window of a fixed size gets no other.
        setMinimumSize(0, 0);
        setMaximumSize(noLimit, noLimit);
        const QSize room = screenRoom();
        QSize kept = (m_askedSize.isValid() ? m_askedSize : size()).expandedTo(page.minimum);
        if (room.isValid() && !room.isEmpty())
            kept = kept.boundedTo(room.expandedTo(page.minimum));
        const QSize asked = resizeToPage ? page.size.expandedTo(page.minimum) : kept;
        if (asked != size()) {
            m_askedSize = asked;
            m_sizeBeforeAsked = size();
            m_askedAgain = 0;
        } else if (asked != m_askedSize) {
            m_askedSize = {};
        }
        askSize(asked);
        setMinimumSize(page.minimum);
    }
    if (!isVisible() || !screen())
        return;
    // The whole window, frame included, inside the screen's free area.
    const QRect area = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size() + size();
    const QPoint at = frameGeometry().topLeft();
    const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != at)
        move(x, y);
}

void MainWindow::askSize(QSize asked)
{
    // Qt tells the window the size at once, before the window system has
    // given it: that report is not the window system's answer.
    m_asking = true;
    resize(asked);
    m_asking = false;
}

void MainWindow::refitToFrame()
{
    // A window manager tells the frame only some time after the first show,
    // when it has put the window into its frame: the room shrinks by the
    // title bar then, and the window is fitted again.
    if (!m_shownOnce || !isVisible() || m_refitQueued)
        return;
    if (frameGeometry().size() - geometry().size() == m_fittedFrame)
        return;
    m_refitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refitQueued = false;
            applyPageSize(false);
        },
        Qt::QueuedConnection);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    refitToFrame();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_asking && m_askedSize.isValid()) {
        // A busy manager may answer, after the window took the size asked,
        // with the size it had (the last tab's) or one on the way (the last
        // tab's width with the new height): asked again, a few times at
        // most, in case the manager holds to it. Any other size (the one
        // asked, a user's) stands.
        const QSize now = event->size();
        const bool onTheWay = now != m_askedSize
                              && (now.width() == m_sizeBeforeAsked.width()
                                  || now.width() == m_askedSize.width())
                              && (now.height() == m_sizeBeforeAsked.height()
                                  || now.height() == m_askedSize.height());
        if (onTheWay && m_askedAgain < askedAgainAtMost) {
            ++m_askedAgain;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_askedSize.isValid() && size() != m_askedSize)
                        askSize(m_askedSize);
                },
                Qt::QueuedConnection);
        } else {
            m_askedSize = {};
        }
    }
    refitToFrame();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A manager frames a window that can be resized otherwise than one of a
    // fixed size (with a grip along its bottom, say), and tells the new
    // frame only after the window took the new tab's size, with no event
    // of the window's own: the window system's window is shown again then.
    if (watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Resize))
        refitToFrame();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Now the frame is known, and the window follows its screen from here on.
    applyPageSize(true);
    if (QWindow *handle = windowHandle()) {
        connect(handle, &QWindow::screenChanged, this, [this] { applyPageSize(false); });
        handle->installEventFilter(this);
    }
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

void MainWindow::setHelpViewerFactory(HelpViewerFactory factory)
{
    m_helpFactory = std::move(factory);
}

void MainWindow::setMessageBox(ui::MessageBox box)
{
    m_messageBox = std::move(box);
}

help::HelpViewer *MainWindow::helpViewer() const
{
    return m_helpWindow ? m_helpViewer : nullptr;
}

void MainWindow::show_help_window(const QString &target_section, const QString &anchor_id)
{
    const auto fail = [this](const QString &why) {
        if (m_messageBox)
            m_messageBox(this, ui::MessageIcon::Critical, QStringLiteral("错误"),
                         QStringLiteral("无法打开帮助系统：") + why);
    };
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
                fail(error);
                return;
            }
            m_helpViewer = viewer;
            m_helpWindow = viewer->mainWindow();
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
    } catch (...) {
        fail(current_error_text());
    }
}

void MainWindow::_navigate_to_help_page(int tab_index)
{
    try {
        if (tab_index < 0 || static_cast<std::size_t>(tab_index) >= m_pages.size())
            return;
        const std::optional<QString> title = helpTitleOf(
            *m_pages[static_cast<std::size_t>(tab_index)]);
        if (!title)
            return; // a new window shows its first document, a reused one stays
        if (m_helpViewer->doc_paths().contains(*title))
            m_helpViewer->load_html_file_and_select_tree(m_helpViewer->doc_paths().value(*title),
                                                         *title);
        else
            _find_and_load_help_page(*title);
    } catch (...) {
        log::moduleLogger().error(QStringLiteral("跳转到帮助页面时出错: ") + current_error_text());
    }
}

void MainWindow::_find_and_load_help_page(const QString &target_title)
{
    try {
        if (const auto doc = help::findTabDocument(m_helpViewer->doc_paths(), target_title))
            m_helpViewer->load_html_file_and_select_tree(doc->second, doc->first);
    } catch (...) {
        log::moduleLogger().error(QStringLiteral("模糊匹配帮助页面时出错: ") + current_error_text());
    }
}

void MainWindow::_navigate_to_specific_section(const QString &section_name, const QString &anchor_id)
{
    try {
        const auto doc = help::findSectionDocument(m_helpViewer->doc_paths(), section_name);
        if (!doc) {
            log::moduleLogger().warning(QStringLiteral("未找到章节: ") + section_name);
            return;
        }
        // The page scrolls itself half a second after it has loaded.
        m_helpViewer->load_html_file_and_select_tree(doc->second, doc->first,
                                                     help::ScrollTarget{anchor_id});
    } catch (...) {
        log::moduleLogger().error(QStringLiteral("导航到特定章节时出错: ") + current_error_text());
    }
}

} // namespace kolmira::app
