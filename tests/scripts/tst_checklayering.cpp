// SPDX-License-Identifier: GPL-3.0-or-later
// scripts/check-layering on a copy of src/ with one include planted: every
// kind of breach is reported with its file and line and fails the run; an
// include the rules allow passes, and so does the tree as it is. The copy
// holds one page module more than the tree, as the next page would come:
// the rules know it by its page/ part alone. The planted rows run in two
// shards (KOLMIRA_TEST_SHARD), a run of the script each.
#include "support/testshard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The script is taken from here even when it checks the copy, which holds src/ alone.
const QString sourceDir = QStringLiteral(KOLMIRA_SOURCE_DIR);

// The outcome of one run of the script, with whatever it wrote to standard output.
struct Run
{
    // Stays -1 when the script does not start, runs out of time or crashes. The tests expect 0 or
    // 1, so such a run fails them and cannot pass for a tree without breaches.
    int exitCode = -1;
    QString out;
};

// Runs the script with the folder that holds src/ as its one argument and waits for it to end.
Run checkLayering(const QString &root)
{
    QProcess p;
    p.start(sourceDir + u"/scripts/check-layering"_s, {root});
    Run run;
    // waitForFinished() returns false both when the script could not be started and when 60
    // seconds have passed. A script still running is killed as p goes out of scope.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    // Only standard output is taken. What the script writes to standard error does not reach the
    // tests, so a failed run can come with an empty message.
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The order matters: the folder has to exist before the file can be opened in it. A short
    // write counts as a failure.
    return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly)
           && f.write(bytes) == bytes.size();
}

// Copies the files below one folder to the same places below another and stops at the first
// failure. Folders without files and hidden files are not carried over.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // mid() keeps the slash after the folder: with from "/a/src", the file
        // "/a/src/cad/document.h" gives "/cad/document.h", which is then put behind to.
        const QString target = to + file.mid(from.size());
        // QFile::copy() does not overwrite, so a target that already exists makes the copy fail.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

// The slots share one copy of the tree and run in the order declared. Each slot that changes the
// copy must put it back before it ends, or the slots and rows after it would report a breach that
// is not theirs.
class TestCheckLayering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeAsItIs();
    void copyWithANewPageModule();
    void plantedInclude_data();
    void plantedInclude();
    void unknownFolder();

private:
    // Lives as long as the test object and removes the folder with it.
    QTemporaryDir m_copy;
};

// Qt Test runs this once before the other slots and, if it fails, does not run them.
void TestCheckLayering::initTestCase()
{
    QVERIFY(m_copy.isValid());
    QVERIFY(copyTree(sourceDir + u"/src"_s, m_copy.filePath(u"src"_s)));
    // The new module has a header and a source, each with its licence on a line of its own.
    // plantedInclude() needs that first line, since it plants its include right after it.
    QVERIFY(writeFile(m_copy.filePath(u"src/about/page/aboutpage.h"_s),
                      "// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\n"));
    QVERIFY(writeFile(m_copy.filePath(u"src/about/page/aboutpage.cpp"_s),
                      "// SPDX-License-Identifier: GPL-3.0-or-later\n#include \"aboutpage.h\"\n"));
}

void TestCheckLayering::treeAsItIs()
{
    const Run run = checkLayering(sourceDir);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out));
    // A clean run is silent as well as 0, so a remark that does not fail the run is caught here
    // too.
    QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
}

// The baseline for the planted rows: they expect exactly one reported line, which holds only if
// the copy gives none before anything is planted.
void TestCheckLayering::copyWithANewPageModule()
{
    const Run run = checkLayering(m_copy.path());
    QVERIFY2(run.exitCode == 0 && run.out.isEmpty(), qPrintable(run.out));
}

