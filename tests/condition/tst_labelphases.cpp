// SPDX-License-Identifier: GPL-3.0-or-later
// The label placement's phases, each run alone on a small scene drawn in
// code: what the scene holds, and a tag moved clear of a text, a circle or a
// line it was put on, as its own phase places it.
#include "draw_testdoc.h"
#include "jobtestsupport.h"

#include "condition/job/labelphases.h"

#include "support/traynumberrule.h"

#include "cad/dimensiontext.h"

#include <QtTest>

#include <optional>

using namespace kolmira::condition;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

class TestLabelPhases : public QObject
{
    Q_OBJECT

private slots:
    void sceneSortsTheDrawing();
    void tagClearOfWhatItStoodOn_data();
    void tagClearOfWhatItStoodOn();
    void chainTextOffACallout_data();
    void chainTextOffACallout();
    void trayNumbersByRule_data();
    void trayNumbersByRule();
};

namespace {

// A typical column's context on an empty sheet at full size, for a phase
// to run on what the test draws.
struct Sheet
{
    std::unique_ptr<cad::Document> doc = drawtest::makeDocument();
    cad::Application acad;
    const ConditionDiagramParams p = kolmira::condition::test::typicalColumn();
    cad::Block &ms = doc->modelSpace();
    DrawingContext ctx = [this] {
        DrawingContext c{.acad = acad, .doc = *doc, .model_space = ms, .p = p};
        c.SCfactor = 1;
        return c;
    }();
};

cad::MText *label(cad::Block &ms, cad::Point3 at, const QString &text)
{
    cad::MText *t = ms.addMText(at, 0, text);
    t->setLayer(drawtest::texts());
    t->setHeight(labelPaperHeight);
    return t;
}

} // namespace

void TestLabelPhases::sceneSortsTheDrawing()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    label(ms, {0, 0, 0}, u"M1"_s);
    label(ms, {20, 0, 0}, u"12"_s);
    cad::MText *frameText = label(ms, {40, 0, 0}, u"N1"_s);
    label(ms, {60, 0, 0}, u"说明"_s); // a text, not a label
    ms.addCircle({0, -30, 0}, 9)->setLayer(drawtest::outline());
    ms.addMLeader({0, -60, 0}, {30, -50, 0});

    const LabelScene scene = collectLabelScene(ctx, {frameText});
    QCOMPARE(scene.labels.size(), 2);
    QCOMPARE(scene.leaders.size(), 1);
    QCOMPARE(scene.manholes.size(), std::size_t(1));
    QVERIFY(scene.diameters.isEmpty());
}

void TestLabelPhases::tagClearOfWhatItStoodOn_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a text over it") << u"text"_s;
    QTest::newRow("a circle around it") << u"circle"_s;
    QTest::newRow("a line through it") << u"line"_s;
}

void TestLabelPhases::tagClearOfWhatItStoodOn()
{
    QFETCH(QString, obstacle);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    cad::MText *tag = label(ms, {0, 0, 0}, u"L1"_s);
    const cad::Extents start = labels::readerBox(*tag);
    cad::MText *text = nullptr;
    if (obstacle == u"text")
        text = label(ms, {1, -1, 0}, u"说明"_s);
    else if (obstacle == u"circle")
        ms.addCircle(start.center(), 12)->setLayer(drawtest::outline());
    else
        ms.addLine({-10, start.center().y, 0}, {20, start.center().y, 0})
            ->setLayer(drawtest::outline());

    LabelScene scene = collectLabelScene(ctx, {});
    QCOMPARE(scene.labels.size(), 1);
    // A tray number's leader placed before, far off: the diameters after
    // still keep off it.
    scene.trayLeaders.push_back({{-200, -100, 0}, {-220, -100, 0}});
    placeTagsAndTrayNumbers(ctx, scene);
    const cad::Extents box = labels::readerBox(*tag);
    QVERIFY(scene.crowded.isEmpty());
    QCOMPARE(scene.trayLeaders.size(), std::size_t(1));
    if (text)
        QVERIFY(!labels::overlap(box, labels::readerBox(*text)));
    else if (obstacle == u"circle")
        QVERIFY(!labels::meetsDisc(start.center(), 12, box));
    else
        QVERIFY(!labels::crosses({-10, start.center().y, 0}, {20, start.center().y, 0}, box));
    // Moved no further than it had to go.
    QVERIFY(cad::distance2(box.center(), start.center()) < 30 * 30);
}

void TestLabelPhases::chainTextOffACallout_data()
{
    // What a call-out puts on the middle text of a chain of three.
    QTest::addColumn<QString>("callout");
    QTest::addColumn<bool>("moves");
    QTest::newRow("its leader through the text") << u"leader"_s << true;
    QTest::newRow("its number on the text") << u"number"_s << true;
    QTest::newRow("its leader below the chain") << u"below"_s << false;
}

