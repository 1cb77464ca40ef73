// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QTest>

using namespace kolmira::app;

// The run folder of the build holds the fonts under the names the program
// looks for; the program prefers the Simplified Chinese family of the
// collections and maps the forms' family onto it.
class TestFonts : public QObject
{
    Q_OBJECT
private slots:
    void boldFamilyBecomesApplicationFont()
    {
        const QString run = QString::fromUtf8(qgetenv("KOLMIRA_RUN_DIR"));
        if (run.isEmpty() || !QFile::exists(run + QLatin1Char('/') + bold_font_path))
            QSKIP("run folder without fonts");
        QVERIFY(QDir::setCurrent(run));
        const auto modeX = load_fonts(QStringLiteral("x"));
        QVERIFY(!modeX);
        const auto regular = load_fonts(QStringLiteral("R"));
        QVERIFY(regular);
        QCOMPARE(*regular, QStringLiteral("Noto Sans CJK SC"));
        QVERIFY(set_font(*qApp));
        QCOMPARE(QApplication::font().family(), QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(QApplication::font().pointSize(), 9);
        QFont form(form_font_family);
        QCOMPARE(QFontInfo(form).family(), QStringLiteral("Noto Sans CJK SC"));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
