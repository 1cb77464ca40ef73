// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide opener: what openFile and openUrl hand over, what they
// answer, and the guard that keeps every test program off the desktop.
#include "support/recordingopener.h"

#include "UI/opener.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace kolmira::ui;
using namespace Qt::StringLiterals;

using Recorder = kolmira::test::RecordingOpener;

class TestOpener : public QObject
{
    Q_OBJECT

private slots:
    // Before any test installs its own, the test programs' guard refuses.
    void testProgramsRefuseTheDesktop()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"refused to open"_s));
        QVERIFY(!openUrl(QUrl(u"https://example.org/"_s)));
    }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("handedOver"); // the local file, "" for nothing
        const QString here = QDir::currentPath();
        QTest::newRow("relative") << u"报告/逐板计算过程.docx"_s << true
                                  << here + u"/报告/逐板计算过程.docx"_s;
        QTest::newRow("absolute") << u"/tmp/阶梯图.png"_s << true << u"/tmp/阶梯图.png"_s;
        QTest::newRow("dots and blanks") << u"./a/../b c.docx"_s << true << here + u"/b c.docx"_s;
        QTest::newRow("refused") << u"/tmp/x.png"_s << false << u"/tmp/x.png"_s;
        QTest::newRow("no path") << QString() << false << QString();
    }

    void files()
    {
        QFETCH(QString, path);
        QFETCH(bool, answer);
        QFETCH(QString, handedOver);
        Recorder recorder;
        recorder.answer = answer;
        QCOMPARE(openFile(path), answer);
        if (handedOver.isEmpty()) {
            QVERIFY(recorder.asked.isEmpty());
            return;
        }
        QCOMPARE(recorder.asked.size(), 1);
        QVERIFY(recorder.asked.first().isLocalFile());
        QCOMPARE(recorder.asked.first().toLocalFile(), handedOver);
    }

    void webLinks()
    {
        Recorder recorder;
        const QUrl site(u"https://example.org/下载?v=1.0"_s);
        QVERIFY(openUrl(site));
        QVERIFY(!openUrl(QUrl()));
        QVERIFY(!openUrl(QUrl(u"http://[bad"_s)));
        QCOMPARE(recorder.asked, QList<QUrl>{site});
        recorder.answer = false;
        QVERIFY(!openUrl(site));
    }

    // The opener replaced answers the one before, which can be put back.
    void replacedAndRestored()
    {
        int first = 0;
        int second = 0;
        const UrlOpener guard = setUrlOpener([&first](const QUrl &) { return ++first > 0; });
        const UrlOpener one = setUrlOpener([&second](const QUrl &) { return ++second < 0; });
        QVERIFY(!openFile(u"x"_s));
        setUrlOpener(one);
        QVERIFY(openFile(u"x"_s));
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        setUrlOpener(guard);
    }
};

QTEST_MAIN(TestOpener)
#include "tst_opener.moc"
