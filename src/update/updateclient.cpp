// SPDX-License-Identifier: GPL-3.0-or-later
#include "updateclient.h"

#include "updatecheckerwindow.h"
#include "updatelog.h"

#include "common/error.h"
#include "common/log.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace kolmira::update {

namespace {

// Ends the wait once the window is no longer visible. The look happens
// queued after the hide event: a window that is only minimised stays
// visible, and one hidden inside a nested loop (the update dialog's) ends
// the wait only when that loop has returned.
class UntilHidden : public QObject
{
public:
    UntilHidden(QWidget *window, QEventLoop *loop)
        : m_window(window)
        , m_loop(loop)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_window || !m_window->isVisible())
                        m_loop->quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QEventLoop *m_loop;
};

// The check does not run: say why in the main log, once.
bool skipped(const UpdateSettings &settings)
{
    const SettingsVerdict verdict = validate(settings);
    switch (verdict.state) {
    case SettingsState::On:
        return false;
    case SettingsState::Off:
        log::moduleLogger().info(QStringLiteral("未配置更新服务，跳过更新检查"));
        return true;
    case SettingsState::Invalid:
        log::moduleLogger().error(QStringLiteral("更新服务配置无效，跳过更新检查: ")
                                  + verdict.option + QStringLiteral(" ") + verdict.reason);
        return true;
    }
    return true;
}

QString wordOf(const Result &result)
{
    return result ? *result : QStringLiteral("None");
}

} // namespace

Result check_for_updates(const UpdateSettings &settings, QWidget *parent)
{
    setup_logging();
    if (validate(settings).state != SettingsState::On) {
        logger().error(QStringLiteral("更新服务配置无效，不检查更新"));
        return QStringLiteral("error");
    }
    // Guarded: a parent deleted during the wait takes the window with it.
    QPointer<UpdateCheckerWindow> window = new UpdateCheckerWindow(settings, parent);
    {
        QEventLoop loop;
        UntilHidden watcher(window, &loop);
        window->show();
        if (window->isVisible())
            loop.exec();
    }
    const Result result = window ? window->update_result : std::nullopt;
    logger().info(QStringLiteral("更新检查完成，结果: ") + wordOf(result));
    // Its destructor stops and joins the workers.
    delete window.data();
    return result;
}

bool simpleAnswer(const Result &result)
{
    if (!result)
        return false;
    static const QStringList goOn = {QStringLiteral("website"), QStringLiteral("confirm"),
                                     QStringLiteral("continue"), QStringLiteral("no_update"),
                                     QStringLiteral("error")};
    return goOn.contains(*result);
}

bool callbackAnswer(const Result &result)
{
    return !result
           || (*result != QLatin1String("network_error") && *result != QLatin1String("exit"));
}

bool check_for_updates_simple(const UpdateSettings &settings)
{
    if (skipped(settings))
        return true;
    try {
        return simpleAnswer(check_for_updates(settings));
    } catch (...) {
        logger().error(QStringLiteral("更新检查过程出错: ") + current_error_text());
        return true;
    }
}

bool check_for_updates_with_callback(const UpdateSettings &settings,
                                     const std::function<void(const Result &)> &success_callback,
                                     const std::function<void(const Result &)> &failure_callback)
{
    if (skipped(settings)) {
        if (success_callback)
            success_callback(std::nullopt);
        return true;
    }
    try {
        const Result result = check_for_updates(settings);
        if (callbackAnswer(result)) {
            if (success_callback)
                success_callback(result);
            return true;
        }
        if (failure_callback)
            failure_callback(result);
        return false;
    } catch (...) {
        logger().error(QStringLiteral("更新检查过程出错: ") + current_error_text());
        if (success_callback)
            success_callback(QStringLiteral("error"));
        return true;
    }
}

} // namespace kolmira::update
