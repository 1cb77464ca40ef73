// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpwindow.h"

#include "docreader.h"
#include "helpsettings.h"
#include "helpwebpage.h"
#include "javascriptbridge.h"
#include "pagetemplates.h"
#include "viewlimits.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <exception>

namespace kolmira::help {

namespace {

// Builds the help window, fills its tree from a scan of the help folder and shows documents,
// search results and messages in one web view. Documents pass through load_html_file, which reads
// the file, hands the text to the view, then updates history and tree selection; built pages pass
// through display_html_content and touch neither. A search joins title and text hits, stores their
// paths by number and shows a results page whose links come back through openSearchResult. The
// panels must exist before init_help_content, which opens the first document.
constexpr int path_role = Qt::UserRole;

QString error_text(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// The order of steps matters. The services come first, since log, fontFamily and the panels read
// them. The left panel makes the tree, the right panel the view, the interceptor and the history
// buttons, and init_help_content uses all of these.
HelpWindow::HelpWindow(HelpServices services)
    : QMainWindow(nullptr)
    , m_services(std::move(services))
{
    if (m_services.helpDir.isEmpty())
        m_services.helpDir = HELP_DIR;
    try {
        log(LogLevel::Info, QStringLiteral("帮助系统子窗口启动中..."));
        // QApplication::setFont belongs to widget applications, so the font step is skipped when
        // the cast gives null. An exception in this block is logged and the window is still built;
        // the steps after the block are not covered by it.
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            set_font();
            log(LogLevel::Info, QStringLiteral("帮助系统子窗口字体设置应用成功"));
        }
    } catch (const std::exception &e) {
        log(LogLevel::Error, QStringLiteral("帮助系统子窗口设置应用失败: ") + error_text(e));
    }

    setWindowTitle(WINDOW_TITLE);
    setGeometry(WINDOW_GEOMETRY.x, WINDOW_GEOMETRY.y, WINDOW_GEOMETRY.width, WINDOW_GEOMETRY.height);
    // A style sheet on the window also applies to its descendants, so the widgets created below
    // take it without a call of their own.
    setStyleSheet(_get_fusion_style());

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *mainLayout = new QVBoxLayout(central);
    create_top_tabs(mainLayout);
    auto *splitter = new QSplitter(Qt::Horizontal);
    mainLayout->addWidget(splitter);
    create_left_panel(splitter);
    create_right_panel(splitter);
    // The splitter treats these as weights when they do not add up to its width: 300 and 900 share
    // the space about 1 to 3, as far as the panes' minimum sizes allow.
    splitter->setSizes({SPLITTER_SIZES[0], SPLITTER_SIZES[1]});

    init_help_content();
}

HelpWindow::~HelpWindow()
{
    // The view and its page go first: the page refers to the channel, the
    // bridge and the interceptor, which are released after this body.
    delete content_browser;
    content_browser = nullptr;
    // The page was created as a child of the view and has been deleted with it, so this pointer
    // must not be kept either.
    m_page = nullptr;
}

void HelpWindow::log(LogLevel level, const QString &message) const
{
    writeLog(m_services.log, level, message);
}

// A missing function, no answer and an empty name all come out as nothing, so callers have a
// single case to test before they build a font.
std::optional<QString> HelpWindow::fontFamily() const
{
    if (!m_services.regularFontFamily)
        return std::nullopt;
    std::optional<QString> family = m_services.regularFontFamily();
    if (family && family->isEmpty())
        return std::nullopt;
    return family;
}

void HelpWindow::set_font()
{
    if (const std::optional<QString> family = fontFamily()) {
        QFont font(*family);
        font.setPointSize(12);
        // Sets the font for the whole application, not just this window. Widgets given a font of
        // their own, such as the tree, keep that one.
        QApplication::setFont(font);
        log(LogLevel::Info, QStringLiteral("成功加载字体"));
    } else {
        log(LogLevel::Warning, QStringLiteral("无法加载本地字体，使用系统默认字体"));
    }
}

QString HelpWindow::_get_fusion_style()
{
    return QStringLiteral(
        "QMainWindow { background-color: #f0f0f0; }\n"
        "QTabWidget::pane { border: 1px solid #c0c0c0; background-color: #f0f0f0; }\n"
        "QTabWidget::tab-bar { alignment: left; }\n"
        "QTabBar::tab { background-color: #e0e0e0; border: 1px solid #c0c0c0; "
        "border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; "
        "padding: 8px 12px; margin-right: 2px; }\n"
        "QTabBar::tab:selected { background-color: #f0f0f0; border-bottom: 1px solid #f0f0f0; }\n"
        "QTabBar::tab:hover { background-color: #d0d0d0; }\n"
        "QPushButton { background-color: #f0f0f0; border: 1px solid #c0c0c0; "
        "border-radius: 4px; padding: 6px 12px; font-weight: bold; }\n"
        "QPushButton:hover { background-color: #e0e0e0; border: 1px solid #a0a0a0; }\n"
        "QPushButton:pressed { background-color: #d0d0d0; }\n"
        "QPushButton:disabled { background-color: #f5f5f5; color: #a0a0a0; }\n"
        "QLineEdit { border: 1px solid #c0c0c0; border-radius: 4px; padding: 4px 8px; "
        "background-color: white; }\n"
        "QLineEdit:focus { border: 2px solid #0078d4; }\n"
        "QTreeWidget { background-color: white; border: 1px solid #c0c0c0; "
        "border-radius: 4px; }\n"
        "QTreeWidget::item { padding: 4px; }\n"
        "QTreeWidget::item:selected { background-color: #d0d0d0; color: black; }\n"
        "QTreeWidget::item:hover { background-color: #e0e0e0; }\n"
        "QToolBar { background-color: #f0f0f0; border: 1px solid #c0c0c0; spacing: 2px; }\n"
        "QToolBar::separator { width: 1px; background-color: #c0c0c0; margin: 2px; }\n"
        "QFrame { background-color: #f0f0f0; }\n"
        "QSplitter::handle { background-color: #c0c0c0; }\n"
        "QSplitter::handle:horizontal { width: 2px; }\n"
        "QSplitter::handle:vertical { height: 2px; }\n");
}

void HelpWindow::create_top_tabs(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(5);
    auto *label = new QLabel(QStringLiteral("搜索:"));
    label->setFixedWidth(SEARCH_LABEL_WIDTH);
    search_box = new QLineEdit;
    search_box->setPlaceholderText(QStringLiteral("输入搜索关键词..."));
    search_box->setMaximumWidth(SEARCH_BOX_MAX_WIDTH);
    connect(search_box, &QLineEdit::returnPressed, this, &HelpWindow::on_search_button_clicked);
    search_button = new QAction(QStringLiteral("搜索"), this);
    search_button->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    // fromTheme gives a null icon when the theme has no such entry; the glyph then replaces the
    // text so that the button still reads as a search button.
    if (search_button->icon().isNull())
        search_button->setText(QStringLiteral("🔍"));
    connect(search_button, &QAction::triggered, this, [this] { on_search_button_clicked(); });
    auto *bar = new QToolBar;
    bar->setFixedHeight(TOOLBAR_HEIGHT);
    bar->addAction(search_button);
    row->addWidget(label);
    row->addWidget(search_box);
    row->addWidget(bar);
    row->addStretch();
    layout->addLayout(row);
}

void HelpWindow::create_left_panel(QSplitter *splitter)
{
    auto *frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(5, 5, 5, 5);
    tree_widget = new QTreeWidget;
    tree_widget->setHeaderLabels({QStringLiteral("目录")});
    if (const std::optional<QString> family = fontFamily())
        tree_widget->setFont(QFont(*family, 10));
    else
        tree_widget->setFont(QFont(QStringLiteral("Source Han Sans SC"), 12));
    connect(tree_widget, &QTreeWidget::itemClicked, this, &HelpWindow::on_tree_item_clicked);
    // on_tree_item_clicked already opens and closes categories on a click. With Qt's own expansion
    // on double click left on, the two would work against each other.
    tree_widget->setExpandsOnDoubleClick(false);
    layout->addWidget(tree_widget);
    splitter->addWidget(frame);
}

void HelpWindow::create_right_panel(QSplitter *splitter)
{
    auto *frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(2);
    auto *bar = new QToolBar;
    bar->setFixedHeight(TOOLBAR_HEIGHT);
    back_action = new QAction(QStringLiteral("后退"), this);
    forward_action = new QAction(QStringLiteral("前进"), this);
    connect(back_action, &QAction::triggered, this, &HelpWindow::go_back);
    connect(forward_action, &QAction::triggered, this, &HelpWindow::go_forward);
    // No page has been recorded yet. From the first history entry on, update_navigation_buttons
    // decides the state of both actions.
    back_action->setEnabled(false);
    forward_action->setEnabled(false);
    bar->addAction(back_action);
    bar->addAction(forward_action);
    layout->addWidget(bar);

    content_browser = new QWebEngineView;
    content_browser->setMinimumHeight(CONTENT_MIN_HEIGHT);
    content_browser->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new CustomWebEnginePage(content_browser);
    m_page->setHelpWindow(this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Documents are given a file: base URL and so count as local content. This setting keeps the
    // normal cross-origin rules in force for them, in addition to the interceptor's test of each
    // request.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_interceptor = std::make_unique<HelpRequestInterceptor>();
    // The page does not take ownership of the interceptor. It stays in m_interceptor, which must
    // outlive the page; the destructor ensures that by deleting the view first.
    m_page->setUrlRequestInterceptor(m_interceptor.get());
    content_browser->setPage(m_page);

    web_channel = std::make_unique<QWebChannel>();
    js_bridge = std::make_unique<JavaScriptBridge>(this);
    // Scripts that open the channel find the object under this name, so a rename has to be made in
    // the scripts as well.
    web_channel->registerObject(QStringLiteral("bridge"), js_bridge.get());
    m_page->setWebChannel(web_channel.get());

    layout->addWidget(content_browser);
    splitter->addWidget(frame);
}

void HelpWindow::init_help_content()
{
    const DocStructure structure = scan_help_directory(m_services.helpDir, m_services.log);
    m_root = structure.root;
    // Must come before the first page is loaded below, because the interceptor judges requests by
    // this root.
    m_interceptor->setRoot(m_root);
    // Without categories the tree, m_docPaths and m_documents stay empty, and the error page is
    // all the window shows.
    if (structure.categories.isEmpty()) {
        show_error_content(QStringLiteral("未找到帮助文档"));
        return;
    }
    m_docPaths = makeDocPaths(structure, m_services.log);
    for (const DocCategory &category : structure.categories) {
        // The parent given to the constructor owns the item. A category gets no path_role data;
        // that is how on_tree_item_clicked recognises one that has no children.
        auto *categoryItem = new QTreeWidgetItem(tree_widget, {category.name});
        categoryItem->setExpanded(true);
        for (const DocEntry &entry : category.entries) {
            auto *docItem = new QTreeWidgetItem(categoryItem, {entry.title});
            docItem->setData(0, path_role, entry.path);
            // Appended in tree order, which is the order in which a search goes through the
            // documents.
            m_documents.append(entry);
        }
    }
    QTreeWidgetItem *first = tree_widget->topLevelItem(0);
    if (first && first->childCount() > 0) {
        tree_widget->setCurrentItem(first->child(0));
        // setCurrentItem does not emit itemClicked, so the handler is called directly to load the
        // document.
        on_tree_item_clicked(first->child(0), 0);
    }
}

// Gives built pages a base one level below the root, so "../" in their links leads back to it:
// with root /srv/help the base is /srv/help/_pages/, and ../a/b.html resolves to
// /srv/help/a/b.html. The trailing slash is needed, or _pages would count as a file name and be
// dropped. While m_root is empty, the configured folder is used, made absolute.
QUrl HelpWindow::pagesBaseUrl() const
{
    const QString root = m_root.isEmpty() ? QDir(m_services.helpDir).absolutePath() : m_root;
    return QUrl::fromLocalFile(root + QStringLiteral("/_pages/"));
}

// History and tree selection change only after the text has gone to the view, so a file that
// cannot be read or is too large adds no entry and leaves the selection alone. add_to_history is
// false when the page comes from the history itself.
void HelpWindow::load_html_file(const QString &file_path, bool add_to_history,
                                const std::optional<ScrollTarget> &scroll)
{
    const std::optional<QString> text = _read_file_content(file_path, m_services.log);
    if (!text) {
        display_html_content(errorPage(fontFamily(), file_path, QStringLiteral("文件读取失败")));
        return;
    }
    try {
        const QFileInfo file(file_path);
        // setHtml knows nothing of the file's place, so its folder is passed as the base. For
        // /srv/help/a/b.html that is /srv/help/a/, and img/c.png resolves to
        // /srv/help/a/img/c.png. Without the final slash the last folder would be lost.
        const QUrl base_url = QUrl::fromLocalFile(file.absolutePath() + u'/');
        QString page = *text;
        // setHtml loads asynchronously, and a script run from here could still meet the previous
        // page. The scroll request therefore travels inside the new page, and is added before the
        // size test so that the test counts it.
        if (scroll)
            page += delayedScrollElement(*scroll);
        if (!fitsInView(page)) {
            // The view would keep the page it shows: say so instead, and make
            // no history entry for a page that never showed.
            display_html_content(
                errorPage(fontFamily(), file_path, QStringLiteral("文档过大，无法显示")));
            return;
        }
        content_browser->setHtml(page, base_url);
        if (add_to_history) {
            m_history.add_to_history(file_path);
            update_navigation_buttons();
        }
        select_tree_item_by_file_path(file_path);
    } catch (const std::exception &e) {
        display_html_content(errorPage(fontFamily(), file_path, error_text(e)));
    }
}

void HelpWindow::load_html_file_and_select_tree(const QString &file_path, const QString &title,
                                                const std::optional<ScrollTarget> &scroll)
{
    load_html_file(file_path, true, scroll);
    // The path finds the very item; the title serves a file the tree does
    // not hold under that path.
    if (!title.isEmpty() && get_title_by_file_path(file_path) == std::nullopt)
        select_tree_item_by_title(title);
}

// Shows a page built by the program and leaves history and tree selection untouched. setHtml turns
// its content into a data: URL, whose length the engine limits, so the size is tested first and an
// error page takes the place of content that does not fit.
void HelpWindow::display_html_content(const QString &html_content)
{
    if (fitsInView(html_content)) {
        content_browser->setHtml(html_content, pagesBaseUrl());
        return;
    }
    content_browser->setHtml(displayErrorPage(fontFamily(), QStringLiteral("页面内容过大，无法显示"),
                                              html_content),
                             pagesBaseUrl());
}

void HelpWindow::show_category_info(const QString &category_name)
{
    display_html_content(
        buildPage(fontFamily(), QString(),
                  fillTemplate(CATEGORY_INFO_TEMPLATE,
                               {{QStringLiteral("category_name"), category_name}})));
}

void HelpWindow::show_error_content(const QString &message)
{
    display_html_content(
        buildPage(fontFamily(), QString(),
                  fillTemplate(SYSTEM_ERROR_TEMPLATE, {{QStringLiteral("message"), message}})));
}

void HelpWindow::on_tree_item_clicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    // An item with children is a category, and a click only opens or closes it. A leaf with a path
    // is a document; a leaf without one is an empty category, for which the info page is shown.
    if (item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    const QString path = item->data(0, path_role).toString();
    if (!path.isEmpty())
        load_html_file(path);
    else
        show_category_info(item->text(0));
}

void HelpWindow::selectItem(QTreeWidgetItem *item)
{
    // Changes the selection only. As no itemClicked follows, load_html_file can call this without
    // the document being loaded a second time.
    tree_widget->setCurrentItem(item);
    if (item->parent())
        item->parent()->setExpanded(true);
    tree_widget->scrollToItem(item);
}

// Walks the two levels that init_help_content builds and returns the first match in tree order, or
// null. Top-level items are never passed to the predicate, so a category cannot be picked by its
// name.
QTreeWidgetItem *HelpWindow::firstDocumentItem(
    const std::function<bool(const QTreeWidgetItem *)> &matches) const
{
    for (int i = 0; i < tree_widget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree_widget->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j) {
            if (matches(category->child(j)))
                return category->child(j);
        }
    }
    return nullptr;
}

bool HelpWindow::select_tree_item_by_title(const QString &title)
{
    // The exact title first; then one that holds it or is held in it.
    QTreeWidgetItem *doc = firstDocumentItem(
        [&](const QTreeWidgetItem *item) { return item->text(0) == title; });
    if (!doc) {
        // The loose pass works both ways: "Export" finds "Data export", and "Data export guide"
        // finds it too. The first such item in tree order wins. An empty title would match any
        // item here, which is why load_html_file_and_select_tree tests for one first.
        const QString wanted = title.toLower();
        doc = firstDocumentItem([&](const QTreeWidgetItem *item) {
            const QString text = item->text(0).toLower();
            return text.contains(wanted) || wanted.contains(text);
        });
    }
    if (!doc)
        return false;
    selectItem(doc);
    return true;
}

// Paths are compared as plain strings, here and in select_tree_item_by_file_path. The caller must
// use the spelling the scan stored; the same file written another way is not found.
std::optional<QString> HelpWindow::get_title_by_file_path(const QString &file_path) const
{
    for (const DocEntry &doc : m_documents) {
        if (doc.path == file_path)
            return doc.title;
    }
    return std::nullopt;
}

bool HelpWindow::select_tree_item_by_file_path(const QString &file_path)
{
    QTreeWidgetItem *doc = firstDocumentItem([&](const QTreeWidgetItem *item) {
        return item->data(0, path_role).toString() == file_path;
    });
    if (!doc)
        return false;
    selectItem(doc);
    return true;
}

// Has to follow each change of m_history, since nothing else here keeps the two actions in step
// with it.
void HelpWindow::update_navigation_buttons()
{
    back_action->setEnabled(m_history.canGoBack());
    forward_action->setEnabled(m_history.canGoForward());
}

void HelpWindow::go_back()
{
    // Passing false keeps the replayed page from being recorded again. At the end of the history
    // there is no path, and the page on show stays.
    if (const std::optional<QString> path = m_history.go_back())
        load_html_file(*path, false);
    update_navigation_buttons();
}

void HelpWindow::go_forward()
{
    if (const std::optional<QString> path = m_history.go_forward())
        load_html_file(*path, false);
    update_navigation_buttons();
}

void HelpWindow::scroll_to_bottom()
{
    try {
        // A default ScrollTarget stands for the bottom. The script runs asynchronously in the
        // page, so an error inside it does not arrive at this catch; only exceptions thrown by the
        // calls on this line do.
        content_browser->page()->runJavaScript(scrollScript(ScrollTarget{}));
    } catch (const std::exception &e) {
        log(LogLevel::Error, QStringLiteral("滚动到底部时出错: ") + error_text(e));
    }
}

void HelpWindow::scroll_to_anchor(const QString &anchor_id)
{
    try {
        content_browser->page()->runJavaScript(scrollScript(ScrollTarget{anchor_id}));
    } catch (const std::exception &e) {
        log(LogLevel::Error, QStringLiteral("滚动到锚点 ") + anchor_id + QStringLiteral(" 时出错: ")
                                 + error_text(e));
    }
}

void HelpWindow::on_search_button_clicked()
{
    const QString text = trimSearchText(search_box->text());
    if (text.isEmpty()) {
        display_html_content(QStringLiteral("请输入搜索关键词。"));
        return;
    }
    search_content(text);
}

void HelpWindow::search_content(const QString &search_text)
{
    // Covers callers other than the search box, whose handler has trimmed the text already. The
    // trimmed copy is used only for this test; search_text goes on as it was given.
    if (trimSearchText(search_text).isEmpty())
        return;
    const QList<SearchResult> titles = _search_tree_nodes(m_documents, search_text);
    // Started after the title search, so the logged time covers the text search alone.
    QElapsedTimer clock;
    clock.start();
    const HelpLog &logSink = m_services.log;
    const TextSearchOutcome texts = search_html_content(
        m_documents, search_text, m_contentCache,
        [&logSink](const QString &path) { return _read_file_content(path, logSink); }, logSink);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    // The number logged is that of the text hits before merging. With 3 title hits and 5 text
    // hits, 2 of them for the same documents, the log says 5 while the page lists 6.
    log(LogLevel::Info, QStringLiteral("搜索完成，关键词: '") + search_text
                            + QStringLiteral("'，找到 ") + QString::number(texts.results.size())
                            + QStringLiteral(" 个结果，缓存命中: ")
                            + QString::number(texts.cache_hits) + QStringLiteral("，缓存未命中: ")
                            + QString::number(texts.cache_misses) + QStringLiteral("，耗时: ")
                            + QString::number(seconds, 'f', 2) + QStringLiteral("秒"));
    const QList<SearchResult> all = _merge_search_results(titles, texts.results);
    if (all.isEmpty())
        show_search_result(search_text);
    else
        show_search_results(search_text, all);
}

void HelpWindow::show_search_results(const QString &search_text,
                                     const QList<SearchResult> &search_results)
{
    // The links on the page carry only an entry's number, so the paths are stored before it is
    // shown, from the same list in the same order as the body. Each call replaces the map, and
    // numbers from an earlier results page no longer lead to their old entries.
    m_searchResultPaths = _store_search_result_paths(search_results);
    const QString body = _build_search_results_content(search_text, search_results);
    const std::optional<QString> family = fontFamily();
    display_html_content(
        buildPage(family, get_search_results_css(family) + SEARCH_RESULTS_JS, body));
}

void HelpWindow::show_search_result(const QString &search_text)
{
    display_html_content(buildPage(fontFamily(), QString(),
                                   fillTemplate(SEARCH_NO_RESULT_TEMPLATE,
                                                {{QStringLiteral("search_text"), search_text}})));
}

void HelpWindow::openSearchResult(int index)
{
    // Index 2 looks up "search_result_2". A number without an entry opens nothing.
    const auto it = m_searchResultPaths.constFind(searchResultPrefix + QString::number(index));
    if (it != m_searchResultPaths.constEnd())
        load_html_file_and_select_tree(*it);
}

void HelpWindow::openExternal(const QUrl &url)
{
    // The host's handler is used when there is one, otherwise Qt's. If either reports failure, the
    // user sees no message and only the log records it.
    const bool opened = m_services.openUrl ? m_services.openUrl(url)
                                           : QDesktopServices::openUrl(url);
    if (!opened)
        log(LogLevel::Warning, QStringLiteral("无法打开外部链接: ") + url.toString());
}

} // namespace kolmira::help
