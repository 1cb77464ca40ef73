// SPDX-License-Identifier: GPL-3.0-or-later
// The object the results page reaches through the web channel as "bridge".
#pragma once

#include <QObject>
#include <QPointer>

namespace kolmira::help {

class HelpWindow;

class JavaScriptBridge : public QObject
{
    Q_OBJECT

public:
    explicit JavaScriptBridge(HelpWindow *help_window);

public slots:
    // Opens entry `index` of the last results page, after the call returns.
    void loadSearchResult(int index);

private:
    QPointer<HelpWindow> help_window;
};

} // namespace kolmira::help
