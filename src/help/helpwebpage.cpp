// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpwebpage.h"

#include "helpwindow.h"

#include <QTimer>
#include <QWebEngineUrlRequestInfo>

namespace kolmira::help {

// Turns each navigation of the help view into a routing decision and carries it out.
// acceptNavigationRequest maps the engine's navigation type to a NavigationKind, asks
// routeNavigation with the window's current root and search result paths, and lets the engine
// proceed only on Accept. For documents, search results and outside links it refuses the
// navigation and queues a call on the help window, which opens the target itself. The interceptor
// separately tests request URLs against the root it was last given.
NavigationKind navigationKind(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationKind::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationKind::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationKind::Redirect;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return NavigationKind::Other;
}

CustomWebEnginePage::CustomWebEnginePage(QObject *parent)
    : QWebEnginePage(parent)
{}

void CustomWebEnginePage::setHelpWindow(HelpWindow *window)
{
    help_window = window;
}

bool CustomWebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType navigation_type,
                                                  bool is_main_frame)
{
    // Before setHelpWindow, or once the window is gone and the QPointer reads null, there is no
    // root to route against. Only data: URLs pass then, the scheme under which setHtml delivers
    // its content.
    if (!help_window)
        return url.scheme() == QLatin1String("data");
    const RouteDecision decision = routeNavigation(url, navigationKind(navigation_type),
                                                   is_main_frame, help_window->root(),
                                                   help_window->search_result_paths());
    switch (decision.action) {
    case RouteAction::Accept:
        return true;
    case RouteAction::Refuse:
        if (decision.logRefusal)
            help_window->log(LogLevel::Info, QStringLiteral("已拒绝打开链接: ") + url.toString());
        return false;
    case RouteAction::OpenExternal:
        _handle_external_link(url);
        return false;
    case RouteAction::OpenDocument:
        _handle_file_link(decision);
        return false;
    case RouteAction::OpenResult:
        _handle_search_result_link(decision.result);
        return false;
    }
    return false;
}

void CustomWebEnginePage::_handle_external_link(const QUrl &url)
{
    QPointer<HelpWindow> window = help_window;
    // The window is the timer's context object, so the queued call is dropped if the window dies
    // first. url is copied into the lambda because the reference is good only during the callback.
    QTimer::singleShot(0, window, [window, url] {
        if (window)
            window->openExternal(url);
    });
}

void CustomWebEnginePage::_handle_file_link(const RouteDecision &decision)
{
    QPointer<HelpWindow> window = help_window;
    const QString path = decision.path;
    std::optional<ScrollTarget> scroll;
    // Without an anchor, scroll stays empty and no scroll element is added. A default ScrollTarget
    // would not do: scroll_to_bottom uses that value for the bottom of the page.
    if (!decision.anchor.isEmpty())
        scroll = ScrollTarget{decision.anchor};
    QTimer::singleShot(0, window, [window, path, scroll] {
        if (window)
            window->load_html_file_and_select_tree(path, QString(), scroll);
    });
}

void CustomWebEnginePage::_handle_search_result_link(int index)
{
    QPointer<HelpWindow> window = help_window;
    QTimer::singleShot(0, window, [window, index] {
        if (window)
            window->openSearchResult(index);
    });
}

void HelpRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!requestAllowed(info.requestUrl(), m_root))
        info.block(true);
}

} // namespace kolmira::help
