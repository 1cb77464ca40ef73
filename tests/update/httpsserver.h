// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTPS server on 127.0.0.1 for the update check's tests: HTTP/1.1,
// one request per connection, a scripted answer per path (status, headers,
// body, a delay, silence, or a body that trickles), every request recorded. It runs in a thread of
// its own, so that the code under test may block the test's thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>
#include <QUrl>

#include <map>

namespace kolmira::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct ScriptedReply
{
    int status = 200;
    HeaderList headers; // beyond Content-Length and Connection
    QByteArray body;
    int delayMs = 0;
    bool silent = false; // reads the request and never answers
    int trickleMs = 0;   // > 0: the headers at once, then one byte of the body per interval
};

struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    HeaderList headers;

    QByteArray header(const QByteArray &name) const;
};

class HttpsServerEngine;

class TestHttpsServer
{
public:
    TestHttpsServer(const QSslCertificate &certificate, const QSslKey &key);
    // A plain HTTP server, the mistake of a service set up without TLS: it
    // answers a TLS greeting as such servers do, with "400 Bad Request".
    TestHttpsServer();
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer &) = delete;
    TestHttpsServer &operator=(const TestHttpsServer &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // https://127.0.0.1:<port><path>, for the plain server too: the address
    // a client is told to use.
    QUrl url(const QString &path) const;

    // The answer for a path (the target before any '?'); unscripted paths
    // answer 404.
    void script(const QString &path, const ScriptedReply &reply);
    // Forgets the scripts and the recorded requests.
    void reset();

    QList<RecordedRequest> requests() const;

    // For the engine, from the server's thread.
    ScriptedReply replyFor(const QByteArray &path) const;
    void record(const RecordedRequest &request);

private:
    mutable QMutex m_mutex;
    std::map<QByteArray, ScriptedReply> m_scripts;
    QList<RecordedRequest> m_requests;
    QThread m_thread;
    HttpsServerEngine *m_engine = nullptr;
    quint16 m_port = 0;
};

} // namespace kolmira::test
