// SPDX-License-Identifier: GPL-3.0-or-later
#include "javascriptbridge.h"

#include "helpwindow.h"

#include <QTimer>

namespace kolmira::help {

JavaScriptBridge::JavaScriptBridge(HelpWindow *help_window)
    : QObject(nullptr)
    , help_window(help_window)
{}

void JavaScriptBridge::loadSearchResult(int index)
{
    if (!help_window)
        return;
    // The channel delivers the call from inside the page's message handling;
    // the load replaces that page, so it waits until the call has returned.
    QPointer<HelpWindow> window = help_window;
    QTimer::singleShot(0, window, [window, index] {
        if (window)
            window->openSearchResult(index);
    });
}

} // namespace kolmira::help
