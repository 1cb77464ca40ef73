// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons a user reads when a file cannot be written: each cause of a
// failed save, met through QSaveFile as every save of the program meets it
// (the old file left as it was), and through the log's file.
#include "common/filefailure.h"
#include "common/log.h"

#include "support/failingsave.h"

#include <QFile>
#include <QSaveFile>
#include <QTest>

using namespace kolmira;
using kolmira::test::FailingSave;
using kolmira::test::SaveFailureCause;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray oldFile = "the drawing saved before";

} // namespace

class TestFileFailure : public QObject
{
    Q_OBJECT

private slots:
    void savedFile_data() { test::addFailingSaveRows(); }

    // Larger than the whole full disk; the reason is taken where the program
    // takes it: right after the call that failed.
    void savedFile()
    {
        QFETCH(int, cause);
        QFETCH(QString, reason);
        FailingSave place(cause, QStringLiteral("图.dxf"), oldFile);
        if (!place.ready())
            QSKIP(qPrintable(place.skipReason()));
        const bool hasOld = QFileInfo(place.path()).isFile();
        QSaveFile file(place.path());
        QString why;
        const QByteArray bytes(200 * 1024, 'x');
        if (!file.open(QIODevice::WriteOnly)) {
            why = fileFailureReason(file);
        } else if (file.write(bytes) != bytes.size()) {
            why = fileFailureReason(file);
            file.cancelWriting();
        } else if (const auto failed = commitFile(file)) {
            why = *failed;
        }
        QCOMPARE(why, reason);
        if (hasOld)
            QCOMPARE(contents(place.path()), oldFile);
    }

    // Small writes stay in Qt's buffer until the commit, whose own flush
    // failing on a full disk would still replace the old file with an empty
    // one.
    void fullDiskAtCommit()
    {
        FailingSave place(int(SaveFailureCause::FullDisk), QStringLiteral("报告.docx"), oldFile);
        if (!place.ready())
            QSKIP(qPrintable(place.skipReason()));
        QSaveFile file(place.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("small"), 5);
        QCOMPARE(commitFile(file), std::optional<QString>(QStringLiteral("磁盘空间不足")));
        QCOMPARE(contents(place.path()), oldFile);
    }

    void logFile_data() { test::addFailingSaveRows(); }

    void logFile()
    {
        QFETCH(int, cause);
        QFETCH(QString, reason);
        if (cause == int(SaveFailureCause::FullDisk) || cause == int(SaveFailureCause::MissingFolder))
            QSKIP("the log opens there: it makes its folder, and appending needs no space yet");
        FailingSave place(cause, QStringLiteral("dcmain.log"));
        if (!place.ready())
            QSKIP(qPrintable(place.skipReason()));
        log::resetForTests();
        log::setConsoleEnabled(false);
        const log::SetupResult result = log::setup_logging(QFileInfo(place.path()).path());
        log::resetForTests();
        QVERIFY(!result.fileOpen);
        QVERIFY2(result.error.endsWith(QStringLiteral(": ") + reason), qPrintable(result.error));
    }

    void otherReasons_data()
    {
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the system's text kept")
            << QStringLiteral("Input/output error") << EIO
            << QStringLiteral("系统错误：Input/output error");
        QTest::newRow("Qt's empty reason, the error number's text")
            << QStringLiteral("Unknown error") << EIO
            << QStringLiteral("系统错误：Input/output error");
        QTest::newRow("nothing known") << QString() << 0 << QStringLiteral("系统错误：未知错误");
        QTest::newRow("full disk by its number") << QStringLiteral("Unknown error") << ENOSPC
                                                 << QStringLiteral("磁盘空间不足");
        QTest::newRow("read-only disk by its number")
            << QStringLiteral("Read-only file system") << EROFS
            << QStringLiteral("磁盘是只读的，不能写入");
    }

    // A writable folder: only the error number and the text tell.
    void otherReasons()
    {
        QFETCH(QString, systemText);
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QCOMPARE(fileFailureReason(dir.filePath(QStringLiteral("a.png")), systemText, systemError),
                 reason);
    }
};

QTEST_GUILESS_MAIN(TestFileFailure)
#include "tst_filefailure.moc"
