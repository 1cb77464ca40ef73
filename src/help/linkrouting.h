// SPDX-License-Identifier: GPL-3.0-or-later
// Where a navigation inside the help view may go.
//
// The view only ever shows the viewer's own pages (each set as HTML text,
// which arrives as a data: navigation; the view's own back and forward
// through them are refused, the window keeps the history). A click on a web address goes to the
// system's browser; a link to a help page or to a search result opens it in
// the window; everything else (pages outside the help folder, other files,
// other schemes, web frames, scripted or redirected navigations) opens nothing.
// The decision is a pure function of the request, so it is tested without a
// view.
#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace kolmira::help {

// The kinds of navigation the web engine reports.
enum class NavigationKind {
    LinkClicked,
    Typed,
    FormSubmitted,
    BackForward,
    Reload,
    Redirect,
    Other
};

enum class RouteAction {
    Accept,       // the view goes on itself
    Refuse,       // nothing happens
    OpenExternal, // the system's browser opens the address
    OpenDocument, // the window opens the help page at `path`
    OpenResult,   // the window opens search result `result`
};

struct RouteDecision
{
    RouteAction action = RouteAction::Refuse;
    QString path;            // OpenDocument: canonical path of the page
    QString anchor;          // OpenDocument: the link's fragment, if any
    int result = -1;         // OpenResult: the entry's number
    bool logRefusal = false; // a refused link the user should hear of in the log
};

// `root` is the canonical path of the help folder; `searchResultPaths` maps
// the keys of the last results page to their documents.
RouteDecision routeNavigation(const QUrl &url, NavigationKind kind, bool isMainFrame,
                              const QString &root,
                              const QHash<QString, QString> &searchResultPaths);

// The number n of "file://search_result_<n>" (the fallback address of a
// results entry, in the form the engine gives it: path empty or "/"), or -1.
int searchResultNumber(const QUrl &url);

// Whether a page in the view may fetch this resource: data:, qrc: (the web
// channel's script) and files inside the help folder.
bool requestAllowed(const QUrl &url, const QString &root);

// Whether a canonical path lies inside the canonical root.
bool pathInside(const QString &canonicalPath, const QString &root);

} // namespace kolmira::help
