// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatechecker.h"

#include "updatelog.h"
#include "updatequery.h"

#include "common/error.h"
#include "common/log.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace kolmira::update {

namespace {

// Asks the update service once, in a worker thread, whether a newer version exists and reports the
// outcome by signal. run() sends the query, waits in a local event loop until the reply finishes,
// is cancelled or runs out of time, then sorts what came back into a failure or an answer read by
// readAnswer. The callbacks that fire during the wait leave flags for the later checks, because
// several causes end in the same Qt error. A Failure gathers what is known of a fault: its error
// text goes into the signal, while step, Qt error and HTTP status go to the log.
struct Failure
{
    QString error;
    QString step;
    QString qtError; // name of the QNetworkReply error, if any
    int httpStatus = 0;
};

QString errorName(QNetworkReply::NetworkError error)
{
    // valueToKey gives null for a value the enum does not declare; such an error is written as its
    // bare number.
    const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QStringLiteral("QNetworkReply::") + QString::fromLatin1(key)
               : QString::number(error);
}

// Builds the second log line of a failure. A missing Qt error or a status of 0 is written as 无, so
// a refused connection shows its error name but no status.
QString detailOf(const Failure &failure)
{
    return QStringLiteral("步骤: ") + failure.step + QStringLiteral("; Qt 错误: ")
           + (failure.qtError.isEmpty() ? QStringLiteral("无") : failure.qtError)
           + QStringLiteral("; HTTP 状态: ")
           + (failure.httpStatus > 0 ? QString::number(failure.httpStatus) : QStringLiteral("无"));
}

// A request that failed below HTTP, told as the other reasons are: first
// what happened, in the user's words, then Qt's own text. A TLS handshake
// fails alike when the service's certificate is not trusted and when
// nothing on the port speaks TLS at all (a plain HTTP server answering the
// greeting); only the first reports certificate errors.
QString requestFailureText(QNetworkReply::NetworkError error, bool certificateRejected,
                           const QString &technical)
{
    QString what;
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        what = certificateRejected ? QStringLiteral("更新服务的证书未通过验证，无法确认服务的身份")
                                   : QStringLiteral("更新服务没有以 HTTPS 回答，无法建立安全连接");
        break;
    case QNetworkReply::ConnectionRefusedError:
        what = QStringLiteral("更新服务拒绝连接");
        break;
    case QNetworkReply::RemoteHostClosedError:
        what = QStringLiteral("更新服务在回答之前关闭了连接");
        break;
    case QNetworkReply::HostNotFoundError:
        what = QStringLiteral("找不到更新服务的主机");
        break;
    case QNetworkReply::InsecureRedirectError:
        what = QStringLiteral("更新服务把请求转到了不安全的 HTTP 地址");
        break;
    case QNetworkReply::TooManyRedirectsError:
        what = QStringLiteral("更新服务的重定向过多");
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        what = QStringLiteral("无法通过代理服务器连接更新服务");
        break;
    default:
        what = QStringLiteral("连接更新服务失败");
        break;
    }
    // The colon is added only when Qt supplied a text: a refused connection with "Connection
    // refused" gives "更新服务拒绝连接: Connection refused".
    return technical.isEmpty() ? what : what + QStringLiteral(": ") + technical;
}

QString timeoutText(int ms)
{
    // Dividing by 1000.0 keeps fractions: 2500 ms reads as 2.5, where integer division would give
    // 2.
    return QStringLiteral("连接更新服务超时 (") + QString::number(ms / 1000.0)
           + QStringLiteral(" 秒内没有回答)");
}

} // namespace

// The settings are kept as a member of their own, so run() does not depend on the caller's object
// staying alive.
UpdateChecker::UpdateChecker(const QString &appId, const QString &currentVersion,
                             const UpdateSettings &settings)
    : Worker(settings.threadTimeoutMs)
    , app_id(appId)
    , current_version(currentVersion)
    , m_settings(settings)
{}

