// SPDX-License-Identifier: GPL-3.0-or-later
// Update settings for tests: everything on 127.0.0.1, no proxy, the test
// CA as the only trust, waits scaled down, and an opener and message box
// that record instead of reaching the desktop.
#pragma once

#include "httpsserver.h"
#include "testpki.h"

#include "support/scratchfolder.h"

#include "update/settings.h"

#include <QStringList>
#include <QTcpServer>

#include <memory>

namespace kolmira::test {

// What the settings' opener and message box were asked to do.
struct DesktopRecord
{
    QList<QUrl> opened;
    QStringList messages; // "title|text"
    bool openerWorks = true;
};

// The service at server's "/api/check-update", app id "12345", no probes.
// The waits are short; record (which must outlive the settings' use) takes
// the opener's and the message box's calls.
update::UpdateSettings loopbackSettings(const TestPki &pki, const TestHttpsServer &server,
                                        const std::shared_ptr<DesktopRecord> &record);

// True when every address in the settings is 127.0.0.1 and no proxy is used.
bool onlyLoopback(const update::UpdateSettings &settings);

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort();

// The loopback world of one test program: the certificates, the HTTPS
// server and a listening "resolver", made once (start, in initTestCase);
// and a scratch working folder per test function (enter in init, leave in
// cleanup) with the program's fonts linked in, fresh logs and a fresh
// desktop record.
class LoopbackWorld
{
public:
    // Empty when everything is up, else what failed.
    QString start();
    bool enter();
    void leave();

    TestPki &pki() { return *m_pki; }
    TestHttpsServer &server() { return *m_server; }
    quint16 resolverPort() const { return m_resolver.serverPort(); }
    const std::shared_ptr<DesktopRecord> &desktop() const { return m_desktop; }

    // loopbackSettings recording into desktop().
    update::UpdateSettings settings() const;

private:
    std::unique_ptr<TestPki> m_pki;
    std::unique_ptr<TestHttpsServer> m_server;
    QTcpServer m_resolver;
    std::unique_ptr<StartFolder> m_folder;
    std::shared_ptr<DesktopRecord> m_desktop;
};

// "Log/update.log" of the working directory as "LEVEL - message" lines.
QStringList updateLogRecords();

// The records of one level ("ERROR", ...), messages only.
QStringList updateLogMessages(const QString &level);

} // namespace kolmira::test
