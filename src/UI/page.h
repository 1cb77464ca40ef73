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
// The shell knows a page only through this interface: each page says what
// its tab is called (title()), how large the window is while its tab is
// current (windowSize()) and which help chapter the help button opens there
// (helpTitle()). src/app/toolpages.cpp lists the factories, one line per
// page; the main window calls each once, takes every page's widget() into a
// tab (in a scroll area, for a screen lower than the page), and orders the
// tabs by kind() in the order of PageKind, whatever the order of the list. It holds every page object as long as it lives, since
// the page's handlers live on it.
//
// Help: a page that links into the help asks for a numbered section and an
// anchor through PageHost::showHelp (the condition page's ("3.2", "_1.4"),
// the tray page's ("4.2", "_1")). The main window always gives one, which
// opens its help viewer there; the function is empty only where a page is
// built without its factory (in tests), and the page then tells the user
// that help is not available.
#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QTabWidget;
class QWidget;

namespace kolmira::ui {

// The tool pages, in the order of the main window's tabs; nothing else.
enum class PageKind { Condition, Tray, PlateByPlate, Graphical, Shortcut };

// The main window's size while a page's tab is current (the shell widens it
// to what the tab bar needs and cuts it to the screen).
struct PageSize
{
    QSize size;
    QSize minimum;
    bool fixed = false; // size, minimum and maximum all equal: not resizable
};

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

    // Where its tab stands.
    virtual PageKind kind() const = 0;

    // The page's widget (its form's central widget). The tab widget takes it
    // over; the page object keeps the handlers that run on it.
    virtual QWidget *widget() const = 0;

    // The tab's text ("逐板计算理论板").
    virtual QString title() const = 0;

    // The window's size on this page's tab.
    virtual PageSize windowSize() const = 0;

    // The form's own tab widget when the shell styles its tab bar (the
    // condition page's); nullptr for a page that styles its own tabs or has
    // none.
    virtual QTabWidget *formTabs() const;

    // The title of the help chapter the help button opens on this page's
    // tab ("5逐板计算理论板"); empty when the page has none, as the condition
    // and tray pages, whose help links name sections (the viewer then shows
    // what it opens on by itself).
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
