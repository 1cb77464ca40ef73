// SPDX-License-Identifier: GPL-3.0-or-later
// The chart font comes from the "fonts" folder beside the executable, whatever
// the working directory holds; a missing or broken file leaves the Latin
// fallback families and reports nothing.
#include "stages/drawing/chinesefont.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kolmira::stages;

class TestChineseFont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_programFont = chartFontPath(QCoreApplication::applicationDirPath());
        if (!QFile::exists(m_programFont))
            QSKIP("no CJK font beside the test program (package fonts-noto-cjk)");
        QVERIFY(m_scratch.isValid());
        // The working directory holds the font too, where the application
        // fonts are read from: the chart must not take it from there.
        QVERIFY(QDir::current().mkpath(QStringLiteral("fonts")));
        QFile::remove(QStringLiteral("fonts/") + chartFontFile);
        QVERIFY(QFile::link(m_programFont, QStringLiteral("fonts/") + chartFontFile));
        // A program folder whose font file is not a font.
        QVERIFY(QDir(m_scratch.path()).mkpath(QStringLiteral("broken/fonts")));
        QFile broken(chartFontPath(m_scratch.path() + QStringLiteral("/broken")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a font file\n");
        broken.close();
        QVERIFY(QDir(m_scratch.path()).mkpath(QStringLiteral("empty")));
        QCOMPARE(chartFontFamilies(), chartFallbackFamilies);
    }

    void familiesFollowTheProgramFolder_data()
    {
        QTest::addColumn<QString>("programDir"); // "" for the test program's own
        QTest::addColumn<bool>("found");
        QTest::newRow("beside the executable") << QString() << true;
        QTest::newRow("only in the working directory") << QStringLiteral("empty") << false;
        QTest::newRow("file that is not a font") << QStringLiteral("broken") << false;
        QTest::newRow("beside the executable again") << QString() << true;
    }

    void familiesFollowTheProgramFolder()
    {
        QFETCH(QString, programDir);
        QFETCH(bool, found);
        const bool result = programDir.isEmpty()
                                ? setup_chinese_font()
                                : setup_chinese_font(m_scratch.path() + QLatin1Char('/')
                                                     + programDir);
        QCOMPARE(result, found);
        const QStringList families = chartFontFamilies();
        if (!found) {
            QCOMPARE(families, chartFallbackFamilies);
            return;
        }
        // The collection's Simplified Chinese face heads the list, not its
        // first (Japanese) one, and the chart's fonts resolve to it.
        QCOMPARE(families.size(), chartFallbackFamilies.size() + 1);
        QVERIFY2(families.first().endsWith(QLatin1String(" SC")), qPrintable(families.first()));
        QCOMPARE(families.mid(1), chartFallbackFamilies);
        QCOMPARE(QFontInfo(chartFont(9, true)).family(), families.first());
    }

private:
    QString m_programFont;
    QTemporaryDir m_scratch;
};

QTEST_MAIN(TestChineseFont)
#include "tst_shortcut_chinesefont.moc"