void UpdateChecker::run()
{
    // These outlive the try block: the outcome is reported after the reply and the manager are
    // gone, and an exception keeps whatever status and Qt error were already noted.
    AnswerReading reading;
    Failure failure;
    bool failed = false;
    try {
        // The deadline starts before the request is built, so that set-up time counts against it.
        const QDeadlineTimer deadline(std::max(1, m_settings.queryDeadlineMs));
        QNetworkAccessManager manager;
        manager.setProxy(m_settings.proxy);
        QNetworkRequest request(queryUrl(m_settings.updateUrl, app_id, current_version));
        request.setSslConfiguration(m_settings.tlsConfiguration());
        // This limit concerns a transfer that stalls and starts anew when data moves; the deadline
        // bounds the whole query. Qt takes 0 as no time-out at all, hence the minimum of 1 ms.
        request.setTransferTimeout(std::max(1, m_settings.queryTimeoutMs));
        // Redirects are followed, but one from HTTPS down to HTTP ends in InsecureRedirectError,
        // which requestFailureText words for the user.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        // Declared after the manager, so it is destroyed first; the manager is the reply's parent
        // and would otherwise delete it a second time.
        const std::unique_ptr<QNetworkReply> reply(manager.get(request));

        // The body is read as it comes, so that an endless one is cut off.
        QByteArray body;
        bool tooLarge = false;
        const auto take = [&] {
            body += reply->readAll();
            if (body.size() > maxAnswerBytes && !tooLarge) {
                // Set before abort(), which emits finished itself; the flag also keeps later calls
                // from aborting again. A body of exactly maxAnswerBytes still passes.
                tooLarge = true;
                reply->abort();
            }
        };
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
        bool certificateRejected = false;
        // Only notes that certificate errors were reported. Nothing ignores them, so the handshake
        // still fails and the flag merely selects the wording.
        QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                         [&certificateRejected] { certificateRejected = true; });
        bool pastDeadline = false;
        // A reply that has already finished will not emit finished again, and the loop would then
        // wait until the timer fires.
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer overall;
            overall.setSingleShot(true);
            // A coarse timer may fire 5 % early; the deadline is a promise.
            overall.setTimerType(Qt::PreciseTimer);
            QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
                // Set before the abort, whose OperationCanceledError looks the same as Qt's own
                // transfer time-out.
                pastDeadline = true;
                reply->abort();
            });
            // The timer gets what is left of the deadline: with 10000 ms allowed and 40 used so
            // far, it runs for 9960. Time already used up gives 0, which fires as soon as the loop
            // runs.
            overall.start(std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
            execCancellable(loop, &cancelFlag(), [&reply] { reply->abort(); });
        }
        // Tested before the reply's error, because a cancel also aborts the reply and would
        // otherwise be reported as a time-out.
        if (cancelFlag().isCancelled()) {
            logger().info(QStringLiteral("更新检查已取消"));
            emit error_occurred(QStringLiteral("更新检查已取消"));
            return;
        }
        // Collects bytes that arrived without a readyRead handled in the loop. This read can
        // exceed the limit too, so it has to come before tooLarge is tested below.
        if (!tooLarge)
            take();

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A request that failed before any HTTP answer has no status; 0 stands for that and
        // matches no status range below.
        failure.httpStatus = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
        if (reply->error() != QNetworkReply::NoError)
            failure.qtError = errorName(reply->error());
        // The order of these tests matters. Both flags come before the reply's error, since their
        // aborts leave a cancelled error behind. The HTTP status comes before it as well, because
        // Qt also reports an error for a 404 or 503, and the status tells the user more.
        if (pastDeadline) {
            failed = true;
            failure.step = QStringLiteral("等待回答");
            failure.error = timeoutText(m_settings.queryDeadlineMs);
        } else if (tooLarge) {
            failed = true;
            failure.step = QStringLiteral("读取回答");
            failure.error = QStringLiteral("更新服务的回答过大 (超过 256 KiB)");
        } else if (failure.httpStatus >= 400 && failure.httpStatus <= 599) {
            failed = true;
            failure.step = QStringLiteral("检查 HTTP 状态");
            failure.error = QStringLiteral("更新服务返回 HTTP 状态 ")
                            + QString::number(failure.httpStatus);
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            // Nothing here aborted it (that would be a cancel or a body too
            // large): Qt ends a transfer that waited too long this way, and
            // its "Operation canceled" would read as if the user had done it.
            failed = true;
            failure.step = QStringLiteral("等待回答");
            failure.error = timeoutText(m_settings.queryTimeoutMs);
        } else if (reply->error() != QNetworkReply::NoError) {
            failed = true;
            failure.step = QStringLiteral("发送请求");
            failure.error = requestFailureText(reply->error(), certificateRejected,
                                               reply->errorString());
        } else {
            // Reached only when Qt reported no error and the status is outside 400 to 599. The
            // body may still be unusable, in which case readAnswer supplies the step and text of
            // the failure.
            reading = readAnswer(reply->rawHeader("Content-Type"), body);
            if (reading.kind == AnswerReading::Kind::Failure) {
                failed = true;
                failure.step = reading.step;
                failure.error = reading.error;
            }
        }
    } catch (...) {
        failed = true;
        failure.step = QStringLiteral("运行");
        failure.error = current_error_text();
    }

    if (failed) {
        logger().error(QStringLiteral("检查更新异常: ") + failure.error);
        logger().error(QStringLiteral("异常详情: ") + detailOf(failure));
        emit error_occurred(failure.error);
        return;
    }
    // An odd flag is logged but does not turn the answer into a failure.
    for (const QString &name : std::as_const(reading.oddFlags))
        logger().warning(QStringLiteral("更新服务的回答中 ") + name
                         + QStringLiteral(" 不是布尔值，按 false 处理"));
    if (reading.kind == AnswerReading::Kind::Update)
        emit update_found(reading.update);
    else
        emit no_update();
}

} // namespace kolmira::update
