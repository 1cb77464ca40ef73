// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a file or a web address to the desktop: a saved report to its word
// processor, a picture to the image viewer, a web link to the browser.
//
// Everything the program opens outside itself goes through openFile or
// openUrl, never through a command line or a shell. Both answer whether the
// desktop took the request; what the outside application then does is beyond
// the program's sight. The opener behind them is one replaceable function
// for the whole process: the test programs replace it at start, so that no
// test ever starts an outside application, and a test that checks what
// would be opened installs a recorder.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace kolmira::ui {

// Answers whether the URL was handed over.
using UrlOpener = std::function<bool(const QUrl &url)>;

// QDesktopServices::openUrl.
UrlOpener desktopOpener();

// The local file (relative paths against the working directory) as a file
// URL of its absolute path: false when path is empty or the opener refused.
bool openFile(const QString &path);

// A web address (or any other URL): false when it is not valid or the opener
// refused.
bool openUrl(const QUrl &url);

// Puts opener in place for the whole process and answers the one it replaces;
// an empty function puts the desktop's back. GUI thread only.
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace kolmira::ui
