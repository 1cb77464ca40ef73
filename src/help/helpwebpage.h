// SPDX-License-Identifier: GPL-3.0-or-later
// The help view's page: it routes every navigation (linkrouting.h) and lets
// the shown page fetch nothing but its own folder's files and the web
// channel's script.
#pragma once

#include "linkrouting.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace kolmira::help {

class HelpWindow;

class CustomWebEnginePage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit CustomWebEnginePage(QObject *parent = nullptr);
    void setHelpWindow(HelpWindow *help_window);

protected:
    // Answers at once; what a navigation opens is opened after it returns.
    bool acceptNavigationRequest(const QUrl &url, NavigationType navigation_type,
                                 bool is_main_frame) override;

private:
    void _handle_external_link(const QUrl &url);
    void _handle_file_link(const RouteDecision &decision);
    void _handle_search_result_link(int index);

    QPointer<HelpWindow> help_window;
};

class HelpRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    void setRoot(const QString &root) { m_root = root; }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QString m_root;
};

NavigationKind navigationKind(QWebEnginePage::NavigationType type);

} // namespace kolmira::help
