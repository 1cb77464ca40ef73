// SPDX-License-Identifier: GPL-3.0-or-later
// The font registry: the families the program's font files give, the
// application font, and one registration per file and process.
#include "UI/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kolmira::ui;
using namespace Qt::StringLiterals;

namespace {

QString runDir()
{
    return QString::fromUtf8(qgetenv("KOLMIRA_RUN_DIR"));
}

// Application fonts registered so far in this process.
int registeredFonts()
{
    int count = 0;
    for (int id = 0; id < 256; ++id)
        count += !QFontDatabase::applicationFontFamilies(id).isEmpty();
    return count;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

    QString m_home;

private slots:
    void initTestCase() { m_home = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_home); }

    // First, before any font file is registered. The test's font
    // configuration matches the forms' family to a system font; without the
    // program's files the application's default family stands for it, bold
    // and sized as asked, whatever the system would have matched.
    void formFamilyWithoutFiles()
    {
        QTemporaryDir empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        QVERIFY(!load_fonts(u"b"_s));
        const QString defaultFamily = QFontInfo(QFont()).family();
        QCOMPARE(kolmira::ui::defaultFamily(), defaultFamily);
        QFont bold(formFontFamily, 12);
        bold.setBold(true);
        const QFontInfo shown(bold);
        QCOMPARE(shown.family(), defaultFamily);
        QVERIFY(shown.bold());
        QCOMPARE(shown.pointSize(), 12);
        QCOMPARE(QFontInfo(QFont(formFontFamily)).family(), defaultFamily);
    }

    void familiesOfTheRunFolder_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("family"); // empty: none
        QTest::newRow("r") << u"r"_s << u"Noto Sans CJK SC"_s;
        QTest::newRow("R") << u"R"_s << u"Noto Sans CJK SC"_s;
        QTest::newRow("b") << u"b"_s << u"Noto Sans CJK SC"_s;
        QTest::newRow("B") << u"B"_s << u"Noto Sans CJK SC"_s;
        QTest::newRow("other mode") << u"x"_s << QString();
        QTest::newRow("empty mode") << QString() << QString();
    }

    // The collections hold several CJK families; the Simplified Chinese one
    // is taken, and the forms' family stands for it.
    void familiesOfTheRunFolder()
    {
        QFETCH(QString, mode);
        QFETCH(QString, family);
        if (!QFile::exists(runDir() + u'/' + boldFontPath))
            QSKIP("run folder without fonts");
        QVERIFY(QDir::setCurrent(runDir()));
        const auto answer = load_fonts(mode);
        QCOMPARE(answer.value_or(QString()), family);
        QCOMPARE(QFontInfo(QFont(formFontFamily)).family(), u"Noto Sans CJK SC"_s);
    }

    void boldFamilyBecomesApplicationFont()
    {
        if (!QFile::exists(runDir() + u'/' + boldFontPath))
            QSKIP("run folder without fonts");
        QVERIFY(QDir::setCurrent(runDir()));
        QVERIFY(set_font(*qApp));
        QCOMPARE(QApplication::font().family(), u"Noto Sans CJK SC"_s);
        QCOMPARE(QApplication::font().pointSize(), 9);
    }

    // The same file through another path, or asked for again, is not added
    // to the font database a second time, and gives the same families.
    void oneRegistrationPerFile()
    {
        const QString file = runDir() + u'/' + regularFontPath;
        if (!QFile::exists(file))
            QSKIP("run folder without fonts");
        const QStringList families = registerFontFile(file);
        QVERIFY(families.contains(u"Noto Sans CJK SC"_s));
        const int registered = registeredFonts();

        QTemporaryDir dir;
        const QString link = dir.filePath(u"linked.otf"_s);
        QVERIFY(QFile::link(file, link));
        QVERIFY(QDir::setCurrent(runDir()));
        QCOMPARE(registerFontFile(regularFontPath), families);
        QCOMPARE(registerFontFile(link), families);
        QCOMPARE(registerFontFile(file), families);
        load_fonts(u"r"_s);
        QCOMPARE(registeredFonts(), registered);
    }

    void missingFilesLeaveTheDefault()
    {
        QTemporaryDir empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        const QFont before = QApplication::font();
        QVERIFY(!load_fonts(u"r"_s));
        QVERIFY(!load_fonts(u"b"_s));
        QVERIFY(!set_font(*qApp));
        QCOMPARE(QApplication::font(), before);
        QVERIFY(registerFontFile(u"fonts/none.otf"_s).isEmpty());
    }

    // A file that appears later is registered then.
    void missingFileIsNotRemembered()
    {
        const QString source = runDir() + u'/' + boldFontPath;
        if (!QFile::exists(source))
            QSKIP("run folder without fonts");
        QTemporaryDir dir;
        const QString file = dir.filePath(u"late.otf"_s);
        QVERIFY(registerFontFile(file).isEmpty());
        QVERIFY(QFile::link(source, file));
        QVERIFY(registerFontFile(file).contains(u"Noto Sans CJK SC"_s));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
