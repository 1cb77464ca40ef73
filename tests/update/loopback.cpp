// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback.h"

#include <QFile>

namespace kolmira::test {

namespace {

// Points the update code at servers on this machine, checks that settings stay there, and reads
// back what a run wrote to its log. LoopbackWorld::start must succeed once before enter, which
// resets the server that start made. Each enter makes a new DesktopRecord, and settings() hands
// the current one to the closures, so settings built before a later enter still write to the older
// record. The log readers open a relative path and so depend on the current working directory.
bool isLoopback(const QUrl &url)
{
    // The host is compared as text, so "localhost" does not pass although it means the same
    // machine. Scheme and port are not looked at.
    return url.host() == QLatin1String("127.0.0.1");
}

} // namespace

update::UpdateSettings loopbackSettings(const TestPki &pki, const TestHttpsServer &server,
                                        const std::shared_ptr<DesktopRecord> &record)
{
    update::UpdateSettings settings;
    settings.appId = QStringLiteral("12345");
    settings.updateUrl = server.url(QStringLiteral("/api/check-update"));
    settings.websiteUrl = QUrl(QStringLiteral("https://127.0.0.1/"));
    settings.dnsTimeoutMs = 300;
    settings.headTimeoutMs = 400;
    settings.attemptPauseMs = 20;
    settings.queryTimeoutMs = 1500;
    settings.networkStartDelayMs = 5;
    settings.queryStartDelayMs = 5;
    settings.noUpdateCloseMs = 150;
    settings.failureCloseMs = 300;
    settings.ssl = pki.trusting();
    // NoProxy is set explicitly because a default QNetworkProxy means the application's proxy;
    // onlyLoopback refuses any other type.
    settings.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    // The closure holds its own shared_ptr, which keeps the record alive with any copy of the
    // settings. openerWorks is read at call time, so a test can change it after building them.
    settings.openWebsite = [record](const QUrl &url) {
        record->opened.append(url);
        return record->openerWorks;
    };
    settings.message = [record](QWidget *, ui::MessageIcon, const QString &title,
                                const QString &text) {
        record->messages.append(title + QLatin1Char('|') + text);
    };
    return settings;
}

bool onlyLoopback(const update::UpdateSettings &settings)
{
    if (settings.proxy.type() != QNetworkProxy::NoProxy)
        return false;
    if (!isLoopback(settings.updateUrl) || !isLoopback(settings.websiteUrl))
        return false;
    // Empty probe lists pass, as there is nothing in them to contact.
    for (const update::DnsProbe &probe : settings.dnsProbes) {
        if (probe.address != QLatin1String("127.0.0.1"))
            return false;
    }
    for (const QUrl &url : settings.httpProbes) {
        if (!isLoopback(url))
            return false;
    }
    return true;
}

quint16 closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    // Port 0 let the system pick a free port. The number has to be read before close, after which
    // serverPort gives 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QString LoopbackWorld::start()
{
    m_pki = std::make_unique<TestPki>();
    if (!m_pki->ok())
        return m_pki->error();
    // The server needs the certificate and key, so the PKI is made and checked first.
    m_server = std::make_unique<TestHttpsServer>(m_pki->serverCertificate(), m_pki->serverKey());
    if (!m_server->isListening())
        return QStringLiteral("the HTTPS server does not listen");
    if (!m_resolver.listen(QHostAddress::LocalHost, 0))
        return m_resolver.errorString();
    return {};
}

bool LoopbackWorld::enter()
{
    m_server->reset();
    m_desktop = std::make_shared<DesktopRecord>();
    // Destroys the previous folder before the next is constructed; the assignment alone would
    // construct the new one first and destroy the old one after it.
    m_folder.reset();
    m_folder = std::make_unique<StartFolder>();
    // The program's fonts where the program looks for them.
    QFile::link(runDir() + QStringLiteral("/fonts"), QStringLiteral("fonts"));
    return m_folder->isValid();
}

void LoopbackWorld::leave()
{
    m_folder.reset();
}

update::UpdateSettings LoopbackWorld::settings() const
{
    return loopbackSettings(*m_pki, *m_server, m_desktop);
}

QStringList updateLogRecords()
{
    // A missing log gives an empty list, the same as a log without records.
    QFile file(QStringLiteral("Log/update.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList records;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // "2026-01-01 12:00:00 - LEVEL - message"
        const QString text = QString::fromUtf8(line);
        // The first separator ends the time stamp, whose own hyphens have no blanks around them.
        // In "2026-01-01 12:00:00 - ERROR - x" it is found at 19, and mid(22) leaves "ERROR - x".
        // Lines without one, such as the empty piece after the last newline, are dropped.
        const qsizetype sep = text.indexOf(QStringLiteral(" - "));
        if (sep >= 0)
            records.append(text.mid(sep + 3));
    }
    return records;
}

QStringList updateLogMessages(const QString &level)
{
    QStringList messages;
    const QString prefix = level + QStringLiteral(" - ");
    for (const QString &record : updateLogRecords()) {
        // Just the leading level is cut, so a further " - " inside the message survives.
        if (record.startsWith(prefix))
            messages.append(record.mid(prefix.size()));
    }
    return messages;
}

} // namespace kolmira::test
