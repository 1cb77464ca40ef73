// SPDX-License-Identifier: GPL-3.0-or-later
// The connectivity test against loopback: resolver probes on a listening and
// a closed port, HEAD probes on the scripted HTTPS server; and the worker's
// three attempts with their pauses and records.
#include "loopback.h"

#include "update/cancelflag.h"
#include "update/networkchecker.h"
#include "update/networkprobe.h"
#include "update/updatelog.h"

#include "common/error.h"
#include "common/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace kolmira;
using namespace kolmira::test;
using kolmira::update::DnsProbe;
using kolmira::update::UpdateSettings;

// Runs the connectivity check against local ports and the scripted server, then the worker around
// it with a fake probe. checkNetwork turns the words of a table row into settings and replies, and
// compares both the verdict and the number of requests the server saw. attempts and
// stopWakesThePause pass their own probe function, so they test the retries, pauses and signal
// without any network. init runs before each table row, which gives every row fresh scripts, logs
// and records.
class TestNetworkCheck : public QObject
{
    Q_OBJECT

    LoopbackWorld m_world;

private slots:
    void initTestCase()
    {
        const QString failure = m_world.start();
        // A failure here makes Qt Test skip the test functions, which could not run without the
        // servers.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void init()
    {
        QVERIFY(m_world.enter());
        // Logging is set up after the folder is entered, because updateLogRecords reads the log
        // from the working directory.
        update::setup_logging();
    }

    void cleanup() { m_world.leave(); }

    void checkNetwork_data()
    {
        // resolvers: "open" or "closed" ports, in order; probes: one reply
        // per HEAD address ("302" redirects to a page answering 200).
        QTest::addColumn<QStringList>("resolvers");
        QTest::addColumn<QStringList>("probes");
        QTest::addColumn<bool>("untrusted");
        QTest::addColumn<bool>("up");
        // Counts the requests the server recorded: a followed redirect makes two, a failed TLS
        // handshake none.
        QTest::addColumn<int>("requests");

        const QStringList none;
        const QStringList closed{QStringLiteral("closed")};
        // One connecting resolver settles the verdict, so the configured HEAD probe is expected
        // not to be sent.
        QTest::newRow("resolver connects, no HTTP")
            << QStringList{QStringLiteral("open")} << QStringList{QStringLiteral("200")} << false
            << true << 0;
        QTest::newRow("second resolver connects")
            << QStringList{QStringLiteral("closed"), QStringLiteral("open")}
            << QStringList{QStringLiteral("200")} << false << true << 0;
        // With nothing to probe the network counts as up, while a configured resolver that fails,
        // with no HEAD probe to fall back on, counts as down.
        QTest::newRow("nothing configured") << none << none << false << true << 0;
        QTest::newRow("resolvers only, none connects") << closed << none << false << false << 0;
        QTest::newRow("204") << closed << QStringList{QStringLiteral("204")} << false << true << 1;
        // A 404 still shows that a server was reached. A 5xx does not count, and the check moves
        // on to the next address, as the rows with 503 show.
        QTest::newRow("404 counts as up")
            << closed << QStringList{QStringLiteral("404")} << false << true << 1;
        QTest::newRow("503 then 200")
            << closed << QStringList{QStringLiteral("503"), QStringLiteral("200")} << false << true
            << 2;
        QTest::newRow("302 to 200")
            << closed << QStringList{QStringLiteral("302")} << false << true << 2;
        QTest::newRow("every probe 5xx")
            << closed
            << QStringList{QStringLiteral("500"), QStringLiteral("502"), QStringLiteral("503")}
            << false << false << 3;
        // A silent server reads the request before it goes quiet, so all three are still counted.
        QTest::newRow("every probe silent")
            << closed
            << QStringList{QStringLiteral("silent"), QStringLiteral("silent"),
                           QStringLiteral("silent")}
            << false << false << 3;
        // The handshake fails before a request is sent, so the count is 0 and the scripted 200
        // never matters.
        QTest::newRow("untrusted certificate")
            << closed << QStringList{QStringLiteral("200")} << true << false << 0;
    }

    void checkNetwork()
    {
        QFETCH(QStringList, resolvers);
        QFETCH(QStringList, probes);
        QFETCH(bool, untrusted);
        QFETCH(bool, up);
        QFETCH(int, requests);

        UpdateSettings s = m_world.settings();
        const quint16 closed = closedPort();
        for (const QString &kind : resolvers) {
            s.dnsProbes.append(DnsProbe{QStringLiteral("127.0.0.1"), kind == QLatin1String("open")
                                                                         ? m_world.resolverPort()
                                                                         : closed});
        }
        for (qsizetype i = 0; i < probes.size(); ++i) {
            // Each probe gets its own path, since the server picks its answer by path: the second
            // probe asks for /probe1.
            const QString path = QStringLiteral("/probe") + QString::number(i);
            ScriptedReply reply;
            if (probes.at(i) == QLatin1String("silent")) {
                reply.silent = true;
            } else if (probes.at(i) == QLatin1String("302")) {
                // The landing page uses the default reply, whose status is 200. The server records
                // the probe and the landing request, which makes the 2 in the table.
                reply.status = 302;
                reply.headers = {
                    {"Location", m_world.server().url(QStringLiteral("/landing")).toEncoded()}};
                m_world.server().script(QStringLiteral("/landing"), ScriptedReply{});
            } else {
                reply.status = probes.at(i).toInt();
            }
            m_world.server().script(path, reply);
            s.httpProbes.append(m_world.server().url(path));
        }
        if (untrusted)
            s.ssl = m_world.pki().trustingOtherCa();
        // Checked before anything is sent, so a setting that leaves this machine fails the test
        // instead of using the network.
        QVERIFY(onlyLoopback(s));

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(update::check_network(s), up);
        // Each probe is bounded by its time-out, silent ones included.
        QVERIFY(clock.elapsed() < 3 * s.headTimeoutMs + 2000);
        // The clock check above allows 3 * 400 + 2000 = 3200 ms: three silent probes at their full
        // time-out, plus slack for a busy machine.
        const QList<RecordedRequest> seen = m_world.server().requests();
        QCOMPARE(seen.size(), requests);
        // The loop covers the landing request as well, so a redirect must keep the method and both
        // headers.
        for (const RecordedRequest &request : seen) {
            QCOMPARE(request.method, QByteArray("HEAD"));
            QCOMPARE(request.header("User-Agent"), QByteArray("Mozilla/5.0 (Network-Check)"));
            QCOMPARE(request.header("Accept"), QByteArray("*/*"));
        }
    }

    void cancelEndsAProbeAtOnce()
    {
        UpdateSettings s = m_world.settings();
        ScriptedReply silent;
        silent.silent = true;
        m_world.server().script(QStringLiteral("/slow"), silent);
        s.httpProbes = {m_world.server().url(QStringLiteral("/slow"))};
        // With a time-out of 20 s, an end within 2 s can come only from the cancel raised after
        // 150 ms.
        s.headTimeoutMs = 20000;
        QVERIFY(onlyLoopback(s));
        update::CancelFlag cancel;
        QElapsedTimer clock;
        clock.start();
        std::thread raiser([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            cancel.cancel();
        });
        const bool up = update::check_network(s, &cancel);
        // Joined before the first QVERIFY, which returns from the function on failure; destroying
        // a thread that is still joinable would terminate the program.
        raiser.join();
        QVERIFY(!up);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void attempts_data()
    {
        // One letter per call of the probe: t(rue), f(alse), x (throws).
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("calls");
        // One pause lies between two calls and none follows the last, so three calls make two
        // pauses.
        QTest::addColumn<int>("pauses");
        QTest::addColumn<QStringList>("errors");

        QTest::newRow("first call answers") << "t" << true << 1 << 0 << QStringList();
        // A probe that returns false leaves no ERROR record; only a throw does, with the number of
        // its attempt.
        QTest::newRow("three failures") << "fff" << false << 3 << 2 << QStringList();
        QTest::newRow("a throw, then up")
            << "xt" << true << 2 << 1
            << QStringList{QStringLiteral("网络检查异常 (第1次): 探测失败")};
        QTest::newRow("throws every time")
            << "xxx" << false << 3 << 2
            << QStringList{QStringLiteral("网络检查异常 (第1次): 探测失败"),
                           QStringLiteral("网络检查异常 (第2次): 探测失败"),
                           QStringLiteral("网络检查异常 (第3次): 探测失败")};
        QTest::newRow("up at the last attempt") << "fft" << true << 3 << 2 << QStringList();
    }

    void attempts()
    {
        QFETCH(QString, answers);
        QFETCH(bool, result);
        QFETCH(int, calls);
        QFETCH(int, pauses);
        QFETCH(QStringList, errors);

        UpdateSettings s = m_world.settings();
        s.attemptPauseMs = 300;
        // Atomic because the worker increments it while the test's thread reads it.
        std::atomic_int made = 0;
        update::NetworkChecker checker(s, [&](const update::CancelFlag &) {
            // The index stops at the last letter, so one call too many repeats that answer instead
            // of reading past the end. The comparison of calls then reports it.
            const QChar answer = answers.at(std::min<qsizetype>(made++, answers.size() - 1));
            if (answer == QLatin1Char('x'))
                throw Error(QStringLiteral("探测失败"));
            return answer == QLatin1Char('t');
        });
        // The spy is connected before start, so an early result cannot be missed.
        QSignalSpy spy(&checker, &update::NetworkChecker::network_result);
        QElapsedTimer clock;
        clock.start();
        checker.start();
        QVERIFY(spy.wait(5000));
        const qint64 elapsed = clock.elapsed();
        // The time is taken before this wait, so the thread's ending is not measured. The wait
        // itself lets the worker finish before its log is read.
        QVERIFY(checker.wait(2000));

        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), result);
        QCOMPARE(made.load(), calls);
        // For "fff" two pauses of 300 ms are due, so the run must take at least 580 ms and less
        // than 850 ms. A third pause would bring it to 900 ms and fail.
        QVERIFY2(elapsed >= pauses * s.attemptPauseMs - 20, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < pauses * s.attemptPauseMs + 250, qPrintable(QString::number(elapsed)));
        QCOMPARE(updateLogMessages(QStringLiteral("ERROR")), errors);
        QCOMPARE(updateLogMessages(QStringLiteral("INFO")),
                 QStringList{QStringLiteral("网络检查完成，结果: ")
                             + (result ? QStringLiteral("True") : QStringLiteral("False"))});
    }

    void stopWakesThePause()
    {
        UpdateSettings s = m_world.settings();
        s.attemptPauseMs = 20000;
        update::NetworkChecker checker(s, [](const update::CancelFlag &) { return false; });
        QSignalSpy spy(&checker, &update::NetworkChecker::network_result);
        checker.start();
        // Gives the worker time to make its first call and enter the 20 s pause that stop has to
        // interrupt.
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(checker.stop());
        QVERIFY(clock.elapsed() < 1000);
        QCoreApplication::processEvents();
        // A stopped check still reports exactly once, and as false.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include is
// required because a class with Q_OBJECT is defined in a .cpp.
QTEST_GUILESS_MAIN(TestNetworkCheck)
#include "tst_networkcheck.moc"