void TestCheckLayering::plantedInclude_data()
{
    QTest::addColumn<QString>("file"); // under src/
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("breach"); // what the report says; "" when allowed
    // Which rows this run takes. Rows left out are not added to the table at all.
    const kolmira::test::TestShard shard = kolmira::test::testShard();
    int rows = 0;
    const auto row = [&](const char *name, const QString &file, const QString &include,
                         const QString &breach) {
        // The number goes up for every row, taken or not, so a row has the same number in each
        // shard. Counting only the rows taken would break the split.
        if (shard.holds(rows++))
            QTest::newRow(name) << file << include << breach;
    };

    // The include column carries its own quotes or angle brackets, because it is pasted as it
    // stands behind "#include ".
    row("a page module includes another", u"condition/page/conditionpage.cpp"_s,
        u"\"tray/job/trayjobs.h\""_s, u"page module condition includes page module tray"_s);
    row("a flat page module includes another", u"help/helpwindow.cpp"_s, u"\"update/settings.h\""_s,
        u"page module help includes page module update"_s);
    // The breach need only be a part of the reported line. This row checks its end, while the
    // later row for the same file also names the floor of common.
    row("a module below the pages includes one", u"common/jobholder.cpp"_s,
        u"\"stages/check/caltext.h\""_s, u"includes page module stages"_s);
    row("a new page module includes another", u"about/page/aboutpage.cpp"_s,
        u"\"condition/page/pagefactory.h\""_s,
        u"page module about includes page module condition"_s);
    row("a page module includes the new one", u"tray/page/pagefactory.cpp"_s,
        u"\"about/page/aboutpage.h\""_s, u"page module tray includes page module about"_s);
    row("a module below the pages includes the new one", u"common/jobholder.cpp"_s,
        u"\"about/page/aboutpage.h\""_s, u"common, below the pages, includes page module about"_s);
    row("a page includes the shell", u"tray/page/pagefactory.cpp"_s, u"\"app/mainwindow.h\""_s,
        u"tray includes app, on a floor above its own"_s);
    row("common includes UI", u"common/jobholder.cpp"_s, u"\"UI/page.h\""_s,
        u"common includes UI, on a floor above its own"_s);
    row("common includes the engine", u"common/jobholder.h"_s, u"\"cad/document.h\""_s,
        u"common includes cad, on a floor above its own"_s);
    row("the engine includes UI", u"cad/document.cpp"_s, u"\"UI/page.h\""_s,
        u"cad includes UI, on a floor above its own"_s);
    row("the engine includes ooxml", u"cad/document.cpp"_s, u"\"ooxml/reportdocx.h\""_s,
        u"cad includes ooxml, beside it on its floor"_s);
    // This row and the next plant the same pair in both directions: two folders on one floor may
    // not include each other either way.
    row("drafting includes UI", u"drafting/annotations.cpp"_s, u"\"UI/page.h\""_s,
        u"drafting includes UI, beside it on its floor"_s);
    row("UI includes drafting", u"UI/page.cpp"_s, u"\"drafting/annotations.h\""_s,
        u"UI includes drafting, beside it on its floor"_s);
    row("job includes page", u"condition/job/cadthread.cpp"_s,
        u"\"condition/page/formreaders.h\""_s, u"job/ includes page/"_s);
    // From tray/drawing/ the path leads to tray/job/, though it names no module. The breach shows
    // only when the path is followed from the folder of the including file.
    row("drawing includes job, relative", u"tray/drawing/exclusion.cpp"_s,
        u"\"../job/trayconf.h\""_s, u"drawing/ includes job/"_s);
    row("drawing includes page", u"stages/drawing/figconstruction.cpp"_s,
        u"\"stages/page/figmainwindow.h\""_s, u"drawing/ includes page/"_s);
    row("check includes drawing", u"condition/check/checkrules.cpp"_s,
        u"\"condition/drawing/column.h\""_s, u"check/ includes drawing/"_s);
    // This and the next rows give Qt Widgets headers in several spellings: with the library's
    // folder, by class name, as the lower case .h file and as the header of the whole library.
    // Each must be recognised on its own.
    row("check includes <QtWidgets/QLineEdit>", u"condition/check/checkrules.cpp"_s,
        u"<QtWidgets/QLineEdit>"_s, u"Qt Widgets header"_s);
    row("check includes <QLineEdit>", u"tray/check/holegrid.h"_s, u"<QLineEdit>"_s,
        u"Qt Widgets header"_s);
    row("check includes <qlineedit.h>", u"stages/check/caltext.cpp"_s, u"<qlineedit.h>"_s,
        u"Qt Widgets header"_s);
    row("check includes <QtWidgets>", u"stages/check/caltext.h"_s, u"<QtWidgets>"_s,
        u"Qt Widgets header"_s);
    row("check includes <QStyledItemDelegate>", u"tray/check/holegrid.h"_s,
        u"<QStyledItemDelegate>"_s, u"Qt Widgets header"_s);
    // The test writes the include line alone and does not create the header it names.
    row("a page module includes another's header the build makes", u"tray/job/trayjobs.cpp"_s,
        u"\"update/buildconfig.h\""_s, u"page module tray includes page module update"_s);
    row("check includes UI/page.h", u"condition/check/anchorbolts.h"_s, u"\"UI/page.h\""_s,
        u"src/UI"_s);
    // Two steps up from condition/check/ is src/, so this is the header of the row before by
    // another path, and the same breach is expected.
    row("check includes src/UI by a relative path", u"condition/check/anchorbolts.cpp"_s,
        u"\"../../UI/page.h\""_s, u"src/UI"_s);
    // The name has no folder, so its ui_ beginning is all that marks it as a form header.
    row("check includes a form header", u"tray/check/holegrid.h"_s, u"\"ui_MAIN_DRAW_TB.h\""_s,
        u"form header"_s);
    // The check library links Qt Core alone: the root folder Qt Core brings
    // builds <QtGui/...>, and src/ builds the engine's headers.
    row("check includes <QtGui/QColor>", u"condition/check/sheetscale.h"_s, u"<QtGui/QColor>"_s,
        u"Qt Gui header"_s);
    row("check includes <QColor>", u"tray/check/trayscale.h"_s, u"<QColor>"_s, u"Qt Gui header"_s);
    row("check includes <qpainterpath.h>", u"stages/check/figpaste.cpp"_s, u"<qpainterpath.h>"_s,
        u"Qt Gui header"_s);
    row("check includes <QtGui>", u"stages/check/vledata.h"_s, u"<QtGui>"_s, u"Qt Gui header"_s);
    row("check includes <QtSvg/QSvgRenderer>", u"tray/check/holegrid.cpp"_s,
        u"<QtSvg/QSvgRenderer>"_s, u"Qt Svg header"_s);
    row("check includes the engine", u"condition/check/flanges.h"_s, u"\"cad/document.h\""_s,
        u"src/cad"_s);
    row("check includes the engine by a relative path", u"tray/check/holegrid.cpp"_s,
        u"\"../../cad/geometry.h\""_s, u"src/cad"_s);
    row("check includes a header of the engine the build makes", u"stages/check/figcheck.cpp"_s,
        u"\"cad/buildmade.h\""_s, u"src/cad"_s);
    row("check includes drafting", u"tray/check/traycheck.cpp"_s, u"\"drafting/annotations.h\""_s,
        u"src/drafting"_s);

    // From here on the includes are allowed: the empty breach makes plantedInclude() expect a
    // silent run with exit code 0.
    row("page includes its job", u"condition/page/conditionpage.cpp"_s,
        u"\"condition/job/cadthread.h\""_s, QString());
    // The counterpart of the relative job/ include above: the same file and the same "../", but
    // check/ is a part that drawing/ may use.
    row("drawing includes check, relative", u"tray/drawing/exclusion.cpp"_s,
        u"\"../check/holegrid.h\""_s, QString());
    row("check includes Qt Core and common", u"condition/check/checkrules.cpp"_s,
        u"<QStringList>"_s, QString());
    row("check includes <QtCore/QPointF>", u"tray/check/holegrid.h"_s, u"<QtCore/QPointF>"_s,
        QString());
    row("check includes <QtCore>", u"condition/check/flanges.cpp"_s, u"<QtCore>"_s, QString());
    row("check includes the common module", u"tray/check/trayscale.h"_s,
        u"\"common/numbertext.h\""_s, QString());
    // ooxml is open to check/, although the engine may not include it: what is allowed depends on
    // who includes it.
    row("check includes the workbook reader's grid", u"stages/check/vleimport.h"_s,
        u"\"ooxml/sheetgrid.h\""_s, QString());
    row("a page includes a widget", u"stages/page/figmainwindow.cpp"_s, u"<QLineEdit>"_s, QString());
    row("the new page module includes UI", u"about/page/aboutpage.cpp"_s, u"\"UI/page.h\""_s,
        QString());
    row("drafting includes the engine", u"drafting/annotations.cpp"_s, u"\"cad/document.h\""_s,
        QString());
    // The reverse of the row where a page includes the shell: includes go down the floors, not up.
    row("the shell includes a page", u"app/toolpages.cpp"_s, u"\"tray/page/pagefactory.h\""_s,
        QString());
}

