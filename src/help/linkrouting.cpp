// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkrouting.h"

#include "helpsettings.h"

#include <QDir>
#include <QFileInfo>

namespace kolmira::help {

namespace {

RouteDecision decision(RouteAction action, bool logRefusal = false)
{
    RouteDecision d;
    d.action = action;
    d.logRefusal = logRefusal;
    return d;
}

// The file a file: address names. Dot segments go first, as the engine
// drops them from an address before it fetches it.
QFileInfo local_file(const QUrl &url)
{
    return QFileInfo(QDir::cleanPath(url.toLocalFile()));
}

} // namespace

bool pathInside(const QString &canonicalPath, const QString &root)
{
    if (root.isEmpty() || canonicalPath.isEmpty())
        return false;
    if (canonicalPath == root)
        return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return canonicalPath.startsWith(prefix);
}

int searchResultNumber(const QUrl &url)
{
    if (url.scheme() != QLatin1String("file"))
        return -1;
    const QString path = url.path();
    if (!path.isEmpty() && path != QLatin1String("/"))
        return -1;
    if (url.hasQuery() || url.hasFragment())
        return -1;
    const QString host = url.host();
    if (!host.startsWith(searchResultPrefix))
        return -1;
    const QStringView digits = QStringView(host).mid(searchResultPrefix.size());
    if (digits.isEmpty())
        return -1;
    for (const QChar d : digits) {
        if (d < u'0' || d > u'9')
            return -1;
    }
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    return ok ? n : -1;
}

RouteDecision routeNavigation(const QUrl &url, NavigationKind kind, bool isMainFrame,
                              const QString &root, const QHash<QString, QString> &searchResultPaths)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data")) {
        // The window's own history is the only one: the view stepping back
        // through the pages it was given (mouse or keyboard) would show a
        // page the tree and the back button know nothing of.
        if (kind == NavigationKind::BackForward)
            return decision(RouteAction::Refuse);
        return decision(RouteAction::Accept);
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // Only the user's own click leaves for the browser; a web frame, a
        // redirect or a script opens nothing.
        if (isMainFrame && kind == NavigationKind::LinkClicked)
            return decision(RouteAction::OpenExternal);
        return decision(RouteAction::Refuse);
    }
    if (scheme != QLatin1String("file"))
        return decision(RouteAction::Refuse, true);

    if (const int n = searchResultNumber(url); n >= 0) {
        if (isMainFrame && searchResultPaths.contains(searchResultPrefix + QString::number(n))) {
            RouteDecision d = decision(RouteAction::OpenResult);
            d.result = n;
            return d;
        }
        return decision(RouteAction::Refuse, true);
    }
    if (!url.host().isEmpty())
        return decision(RouteAction::Refuse, true); // a file on another machine

    const QFileInfo target = local_file(url);
    const QString canonical = target.canonicalFilePath();
    if (!target.isFile() || !pathInside(canonical, root)
        || !canonical.endsWith(QLatin1String(".html")))
        return decision(RouteAction::Refuse, true);
    if (!isMainFrame)
        return decision(RouteAction::Accept); // a help page inside a frame of a help page
    RouteDecision d = decision(RouteAction::OpenDocument);
    d.path = canonical;
    d.anchor = url.fragment(QUrl::FullyDecoded);
    return d;
}

bool requestAllowed(const QUrl &url, const QString &root)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("qrc"))
        return true;
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return false;
    return pathInside(local_file(url).canonicalFilePath(), root);
}

} // namespace kolmira::help