void TestLabelPhases::chainTextOffACallout()
{
    QFETCH(QString, callout);
    QFETCH(bool, moves);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    // A chain 25 mm a span, its line at x = 20, its texts left of it.
    for (int i = 0; i < 3; ++i) {
        cad::Dimension *d = ms.addDimAligned({0, -25.0 * i, 0}, {0, -25.0 * (i + 1), 0}, {20, 0, 0});
        d->setLayer(drawtest::dims());
        ctx.heightChain << d;
    }
    cad::Dimension &middle = *ctx.heightChain[1];
    const cad::Point3 before = middle.geometry().textMiddle;
    const cad::Extents text = cad::readerDimensionTextBox(middle);

    LabelScene scene = collectLabelScene(ctx, {});
    QCOMPARE(scene.chain.size(), std::size_t(3));
    std::optional<labels::Segment> path;
    std::optional<cad::Extents> number;
    if (callout == u"leader")
        path = labels::Segment{{2, text.center().y, 0}, {40, text.center().y, 0}};
    else if (callout == u"below")
        path = labels::Segment{{2, -90, 0}, {40, -90, 0}};
    else
        number = labels::moved(cad::Extents({-2, -2.5, 0}, {2, 2.5, 0}), text.center());
    if (path) {
        scene.calloutPaths.push_back(*path);
        scene.clear.addSegment(path->a, path->b);
    }
    if (number) {
        scene.calloutBoxes.push_back(*number);
        scene.clear.addBox(*number);
    }
    placeCrossedChainTexts(scene);

    const cad::DimensionGeometry g = middle.geometry();
    QCOMPARE(cad::distance2(g.textMiddle, before) > 1e-9, moves);
    if (!moves)
        return;
    const cad::Extents box = cad::readerDimensionTextBox(middle);
    if (path)
        QVERIFY(!labels::crosses(path->a, path->b, box));
    if (number)
        QVERIFY(!labels::overlap(*number, box));
    // Tied to its span by a leader that runs through no other text.
    QVERIFY(g.hasTextLeader);
    for (const int other : {0, 2}) {
        const cad::Dimension &o = *ctx.heightChain[other];
        QVERIFY(!labels::overlap(box, cad::readerDimensionTextBox(o)));
        QVERIFY(!labels::crosses(g.textLeader[0], g.textLeader[1], cad::dimensionTextBox(o)));
        QVERIFY(!o.textPosition());
    }
    QVERIFY(cad::distance2(g.textMiddle, before) < 30 * 30);
}

void TestLabelPhases::trayNumbersByRule_data()
{
    // Trays from the top down in a shell 16 mm wide on the sheet; the
    // numbers start in their spaces, right of the axis.
    QTest::addColumn<int>("trays");
    QTest::addColumn<double>("pitch");     // between trays, sheet mm
    QTest::addColumn<bool>("spacesTaken"); // a line across every tray space
    QTest::addColumn<int>("outside");      // numbers beside the shell; -1: named as crowded
    QTest::newRow("room in every space") << 4 << 8.0 << false << 0;
    // Tray 1's space is the top space, taller: its number stays inside.
    QTest::newRow("every space taken, trays far apart") << 4 << 8.0 << true << 3;
    QTest::newRow("trays closer than a number is high") << 12 << 2.0 << true << 11;
    QTest::newRow("five columns only just") << 12 << 1.4 << true << 11;
    // Five columns would stand, but the leaders between their numbers less
    // than a quarter of a millimetre apart.
    QTest::newRow("leaders too close between five columns") << 12 << 1.2 << true << -1;
    QTest::newRow("closer than five columns can stand") << 12 << 0.9 << true << -1;
}

// Each number in its own space, or beside the shell level with its line,
// all on one side, each tied to its tray by a leader that meets nothing, as
// the checkers read the sheet; where the trays stand closer than five columns
// of numbers, the numbers are named and stay.
void TestLabelPhases::trayNumbersByRule()
{
    QFETCH(int, trays);
    QFETCH(double, pitch);
    QFETCH(bool, spacesTaken);
    QFETCH(int, outside);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    // At 1:100, the drawing already reduced: the trays' levels in model
    // millimetres, what is drawn in sheet millimetres.
    ctx.SCfactor = 100;
    ctx.heights.R = 800;
    const double R = ctx.heights.R / 100;
    const double wall = (ctx.heights.R + ctx.p.bhsj.cylinder_th()) / 100;
    const double top = -ctx.p.HD / 100;
    QList<cad::MText *> numbers;
    kolmira::test::TrayNumberRules rules;
    for (int N = 1; N <= trays; ++N) {
        const double level = top - (N - 1) * pitch;
        TrayPass tray;
        tray.N = N;
        tray.level = level * 100;
        tray.gap = pitch * 100;
        ctx.heights.trays.push_back(tray);
        ms.addLine({-R, level, 0}, {R, level, 0})->setLayer(drawtest::outline());
        if (spacesTaken)
            ms.addLine({-R, level + pitch / 2, 0}, {R, level + pitch / 2, 0})
                ->setLayer(drawtest::outline());
        numbers << label(ms, {0.3, level + pitch - 0.5, 0}, QString::number(N));
        rules.levels << level;
        rules.ups << (N == 1 ? 0.0 : level + pitch);
    }
    for (const double x : {-wall, wall})
        ms.addLine({x, 10, 0}, {x, top - trays * pitch - 10, 0})->setLayer(drawtest::outline());
    const std::vector<cad::Point3> before = [&] {
        std::vector<cad::Point3> at;
        for (const cad::MText *t : numbers)
            at.push_back(t->insertionPoint());
        return at;
    }();

    LabelScene scene = collectLabelScene(ctx, {});
    placeTrayNumbers(ctx, scene, numbers);
    if (outside < 0) {
        QVERIFY(!scene.crowded.isEmpty());
        for (std::size_t i = 0; i < before.size(); ++i)
            if (scene.crowded.contains(QString::number(i + 1)))
                QCOMPARE(numbers[qsizetype(i)]->insertionPoint(), before[i]);
        return;
    }
    QVERIFY2(scene.crowded.isEmpty(), qPrintable(scene.crowded.join(u' ')));
    rules.inner = R;
    rules.wall = wall;
    rules.height = labelPaperHeight;
    rules.textLayer = drawtest::texts();
    const QStringList findings = kolmira::test::trayNumberFindings(ms, rules);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    int beside = 0;
    for (const cad::MText *t : numbers)
        beside += labels::readerBox(*t).max().x < -wall ? 1 : 0;
    QCOMPARE(beside, outside);
}

QTEST_MAIN(TestLabelPhases)
#include "tst_labelphases.moc"
