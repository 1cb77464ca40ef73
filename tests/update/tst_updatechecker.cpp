// SPDX-License-Identifier: GPL-3.0-or-later
// The update query against the scripted loopback server: every kind of
// answer ends in exactly one signal, failures with their two records.
#include "loopback.h"

#include "update/updatechecker.h"
#include "update/updatelog.h"

#include "common/log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kolmira;
using namespace kolmira::test;
using kolmira::update::UpdateChecker;
using kolmira::update::UpdateSettings;

namespace {

// Scripts replies on the local server, runs one real UpdateChecker per case, and compares the
// signal, the log and the request with what the case expects. ask reduces the three possible
// signals to one word in an Outcome, so a hang or a wrong number of signals appears as a word that
// no case expects. answers varies what the server does, through a table row with a mode word,
// while requestLine varies the version sent and inspects the recorded request. Both read their
// results after ask has waited for the checker to end.
const QByteArray fullAnswer
    = R"({"success": true, "has_update": true, "current_version": "Kolmira_v1.5.0",
          "latest_version": {"version": "Kolmira_v1.6.0", "changelog": "更快", "force_update": false},
          "download_hint": "kept"})";

// Besides the three signal names, ask also returns "hung" and "not one signal" here. The arguments
// are filled for "found" and "error" and empty otherwise.
struct Outcome
{
    QString signal; // "found", "none" or "error"
    QList<QVariant> arguments;
};

} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT

    LoopbackWorld m_world;

    Outcome ask(const UpdateSettings &s)
    {
        UpdateChecker checker(s.appId, s.currentVersion, s);
        // All three spies exist before start, so a signal sent early is still counted.
        QSignalSpy found(&checker, &UpdateChecker::update_found);
        QSignalSpy none(&checker, &UpdateChecker::no_update);
        QSignalSpy error(&checker, &UpdateChecker::error_occurred);
        checker.start();
        // This blocks the test's thread, which works because the server answers from a thread of
        // its own. The limit is the query's time-out plus 5 s, so 6 s in answers.
        if (!checker.wait(s.queryTimeoutMs + 5000))
            return {QStringLiteral("hung"), {}};
        // The sum catches silence as well as two different signals or one sent twice.
        if (found.size() + none.size() + error.size() != 1)
            return {QStringLiteral("not one signal"), {}};
        if (found.size() == 1)
            return {QStringLiteral("found"), found.at(0)};
        if (none.size() == 1)
            return {QStringLiteral("none"), {}};
        return {QStringLiteral("error"), error.at(0)};
    }

