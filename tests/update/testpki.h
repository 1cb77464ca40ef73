// SPDX-License-Identifier: GPL-3.0-or-later
// Certificates for the loopback HTTPS server, made when a test starts by the
// openssl command line: a test CA, a server certificate it signs for the IP
// address 127.0.0.1, and a second CA that signed nothing of the server's
// (trusting only it makes the server untrusted).
#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

namespace kolmira::test {

class TestPki
{
public:
    // Runs openssl; ok() tells whether everything was made, error() why not.
    TestPki();

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    const QSslCertificate &serverCertificate() const { return m_serverCert; }
    const QSslKey &serverKey() const { return m_serverKey; }

    // Client configurations: peer verified against the test CA only, or
    // against the other CA only.
    QSslConfiguration trusting() const;
    QSslConfiguration trustingOtherCa() const;

private:
    bool run(const QStringList &arguments);
    QSslCertificate load(const QString &name);

    QTemporaryDir m_dir;
    QString m_error;
    QSslCertificate m_ca;
    QSslCertificate m_otherCa;
    QSslCertificate m_serverCert;
    QSslKey m_serverKey;
};

} // namespace kolmira::test
