// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkprobe.h"

#include "cancelflag.h"
#include "settings.h"
#include "updatelog.h"

#include "common/log.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace kolmira::update {

namespace {

// Decides whether the network is reachable by trying TCP connections first and HTTP HEAD requests
// after them, stopping at the first success. Each probe starts an asynchronous Qt operation and
// waits for it in a local event loop through execCancellable. The cancel flag is read before each
// probe, so that no new one starts once it is raised, and again after the wait, so that a
// cancelled probe never counts as a success. A null flag means that nothing cancels.
bool cancelled(const CancelFlag *cancel)
{
    return cancel && cancel->isCancelled();
}

bool resolverConnects(const DnsProbe &probe, const UpdateSettings &settings,
                      const CancelFlag *cancel)
{
    QTcpSocket socket;
    socket.setProxy(settings.proxy);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Success, error and timeout all just end the wait; which of them it was is read from the
    // socket's state afterwards.
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress(probe.address), probe.port);
    // An attempt that fails at once has already sent its error signal, and that quit() would be
    // lost on a loop not yet running. So the wait is entered only while the attempt is under way.
    if (socket.state() != QAbstractSocket::UnconnectedState
        && socket.state() != QAbstractSocket::ConnectedState) {
        timeout.start(std::max(0, settings.dnsTimeoutMs));
        execCancellable(loop, cancel, [&loop] { loop.quit(); });
    }
    const bool up = socket.state() == QAbstractSocket::ConnectedState && !cancelled(cancel);
    socket.abort();
    return up;
}

bool headAnswers(QNetworkAccessManager &manager, const QUrl &url, const UpdateSettings &settings,
                 const CancelFlag *cancel)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Mozilla/5.0 (Network-Check)");
    request.setRawHeader("Accept", "*/*");
    request.setSslConfiguration(settings.tlsConfiguration());
    // Qt takes 0 as no transfer timeout at all, so the smallest value passed on is 1 ms.
    request.setTransferTimeout(std::max(1, settings.headTimeoutMs));
    // Redirects are followed, but never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(manager.head(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // abort() makes the reply emit finished(), which quits the loop.
        execCancellable(loop, cancel, [&reply] { reply->abort(); });
    }
    if (cancelled(cancel))
        return false;
    // Any HTTP answer below 500 shows the network works, a 404 too; so the
    // status decides, not error(), which reports every 4xx as a failure.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer arrived, as after a refused connection, and 0 falls outside
    // the accepted range: 404 passes, 503 and 0 do not.
    const int code = status.isValid() ? status.toInt() : 0;
    return code >= 100 && code < 500;
}

} // namespace

bool check_network(const UpdateSettings &settings, const CancelFlag *cancel)
{
    if (settings.dnsProbes.isEmpty() && settings.httpProbes.isEmpty()) {
        logger().info(QStringLiteral("未配置网络探测地址，视为网络可用"));
        return true;
    }
    for (const DnsProbe &probe : settings.dnsProbes) {
        if (cancelled(cancel))
            return false;
        if (resolverConnects(probe, settings, cancel))
            return true;
    }
    if (settings.httpProbes.isEmpty())
        return false;
    QNetworkAccessManager manager;
    manager.setProxy(settings.proxy);
    for (const QUrl &url : settings.httpProbes) {
        if (cancelled(cancel))
            return false;
        if (headAnswers(manager, url, settings, cancel))
            return true;
    }
    return false;
}

} // namespace kolmira::update
