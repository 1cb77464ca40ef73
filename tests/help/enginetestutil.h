// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and driving a web view from a test: scripts run in the shown page
// and their answers awaited, and real mouse clicks on page elements.
#pragma once

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace helptest {

// The script's value, or an invalid QVariant when the page gave no answer
// within the time.
inline QVariant runJs(QWebEngineView *view, const QString &script, int timeoutMs = 5000)
{
    QVariant result;
    bool answered = false;
    QEventLoop loop;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    return result;
}

inline QString bodyText(QWebEngineView *view)
{
    return runJs(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// The centre of the element a script expression yields, in view
// coordinates, after scrolling it into view; a null point without one.
inline QPoint centreOf(QWebEngineView *view, const QString &element)
{
    const QString script = QStringLiteral("(function () { var e = %1;"
                                          " if (!e) return ''; e.scrollIntoView({block: 'center'});"
                                          " var r = e.getBoundingClientRect();"
                                          " return JSON.stringify({x: r.left + r.width / 2,"
                                          " y: r.top + r.height / 2}); })()")
                               .arg(element);
    const QString json = runJs(view, script).toString();
    if (json.isEmpty())
        return {};
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    return QPoint(qRound(o.value(QStringLiteral("x")).toDouble()),
                  qRound(o.value(QStringLiteral("y")).toDouble()));
}

// A left click as the user gives it, on the widget the engine draws into.
inline bool clickAt(QWebEngineView *view, const QString &element)
{
    const QPoint at = centreOf(view, element);
    QWidget *target = view->focusProxy();
    if (at.isNull() || !target)
        return false;
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    return true;
}

inline bool clickElement(QWebEngineView *view, const QString &id)
{
    return clickAt(view, QStringLiteral("document.getElementById('%1')").arg(id));
}

} // namespace helptest
