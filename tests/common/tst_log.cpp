// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/log.h"
#include "common/messageboard.h"
#include "common/timestamp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kolmira;

// Drives the log module, and a few small text helpers beside it, through QTest, mostly by writing
// real files in a temporary folder and reading them back. QTest calls init before each test
// function, so no test inherits the log state another one set up. The tests that write files then
// configure logging with a folder of their own, log through named loggers and count or match the
// resulting lines. The layout tests need no files: they compare formatted text for fixed times.
class TestLog : public QObject
{
    Q_OBJECT

private:
    // A file that cannot be opened gives an empty list, so a missing log shows up in the caller as
    // a wrong line count.
    static QStringList lines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Text that ends in a line break would otherwise yield one more, empty, item and upset the
        // counts.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        // The log state outlives a test function. Without this reset a later setup_logging would
        // change nothing and the records would keep going to an earlier test's folder.
        log::resetForTests();
        log::setConsoleEnabled(false);
    }

    void recordLayouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("expected");
        const auto main = static_cast<int>(log::Layout::WithName);
        const auto plain = static_cast<int>(log::Layout::WithoutName);
        QTest::newRow("main info")
            << main << int(log::Level::Info)
            << QStringLiteral("2026-03-04 05:06:07,089 - module - INFO - 文本");
        QTest::newRow("main warning")
            << main << int(log::Level::Warning)
            << QStringLiteral("2026-03-04 05:06:07,089 - module - WARNING - 文本");
        QTest::newRow("main error")
            << main << int(log::Level::Error)
            << QStringLiteral("2026-03-04 05:06:07,089 - module - ERROR - 文本");
        // This layout drops the milliseconds as well as the logger name.
        QTest::newRow("update layout") << plain << int(log::Level::Info)
                                       << QStringLiteral("2026-03-04 05:06:07 - INFO - 文本");
    }

    void recordLayouts()
    {
        QFETCH(int, layout);
        QFETCH(int, level);
        QFETCH(QString, expected);
        // 89 ms has to come out as ",089", which tests the zero padding along with the comma.
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        QCOMPARE(log::formatRecord(static_cast<log::Layout>(layout), when, QStringLiteral("module"),
                                   static_cast<log::Level>(level), QStringLiteral("文本")),
                 expected);
    }

    void mainLogAppendsAcrossRunsAndKeepsSeparateLogsApart()
    {
        QTemporaryDir dir;
        const QString logDir = dir.filePath(QStringLiteral("Log"));
        QVERIFY(log::setup_logging(logDir).fileOpen);
        log::logger(QStringLiteral("module")).info(QStringLiteral("第一次"));
        // Of the four records written in this test, the one for update_client goes to update.log
        // and the other three to dcmain.log.
        log::setupSeparateLog(QStringLiteral("update_client"), QStringLiteral("update.log"),
                              log::Layout::WithoutName, logDir);
        log::logger(QStringLiteral("update_client")).info(QStringLiteral("更新"));
        // A second configuration attempt changes nothing.
        QVERIFY(log::setup_logging(dir.filePath(QStringLiteral("elsewhere"))).fileOpen);
        log::logger(QStringLiteral("工艺条件图")).error(QStringLiteral("第二条"));

        log::resetForTests(); // the next run of the program
        QVERIFY(log::setup_logging(logDir).fileOpen);
        log::logger(QStringLiteral("module")).warning(QStringLiteral("第二次"));

        const QStringList main = lines(logDir + QStringLiteral("/dcmain.log"));
        // Two records from before the reset and one from after it: the file is appended to, not
        // started afresh.
        QCOMPARE(main.size(), 3);
        const QRegularExpression stamp(
            QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} - )"));
        QVERIFY(main[0].contains(stamp));
        QVERIFY(main[0].endsWith(QStringLiteral(" - module - INFO - 第一次")));
        QVERIFY(main[1].endsWith(QStringLiteral(" - 工艺条件图 - ERROR - 第二条")));
        QVERIFY(main[2].endsWith(QStringLiteral(" - module - WARNING - 第二次")));
        // The ignored second setup must not even create its folder.
        QVERIFY(!QDir(dir.filePath(QStringLiteral("elsewhere"))).exists());

        const QStringList update = lines(logDir + QStringLiteral("/update.log"));
        QCOMPARE(update.size(), 1);
        // Anchored at both ends, so neither milliseconds nor a logger name can slip in.
        QVERIFY(update[0].contains(QRegularExpression(
            QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - INFO - 更新$)"))));
    }

    void unusableLogFolderFallsBackToConsole()
    {
        QTemporaryDir dir;
        // A file where the folder should be: the folder cannot be made.
        QFile blocker(dir.filePath(QStringLiteral("Log")));
        // Opening for writing creates the empty file that takes the folder's name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const log::SetupResult result = log::setup_logging(dir.filePath(QStringLiteral("Log")));
        QVERIFY(!result.fileOpen);
        QVERIFY(!result.error.isEmpty());
        log::logger(QStringLiteral("module")).info(QStringLiteral("仍可记录")); // must not crash
    }

    void concurrentWritersKeepLinesWhole()
    {
        QTemporaryDir dir;
        const QString logDir = dir.filePath(QStringLiteral("Log"));
        QVERIFY(log::setup_logging(logDir).fileOpen);
        constexpr int threads = 8;
        constexpr int perThread = 200;
        QList<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs.
            workers << QThread::create([t] {
                for (int i = 0; i < perThread; ++i)
                    log::logger(QStringLiteral("job%1").arg(t))
                        .info(QStringLiteral("记录 %1").arg(i));
            });
            workers.back()->start();
        }
        for (QThread *w : workers) {
            // The thread must have finished before the delete, as Qt does not allow a running
            // QThread to be destroyed. A wait that times out fails the test.
            QVERIFY(w->wait(10000));
            delete w;
        }
        const QStringList all = lines(logDir + QStringLiteral("/dcmain.log"));
        // 8 threads of 200 records make 1600 lines; a lost record or two run together would change
        // the count.
        QCOMPARE(all.size(), threads * perThread);
        const QRegularExpression whole(QStringLiteral(R"( - job\d - INFO - 记录 \d+$)"));
        for (const QString &line : all)
            QVERIFY2(line.contains(whole), qPrintable(line));
    }

    void asctimeLayout_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        // The day fills two columns, padded with a blank and not a zero.
        QTest::newRow("single-digit day padded") << QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7))
                                                 << QStringLiteral("Tue Dec  1 09:05:07 2026");
        QTest::newRow("two-digit day") << QDateTime(QDate(2026, 12, 21), QTime(23, 59, 59))
                                       << QStringLiteral("Mon Dec 21 23:59:59 2026");
        QTest::newRow("sunday in march") << QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0))
                                         << QStringLiteral("Sun Mar 15 00:00:00 2026");
    }

    void asctimeLayout()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(asctimeText(when), expected);
    }

    void boardTexts()
    {
        QCOMPARE(board::statusLine(board::done, QStringLiteral("选择完成")),
                 QStringLiteral("\n......✅选择完成......"));
        QCOMPARE(board::finding(12, QStringLiteral("【主要尺寸】D不能为空")),
                 QStringLiteral("    ❌12.【主要尺寸】D不能为空"));
        // stamped is given no time, so what precedes the text is not fixed and just the ending is
        // compared.
        QVERIFY(board::stamped(QStringLiteral("X")).endsWith(QLatin1Char('X')));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
