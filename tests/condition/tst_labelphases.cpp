// SPDX-License-Identifier: GPL-3.0-or-later
// The label placement's phases, each run alone on a small scene drawn in
// code: what the scene holds, and a tag moved clear of a text, a circle or a
// line it was put on, as its own phase places it.
#include "draw_testdoc.h"
#include "jobtestsupport.h"

#include "condition/job/labelphases.h"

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
    placeTagsAndTrayNumbers(ctx, scene);
    const cad::Extents box = labels::readerBox(*tag);
    QVERIFY(scene.crowded.isEmpty());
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
        cad::Dimension *d = ms.addDimAligned({0, -25.0 * i, 0}, {0, -25.0 * (i + 1), 0},
                                             {20, 0, 0});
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

QTEST_MAIN(TestLabelPhases)
#include "tst_labelphases.moc"
