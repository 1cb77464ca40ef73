// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that keeps a drawing off the templates, in a scratch working
// folder: each template refused also when it is missing or reached through a
// link, the job's own template wherever it lies, and a new file beside
// missing templates accepted.
#include "common/drawingpaths.h"
#include "common/error.h"

#include "support/scratchfolder.h"

#include <QtTest>

#include <QDir>
#include <QFile>

using namespace kolmira;
using namespace Qt::StringLiterals;

class TestDrawingPaths : public QObject
{
    Q_OBJECT

private slots:
    void checkOutputPath_data();
    void checkOutputPath();
};

void TestDrawingPaths::checkOutputPath_data()
{
    QTest::addColumn<QStringList>("files"); // made in the working folder first
    QTest::addColumn<QString>("link");      // a link to zelbo/c-tb.dxf, when named
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("templatePath");
    QTest::addColumn<QString>("refusal"); // empty: accepted

    const QStringList templates{u"zelbo/c - COPY.dxf"_s, u"zelbo/c-tb.dxf"_s, u"zelbo/fig.dxf"_s};
    const QString tray = u"zelbo//c-tb.dxf"_s;
    const QString onTemplate = u"保存位置不能是绘图模板文件"_s;
    QTest::newRow("no path") << templates << QString() << QString() << tray
                             << u"没有选择保存位置"_s;
    QTest::newRow("the job's own template")
        << templates << QString() << u"zelbo/c-tb.dxf"_s << tray << onTemplate;
    QTest::newRow("another template")
        << templates << QString() << u"zelbo/c - COPY.dxf"_s << tray << onTemplate;
    QTest::newRow("a template that is missing")
        << QStringList() << QString() << u"zelbo/fig.dxf"_s << tray << onTemplate;
    QTest::newRow("a link to a template")
        << templates << u"link.dxf"_s << u"link.dxf"_s << tray << onTemplate;
    QTest::newRow("the job's template outside zelbo")
        << QStringList{u"own/t.dxf"_s} << QString() << u"own/./t.dxf"_s << u"own/t.dxf"_s
        << onTemplate;
    QTest::newRow("an older drawing") << (templates + QStringList{u"old.dxf"_s}) << QString()
                                      << u"old.dxf"_s << tray << QString();
    // Two missing files have no canonical path in common: a new drawing
    // beside a template that is not there is not the template.
    QTest::newRow("a new file, the templates missing")
        << QStringList() << QString() << u"new.dxf"_s << tray << QString();
}

void TestDrawingPaths::checkOutputPath()
{
    QFETCH(QStringList, files);
    QFETCH(QString, link);
    QFETCH(QString, output);
    QFETCH(QString, templatePath);
    QFETCH(QString, refusal);

    const test::ScratchFolder folder;
    QVERIFY(folder.isValid());
    for (const QString &file : files) {
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (!link.isEmpty())
        QVERIFY(QFile::link(folder.path(u"zelbo/c-tb.dxf"_s), link));

    const QString absolute = output.isEmpty() ? QString() : absoluteClean(output);
    QString reason;
    try {
        kolmira::checkOutputPath(absolute, templatePath);
    } catch (...) {
        reason = current_error_text();
    }
    if (refusal.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.startsWith(refusal), qPrintable(reason));
}

QTEST_GUILESS_MAIN(TestDrawingPaths)
#include "tst_drawingpaths.moc"