// Plants one line in one file of the copy, runs the script over the whole copy and restores the
// file before it judges the result.
void TestCheckLayering::plantedInclude()
{
    QFETCH(QString, file);
    QFETCH(QString, include);
    QFETCH(QString, breach);

    const QString path = m_copy.filePath(u"src/"_s + file);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray original = f.readAll();
    f.close();
    // indexOf() gives -1 for a file without a line end, which becomes 0 here and fails the check
    // below. Otherwise this is where the second line begins.
    const qsizetype firstLine = original.indexOf('\n') + 1;
    QVERIFY(firstLine > 0);
    const QByteArray planted = original.left(firstLine) + "#include " + include.toUtf8() + '\n'
                               + original.mid(firstLine);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(planted), planted.size());
    // Closing writes out what is still buffered; the script is another process and would otherwise
    // read an incomplete file.
    f.close();

    const Run run = checkLayering(m_copy.path());

    // The file is put back before the result is looked at, because a failed QVERIFY or QCOMPARE
    // leaves the function at once and the planted line would then spoil the rows that follow.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(original), original.size());
    f.close();

    if (breach.isEmpty()) {
        QVERIFY2(run.exitCode == 0 && run.out.isEmpty(), qPrintable(run.out));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // One planted include must give one line, even where it could be seen as breaking more than
    // one rule.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(u"src/"_s + file + u":2: "_s), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(breach), qPrintable(lines[0]));
}

// A folder under src/ that is neither named in the table nor has a page/
// part is named as a breach, whatever it holds.
void TestCheckLayering::unknownFolder()
{
    const QString folder = m_copy.filePath(u"src/extras"_s);
    // The file itself includes only a header of common, so the folder is what the report has to be
    // about.
    QVERIFY(
        writeFile(folder + u"/helpers.cpp"_s,
                  "// SPDX-License-Identifier: GPL-3.0-or-later\n#include \"common/error.h\"\n"));
    const Run run = checkLayering(m_copy.path());
    // Removed before the checks, so that a failure among them does not leave the folder in the
    // copy.
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // The breach belongs to the folder as a whole, so no file or line number stands before the
    // colon.
    QVERIFY2(lines[0].startsWith(u"src/extras: "_s), qPrintable(lines[0]));
}

QTEST_GUILESS_MAIN(TestCheckLayering)
#include "tst_checklayering.moc"
