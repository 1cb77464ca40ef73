// SPDX-License-Identifier: GPL-3.0-or-later
#include "opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace kolmira::ui {

namespace {

UrlOpener &current()
{
    static UrlOpener opener = desktopOpener();
    return opener;
}

} // namespace

UrlOpener desktopOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

bool openFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    return openUrl(QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    // A copy: the opener may put another in its place while it runs.
    const UrlOpener opener = current();
    return opener && opener(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(current());
    current() = opener ? std::move(opener) : desktopOpener();
    return previous;
}

} // namespace kolmira::ui
