// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons a user reads when a file cannot be written: each cause of a
// failed save, met through SaveFile as every save of the program meets it
// (the old file left as it was), and through the log's file.
#include "common/filefailure.h"
#include "common/log.h"
#include "common/savefile.h"

#include "support/failingsave.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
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
        SaveFile file(place.path());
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
        SaveFile file(place.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("small"), 5);
        QCOMPARE(commitFile(file), std::optional<QString>(QStringLiteral("磁盘空间不足")));
        QCOMPARE(contents(place.path()), oldFile);
    }

    void writerIgnoringCounts_data()
    {
        QTest::addColumn<int>("cause");
        QTest::newRow("full disk") << int(SaveFailureCause::FullDisk);
        QTest::newRow("4 KiB left") << int(SaveFailureCause::DiskWith4KiBLeft);
        QTest::newRow("28 KiB left") << int(SaveFailureCause::DiskWith28KiBLeft);
    }

    // A writer as QPdfWriter's engine is one: it writes through a
    // QDataStream, which after a write the disk took only in part writes
    // nothing more, and never looks at the stream's status. Blocks larger
    // than Qt's buffer reach the disk at once, where the one that does not
    // fit is taken in part without an error.
    void writerIgnoringCounts()
    {
        QFETCH(int, cause);
        FailingSave place(cause, QStringLiteral("图.pdf"), oldFile);
        if (!place.ready())
            QSKIP(qPrintable(place.skipReason()));
        SaveFile file(place.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        const QByteArray block(20 * 1024, 'x');
        for (int i = 0; i < 5; ++i)
            out.writeRawData(block.constData(), int(block.size()));
        QCOMPARE(commitFile(file), std::optional<QString>(QStringLiteral("磁盘空间不足")));
        QCOMPARE(contents(place.path()), oldFile);
        QCOMPARE(QDir(QFileInfo(place.path()).path()).entryList(QDir::Files),
                 QStringList({QStringLiteral("filler"), QStringLiteral("图.pdf")}));
    }

    void logFile_data() { test::addFailingSaveRows(); }

    void logFile()
    {
        QFETCH(int, cause);
        QFETCH(QString, reason);
        if (test::isDiskWithoutRoom(cause) || cause == int(SaveFailureCause::MissingFolder))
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

    void logRecordOnDiskWithoutRoom_data()
    {
        QTest::addColumn<int>("cause");
        QTest::newRow("full disk") << int(SaveFailureCause::FullDisk);
        QTest::newRow("4 KiB left") << int(SaveFailureCause::DiskWith4KiBLeft);
        QTest::newRow("28 KiB left") << int(SaveFailureCause::DiskWith28KiBLeft);
    }

    // A record the disk cannot hold leaves the log as it was, not with half
    // a record that the next one would run into, and tells why.
    void logRecordOnDiskWithoutRoom()
    {
        QFETCH(int, cause);
        const QByteArray earlier = "2026-12-21 12:09:43,123 - module - INFO - earlier\n";
        FailingSave place(cause, QStringLiteral("dcmain.log"), earlier);
        if (!place.ready())
            QSKIP(qPrintable(place.skipReason()));
        log::resetForTests();
        log::setConsoleEnabled(false);
        QVERIFY(log::setup_logging(QFileInfo(place.path()).path()).fileOpen);
        log::moduleLogger().info(QString(40 * 1024, u'x'));
        const QString failure = log::fileFailure();
        const QByteArray afterLarge = contents(place.path());
        log::moduleLogger().info(QStringLiteral("small"));
        const QByteArray afterSmall = contents(place.path());
        const QString smallFailure = log::fileFailure();
        log::resetForTests();
        QCOMPARE(afterLarge, earlier);
        QCOMPARE(failure, place.path() + QStringLiteral(": 磁盘空间不足"));
        // The next record that fits (in the earlier one's last page, on the
        // full disk too) follows the earlier one directly.
        QVERIFY(smallFailure.isEmpty());
        QVERIFY(afterSmall.startsWith(earlier));
        QVERIFY(afterSmall.endsWith(" - module - INFO - small\n"));
        QCOMPARE(afterSmall.count('\n'), 2);
    }

    void otherReasons_data()
    {
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the system's text kept") << QStringLiteral("Input/output error") << EIO
                                                << QStringLiteral("系统错误：Input/output error");
        QTest::newRow("Qt's empty reason, the error number's text")
            << QStringLiteral("Unknown error") << EIO
            << QStringLiteral("系统错误：Input/output error");
        QTest::newRow("nothing known") << QString() << 0 << QStringLiteral("系统错误：未知错误");
        QTest::newRow("full disk by its number")
            << QStringLiteral("Unknown error") << ENOSPC << QStringLiteral("磁盘空间不足");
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
