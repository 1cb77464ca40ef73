// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: a search row, the document tree and the web view that
// shows the help pages, with back and forward through the documents shown.
//
// Everything runs in the GUI thread. A document is shown as its own HTML
// with its folder as base address; the pages the window builds itself
// (category, error and search pages) use "<help folder>/_pages/" as base so
// that their "../styles.css" is the help folder's style sheet. A load that
// the web view's navigation or the page's script asks for is queued, never
// started inside the engine's callback.
#pragma once

#include "contentcache.h"
#include "helpscan.h"
#include "helpsearch.h"
#include "helpservices.h"
#include "helpviewer.h"
#include "navigationhistory.h"
#include "scrollscript.h"

#include <QHash>
#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWebChannel;
class QWebEngineView;

namespace kolmira::help {

class CustomWebEnginePage;
class HelpRequestInterceptor;
class JavaScriptBridge;

class HelpWindow
    : public QMainWindow
    , public HelpViewer
{
    Q_OBJECT

public:
    // Builds the window (not shown): the help log's first records, the help
    // font as application font, the widgets, then the scan of the help folder
    // and the first document.
    explicit HelpWindow(HelpServices services);
    ~HelpWindow() override;

    // HelpViewer
    QMainWindow *mainWindow() override { return this; }
    const DocPaths &doc_paths() const override { return m_docPaths; }
    void load_html_file_and_select_tree(const QString &file_path, const QString &title = {},
                                        const std::optional<ScrollTarget> &scroll = {}) override;
    void scroll_to_anchor(const QString &anchor_id) override;
    void scroll_to_bottom() override;

    static QString _get_fusion_style();

    // Documents and pages.
    void load_html_file(const QString &file_path, bool add_to_history = true,
                        const std::optional<ScrollTarget> &scroll = {});
    void display_html_content(const QString &html_content);
    void show_category_info(const QString &category_name);
    void show_error_content(const QString &message);

    // The tree.
    void on_tree_item_clicked(QTreeWidgetItem *item, int column);
    bool select_tree_item_by_title(const QString &title);
    std::optional<QString> get_title_by_file_path(const QString &file_path) const;
    bool select_tree_item_by_file_path(const QString &file_path);

    // History.
    void go_back();
    void go_forward();
    void update_navigation_buttons();
    const NavigationHistory &navigation_history() const { return m_history; }

    // Search.
    void on_search_button_clicked();
    void search_content(const QString &search_text);
    void show_search_results(const QString &search_text, const QList<SearchResult> &search_results);
    void show_search_result(const QString &search_text);
    const QHash<QString, QString> &search_result_paths() const { return m_searchResultPaths; }
    const ContentCache &contentCache() const { return m_contentCache; }

    // Opens entry n of the last results page; nothing when it has none.
    void openSearchResult(int index);
    // Hands a web address to the system's browser.
    void openExternal(const QUrl &url);

    // Canonical path of the help folder; empty when it does not exist.
    const QString &root() const { return m_root; }
    // Every document in tree order (the earlier of two equal titles too).
    const QList<DocEntry> &documents() const { return m_documents; }
    void log(LogLevel level, const QString &message) const;

    QLineEdit *search_box = nullptr;
    QAction *search_button = nullptr;
    QTreeWidget *tree_widget = nullptr;
    QAction *back_action = nullptr;
    QAction *forward_action = nullptr;
    QWebEngineView *content_browser = nullptr;

private:
    void set_font();
    void create_top_tabs(QVBoxLayout *layout);
    void create_left_panel(QSplitter *splitter);
    void create_right_panel(QSplitter *splitter);
    void init_help_content();
    std::optional<QString> fontFamily() const;
    QUrl pagesBaseUrl() const;
    void selectItem(QTreeWidgetItem *item);
    // The first document item, in tree order, that matches.
    QTreeWidgetItem *firstDocumentItem(
        const std::function<bool(const QTreeWidgetItem *)> &matches) const;

    HelpServices m_services;
    QString m_root;
    DocPaths m_docPaths;
    QList<DocEntry> m_documents;
    NavigationHistory m_history;
    QHash<QString, QString> m_searchResultPaths;
    ContentCache m_contentCache;
    CustomWebEnginePage *m_page = nullptr;
    // Without Qt parent; released after the view that uses them.
    std::unique_ptr<HelpRequestInterceptor> m_interceptor;
    std::unique_ptr<JavaScriptBridge> js_bridge;
    std::unique_ptr<QWebChannel> web_channel;
};

} // namespace kolmira::help
