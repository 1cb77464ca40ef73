// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpki.h"

#include <QFile>
#include <QProcess>

namespace kolmira::test {

namespace {

// Creates throwaway certificates in a temporary folder and turns them into client configurations.
// The constructor runs four openssl commands in order: two self-signed CAs, the server's key with
// its signing request, and the signature by the first CA. It then loads the results into memory.
// The first failing step leaves its reason in m_error and ends the work, so ok() has to be asked
// before the certificates are used.
QStringList caArguments(const QString &name, const QString &commonName)
{
    // The name decides both output files: "ca" gives ca.key and ca.pem, which the signing command
    // later reads. -nodes leaves the key unencrypted, so openssl asks for no passphrase.
    return {QStringLiteral("req"),
            QStringLiteral("-x509"),
            QStringLiteral("-newkey"),
            QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"),
            QStringLiteral("-keyout"),
            name + QStringLiteral(".key"),
            QStringLiteral("-out"),
            name + QStringLiteral(".pem"),
            QStringLiteral("-days"),
            QStringLiteral("2"),
            QStringLiteral("-subj"),
            QStringLiteral("/CN=") + commonName,
            QStringLiteral("-addext"),
            QStringLiteral("basicConstraints=critical,CA:TRUE"),
            QStringLiteral("-addext"),
            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")};
}

} // namespace

TestPki::TestPki()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no scratch folder for the certificates");
        return;
    }
    QFile ext(m_dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        m_error = ext.errorString();
        return;
    }
    // Clients reach the server by address, so the alternative name is an IP entry and not a DNS
    // one.
    ext.write("subjectAltName=IP:127.0.0.1\n"
              "basicConstraints=critical,CA:FALSE\n"
              "keyUsage=critical,digitalSignature\n"
              "extendedKeyUsage=serverAuth\n");
    // Closing flushes the text to disk before openssl, a separate process, reads it.
    ext.close();

    // The && chain stops at the first failure, which keeps that command's text in m_error. The
    // order matters: the last command reads ca.pem, ca.key and server.csr made by the earlier
    // ones.
    const bool made
        = run(caArguments(QStringLiteral("ca"), QStringLiteral("Kolmira Test CA")))
          && run(caArguments(QStringLiteral("other"), QStringLiteral("Kolmira Other CA")))
          && run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                  QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                  QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=127.0.0.1")})
          && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                  QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                  QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
                  QStringLiteral("2"), QStringLiteral("-days"), QStringLiteral("2"),
                  QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"),
                  QStringLiteral("server.pem")});
    if (!made)
        return;
    m_ca = load(QStringLiteral("ca.pem"));
    m_otherCa = load(QStringLiteral("other.pem"));
    m_serverCert = load(QStringLiteral("server.pem"));
    QFile keyFile(m_dir.filePath(QStringLiteral("server.key")));
    // If the file cannot be opened the key stays null, and the check below reports it together
    // with unreadable certificates.
    if (keyFile.open(QIODevice::ReadOnly))
        m_serverKey = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (m_ca.isNull() || m_otherCa.isNull() || m_serverCert.isNull() || m_serverKey.isNull())
        m_error = QStringLiteral("the certificates made by openssl could not be read");
}

bool TestPki::run(const QStringList &arguments)
{
    QProcess openssl;
    // The file names in the arguments are relative, so they resolve inside the temporary folder.
    openssl.setWorkingDirectory(m_dir.path());
    // openssl explains failures on stderr; merging the channels brings that text into m_error
    // through readAll.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when openssl could not be started, so a missing program ends
    // here too. The exit code is meaningful only after a normal exit, hence the order of the
    // tests.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl ") + arguments.join(QLatin1Char(' '))
                  + QStringLiteral(" failed: ") + openssl.errorString() + QLatin1Char(' ')
                  + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    return true;
}

QSslCertificate TestPki::load(const QString &name)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(m_dir.filePath(name),
                                                                          QSsl::Pem);
    // A missing or unparsable file gives an empty list and so a null certificate, which the
    // constructor turns into an error.
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

QSslConfiguration TestPki::trusting() const
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // This replaces the CA list instead of adding to it, so the system's own CAs are not trusted
    // by this configuration.
    ssl.setCaCertificates({m_ca});
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return ssl;
}

QSslConfiguration TestPki::trustingOtherCa() const
{
    // Starting from trusting() leaves the CA as the one difference, so a failed connection points
    // to the trust and not to another setting.
    QSslConfiguration ssl = trusting();
    ssl.setCaCertificates({m_otherCa});
    return ssl;
}

} // namespace kolmira::test
