// SPDX-License-Identifier: GPL-3.0-or-later
// The label placement's phases, each run alone on a small scene drawn in
// code: what the scene holds, and a tag moved clear of a text, a circle or a
// line it was put on, as its own phase places it.
#include "draw_testdoc.h"
#include "jobtestsupport.h"

#include "condition/job/labelphases.h"

#include <QtTest>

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
};

namespace {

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
    auto doc = drawtest::makeDocument();
    cad::Application acad;
    const ConditionDiagramParams p = kolmira::condition::test::typicalColumn();
    cad::Block &ms = doc->modelSpace();
    DrawingContext ctx{.acad = acad, .doc = *doc, .model_space = ms, .p = p};
    ctx.SCfactor = 1;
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
    auto doc = drawtest::makeDocument();
    cad::Application acad;
    const ConditionDiagramParams p = kolmira::condition::test::typicalColumn();
    cad::Block &ms = doc->modelSpace();
    DrawingContext ctx{.acad = acad, .doc = *doc, .model_space = ms, .p = p};
    ctx.SCfactor = 1;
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

QTEST_MAIN(TestLabelPhases)
#include "tst_labelphases.moc"
