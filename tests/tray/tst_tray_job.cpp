// SPDX-License-Identifier: GPL-3.0-or-later
// The tray drawing job on the CAD engine, without the page: the saved
// drawing read back, its dimensions, title block and holes; the ways a
// drawing fails; the job thread's signals and what it keeps; the viewer's
// opening job. In a class of their own, the saved drawings as an
// independent DXF checker (ezdxf) reads them; that run is split in shards
// (KOLMIRA_TEST_SHARD), each taking its share of the rows.
#include "traytestsupport.h"

#include "tray/check/holegrid.h"
#include "tray/drawing/drawingerror.h"
#include "tray/job/tbcadthread.h"
#include "tray/job/tbopendrawpic.h"
#include "tray/job/traydrawing.h"

#include "common/log.h"

#include "support/dimensionheights.h"
#include "support/readercases.h"
#include "support/resave.h"
#include "support/testshard.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <limits>

#include <sys/stat.h>

using namespace kolmira::tray;
using namespace kolmira::test;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

Q_DECLARE_METATYPE(kolmira::tray::TabanConf)
Q_DECLARE_METATYPE(kolmira::tray::HolesConf)
Q_DECLARE_METATYPE(std::function<void(kolmira::cad::Block &, const kolmira::cad::Extents &)>)

using Planted = std::function<void(cad::Block &, const cad::Extents &text)>;

class TestTrayJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void savedDrawing_data();
    void savedDrawing();
    void drawingWithoutHoles_data();
    void drawingWithoutHoles();

    void failures_data();
    void failures();
    void failureLogged();
    void newDrawingWithoutTemplate();

    void formRead();
    void threadSignals_data();
    void threadSignals();
    void viewerJob();
};

void TestTrayJob::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate(u"c-tb.dxf"_s)),
             qPrintable(u"template missing: "_s + runTemplate(u"c-tb.dxf"_s)));
}

namespace {

// The trays the job saves, from the start form's to five pieces on A1; of a
// sharded run, the shard's.
void addSavedDrawingRows(const TestShard &shard = {})
{
    QTest::addColumn<TabanConf>("taban");
    QTest::addColumn<HolesConf>("holes");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<QStringList>("dimensions"); // chord, D, Wd, Ws, Ws', Wc
    QTest::addColumn<int>("joints");
    QTest::addColumn<QString>("artifact");
    int rows = 0;
    const auto row = [&](const char *name, const TabanConf &taban, const HolesConf &holes,
                         const QString &sheet, int SCfactor, const QStringList &dimensions,
                         int joints, const QString &artifact) {
        if (shard.holds(rows++))
            QTest::newRow(name) << taban << holes << sheet << SCfactor << dimensions << joints
                                << artifact;
    };

    row("start form, A4", traytest::startTaban(), traytest::startHoles(), u"A4"_s, 8,
        {u"714.1"_s, u"1000"_s, u"150"_s, u"70"_s, u"70"_s, u"50"_s}, 0, u"塔板布置图-1比8"_s);
    row("D 2000 in 4 pieces, A2", TabanConf{2000, 60, 300, 80, 80, 4},
        traytest::holesOf(u"正三角叉排"_s, 6, 18, 0, 0, u"B"_s), u"A2"_s, 8,
        {u"1428.3"_s, u"2000"_s, u"300"_s, u"80"_s, u"80"_s, u"60"_s}, 6, u"塔板布置图-A2四块"_s);
    row("D 4000 in 5 pieces, A4", TabanConf{4000, 70, 600, 100, 120, 5},
        traytest::holesOf(u"正三角顺排"_s, 5, 16, 0, 0), u"A4"_s, 30,
        {u"2856.6"_s, u"4000"_s, u"600"_s, u"100"_s, u"120"_s, u"70"_s}, 8, u"塔板布置图-1比30"_s);
    row("isosceles, 3 pieces, A1", TabanConf{1600, 50, 240, 70, 70, 3},
        traytest::holesOf(u"等腰三角叉排"_s, 6, 0, 24, 12), u"A1"_s, 5,
        {u"1142.6"_s, u"1600"_s, u"240"_s, u"70"_s, u"70"_s, u"50"_s}, 4, QString());
    // Sheets whose dimension texts meet the drawing where they stand by
    // default: the shell through the downcomer width, zones narrower than
    // their texts, the dead-zone width beside the centre line.
    row("D 1400 in 3 pieces, A3", TabanConf{1400, 50, 200, 70, 70, 3},
        traytest::holesOf(u"正三角叉排"_s, 6, 18, 0, 0), u"A3"_s, 8,
        {u"979.8"_s, u"1400"_s, u"200"_s, u"70"_s, u"70"_s, u"50"_s}, 4, u"塔板布置图-A3三块"_s);
    row("D 2200 in 4 pieces, A2", TabanConf{2200, 60, 330, 80, 100, 4},
        traytest::holesOf(u"正三角顺排"_s, 5, 15, 0, 0), u"A2"_s, 8,
        {u"1571.1"_s, u"2200"_s, u"330"_s, u"80"_s, u"100"_s, u"60"_s}, 6,
        u"塔板布置图-A2四块D2200"_s);
    row("D 3000 in 5 pieces, unequal calming zones, A1", TabanConf{3000, 60, 450, 100, 150, 5},
        traytest::holesOf(u"等腰三角叉排"_s, 6, 0, 24, 12), u"A1"_s, 8,
        {u"2142.4"_s, u"3000"_s, u"450"_s, u"100"_s, u"150"_s, u"60"_s}, 8, u"塔板布置图-A1五块"_s);
}

} // namespace