private slots:
    void initTestCase()
    {
        const QString failure = m_world.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void init()
    {
        QVERIFY(m_world.enter());
        // Must follow enter, since the log is read back from the folder entered there.
        update::setup_logging();
    }

    void cleanup() { m_world.leave(); }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // "", "slow", "silent", "trickle", "redirect", "http redirect", "untrusted" or
        // "plain http" (a server without TLS on the service's port)
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("signal");
        // Compared as a prefix, so an empty text accepts whatever message comes.
        QTest::addColumn<QString>("error"); // the start of the error text
        // The exact number of WARNING records; the rows that expect one hold a member of the wrong
        // type.
        QTest::addColumn<int>("warnings");

        const auto row = [](const char *name, int status, const QByteArray &contentType,
                            const QByteArray &body, const char *mode, const char *signal,
                            const char *error, int warnings) {
            // The values must have the exact types of their columns, so the plain character
            // strings become QString here; fromUtf8 keeps the Chinese texts intact.
            QTest::newRow(name) << status << contentType << body << QString::fromUtf8(mode)
                                << QString::fromUtf8(signal) << QString::fromUtf8(error)
                                << warnings;
        };
        const QByteArray json = "application/json";
        const QByteArray noUpdate = R"({"success": true, "has_update": false})";
        // replace changes its object in place, hence the copy. The searched text must match
        // fullAnswer down to the blank after the colon, otherwise the row would test the unchanged
        // answer.
        const QByteArray forcedAsText
            = QByteArray(fullAnswer).replace("\"force_update\": false", "\"force_update\": \"yes\"");

        row("update", 200, json, fullAnswer, "", "found", "", 0);
        row("update, charset utf-8 quoted", 200, "application/json; charset=\"UTF-8\"", fullAnswer,
            "", "found", "", 0);
        row("no update", 200, json, noUpdate, "", "none", "", 0);
        // An absent member means no and is not worth a warning, unlike a member of the wrong type
        // in the rows below.
        row("has_update absent", 200, json, R"({"success": true})", "", "none", "", 0);
        // success decides first: without it, has_update being true does not make an offer.
        row("not a success", 200, json, R"({"success": false, "has_update": true})", "", "none", "",
            0);
        row("empty object", 200, json, "{}", "", "none", "", 0);
        row("\"false\" texts are no yes", 200, json,
            R"({"success": "false", "has_update": "false"})", "", "none", "", 1);
        row("success as a number", 200, json, R"({"success": 1, "has_update": true})", "", "none",
            "", 1);
        // A malformed force_update does not spoil the offer: it is still found, counts as not
        // forced, and leaves one warning.
        row("force_update not a boolean", 200, json, forcedAsText, "", "found", "", 1);
        row("forced update", 200, json,
            QByteArray(fullAnswer).replace("\"force_update\": false", "\"force_update\": true"), "",
            "found", "", 0);
        row("slow, within the time-out", 200, json, noUpdate, "slow", "none", "", 0);
        row("redirect within https", 200, json, noUpdate, "redirect", "none", "", 0);

        // The body is a complete offer, so this row shows that the status is judged before the
        // content.
        row("404 with a JSON body", 404, json, fullAnswer, "", "error",
            "更新服务返回 HTTP 状态 404", 0);
        row("500", 500, json, "{}", "", "error", "更新服务返回 HTTP 状态 500", 0);
        row("an HTML page", 200, "text/html", "<html><body>hi</body></html>", "", "error",
            "更新服务的回答不是有效的 JSON", 0);
        // This is valid JSON, so it gets a different message from the rows that do not parse.
        row("an array", 200, json, "[1, 2]", "", "error", "更新服务的回答不是 JSON 对象", 0);
        row("trailing garbage", 200, json, "{} x", "", "error", "更新服务的回答不是有效的 JSON", 0);
        row("empty body", 200, json, "", "", "error", "更新服务的回答不是有效的 JSON", 0);
        row("latest_version missing", 200, json,
            R"({"success": true, "has_update": true, "current_version": "a"})", "", "error",
            "更新服务的回答不完整: latest_version", 0);
        // Renaming the key removes the member, and the message names it with its full path inside
        // the answer.
        row("changelog missing", 200, json,
            QByteArray(fullAnswer).replace("\"changelog\"", "\"notes\""), "", "error",
            "更新服务的回答不完整: latest_version.changelog", 0);
        row("current_version a number", 200, json,
            QByteArray(fullAnswer).replace("\"Kolmira_v1.5.0\"", "150"), "", "error",
            "更新服务的回答不完整: current_version", 0);
        // The message shows the charset in lower case although the header has it in capitals.
        row("another charset", 200, "application/json; charset=ISO-8859-1", "{}", "", "error",
            "更新服务的回答使用了不支持的字符集: iso-8859-1", 0);
        // The text is well-formed JSON, so its size of more than 300 KiB is the one reason to
        // refuse it.
        row("a huge body", 200, json, "{\"pad\": \"" + QByteArray(300 * 1024, 'x') + "\"}", "",
            "error", "更新服务的回答过大", 0);
        // The "1 秒" comes from the queryTimeoutMs of 1000 set in answers; changing that value
        // means changing this text.
        row("silent server", 200, json, "", "silent", "error", "连接更新服务超时 (1 秒内没有回答)",
            0);
        // Complete headers, then a byte every 100 ms: each byte restarts the
        // wait for data, the query's deadline (2 s here) ends it all the same.
        row("trickling server", 200, json, noUpdate + QByteArray(200, ' '), "trickle", "error",
            "连接更新服务超时 (2 秒内没有回答)", 0);
        // The expected text is empty, so the test asks for an error with some message but leaves
        // the wording open.
        row("redirect to http", 200, json, "{}", "http redirect", "error", "", 0);
        // A handshake that fails says first, in words, which of its two causes
        // it was, then the library's text.
        row("untrusted certificate", 200, json, "{}", "untrusted", "error",
            "更新服务的证书未通过验证，无法确认服务的身份: ", 0);
        row("plain HTTP on the service port", 200, json, "{}", "plain http", "error",
            "更新服务没有以 HTTPS 回答，无法建立安全连接: ", 0);
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, mode);
        QFETCH(QString, signal);
        QFETCH(QString, error);
        QFETCH(int, warnings);

        UpdateSettings s = m_world.settings();
        ScriptedReply reply;
        reply.status = status;
        reply.headers = {{"Content-Type", contentType}};
        reply.body = body;
        QString path = QStringLiteral("/api/check-update");
        // For a redirect the first path answers 302 and the row's own reply moves to the v2 path.
        if (mode == QLatin1String("redirect") || mode == QLatin1String("http redirect")) {
            QUrl target = m_world.server().url(QStringLiteral("/api/v2/check-update"));
            if (mode == QLatin1String("http redirect"))
                target.setScheme(QStringLiteral("http"));
            m_world.server()
                .script(path,
                        ScriptedReply{302, {{"Location", target.toEncoded()}}, {}, 0, false, 0});
            path = QStringLiteral("/api/v2/check-update");
        }
        // 300 ms is well below the 1000 ms time-out, so a slow answer must still succeed.
        reply.delayMs = mode == QLatin1String("slow") ? 300 : 0;
        reply.silent = mode == QLatin1String("silent");
        // The trickled body has more than 200 bytes, so at 100 ms each it would need over 20 s.
        // Its padding is blanks, which JSON allows, so the answer would be valid if it were read
        // to the end.
        reply.trickleMs = mode == QLatin1String("trickle") ? 100 : 0;
        m_world.server().script(path, reply);
        if (mode == QLatin1String("untrusted"))
            s.ssl = m_world.pki().trustingOtherCa();
        // Declared outside the if so that the plain server lives until the query is over.
        std::unique_ptr<TestHttpsServer> plainServer;
        if (mode == QLatin1String("plain http")) {
            plainServer = std::make_unique<TestHttpsServer>();
            QVERIFY(plainServer->isListening());
            // url gives an https address for the plain server too, so the checker opens with a TLS
            // greeting and gets an HTTP answer to it.
            s.updateUrl = plainServer->url(QStringLiteral("/api/check-update"));
        }
        // The first limit bounds a wait without data, the second the whole query. Both differ from
        // loopbackSettings, and the time-out messages in the table state them in seconds.
        s.queryTimeoutMs = 1000;
        s.queryDeadlineMs = 2000;
        QVERIFY(onlyLoopback(s));

        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = ask(s);
        QCOMPARE(outcome.signal, signal);
        QVERIFY(clock.elapsed() < s.queryTimeoutMs + 3000);
        if (mode == QLatin1String("trickle")) {
            // The lower bound shows that the deadline ended the query and not the 1 s time-out:
            // the run must last from 1950 ms to just under 3000 ms.
            QVERIFY2(clock.elapsed() >= s.queryDeadlineMs - 50,
                     qPrintable(QString::number(clock.elapsed())));
            QVERIFY2(clock.elapsed() < s.queryDeadlineMs + 1000,
                     qPrintable(QString::number(clock.elapsed())));
        }

        const QStringList errors = updateLogMessages(QStringLiteral("ERROR"));
        if (signal == QLatin1String("error")) {
            const QString text = outcome.arguments.at(0).toString();
            QVERIFY2(!text.isEmpty() && text.startsWith(error), qPrintable(text));
            // A reason in words before ": " has the technical text after it.
            if (error.endsWith(QLatin1String(": ")))
                QVERIFY2(text.size() > error.size(), qPrintable(text));
            // Each failure writes two ERROR records in this order: the text also given to the
            // signal, then the details with the step reached.
            QCOMPARE(errors.size(), 2);
            QCOMPARE(errors.at(0), QStringLiteral("检查更新异常: ") + text);
            QVERIFY2(errors.at(1).startsWith(QStringLiteral("异常详情: 步骤: ")),
                     qPrintable(errors.at(1)));
            // The status label is expected for every error, even where no HTTP answer arrived, as
            // with the silent server.
            QVERIFY(errors.at(1).contains(QStringLiteral("HTTP 状态: ")));
        } else {
            // Answers that lead to "found" or "none" must leave no ERROR record, even those that
            // cause a warning.
            QCOMPARE(errors, QStringList());
        }
        if (signal == QLatin1String("found")) {
            // The offer as read once for the dialog; the members it does not
            // show (here "download_hint") are not carried.
            const auto offer = outcome.arguments.at(0).value<update::UpdateInfo>();
            QCOMPARE(offer.currentVersion, QStringLiteral("Kolmira_v1.5.0"));
            QCOMPARE(offer.latestVersion, QStringLiteral("Kolmira_v1.6.0"));
            QCOMPARE(offer.changelog, QStringLiteral("更快"));
            // The row with "yes" does not contain this text, so it expects forced to be false.
            QCOMPARE(offer.forced, body.contains("\"force_update\": true"));
        }
        QCOMPARE(updateLogMessages(QStringLiteral("WARNING")).size(), warnings);
    }

    void requestLine_data()
    {
        QTest::addColumn<QString>("version");
        // The target is compared as raw bytes, so the escaping itself is under test, not merely
        // the decoded value.
        QTest::addColumn<QByteArray>("target");

        QTest::newRow("the program's version")
            << "Kolmira_v1.5.1.202601"
            << QByteArray("/api/check-update?app_id=12345&current_version=Kolmira_v1.5.1.202601");
        // '+' would read as a blank and '&' would start a new parameter.
        QTest::newRow("characters a query reserves")
            << "a+b &c=版"
            << QByteArray("/api/check-update?app_id=12345&current_version="
                          "a%2Bb%20%26c%3D%E7%89%88");
    }

    void requestLine()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, target);

        UpdateSettings s = m_world.settings();
        s.currentVersion = version;
        // Scripts are looked up by the path before the '?', so this one matches whatever query is
        // sent. The body has no has_update, which is why "none" is expected.
        m_world.server().script(QStringLiteral("/api/check-update"),
                                ScriptedReply{200, {}, R"({"success": true})", 0, false, 0});
        QVERIFY(onlyLoopback(s));
        QCOMPARE(ask(s).signal, QStringLiteral("none"));
        const QList<RecordedRequest> requests = m_world.server().requests();
        // Exactly one request also shows that the checker does not repeat a query that was
        // answered.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("GET"));
        // In "a+b &c=版" the plus becomes %2B, the blank %20, the ampersand %26 and the equals sign
        // %3D, while 版 becomes its three UTF-8 bytes.
        QCOMPARE(requests.at(0).target, target);
    }
};

QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
