// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "common/log.h"

#include "support/startfoldertest.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace kolmira;
using namespace kolmira::app;

// Every start-up path is relative to the working directory, so each test
// works in a fresh temporary folder.
class TestStartup : public test::StartFolderTest
{
    Q_OBJECT

    static void write(const QString &path, const QByteArray &bytes)
    {
        // Creates the parent folder first, since opening a file for writing does not.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failure here is recorded but returns from this helper only; the calling test carries
        // on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Reading it would wait for a writer for ever.
    static void makePipe(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        // Mode 0600 lets the owner read and write. mkfifo fails when the path already exists, so
        // this has to come first in a fresh folder.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

private slots:
    void firstRunDecision_data()
    {
        QTest::addColumn<QString>("record"); // "<absent>", "<folder>" or the content
        QTest::addColumn<bool>("showWizard");
        QTest::newRow("absent") << QStringLiteral("<absent>") << true;
        QTest::newRow("accepted") << QStringLiteral("accepted") << false;
        // The comparison is exact: one line break after the 8 letters is enough to bring the
        // wizard back.
        QTest::newRow("accepted with line break") << QStringLiteral("accepted\n") << true;
        QTest::newRow("accepted with blank") << QStringLiteral("accepted ") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("upper case") << QStringLiteral("ACCEPTED") << true;
        QTest::newRow("unreadable (a folder)") << QStringLiteral("<folder>") << true;
        QTest::newRow("unreadable (a pipe)") << QStringLiteral("<pipe>") << true;
        // The byte 0xff never occurs in UTF-8, so the record cannot be decoded although it begins
        // with "accepted".
        QTest::newRow("invalid utf-8") << QStringLiteral("<bad-utf8>") << true;
    }

    // "<absent>" matches none of the branches, so nothing is created; a value without a special
    // meaning is written as the content. In doubt the answer is true: the user is asked again.
    void firstRunDecision()
    {
        QFETCH(QString, record);
        QFETCH(bool, showWizard);
        if (record == QLatin1String("<folder>"))
            QVERIFY(QDir().mkpath(agreementRecordPath));
        else if (record == QLatin1String("<pipe>"))
            makePipe(agreementRecordPath);
        else if (record == QLatin1String("<bad-utf8>"))
            write(agreementRecordPath, QByteArray("accepted\xff"));
        else if (record != QLatin1String("<absent>"))
            write(agreementRecordPath, record.toUtf8());
        QCOMPARE(check_first_run(), showWizard);
    }

    void textFiles_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::newRow("present") << QStringLiteral("file") << QStringLiteral("协议正文\n第二行");
        // The message repeats the path as it is spelled, double slash included, so tidying the
        // path changes this text.
        QTest::newRow("missing") << QStringLiteral("none")
                                 << QStringLiteral("[文件未找到: LICENSE//EULA.txt]");
        QTest::newRow("a pipe") << QStringLiteral(
            "pipe") << QStringLiteral("[读取文件错误: 这不是普通文件（可能是管道或设备）]");
    }

    // In the "file" row the expected text is also what gets written, so it must come back
    // unchanged, line break included. "none" creates nothing.
    void textFiles()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        if (setup == QLatin1String("file"))
            write(eulaPath, expected.toUtf8());
        else if (setup == QLatin1String("pipe"))
            makePipe(eulaPath);
        QCOMPARE(load_text_file(eulaPath), expected);
    }

    void unreadableTextFilesSayWhy()
    {
        // A folder takes the place of the file: the path exists, yet there is no text to read, so
        // this must not be reported as not found.
        QVERIFY(QDir().mkpath(eulaPath));
        QVERIFY(load_text_file(eulaPath).startsWith(QStringLiteral("[读取文件错误: ")));
        // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte (0x80 to 0xbf),
        // so decoding fails. The checks cover the opening and the closing bracket and leave the
        // reason between them open.
        write(privacyPath, QByteArray("\xc3\x28"));
        const QString bad = load_text_file(privacyPath);
        QVERIFY(bad.startsWith(QStringLiteral("[读取文件错误: ")));
        QVERIFY(bad.endsWith(QLatin1Char(']')));
    }
};

// No application object is needed, as these tests touch files and no widgets.
QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