void TestTrayJob::savedDrawing_data()
{
    addSavedDrawingRows();
}

// The saved drawing: the reasons a tray drawing exists, read back.
void TestTrayJob::savedDrawing()
{
    QFETCH(TabanConf, taban);
    QFETCH(HolesConf, holes);
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    QFETCH(QStringList, dimensions);
    QFETCH(int, joints);
    QFETCH(QString, artifact);

    const ScratchRunFolder folder;
    const QString templateBefore = QString::fromLatin1(
        traytest::fileHash(trayTemplatePath()).toHex());
    const QString out = folder.path(u"塔板布置图.dxf"_s);
    const TrayDrawOutcome outcome = drawTrayLayout(taban, holes, sheet, {0, 0, 0},
                                                   trayTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    QCOMPARE(outcome.outputPath, out);
    QVERIFY(outcome.reason.isEmpty());
    QCOMPARE(QString::fromLatin1(traytest::fileHash(trayTemplatePath()).toHex()), templateBefore);

    const DrawingCensus c = census(out);
    const QString problems = traytest::trayLayoutProblems(c, {dimensions, joints, SCfactor,
                                                              outcome.holes_total, taban.D,
                                                              holes.isosceles.hole_diameter});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // A checker reads every dimension text clear of the drawing.
    const QString crossed = traytest::dimensionTextsCrossed(c.doc->modelSpace());
    QVERIFY2(crossed.isEmpty(), qPrintable(crossed));

    // Every text written apart from its dimension (which other readers draw
    // as a text of its own) has left its line, and has its leader.
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString untied = traytest::apartTextsWithoutLeader(saved.readAll());
    QVERIFY2(untied.isEmpty(), qPrintable(untied));

    // Opened in the engine's viewer and saved again, the same file.
    const QString resaved = resaveDifference(out);
    QVERIFY2(resaved.isEmpty(), qPrintable(resaved));

    // Every dimension text at its own style's height, none too small to
    // print: a CAD program that rebuilds the dimensions from their styles
    // draws the same sheet.
    const QStringList heights = dimensionHeightFindings(c.doc->modelSpace());
    QVERIFY2(heights.isEmpty(), qPrintable(heights.join(u'\n')));

    // Nothing of the drawing crosses the inner border: 25 mm for binding on
    // the left, 10 mm (A1, A2) or 5 mm (A3, A4) on the other sides.
    cad::Extents sheetEdge;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        if (e->layer() == u"图框")
            sheetEdge.add(e->extents());
    const double margin = sheet == u"A1" || sheet == u"A2" ? 10.0 : 5.0;
    const cad::Extents border(sheetEdge.min() + cad::Point3{25.0, margin, 0.0},
                              sheetEdge.max() - cad::Point3{margin, margin, 0.0});
    for (cad::Entity *e : c.doc->modelSpace().entities()) {
        if (e->layer() == u"图框")
            continue;
        const cad::Extents box = e->extents();
        QVERIFY2(box.min().x >= border.min().x - 1e-6 && box.min().y >= border.min().y - 1e-6
                     && box.max().x <= border.max().x + 1e-6
                     && box.max().y <= border.max().y + 1e-6,
                 qPrintable(u"%1 on %2 reaches (%3, %4)..(%5, %6), the border (%7, %8)..(%9, %10)"_s
                                .arg(e->entityName(), e->layer())
                                .arg(box.min().x)
                                .arg(box.min().y)
                                .arg(box.max().x)
                                .arg(box.max().y)
                                .arg(border.min().x)
                                .arg(border.min().y)
                                .arg(border.max().x)
                                .arg(border.max().y)));
    }

    // The lattice's positions bound the holes; the tray sits on its sheet.
    const HolesConf &h = holes;
    const auto arrangement = arrangementFromText(h.arrangement);
    QVERIFY(arrangement);
    const LatticeOutcome lattice = holeLattice(*arrangement, taban.D, taban.Wc, taban.Wd, taban.Ws1,
                                               taban.Ws2, h.isosceles.hole_diameter,
                                               h.inLine.hole_space, h.isosceles.row_space,
                                               h.isosceles.col_space);
    QVERIFY(lattice.ok());
    QVERIFY(outcome.holes_total > lattice.lattice.positions() / 2);
    QVERIFY(outcome.holes_total < lattice.lattice.positions());

    if (!artifact.isEmpty())
        QVERIFY(traytest::keepDrawing(out, *c.doc, artifact));
}

void TestTrayJob::drawingWithoutHoles_data()
{
    QTest::addColumn<TabanConf>("taban");
    QTest::addColumn<HolesConf>("holes");

    // The centre strip of a 4-piece tray and the dead zone take every position
    // of a lattice of three positions and three lines a side.
    QTest::newRow("every position excluded")
        << TabanConf{1000, 490, 420, 75, 75, 4} << traytest::holesOf(u"正三角顺排"_s, 5, 6, 0, 0);
    QTest::newRow("no arrangement")
        << traytest::startTaban() << traytest::holesOf(u"方形"_s, 5, 15, 0, 0);
}

// No hole placed is still a drawing: saved, with a count of 0.
void TestTrayJob::drawingWithoutHoles()
{
    QFETCH(TabanConf, taban);
    QFETCH(HolesConf, holes);
    const ScratchRunFolder folder;
    const QString out = folder.path(u"empty.dxf"_s);
    const TrayDrawOutcome outcome = drawTrayLayout(taban, holes, u"A4"_s, {0, 0, 0},
                                                   trayTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    QCOMPARE(outcome.holes_total, 0);
    QCOMPARE(census(out).circles, 1);
}

void TestTrayJob::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TabanConf>("taban");
    QTest::addColumn<HolesConf>("holes");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("reasonHolds");

    const TabanConf t = traytest::startTaban();
    const HolesConf h = traytest::holesOf(u"正三角叉排"_s, 5, 15, 0, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("missing template") << u"no template"_s << t << h << u"A4"_s << u"c-tb.dxf"_s;
    QTest::newRow("corrupt template")
        << u"corrupt template"_s << t << h << u"A4"_s << u"c-tb.dxf"_s;
    QTest::newRow("a pipe in place of the template")
        << u"pipe template"_s << t << h << u"A4"_s << u"c-tb.dxf"_s;
    QTest::newRow("template without tb1-8") << u"no style"_s << t << h << u"A4"_s << u"tb1-8"_s;
    QTest::newRow("template without its frame") << u"no frame"_s << t << h << u"A4"_s << u"TBC4"_s;
    QTest::newRow("template without 点划线") << u"no layer"_s << t << h << u"A4"_s << u"点划线"_s;
    QTest::newRow("unwritable path") << u"unwritable"_s << t << h << u"A4"_s << u"nowhere"_s;
    QTest::newRow("output is the template")
        << u"template output"_s << t << h << u"A4"_s << u"模板"_s;
    QTest::newRow("output is another template")
        << u"other template output"_s << t << h << u"A4"_s << u"模板"_s;
    QTest::newRow("no output path") << u"no path"_s << t << h << u"A4"_s << u"保存位置"_s;
    QTest::newRow("unknown sheet") << u""_s << t << h << u"A5"_s << u"A5"_s;
    // Geometry the check refuses, handed to the job all the same.
    QTest::newRow("calming line misses the dead zone")
        << u""_s << TabanConf{1000, 100, 20, 70, 70, 1} << h << u"A4"_s << u"安定区"_s;
    QTest::newRow("band narrower than a hole")
        << u""_s << TabanConf{1000, 50, 300, 198, 198, 1} << h << u"A4"_s << u"孔径d0"_s;
    QTest::newRow("no line within R - Wc")
        << u""_s << TabanConf{1000, 495, 470, 27, 27, 1} << h << u"A4"_s << u"一排孔"_s;
    QTest::newRow("lattice over the cap")
        << u""_s << TabanConf{4000, 50, 400, 60, 60, 1}
        << traytest::holesOf(u"正三角顺排"_s, 1, 3.73, 0, 0) << u"A1"_s << u"1000000"_s;
    QTest::newRow("zero pitch") << u""_s << t << traytest::holesOf(u"正三角顺排"_s, 5, 0, 0, 0)
                                << u"A4"_s << u"孔中心距t"_s;
    QTest::newRow("isosceles without its triangle")
        << u""_s << t << traytest::holesOf(u"等腰三角叉排"_s, 5, 15, 0, 0) << u"A4"_s << u"h'"_s;
    QTest::newRow("zero hole") << u""_s << t << traytest::holesOf(u"正三角顺排"_s, 0, 15, 0, 0)
                               << u"A4"_s << u"孔径d0"_s;
    QTest::newRow("nan pitch") << u""_s << t << traytest::holesOf(u"正三角顺排"_s, 5, nan, 0, 0)
                               << u"A4"_s << u"有效数值"_s;
    QTest::newRow("nan diameter") << u""_s << TabanConf{nan, 50, 150, 70, 70, 1} << h << u"A4"_s
                                  << u"塔板直径D"_s;
    QTest::newRow("infinite edge zone")
        << u""_s << TabanConf{1000, std::numeric_limits<double>::infinity(), 150, 70, 70, 1} << h
        << u"A4"_s << u"无效区宽度Wc"_s;
    QTest::newRow("edge zone past the centre")
        << u""_s << TabanConf{1000, 500, 150, 70, 70, 1} << h << u"A4"_s << u"无效区宽度Wc"_s;
    QTest::newRow("negative diameter")
        << u""_s << TabanConf{-1000, 50, 150, 70, 70, 1} << h << u"A4"_s << u"塔板直径D"_s;
}

// Every failure names its reason, writes nothing and leaves an older file
// at the output path as it was; the template is never written.
void TestTrayJob::failures()
{
    QFETCH(QString, kind);
    QFETCH(TabanConf, taban);
    QFETCH(HolesConf, holes);
    QFETCH(QString, sheet);
    QFETCH(QString, reasonHolds);

    const ScratchRunFolder folder(kind != u"no template");
    const QString templatePath = trayTemplatePath();
    if (kind == u"corrupt template")
        QVERIFY(traytest::writeFile(templatePath, "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n"));
    else if (kind == u"no style")
        QVERIFY(traytest::rewriteFile(templatePath, "tb1-8\n", "tb1-9\n"));
    else if (kind == u"no frame")
        QVERIFY(traytest::rewriteFile(templatePath, "TBC4\n", "TBC9\n"));
    else if (kind == u"no layer")
        QVERIFY(traytest::rewriteFile(templatePath, "点划线\n", "点画线\n"));
    const bool pipe = kind == u"pipe template";
    if (pipe) { // reading it would wait for a writer for ever
        QVERIFY(QFile::remove(templatePath));
        QCOMPARE(mkfifo(QFile::encodeName(templatePath).constData(), 0600), 0);
    }
    const QByteArray templateBefore = pipe ? QByteArray() : traytest::fileHash(templatePath);

    QString out = folder.path(u"塔板布置图.dxf"_s);
    if (kind == u"unwritable")
        out = folder.path(u"nowhere/塔板布置图.dxf"_s);
    else if (kind == u"template output")
        out = templatePath;
    else if (kind == u"other template output")
        out = folder.path(u"zelbo/c - COPY.dxf"_s);
    else if (kind == u"no path")
        out.clear();
    const QByteArray older = "an older drawing";
    const bool keepsOlder = !out.isEmpty() && kind != u"unwritable";
    if (keepsOlder && !QFile::exists(out))
        QVERIFY(traytest::writeFile(out, older));
    const QByteArray outBefore = out.isEmpty() ? QByteArray() : traytest::fileHash(out);

    const TrayDrawOutcome outcome = drawTrayLayout(taban, holes, sheet, {0, 0, 0}, templatePath,
                                                   out);
    QVERIFY(!outcome.saved);
    QVERIFY2(outcome.reason.contains(reasonHolds), qPrintable(outcome.reason));
    // Only the save comes after the holes; they stay counted.
    QCOMPARE(outcome.holes_total > 0, kind == u"unwritable");
    if (keepsOlder)
        QCOMPARE(traytest::fileHash(out), outBefore);
    else if (!out.isEmpty())
        QVERIFY(!QFile::exists(out));
    if (!pipe)
        QCOMPARE(traytest::fileHash(templatePath), templateBefore);
}

// A failure goes to the main log under the tray module's channel.
void TestTrayJob::failureLogged()
{
    const ScratchRunFolder folder;
    kolmira::log::resetForTests();
    QVERIFY(kolmira::log::setup_logging(folder.path(u"Log"_s)).fileOpen);
    drawTrayLayout({1000, 100, 20, 70, 70, 1}, traytest::startHoles(), u"A4"_s, {0, 0, 0},
                   trayTemplatePath(), folder.path(u"x.dxf"_s));
    kolmira::log::resetForTests();
    QFile log(folder.path(u"Log/dcmain.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(u" - module_tb - ERROR - 绘制塔板时出错: "_s), qPrintable(text));
}

// A new drawing while the template is missing: the reason names the
// template, not a save over it (two missing files are not one file).
void TestTrayJob::newDrawingWithoutTemplate()
{
    const ScratchRunFolder folder(false);
    const QString out = folder.path(u"新图.dxf"_s);
    const TrayDrawOutcome outcome = drawTrayLayout(traytest::startTaban(), traytest::startHoles(),
                                                   u"A4"_s, {0, 0, 0}, trayTemplatePath(), out);
    QVERIFY(!outcome.saved);
    QVERIFY2(outcome.reason.contains(u"c-tb.dxf"_s), qPrintable(outcome.reason));
    QVERIFY(!QFile::exists(out));
}

// The records the page hands over: lengths as their texts spell them, the
// equilateral entries equal, empty hole fields 0, pieces 1 for "整块式".
void TestTrayJob::formRead()
{
    TrayForm form;
    form.D = u"1000"_s;
    form.Wc = u" 50 "_s;
    form.Wd = u"1.5e2"_s;
    form.Ws = u"７０"_s;
    form.WsPrime = u"80"_s;
    form.pieces = u"整块式"_s;
    form.arrangement = u"正三角叉排"_s;
    form.d0 = u"5"_s;
    form.t = u"25"_s;
    form.holeCat = u"B"_s;
    const TabanConf taban = readTabanConf(form);
    QCOMPARE(taban.D, 1000.0);
    QCOMPARE(taban.Wc, 50.0);
    QCOMPARE(taban.Wd, 150.0);
    QCOMPARE(taban.Ws1, 70.0);
    QCOMPARE(taban.Ws2, 80.0);
    QCOMPARE(taban.taban_kuaishu, 1);
    const HolesConf holes = readHolesConf(form);
    QCOMPARE(holes.arrangement, u"正三角叉排"_s);
    for (const EquilateralHoles &e : {holes.staggered, holes.inLine}) {
        QCOMPARE(e.hole_space, 25.0);
        QCOMPARE(e.hole_diameter, 5.0);
        QCOMPARE(e.hole_cat, u"B"_s);
    }
    QCOMPARE(holes.isosceles.hole_diameter, 5.0);
    QCOMPARE(holes.isosceles.row_space, 0.0);
    QCOMPARE(holes.isosceles.col_space, 0.0);
    QCOMPARE(holes.isosceles.hole_cat, u"B"_s);

    form.pieces = u"5"_s;
    QCOMPARE(readTabanConf(form).taban_kuaishu, 5);
    for (const auto &[field, text] :
         {std::pair{&TrayForm::Wd, u"无实数解"_s}, std::pair{&TrayForm::D, u""_s},
          std::pair{&TrayForm::Wc, u"nan"_s}, std::pair{&TrayForm::pieces, u"3.0"_s}}) {
        TrayForm bad = form;
        bad.*field = text;
        QVERIFY_THROWS_EXCEPTION(FormReadError, readTabanConf(bad));
    }
    TrayForm blanks = form;
    blanks.tPrime = u" "_s; // not empty: read as a number
    QVERIFY_THROWS_EXCEPTION(FormReadError, readHolesConf(blanks));
}

void TestTrayJob::threadSignals_data()
{
    QTest::addColumn<TabanConf>("taban");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << traytest::startTaban() << true;
    QTest::newRow("refused") << TabanConf{1000, 100, 20, 70, 70, 1} << false;
}

// start_signal first, then one outcome; what the page reads is on the job.
void TestTrayJob::threadSignals()
{
    QFETCH(TabanConf, taban);
    QFETCH(bool, saved);
    const ScratchRunFolder folder;
    const QString out = folder.path(u"塔板布置图.dxf"_s);
    tbCADThread job(taban, traytest::startHoles(), out, u"A4"_s);
    QCOMPARE(job.holes_total(), 0);
    QStringList order;
    connect(&job, &tbCADThread::start_signal, this, [&] { order << u"start"_s; });
    connect(&job, &tbCADThread::draw_successed_signal, this, [&] { order << u"successed"_s; });
    connect(&job, &tbCADThread::draw_failed_signal, this, [&] { order << u"failed"_s; });
    QSignalSpy finished(&job, &QThread::finished);
    job.start();
    QVERIFY(finished.wait(30000));
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, (QStringList{u"start"_s, saved ? u"successed"_s : u"failed"_s}));
    QCOMPARE(job.savedPath(), saved ? out : QString());
    QCOMPARE(job.failureReason().isEmpty(), saved);
    if (saved)
        QCOMPARE(census(out).circles, job.holes_total() + 1);
    else
        QVERIFY(!QFile::exists(out));

    // Constructed without a sheet: A1, centred on the origin.
    const tbCADThread plain(taban, traytest::startHoles(), out);
    QCOMPARE(plain.sheetsize(), u"A1"_s);
    QCOMPARE(plain.center(), (cad::Point3{0, 0, 0}));
}

// The opening job reads a saved drawing for the viewer; anything but a
// regular file is no file.
void TestTrayJob::viewerJob()
{
    const ScratchRunFolder folder;
    const QString out = folder.path(u"塔板布置图.dxf"_s);
    const TrayDrawOutcome drawn = drawTrayLayout(traytest::startTaban(), traytest::startHoles(),
                                                 u"A4"_s, {0, 0, 0}, trayTemplatePath(), out);
    QVERIFY(drawn.saved);
    for (const QString &path : {out, folder.path(u"zelbo"_s), QString()}) {
        tbOPENDRAWPIC job(path);
        QSignalSpy start(&job, &tbOPENDRAWPIC::open_drawpic_start);
        QSignalSpy done(&job, &tbOPENDRAWPIC::open_drawpic_sucessed);
        QSignalSpy nofile(&job, &tbOPENDRAWPIC::open_drawpic_nofile);
        job.start();
        QVERIFY(job.wait(30000));
        QCOMPARE(start.size(), 1);
        QCOMPARE(done.size(), path == out ? 1 : 0);
        QCOMPARE(nofile.size(), path == out ? 0 : 1);
        if (path == out) {
            const std::unique_ptr<cad::Document> doc = job.takeDocument();
            QVERIFY(doc);
            int circles = 0;
            for (cad::Entity *e : doc->modelSpace().entities())
                circles += e->as<cad::Circle>() ? 1 : 0;
            QCOMPARE(circles, drawn.holes_total + 1);
        }
    }
}

// The saved drawings and planted crossings as the independent reader
// (ezdxf) reads them.
class TestTrayJobReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedDrawingReadByEzdxf_data() { addSavedDrawingRows(testShard()); }
    void savedDrawingReadByEzdxf();
    void ezdxfCrossings_data();
    void ezdxfCrossings();
};

void TestTrayJobReaders::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate(u"c-tb.dxf"_s)),
             qPrintable(u"template missing: "_s + runTemplate(u"c-tb.dxf"_s)));
    if (!ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
}

