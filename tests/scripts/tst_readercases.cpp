// SPDX-License-Identifier: GPL-3.0-or-later
// A program with reader cases runs its own class, and with -readers first
// on its command line the reader class alone; the option never reaches
// QtTest. Were the choice lost, the reader registration would quietly run
// the program's own cases a second time.
#include "support/readercases.h"

#include <QProcess>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

// Two routes to the same rule: option() hands a built argument list straight to
// takeReadersOption(), and programChoosesTheClass() starts a real program and reads which
// functions it lists.
class TestReaderCases : public QObject
{
    Q_OBJECT

private slots:
    void option_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("readers");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first") << QStringList{u"tst"_s, u"-readers"_s, u"-v2"_s} << true
                               << QStringList{u"tst"_s, u"-v2"_s};
        QTest::newRow("alone") << QStringList{u"tst"_s, u"-readers"_s} << true
                               << QStringList{u"tst"_s};
        // The option counts only directly after the program name. At index 2 it is left in place
        // and the answer is false.
        QTest::newRow("not first") << QStringList{u"tst"_s, u"-v2"_s, u"-readers"_s} << false
                                   << QStringList{u"tst"_s, u"-v2"_s, u"-readers"_s};
        QTest::newRow("none") << QStringList{u"tst"_s} << false << QStringList{u"tst"_s};
        // The whole word must match; a prefix comparison would also take this one.
        QTest::newRow("a longer word") << QStringList{u"tst"_s, u"-readersx"_s} << false
                                       << QStringList{u"tst"_s, u"-readersx"_s};
    }

    void option()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, readers);
        QFETCH(QStringList, left);
        // Owns the characters that argv points into, so it must outlive argv and stay unchanged
        // once the pointers are taken.
        std::vector<QByteArray> bytes;
        for (const QString &a : args)
            bytes.push_back(a.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        // Not counted in argc, as in main(). It has to move down with the entries: "tst -readers
        // -v2" starts with argc 3 and the null at index 3, and ends with argc 2 and the null at
        // index 2.
        argv.push_back(nullptr);
        int argc = int(args.size());
        // Edits argc and argv in place, so the loop below already runs to the new count.
        QCOMPARE(kolmira::test::takeReadersOption(argc, argv.data()), readers);
        QStringList after;
        for (int i = 0; i < argc; ++i)
            after << QString::fromUtf8(argv[std::size_t(i)]);
        QCOMPARE(after, left);
        QCOMPARE(argv[std::size_t(argc)], nullptr);
    }

    // A program registered with READER_CASES, asked for its functions.
    void programChoosesTheClass_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("absent");
        QTest::newRow("own") << QStringList{u"-functions"_s} << u"roundTrip("_s
                             << u"readByEzdxf("_s;
        QTest::newRow("readers") << QStringList{u"-readers"_s, u"-functions"_s} << u"readByEzdxf("_s
                                 << u"roundTrip("_s;
    }

    void programChoosesTheClass()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, present);
        QFETCH(QString, absent);
        QProcess p;
        // With -functions QtTest prints the names of the test functions and runs none of them.
        p.start(QStringLiteral(KOLMIRA_READER_CASES_PROGRAM), args);
        // Also false when the program could not be started, so a wrong path fails here.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(present), qPrintable(out));
        // Catches a program that lists both classes, which the check before it would let through.
        QVERIFY2(!out.contains(absent), qPrintable(out));
    }
};

QTEST_APPLESS_MAIN(TestReaderCases)
#include "tst_readercases.moc"
