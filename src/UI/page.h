// SPDX-License-Identifier: GPL-3.0-or-later
// How a tool page plugs into the main window.
//
// Each page module offers one factory, declared in a pagefactory.h of its
// page part (the condition page's is the model):
//
//     ui::PageResult makeTrayPage(const ui::PageHost &host);
//
// The factory builds the whole page: its form on a window of its own that is
// never shown, the starting state, the signal wiring and the page's jobs. It
// answers the ready page, or no page and the reason (a text for the log) when
// the page cannot be set up; it throws nothing. The shell then does not
// start at all (exit status 1): a program with a half-built page is worse
// than none.
//
// The shell knows a page only through this interface. src/app/toolpages.cpp
// lists the factories, one line per page; the main window calls each once,
// takes every page's widget() into a tab titled title(), and orders the tabs
// by kind() in the order of PageKind (condition, tray, plate-by-plate,
// graphical, shortcut), whatever the order of the list. It holds every page
// object as long as it lives, since the page's handlers live on it, and sizes
// the window by the kind of the current tab.
//
// Help: a page asks for help at a numbered section and an anchor through
// PageHost::showHelp (the condition page's ("3.2", "_1.4"), the tray page's
// ("4.2", "_1")); while the help viewer is not built that function is empty
// and the page tells the user that help is not available. The main window's
// help button opens helpTitle() of the current tab's page.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTabWidget;
class QWidget;

namespace kolmira::ui {

// The tool pages, in the order of the main window's tabs.
enum class PageKind { Condition, Tray, PlateByPlate, Graphical, Shortcut };

// The tab text of each kind: "板式塔工艺条件图", "板式塔塔板布置图", "逐板计算理论板",
// "图解求理论板", "简捷计算理论板".
QString pageTitle(PageKind kind);

// What the shell offers every page when it is made.
struct PageHost
{
    // Opens the help viewer at a section ("3.2") and, 500 ms later, scrolls
    // to an anchor in it ("_1.4"; empty: to the end). Empty while there is
    // no help viewer.
    std::function<void(const QString &section, const QString &anchor)> showHelp;
};

class Page
{
public:
    virtual ~Page();

    virtual PageKind kind() const = 0;

    // The page's widget (its form's central widget). The tab widget takes it
    // over; the page object keeps the handlers that run on it.
    virtual QWidget *widget() const = 0;

    // The tab's text.
    virtual QString title() const;

    // The form's own tab widget when the shell styles its tab bar (the
    // condition page's); nullptr for a page that styles its own tabs or has
    // none.
    virtual QTabWidget *formTabs() const;

    // The title of the help document the help button opens on this page's
    // tab ("5逐板计算理论板"); empty when the page has none (the viewer then
    // shows what it opens on by itself).
    virtual QString helpTitle() const;

protected:
    Page() = default;
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;
};

struct PageResult
{
    std::unique_ptr<Page> page; // nullptr when the page could not be set up
    QString error;              // why not
};

using PageFactory = std::function<PageResult(const PageHost &host)>;

} // namespace kolmira::ui
