// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one visible window: the tool pages as tabs, sized per tab,
// and the help button that opens the help viewer.
#pragma once

#include "pagesizes.h"
#include "pagetabs.h"
#include "toolpages.h"

#include "UI/dialogs.h"
#include "UI/page.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kolmira::help {
class HelpViewer;
}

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
    // The page on a tab; null for no tab.
    const ui::Page *pageOfTab(int idx) const;
    // The page's own widget on a tab, inside the tab's scroll area; null
    // for no tab.
    QWidget *pageWidget(int idx) const;
    QScrollArea *scrollerOfTab(int idx) const;

    // Opens the help viewer, reusing the one on show: at the first document
    // whose title holds `target_section` ("3.2"), scrolled to `anchor_id` (to
    // the page's end without one), or, without a section, at the chapter of
    // the current tab. Every page's help link reaches it through
    // PageHost::showHelp.
    void show_help_window(const QString &target_section = {}, const QString &anchor_id = {});

    // Builds a help viewer, or answers nothing with the reason. The program's
    // loads the help module on first use; tests give stand-ins.
    using HelpViewerFactory = std::function<help::HelpViewer *(QString *error)>;
    void setHelpViewerFactory(HelpViewerFactory factory);
    void setMessageBox(ui::MessageBox box);
    // The viewer now held, visible or not; null before the first request.
    help::HelpViewer *helpViewer() const;

    QWidget *central_widget = nullptr;
    QVBoxLayout *main_layout = nullptr;
    PageTabs *tabs = nullptr;
    QPushButton *help_button = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The window system's window: the frame it tells.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Applies the current tab's sizes, fitted to the tab bar, the page and
    // the screen (see fittedPageSize); resizes to the page's size when asked,
    // else only as far as the fitted limits require. Keeps the window on its
    // screen.
    void applyPageSize(bool resizeToPage);
    // The screen's free area less the window frame; empty without a screen.
    QSize screenRoom() const;
    // Fits the window again once the window system's frame differs from
    // the one the last fit knew.
    void refitToFrame();
    // Asks the window system for the size.
    void askSize(QSize asked);
    // What was shown before the first show had no frame: fitted again then.
    bool m_shownOnce = false;
    QSize m_fittedFrame; // frame less client at the last fit
    // The size the last fit asked of the window system, until the window
    // system tells the window another: a manager that frames the window
    // anew meanwhile may first report the size it had (the last tab's), or
    // one on the way, which a refit must not keep, and which is asked
    // again.
    QSize m_askedSize;
    QSize m_sizeBeforeAsked; // the window's when it was asked
    int m_askedAgain = 0;
    static constexpr int askedAgainAtMost = 3;
    bool m_asking = false; // inside askSize
    bool m_refitQueued = false;

    // What the window offers the pages it makes.
    ui::PageHost pageHost();
    void create_help_button();
    void _navigate_to_help_page(int tab_index);
    void _find_and_load_help_page(const QString &target_title);
    void _navigate_to_specific_section(const QString &section_name, const QString &anchor_id);

    std::vector<std::unique_ptr<ui::Page>> m_pages; // in tab order
    HelpViewerFactory m_helpFactory;
    ui::MessageBox m_messageBox = ui::standardMessageBox();
    QPointer<QMainWindow> m_helpWindow; // the viewer's window; it owns the viewer
    help::HelpViewer *m_helpViewer = nullptr;
};

// The help chapter the help button opens on a page's tab: the page's own help
// title ("5逐板计算理论板" for the plate-by-plate page); nothing for a page
// without one (the condition and tray pages, whose help links name sections).
std::optional<QString> helpTitleOf(const ui::Page &page);

} // namespace kolmira::app
