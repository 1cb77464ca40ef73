// SPDX-License-Identifier: GPL-3.0-or-later
#include "httpsserver.h"

#include <QHash>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace kolmira::test {

// Accepts connections in the owner's worker thread, reads one request head per connection and
// answers it from the owner's scripts. Each socket moves from serve, which buffers input up to the
// blank line, to answer, which records the request, looks up the reply and sends it whole or
// through trickle. The buffers are touched only in this thread; what is shared with other threads
// sits behind the owner's mutex.
class HttpsServerEngine : public QObject
{
public:
    HttpsServerEngine(TestHttpsServer *owner, const QSslCertificate &certificate, const QSslKey &key)
        : m_owner(owner)
        , m_certificate(certificate)
        , m_key(key)
    {}

    // In the server's thread.
    quint16 listen()
    {
        // A null certificate selects plain TCP, so a TLS client meets a server that cannot shake
        // hands.
        if (plain()) {
            m_server = new QTcpServer(this);
        } else {
            auto *server = new QSslServer(this);
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.setLocalCertificate(m_certificate);
            ssl.setPrivateKey(m_key);
            ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(ssl);
            m_server = server;
        }
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free port; a returned 0 means listening failed.
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

private:
    bool plain() const { return m_certificate.isNull(); }

    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // The head may arrive in several pieces, so they are joined per socket. This reference
            // dies with m_buffers.remove, so everything needed from it is taken out first.
            QByteArray &buffer = m_buffers[socket];
            buffer += socket->readAll();
            // A TLS record starts with its content type, 22 for a handshake.
            if (plain() && buffer.startsWith('\x16')) {
                m_buffers.remove(socket);
                disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
                socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                              "Connection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            m_buffers.remove(socket);
            // One request per connection: later input, including a request body, is not looked at.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            answer(socket, lines);
        });
    }

    void answer(QTcpSocket *socket, const QList<QByteArray> &lines)
    {
        RecordedRequest request;
        // value() gives an empty array past the end, so a malformed request line yields empty
        // fields instead of an out-of-range access.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // Recorded before any reply, so a client that has its answer, or is left waiting by a
        // silent one, already finds its request in the log.
        m_owner->record(request);
        // Scripts match without the query: "/a?x=1" looks up "/a", while the recorded target keeps
        // it whole.
        const ScriptedReply reply = m_owner->replyFor(request.target.split('?').value(0));
        if (reply.silent)
            return;
        const bool head = request.method == "HEAD";
        // The client may hang up during the delay and the socket be deleted; the pointer then
        // reads null.
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(reply.delayMs, this, [target, reply, head] {
            if (!target)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
            // HEAD also announces the full body length, though no body follows.
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            out += "Connection: close\r\n";
            for (const auto &[name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "\r\n";
            if (reply.trickleMs > 0 && !head) {
                target->write(out);
                trickle(target, reply.body, reply.trickleMs);
                return;
            }
            if (!head)
                out += reply.body;
            target->write(out);
            // Closes only after the pending bytes are written.
            target->disconnectFromHost();
        });
    }

    // The body one byte at a time: a service that is never quite silent.
    static void trickle(QTcpSocket *socket, const QByteArray &body, int intervalMs)
    {
        // As a child of the socket, the timer ends with it if the client leaves early.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
            // The close takes a tick of its own: 3 bytes at 10 ms go out at about 10, 20 and 30
            // ms, and the connection closes at 40.
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(intervalMs);
    }

    TestHttpsServer *m_owner;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_buffers; // requests being read
};

// Names compare without case; the first match wins, and a missing header looks the same as an
// empty one.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestHttpsServer::TestHttpsServer(const QSslCertificate &certificate, const QSslKey &key)
{
    // No parent, since moveToThread refuses an object that has one.
    m_engine = new HttpsServerEngine(this, certificate, key);
    m_engine->moveToThread(&m_thread);
    m_thread.start();
    // listen must run in the worker thread so the server it creates belongs there. Blocking
    // ensures m_port is set before the constructor returns.
    QMetaObject::invokeMethod(
        m_engine, [this] { return m_engine->listen(); }, Qt::BlockingQueuedConnection, &m_port);
}

TestHttpsServer::TestHttpsServer()
    : TestHttpsServer(QSslCertificate(), QSslKey())
{}

TestHttpsServer::~TestHttpsServer()
{
    // The engine, with its server and sockets, must be deleted in its own thread while the event
    // loop still runs, hence before quit.
    QMetaObject::invokeMethod(
        m_engine, [this] { delete m_engine; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QUrl TestHttpsServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:") + QString::number(m_port) + path);
}

// Replaces an earlier script for the same path. A reply already waiting out its delay keeps its
// own copy.
void TestHttpsServer::script(const QString &path, const ScriptedReply &reply)
{
    QMutexLocker lock(&m_mutex);
    m_scripts.insert_or_assign(path.toUtf8(), reply);
}

void TestHttpsServer::reset()
{
    QMutexLocker lock(&m_mutex);
    m_scripts.clear();
    m_requests.clear();
}

QList<RecordedRequest> TestHttpsServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

// Returns a copy, so the engine uses it without holding the lock; an unscripted path gets a 404.
ScriptedReply TestHttpsServer::replyFor(const QByteArray &path) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_scripts.find(path);
    if (it != m_scripts.end())
        return it->second;
    ScriptedReply notFound;
    notFound.status = 404;
    return notFound;
}

void TestHttpsServer::record(const RecordedRequest &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}

} // namespace kolmira::test