// The saved drawing passes the audit; ezdxf reads every dimension text clear
// of the drawing and at its style's height, none too small to print.
void TestTrayJobReaders::savedDrawingReadByEzdxf()
{
    QFETCH(TabanConf, taban);
    QFETCH(HolesConf, holes);
    QFETCH(QString, sheet);

    const ScratchRunFolder folder;
    const QString out = folder.path(u"塔板布置图.dxf"_s);
    const TrayDrawOutcome outcome = drawTrayLayout(taban, holes, sheet, {0, 0, 0},
                                                   trayTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    const QString problems = auditProblems(out);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QString error;
    const QString crossed = traytest::ezdxfDimensionTextsCrossed(out, &error);
    QVERIFY2(!crossed.isNull(), qPrintable(error));
    QVERIFY2(crossed.trimmed().isEmpty(), qPrintable(crossed));
    const QString heights = ezdxfDimensionHeightProblems(out, smallestSheetText, &error);
    QVERIFY2(!heights.isNull(), qPrintable(error));
    QVERIFY2(heights.isEmpty(), qPrintable(heights));
}

void TestTrayJobReaders::ezdxfCrossings_data()
{
    QTest::addColumn<Planted>("plant"); // around a dimension's text, as the reader boxes it
    QTest::addColumn<QStringList>("crossedBy");
    const TestShard shard = testShard();
    int rows = 0;
    const auto row = [&](const char *name, const Planted &plant, const QStringList &crossedBy) {
        if (shard.holds(rows++))
            QTest::newRow(name) << plant << crossedBy;
    };

    // A hole centred at (ex, ey) of the text box (-1 to 1 from its middle
    // to its edges) moved by (dx, dy) text heights, of r heights.
    const auto hole = [](double ex, double ey, double dx, double dy, double r) {
        return Planted([=](cad::Block &ms, const cad::Extents &t) {
            const double h = t.height();
            ms.addCircle(t.center()
                             + cad::Point3{ex * t.width() / 2 + dx * h, ey * h / 2 + dy * h, 0},
                         r * h);
        });
    };
    row("clear", Planted([](cad::Block &, const cad::Extents &) {}), {});
    row("a hole over the edge, its centre outside", hole(1, 0, 0.5, 0, 0.8), {u"CIRCLE"_s});
    row("a hole inside the text", hole(0, 0, 0, 0, 0.2), {u"CIRCLE"_s});
    row("a ring around the text", hole(0, 0, 0, 0, 4), {});
    row("a hole beside, its box apart", hole(1, 0, 1, 0, 0.4), {});
    // Its box takes in the corner; the circle passes it by 0.2 heights.
    row("a hole off the corner, its box over the text", hole(1, 1, 1, 1, 1.2), {});
    row("a line through the text", Planted([](cad::Block &ms, const cad::Extents &t) {
            ms.addLine(t.center() - cad::Point3{0, 2 * t.height(), 0},
                       t.center() + cad::Point3{0, 2 * t.height(), 0});
        }),
        {u"LINE"_s});
    row("another dimension's line through the text",
        Planted([](cad::Block &ms, const cad::Extents &t) {
            // Its first extension line runs down through the text.
            const cad::Point3 c = t.center();
            ms.addDimAligned(c + cad::Point3{0, 2 * t.height(), 0},
                             c + cad::Point3{30, 2 * t.height(), 0},
                             c + cad::Point3{15, -3 * t.height(), 0});
        }),
        {u"DIMENSION"_s});
}

// The independent reader's crossing check skips what cannot reach a text:
// it still finds every crossing, and reports nothing that only comes near.
void TestTrayJobReaders::ezdxfCrossings()
{
    QFETCH(Planted, plant);
    QFETCH(QStringList, crossedBy);
    auto doc = traytest::makeDocument();
    cad::Block &ms = doc->modelSpace();
    cad::AlignedDimension *d = ms.addDimAligned({0, 0, 0}, {40, 0, 0}, {20, -10, 0});
    const ScratchRunFolder folder;
    const QString file = folder.path(u"planted.dxf"_s);
    doc->saveAs(file);

    // The text's box as the check takes it: ezdxf's, shrunk by 5% about its
    // middle (ezdxf's font metrics are not the engine's).
    QString error;
    const QStringList box = runPython(uR"(
import sys, ezdxf
from ezdxf import bbox
d = [e for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxftype() == 'DIMENSION'][0]
b = bbox.extents([v for v in d.virtual_entities() if v.dxftype() in ('MTEXT', 'TEXT')])
c, s = b.center, b.size * 0.95 / 2
print(c.x - s.x, c.y - s.y, c.x + s.x, c.y + s.y)
)"_s,
                                      {file}, &error)
                                .split(u' ', Qt::SkipEmptyParts);
    QVERIFY2(box.size() == 4, qPrintable(error));
    cad::Extents text;
    text.add({box[0].toDouble(), box[1].toDouble(), 0});
    text.add({box[2].toDouble(), box[3].toDouble(), 0});
    QVERIFY(text.width() > 0 && text.height() > 0);

    plant(ms, text);
    // Holes far from the text, as a tray has them, to be skipped.
    for (int i = 0; i < 400; ++i)
        ms.addCircle({200.0 + i % 20, 200.0 + i / 20, 0}, 0.3);
    doc->saveAs(file);
    const QString read = traytest::ezdxfDimensionTextsCrossed(file, &error);
    QVERIFY2(!read.isNull(), qPrintable(error));
    QStringList found; // what crosses the first dimension's text
    for (const QString &line : read.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(u" crossed by "_s);
        QVERIFY2(at > 0, qPrintable(line));
        if (line.startsWith(d->measurementText() + u" ("_s))
            found << line.mid(at + 12).section(u' ', 0, 0);
    }
    QCOMPARE(found, crossedBy);
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestTrayJob, TestTrayJobReaders)
#include "tst_tray_job.moc"
