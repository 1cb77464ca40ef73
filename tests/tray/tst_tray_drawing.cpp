// SPDX-License-Identifier: GPL-3.0-or-later
// The tray layout's fixed drawing: the scale choice, the primitives, the
// outline with its joints and dimensions, their texts kept clear of the
// drawing, the reduction to the sheet and the title block, each drawn into a
// model space made in code.
#include "traytestsupport.h"

#include "tray/check/trayscale.h"
#include "tray/drawing/dimensiontexts.h"
#include "tray/drawing/drawingerror.h"
#include "tray/drawing/outline.h"
#include "tray/drawing/primitives.h"
#include "tray/drawing/scaling.h"
#include "tray/drawing/titleblock.h"

#include "cad/dxf.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace kolmira::tray;
using namespace kolmira::test;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

// Checks the tray drawing one step at a time: choosing a scale, drawing primitives and the
// outline, moving dimension texts, shrinking model space and filling the frame. Apart from the two
// sheet-choice tests, each run builds its own document, so nothing carries over between rows or
// tests. Most results are compared as text rows from drawn() or by index in model space, which
// makes the order of creation part of what is checked. Refusals are checked by exception type:
// DrawingError for the drawing's own rules, cad::CadError for what the engine lacks.
class TestTrayDrawing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and pairs a slot with its table by the _data suffix.
    // Renaming one of a pair without the other leaves the test without its rows.
    void scaleFactor_data();
    void scaleFactor();
    void textHeight_data();
    void textHeight();
    void reduction();

    void primitives();

    void outline();
    void joints_data();
    void joints();
    void jointGap_data();
    void jointGap();
    void unequalZones();
    void outlineRefused_data();
    void outlineRefused();
    void textHeightPass();
    void centreLines_data();
    void centreLines();
    void dimensionTexts_data();
    void dimensionTexts();
    void apartTextsTied_data();
    void apartTextsTied();

    void titleBlock_data();
    void titleBlock();
    void titleBlockTexts();
    void titleBlockRefused_data();
    void titleBlockRefused();
};

// The A4 rows fit one rule: length / factor / 280 must lie within 0.15 to 0.6, both ends included,
// and the smallest such factor wins. For 840, 840 / 5 = 168 and 168 / 280 = 0.6, so 5 still fits.
// For 83, 83 / 2 = 41.5 falls just under 0.15 × 280 = 42, so the fallback 50 is taken.
void TestTrayDrawing::scaleFactor_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("factor"); // 0: no factor (unknown sheet)

    QTest::newRow("A4 840: 5 at exactly 0.6") << u"A4"_s << 840.0 << 5;
    QTest::newRow("A4 84: 2 at exactly 0.15") << u"A4"_s << 84.0 << 2;
    QTest::newRow("A4 83: too short, 50") << u"A4"_s << 83.0 << 50;
    QTest::newRow("A4 11760: 70 at exactly 0.6") << u"A4"_s << 42.0 * 280 << 70;
    QTest::newRow("A4 11761: too long, 50 not 70") << u"A4"_s << 42.0 * 280 + 1 << 50;
    // On a known sheet, a length that gives no usable ratio still yields 50, and so does NaN, for
    // which every ordered comparison is false. Only an unknown sheet name yields no factor at all.
    QTest::newRow("zero length") << u"A2"_s << 0.0 << 50;
    QTest::newRow("negative length") << u"A2"_s << -100.0 << 50;
    QTest::newRow("nan length") << u"A2"_s << std::numeric_limits<double>::quiet_NaN() << 50;
    QTest::newRow("D 1000 on A1") << u"A1"_s << 1250.0 << 4;
    QTest::newRow("D 1000 on A2") << u"A2"_s << 1250.0 << 4;
    QTest::newRow("D 1000 on A3") << u"A3"_s << 1250.0 << 6;
    QTest::newRow("D 1000 on A4") << u"A4"_s << 1250.0 << 8;
    // The length is 1.25 × D in the rows named after a diameter. Here 5000 / 30 = 166.7 stays
    // under the A4 limit of 168.
    QTest::newRow("D 4000 on A4") << u"A4"_s << 5000.0 << 30;
    QTest::newRow("A5") << u"A5"_s << 1250.0 << 0;
    QTest::newRow("lower case a4") << u"a4"_s << 1250.0 << 0;
    QTest::newRow("no sheet") << QString() << 1250.0 << 0;
}

void TestTrayDrawing::scaleFactor()
{
    QFETCH(QString, sheet);
    QFETCH(double, length);
    QFETCH(int, factor);

    const std::optional<int> chosen = tb_choose_scfactor(sheet, length);
    // An empty result is folded to 0, which the table uses for an unknown sheet, so one comparison
    // covers both outcomes.
    QCOMPARE(chosen.value_or(0), factor);
    if (chosen) {
        // The fallback 50 passes through here as well, so it too has to be a listed factor with a
        // dimension style name of its own.
        QVERIFY(trayScaleFactors().contains(*chosen));
        QCOMPARE(dimensionStyleName(*chosen), u"tb1-"_s + QString::number(factor));
    }
}

void TestTrayDrawing::textHeight_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("height");
    QTest::newRow("A1") << u"A1"_s << 6.0;
    QTest::newRow("A2") << u"A2"_s << 4.0;
    QTest::newRow("A3") << u"A3"_s << 3.0;
    // 2.5 mm, the smallest text that reads in print.
    QTest::newRow("A4") << u"A4"_s << 2.5;
    // Unlike the scale choice, an unknown or empty sheet name is not refused here but gets 4.0,
    // the same height as A2.
    QTest::newRow("A5") << u"A5"_s << 4.0;
    QTest::newRow("empty") << QString() << 4.0;
}

void TestTrayDrawing::textHeight()
{
    QFETCH(QString, sheet);
    // QTEST takes the expected value straight from the current row's column, so no QFETCH of
    // height is needed.
    QTEST(tb_choose_text_height(sheet), "height");
}

// Everything in model space goes to 1/SCfactor about the base point, at the
// full double of the quotient; dimensions keep reading full size.
void TestTrayDrawing::reduction()
{
    // The document's dimension style has to carry the same factor as the reduction. The 1000 long
    // dimension shrinks to 1000 / 6, and the style's factor 6 brings its text back to 1000.
    auto doc = traytest::makeDocument(6);
    cad::Block &ms = doc->modelSpace();
    // An empty model space must be accepted without an error, while a factor of 0, tried at the
    // end, must raise DrawingError.
    tb_cad_scaling(ms, 6, {0, 0, 0}); // nothing to scale yet
    cad::Line *line = ms.addLine({1, 0, 0}, {600, -300, 0});
    cad::Circle *circle = ms.addCircle({60, 60, 0}, 6);
    cad::AlignedDimension *dim = ms.addDimAligned({0, 0, 0}, {0, 1000, 0}, {-100, 500, 0});
    tb_cad_scaling(ms, 6, {0, 0, 0});
    QCOMPARE(line->startPoint().x, 0.16666666666666666);
    QCOMPARE(line->endPoint(), (cad::Point3{100, -50, 0}));
    QCOMPARE(circle->center(), (cad::Point3{10, 10, 0}));
    QCOMPARE(circle->radius(), 1.0);
    QCOMPARE(dim->measurementText(), u"1000"_s);
    QVERIFY_THROWS_EXCEPTION(DrawingError, tb_cad_scaling(ms, 0, {0, 0, 0}));
}

void TestTrayDrawing::primitives()
{
    auto doc = traytest::makeDocument();
    cad::Block &ms = doc->modelSpace();
    cad::Line *line = add_line(ms, {100, 0, 0}, {0, 0, 0});
    QCOMPARE(line->layer(), traytest::current());
    // Changing the returned line and reading it back through item(0) shows that add_line hands out
    // the entity in model space itself, not a copy.
    line->setLayer(u"点划线"_s);
    QCOMPARE(ms.item(0)->layer(), u"点划线"_s);
    // The points are a 3-4-5 triangle, so the aligned length is a round 50. The rotated dimensions
    // further down use the same two points.
    cad::AlignedDimension *dim = add_dim_aliged(ms, {0, 0, 0}, {30, 40, 0}, {0, 50, 0});
    QCOMPARE(dim->layer(), traytest::current());
    QCOMPARE(dim->measurementText(), u"400"_s); // 50 × the style's factor 8

    tb_draw_centerline(ms, {0, -10, 0}, {0, 10, 0});
    tb_draw_annotation(ms, {0, 0, 0}, {10, 0, 0}, {5, 5, 0});
    tb_draw_dimrotatedannotation(ms, {0, 0, 0}, {30, 40, 0}, {0, -10, 0}, 0);
    tb_draw_dimrotatedannotation(ms, {0, 0, 0}, {30, 40, 0}, {0, -10, 0}, 90);
    // The first two objects, the plain line and the plain dimension, are left out of this listing.
    // The remaining four show the layers that the tb_ helpers set themselves, whereas add_line and
    // add_dim_aliged leave an object on the current layer.
    DRAW_COMPARE(drawn(*doc, 2), (QStringList{
                                     u"line 中心线 0,-10 -> 0,10"_s,
                                     u"dimaligned 标注 0,0 10,0 at 5,5"_s,
                                     u"dimrotated 标注 0,0 30,40 at 0,-10 rot 0π"_s,
                                     // 90 radians, not a quarter turn.
                                     u"dimrotated 标注 0,0 30,40 at 0,-10 rot 28.6479π"_s,
                                 }));
    // Item 4 is the dimension rotated by 0, so it measures only the 30 along x and not the 50
    // between the points. measurement() is the bare length, without the style's factor 8 that
    // measurementText() applies.
    QCOMPARE(ms.item(4)->as<cad::Dimension>()->measurement(), 30.0);
}

// D 1000, Wc 50, Wd 100, Ws 70: the 15 objects in their order.
void TestTrayDrawing::outline()
{
    auto doc = traytest::makeDocument();
    // The two values of 70 are the calming zones, left then right, the 1 before them is the number
    // of pieces and the last 2 is the text height. With radius 500 the downcomer lines stand at
    // 500 - 100 = 400 and end at y = √(500² - 400²) = 300. The calming lines stand at 400 - 70 =
    // 330.
    const TrayBase base = draw_tb_base(1000, 50, 100, doc->modelSpace(), {0, 0, 0}, *doc, 1, 70, 70,
                                       2);
    QCOMPARE(base.jiange, 10);
    // yy is the lower end of the left calming line on the dead-zone circle, hence negative: the
    // radius is 500 - 50 = 450 and √(450² - 330²) = 305.9412. The joints are placed as fractions
    // of it.
    QCOMPARE(base.yy, -std::sqrt(450.0 * 450.0 - 330.0 * 330.0));
    DRAW_COMPARE(drawn(*doc), (QStringList{
                                  u"circle 塔板 c 0,0 r 500"_s,
                                  u"line 塔板 400,-300 -> 400,300"_s,
                                  u"line 塔板 -400,-300 -> -400,300"_s,
                                  u"dimaligned 塔板 -400,300 -400,-300 at -610,0"_s,
                                  u"dimaligned 塔板 0,500 0,-500 at -750,0"_s,
                                  u"dimaligned 塔板 -500,0 -400,0 at -450,-250"_s,
                                  u"line 塔板 330,-305.9412 -> 330,305.9412"_s,
                                  u"line 塔板 -330,-305.9412 -> -330,305.9412"_s,
                                  u"dimaligned 塔板 -400,0 -330,0 at -365,-250"_s,
                                  u"dimaligned 塔板 400,0 330,0 at 365,-250"_s,
                                  u"dimaligned 塔板 0,-450 0,-500 at -50,-600"_s,
                                  u"arc 塔板 c 0,0 r 450 0.238π..0.762π"_s,
                                  u"arc 塔板 c 0,0 r 450 1.238π..1.762π"_s,
                                  // 3 mm past the circle at 1:8.
                                  u"line 点划线 -524,0 -> 524,0"_s,
                                  u"line 点划线 0,-524 -> 0,524"_s,
                              }));
    QStringList values;
    for (cad::Entity *e : doc->modelSpace().entities())
        if (auto *dim = e->as<cad::Dimension>()) {
            values << dim->measurementText();
            // The height has to come from the style and not from each dimension, so a later change
            // to the style still reaches all of them.
            QCOMPARE(dim->textHeight(), 2.0);
            QVERIFY(!dim->hasTextHeightOverride());
        }
    QCOMPARE(doc->activeDimStyle().textHeight(), 2.0);
    // The style reads ×8: the drawing is reduced by 1/8 afterwards.
    QCOMPARE(values, (QStringList{u"4800"_s, u"8000"_s, u"800"_s, u"560"_s, u"560"_s, u"400"_s}));
}

void TestTrayDrawing::joints_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<QStringList>("joints");

    const QString line = u"line 塔板 330,%1 -> -330,%1"_s;
    QTest::newRow("one piece") << 1 << QStringList();
    QTest::newRow("3 pieces") << 3
                              << QStringList{line.arg(u"-152.9706"_s), line.arg(u"-162.9706"_s),
                                             line.arg(u"152.9706"_s), line.arg(u"162.9706"_s)};
    QTest::newRow("4 pieces") << 4
                              << QStringList{line.arg(u"-244.7529"_s), line.arg(u"-254.7529"_s),
                                             line.arg(u"244.7529"_s),  line.arg(u"254.7529"_s),
                                             line.arg(u"5"_s),         line.arg(u"-5"_s)};
    QTest::newRow("5 pieces") << 5
                              << QStringList{line.arg(u"-244.7529"_s), line.arg(u"-254.7529"_s),
                                             line.arg(u"244.7529"_s),  line.arg(u"254.7529"_s),
                                             line.arg(u"-122.3765"_s), line.arg(u"-132.3765"_s),
                                             line.arg(u"122.3765"_s),  line.arg(u"132.3765"_s)};
    // Piece counts without a joint pattern are not refused; the outline is drawn as if in one
    // piece.
    QTest::newRow("2 pieces: none") << 2 << QStringList();
    QTest::newRow("6 pieces: none") << 6 << QStringList();
}

// The joint lines come after the arcs and before the centre lines.
void TestTrayDrawing::joints()
{
    QFETCH(int, pieces);
    QFETCH(QStringList, joints);
    auto doc = traytest::makeDocument();
    const TrayBase base = draw_tb_base(1000, 50, 100, doc->modelSpace(), {0, 0, 0}, *doc, pieces,
                                       70, 70, 2);
    QCOMPARE(base.jiange, 10);
    const QStringList rows = drawn(*doc);
    // The 15 objects of the one-piece outline stay as they are. The first 13, up to the two arcs,
    // precede the joints, and the two centre lines follow them, so an index past 12 depends on the
    // number of pieces.
    QCOMPARE(rows.size(), 15 + joints.size());
    DRAW_COMPARE(rows.mid(13, joints.size()), joints);
    QVERIFY(rows.at(13 + joints.size()).startsWith(u"line 点划线"_s));
}

// The gap grows in steps with the diameter. 3000 still has 10 and 5000 still has 15, which pins
// the lower side of both steps.
void TestTrayDrawing::jointGap_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<int>("jiange");
    QTest::newRow("D 3000") << 3000.0 << 10;
    QTest::newRow("D 3100") << 3100.0 << 15;
    QTest::newRow("D 5000") << 5000.0 << 15;
    QTest::newRow("D 5002") << 5002.0 << 20;
}

void TestTrayDrawing::jointGap()
{
    QFETCH(double, D);
    auto doc = traytest::makeDocument();
    // Wd grows with D so that the proportions stay drawable, and three pieces are asked for so
    // that the gap is actually used.
    const TrayBase base = draw_tb_base(D, 50, 0.15 * D, doc->modelSpace(), {0, 0, 0}, *doc, 3, 70,
                                       70, 2);
    QTEST(base.jiange, "jiange");
}

// Unequal calming zones: the joints follow the left line, the arcs end on
// both lines.
void TestTrayDrawing::unequalZones()
{
    auto doc = traytest::makeDocument();
    // Ws1 = 80 belongs to the left line and Ws2 = 100 to the right one. The downcomer lines stand
    // at 800 - 200 = 600, so the calming lines are at -(600 - 80) = -520 and 600 - 100 = 500.
    // Swapping the two arguments would mirror the drawing.
    const TrayBase base = draw_tb_base(1600, 60, 200, doc->modelSpace(), {0, 0, 0}, *doc, 3, 80,
                                       100, 2);
    QCOMPARE(base.yy, -std::sqrt(740.0 * 740.0 - 520.0 * 520.0));
    const QStringList rows = drawn(*doc);
    DRAW_COMPARE(rows.mid(6, 2), (QStringList{u"line 塔板 500,-545.5273 -> 500,545.5273"_s,
                                              u"line 塔板 -520,-526.4979 -> -520,526.4979"_s}));
    // Rows 13 and 15 are the first line of each joint pair. Their height is half of the left
    // line's 526.4979, although they also reach the right line, whose ends are at 545.5273.
    QCOMPARE(rows.at(13), u"line 塔板 500,-263.2489 -> -520,-263.2489"_s);
    QCOMPARE(rows.at(15), u"line 塔板 500,263.2489 -> -520,263.2489"_s);
    // Items 11 and 12 are the two arcs. Both run counterclockwise, the upper from the right line
    // to the left and the lower from the left back to the right, so start and end cannot be
    // exchanged.
    const auto *upper = doc->modelSpace().item(11)->as<cad::Arc>();
    const auto *lower = doc->modelSpace().item(12)->as<cad::Arc>();
    QVERIFY(upper && lower);
    const auto close = [](cad::Point3 a, cad::Point3 b) { return cad::distance2(a, b) < 1e-9; };
    QVERIFY(close(upper->startPoint(), {500, 545.5272678794342, 0}));
    QVERIFY(close(upper->endPoint(), {-520, 526.4978632435274, 0}));
    QVERIFY(close(lower->startPoint(), {-520, -526.4978632435274, 0}));
    QVERIFY(close(lower->endPoint(), {500, -545.5272678794342, 0}));
}

// Ws1 is blamed as 溢流堰前 and Ws2 as 进口堰后. In the first row both lines stand at 500 - 20 - 70 = 410,
// outside the dead-zone circle of radius 400, and the message has to name the right one. In the
// second row Ws2 = 90 brings the right line in to 390, which leaves only the left one to blame.
void TestTrayDrawing::outlineRefused_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("Wc");
    QTest::addColumn<double>("Wd");
    QTest::addColumn<double>("Ws1");
    QTest::addColumn<double>("Ws2");
    QTest::addColumn<QString>("names");

    // Wd + Ws' < Wc: the right calming line stops short of the dead-zone circle.
    QTest::newRow("right line misses") << 1000.0 << 100.0 << 20.0 << 70.0 << 70.0 << u"进口堰后"_s;
    QTest::newRow("left line misses") << 1000.0 << 100.0 << 20.0 << 70.0 << 90.0 << u"溢流堰前"_s;
    // The left line would land at 400 - 1000 = -600, past the opposite side of the circle of
    // radius 450, so the distance from the centre has to be checked in both directions.
    QTest::newRow("zone past the far side")
        << 1000.0 << 50.0 << 100.0 << 1000.0 << 70.0 << u"溢流堰前"_s;
    QTest::newRow("downcomer wider than the tray")
        << 1000.0 << 50.0 << 1001.0 << 70.0 << 70.0 << u"降液管宽度Wd"_s;
    QTest::newRow("negative downcomer")
        << 1000.0 << 50.0 << -1.0 << 70.0 << 70.0 << u"降液管宽度Wd"_s;
    // NaN makes both "below 0" and "above D" false, so a plain range test would let it through to
    // the square roots.
    QTest::newRow("nan downcomer") << 1000.0 << 50.0 << std::numeric_limits<double>::quiet_NaN()
                                   << 70.0 << 70.0 << u"降液管宽度Wd"_s;
}

void TestTrayDrawing::outlineRefused()
{
    QFETCH(double, D);
    QFETCH(double, Wc);
    QFETCH(double, Wd);
    QFETCH(double, Ws1);
    QFETCH(double, Ws2);
    QFETCH(QString, names);
    auto doc = traytest::makeDocument();
    try {
        draw_tb_base(D, Wc, Wd, doc->modelSpace(), {0, 0, 0}, *doc, 1, Ws1, Ws2, 2);
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        QFAIL("drawn");
    } catch (const DrawingError &e) {
        QVERIFY2(e.message().contains(names), qPrintable(e.message()));
    }
}

// The sheet's height goes into the active style, and the pass puts the
// template's own aligned dimensions in it, a height of their own or another
// style dropped; rotated ones keep theirs. Without "点划线" the outline fails.
void TestTrayDrawing::textHeightPass()
{
    auto doc = traytest::makeDocument();
    cad::Block &ms = doc->modelSpace();
    // A second style with a height of its own shows that the pass moves the dimension to the
    // active style and leaves the other style at 5.
    doc->dimStyles().add(u"other"_s, &doc->activeTextStyle()).setTextHeight(5);
    cad::AlignedDimension *own = ms.addDimAligned({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
    own->setTextHeight(7);
    cad::AlignedDimension *otherStyle = ms.addDimAligned({0, 0, 0}, {10, 0, 0}, {5, 8, 0});
    otherStyle->setStyleName(u"other"_s);
    cad::RotatedDimension *rotated = ms.addDimRotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0);
    rotated->setTextHeight(7);
    draw_tb_base(1000, 50, 100, ms, {0, 0, 0}, *doc, 1, 70, 70, 3);
    for (cad::AlignedDimension *d : {own, otherStyle}) {
        QCOMPARE(d->styleName(), u"tb1-8"_s);
        QVERIFY(!d->hasTextHeightOverride());
        QCOMPARE(d->textHeight(), 3.0);
    }
    QCOMPARE(doc->dimStyles().item(u"tb1-8"_s).textHeight(), 3.0);
    QCOMPARE(doc->dimStyles().item(u"other"_s).textHeight(), 5.0);
    QCOMPARE(rotated->textHeight(), 7.0);

    // A document made without the test template has the dimension style but not the layers. The
    // error expected is the engine's own cad::CadError, not a DrawingError.
    cad::Document bare;
    bare.dimStyles().add(u"tb1-8"_s, &bare.activeTextStyle());
    QVERIFY_THROWS_EXCEPTION(cad::CadError, draw_tb_base(1000, 50, 100, bare.modelSpace(),
                                                         {0, 0, 0}, bare, 1, 70, 70, 3));
}

// The overshoot is the smaller of 3 mm on the sheet and a tenth of the radius. At D 1000 and 1:8,
// 3 × 8 = 24 is less than 50, giving 524. At D 300 the same 24 exceeds 15, giving 165.
void TestTrayDrawing::centreLines_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<int>("factor");
    QTest::addColumn<double>("reach"); // from the centre, full size
    QTest::newRow("D 1000 at 1:8: 3 mm past") << 1000.0 << 8 << 524.0;
    // The largest tray of an A4 sheet, 4.3 mm below its border.
    QTest::newRow("D 4000 at 1:30: 3 mm past") << 4000.0 << 30 << 2090.0;
    QTest::newRow("D 300 at 1:8: a tenth of the radius") << 300.0 << 8 << 165.0;
}

// Both centre lines run a few sheet millimetres past the circle, so that on
// the fullest sheet they stay inside the border.
void TestTrayDrawing::centreLines()
{
    QFETCH(double, D);
    QFETCH(int, factor);
    QFETCH(double, reach);
    auto doc = traytest::makeDocument(factor);
    // The outline is passed no scale factor, so it has to find it through the document, whose
    // active style was made for this factor.
    draw_tb_base(D, 50, 0.15 * D, doc->modelSpace(), {0, 0, 0}, *doc, 1, 50, 50, 2.5);
    QList<const cad::Line *> centre;
    for (cad::Entity *e : doc->modelSpace().entities())
        if (e->layer() == u"点划线")
            centre << e->as<cad::Line>();
    QCOMPARE(centre.size(), 2);
    for (const cad::Line *line : centre) {
        QVERIFY(line);
        // distance2 is the plain distance in the plane, not its square. The second comparison
        // makes sure that the line is centred and not just of the right length.
        QCOMPARE(cad::distance2(line->startPoint(), line->endPoint()), 2 * reach);
        QCOMPARE(cad::distance2(line->startPoint(), {0, 0, 0}), reach);
    }
}

using Segments = QList<std::pair<cad::Point3, cad::Point3>>;

// The style multiplies by 8, so a span of 40 reads 320 and fits between its extension lines, while
// a span of 4 reads 32 and is wider than its span. In the last row the two lines at y = -8 block
// the room on either side of the dimension, so its text has to leave the line.
void TestTrayDrawing::dimensionTexts_data()
{
    QTest::addColumn<double>("span"); // of a dimension from (0, 0) along x, its line at y = -10
    QTest::addColumn<Segments>("lines");
    QTest::addColumn<QString>("place"); // kept, between, beyond or leader

    QTest::newRow("clear: kept") << 40.0 << Segments{} << u"kept"_s;
    QTest::newRow("a line through it: along its line")
        << 40.0 << Segments{{{20, -20, 0}, {20, 0, 0}}} << u"between"_s;
    QTest::newRow("wider than its span: beyond an extension line, its line drawn on")
        << 4.0 << Segments{} << u"beyond"_s;
    QTest::newRow("no room beside its line: away, with a leader")
        << 4.0 << Segments{{{-30, -8, 0}, {-1, -8, 0}}, {{5, -8, 0}, {34, -8, 0}}} << u"leader"_s;
}

// A text moves only when something runs through it, and then as little as
// will do; where it lands nothing crosses it, its own extension lines
// included. One that leaves its line has its leader, also as written apart
// in the saved drawing.
void TestTrayDrawing::dimensionTexts()
{
    QFETCH(double, span);
    QFETCH(Segments, lines);
    QFETCH(QString, place);

    auto doc = traytest::makeDocument();
    cad::Block &ms = doc->modelSpace();
    cad::AlignedDimension *d = ms.addDimAligned({0, 0, 0}, {span, 0, 0}, {span / 2, -10, 0});
    for (const auto &[a, b] : lines)
        ms.addLine(a, b);
    clearDimensionTexts(ms);

    const QString crossed = traytest::dimensionTextsCrossed(ms);
    QVERIFY2(crossed.isEmpty(), qPrintable(crossed));
    // Geometry and box are read only after clearDimensionTexts, since they describe where the text
    // stands at that moment.
    const cad::DimensionGeometry g = d->geometry();
    const cad::Extents box = clearanceBox(*d);
    QVERIFY(!cad::segmentCrossesBox(g.ext1Start, g.ext1End, box));
    QVERIFY(!cad::segmentCrossesBox(g.ext2Start, g.ext2End, box));
    // A clearance box narrower than the text would make the crossing checks above pass too easily.
    QVERIFY(box.width() >= cad::dimensionTextBox(*d).width());
    const double x = g.textMiddle.x;
    if (place == u"kept") {
        QVERIFY(!d->textPosition());
    } else {
        QVERIFY(d->textPosition());
        // A text beyond an extension line counts as having a leader too, because its dimension
        // line is drawn on to it. One moved between the extension lines needs none.
        QCOMPARE(g.hasTextLeader, place == u"leader" || place == u"beyond");
        if (place == u"between")
            QVERIFY(x > 0 && x < span);
        if (place == u"beyond")
            QVERIFY(x < 0 || x > span);
    }
    // The saved file is checked in addition to the geometry, since a text is written there
    // separately from its dimension and has to be tied to it by what is drawn.
    QBuffer saved;
    QVERIFY(saved.open(QIODevice::WriteOnly));
    cad::dxf::write(*doc, saved);
    QCOMPARE(traytest::apartTextsWithoutLeader(saved.data()), QString());
}

void TestTrayDrawing::apartTextsTied_data()
{
    QTest::addColumn<double>("beyond"); // how far past the end the text is set by hand; 0: kept
    QTest::addColumn<QString>("found");

    // Left where it is, the text wider than its span stands on its own
    // extension lines: on a sheet it always moves.
    QTest::newRow("kept, wider than its span: written apart above its line")
        << 0.0 << u"“32” written apart without its leader"_s;
    QTest::newRow("beside its end, level with its line: no leader")
        << 5.0 << u"“32” written apart without its leader"_s;
    QTest::newRow("far out along its line: the line drawn on") << 30.0 << QString();
}

// The check of a saved sheet finds every text written apart with no leader
// of its own: a sheet whose texts stand where clearDimensionTexts puts them
// has none (dimensionTexts, and the job's sheets).
void TestTrayDrawing::apartTextsTied()
{
    QFETCH(double, beyond);
    QFETCH(QString, found);
    auto doc = traytest::makeDocument();
    cad::AlignedDimension *d = doc->modelSpace().addDimAligned({0, 0, 0}, {4, 0, 0}, {2, -10, 0});
    // The text is shifted along x from its default middle by the span of 4 plus beyond, so 5 moves
    // it by 9 and 30 by 34. Its height above the line stays the same. With 0 no position is set
    // and the default stands.
    if (beyond > 0)
        d->setTextPosition(d->geometry().textMiddle + cad::Point3{4 + beyond, 0, 0});
    QBuffer saved;
    QVERIFY(saved.open(QIODevice::WriteOnly));
    cad::dxf::write(*doc, saved);
    QCOMPARE(traytest::apartTextsWithoutLeader(saved.data()), found);
}

// x is -100 divided by the factor, so 1:20 gives -5. The frame itself is not reduced, only its
// offset from the drawing.
void TestTrayDrawing::titleBlock_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("factor");
    QTest::addColumn<double>("x");
    QTest::newRow("A4 1:20") << u"A4"_s << 20 << -5.0;
    QTest::newRow("A1 1:6") << u"A1"_s << 6 << -16.666666666666668;
    QTest::newRow("A2 1:8") << u"A2"_s << 8 << -12.5;
    QTest::newRow("A3 1:70") << u"A3"_s << 70 << -100.0 / 70;
}

// The frame lands with its base point at (−100/SCfactor, 0) at scale 1,
// exploded, its reference gone and its two fields filled.
void TestTrayDrawing::titleBlock()
{
    QFETCH(QString, sheet);
    QFETCH(int, factor);
    QFETCH(double, x);
    auto doc = traytest::makeDocument();
    cad::Block &ms = doc->modelSpace();
    tb_set_tukuang_rep(*doc, ms, sheet, factor);
    QCOMPARE(frameInsertionPoint(factor).x, x);
    QStringList texts;
    for (cad::Entity *e : ms.entities()) {
        QVERIFY(!e->as<cad::BlockReference>());
        if (auto *t = e->as<cad::TextEntity>())
            texts << t->textString();
    }
    // The scale field becomes "1:" and the factor, the number field becomes 26, and the title is
    // left as the frame has it.
    QCOMPARE(texts, (QStringList{u"1:"_s + QString::number(factor), u"26"_s, u"塔板布置图"_s}));
    const cad::Line *line = nullptr;
    for (cad::Entity *e : ms.entities())
        if (!line)
            line = e->as<cad::Line>();
    QVERIFY(line);
    // The frame's line still being 10 long shows the insertion at scale 1, and its start shows
    // where the base point landed.
    QCOMPARE(line->startPoint(), (cad::Point3{x, 0, 0}));
    QCOMPARE(line->endPoint(), (cad::Point3{x + 10, 0, 0}));
}

// Whole texts are replaced, "factor" first, letter case counting; a frame
// already in model space is exploded and filled as well.
void TestTrayDrawing::titleBlockTexts()
{
    auto doc = traytest::makeDocument();
    cad::Block &frame = doc->block(u"TBC4"_s);
    // Any text containing "factor" becomes 1:20 as a whole, its other characters lost, and any
    // other text containing "XX" becomes 26. So "factorXX" ends as 1:20 and "XXX" as 26, while "xx
    // Factor" matches neither.
    frame.addText(u"比例factor"_s, {0, 20, 0}, 3);
    frame.addText(u"factorXX"_s, {0, 30, 0}, 3);
    frame.addText(u"XXX"_s, {0, 40, 0}, 3);
    frame.addText(u"xx Factor"_s, {0, 50, 0}, 3);
    frame.addMText({0, 60, 0}, 0, u"图号 XX"_s);
    cad::Block &ms = doc->modelSpace();
    // The frame already placed at x = 1000 must be exploded along with the new one. The TBC3
    // reference is not the A4 frame and must survive as a reference.
    ms.insertBlock({1000, 0, 0}, u"TBC4"_s, 1, 1, 1, 0);
    ms.insertBlock({0, 0, 0}, u"TBC3"_s, 1, 1, 1, 0);
    tb_set_tukuang_rep(*doc, ms, u"A4"_s, 20);

    QStringList texts;
    int references = 0;
    for (cad::Entity *e : ms.entities()) {
        if (auto *ref = e->as<cad::BlockReference>()) {
            QCOMPARE(ref->name(), u"TBC3"_s);
            ++references;
        } else if (auto *t = e->as<cad::TextEntity>()) {
            texts << t->textString();
        }
    }
    QCOMPARE(references, 1);
    const QStringList once{u"1:20"_s, u"26"_s, u"塔板布置图"_s, u"1:20"_s,
                           u"1:20"_s, u"26"_s, u"xx Factor"_s,  u"26"_s};
    // The same eight texts come twice, once from the frame that was already there and once from
    // the one just inserted, each in the block's own order.
    QCOMPARE(texts, once + once);
}

void TestTrayDrawing::titleBlockRefused_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("removed"); // a field the frame lacks
    QTest::addColumn<bool>("engine");     // cad::CadError rather than DrawingError
    QTest::newRow("A5") << u"A5"_s << QString() << false;
    QTest::newRow("a4") << u"a4"_s << QString() << false;
    QTest::newRow("no frame block") << u"A4"_s << u"block"_s << true;
    QTest::newRow("no scale field") << u"A4"_s << u"factor"_s << false;
    QTest::newRow("no number field") << u"A4"_s << u"XX"_s << false;
}

void TestTrayDrawing::titleBlockRefused()
{
    QFETCH(QString, sheet);
    QFETCH(QString, removed);
    QFETCH(bool, engine);
    std::unique_ptr<cad::Document> doc;
    if (removed == u"block") {
        doc = std::make_unique<cad::Document>();
    } else {
        doc = traytest::makeDocument();
        // The field is erased from the block definition, before the frame is inserted, so the
        // inserted copy lacks it too.
        for (cad::Entity *e : doc->block(u"TBC4"_s).entities())
            if (auto *t = e->as<cad::TextEntity>(); t && t->textString() == removed)
                t->erase();
    }
    if (engine)
        QVERIFY_THROWS_EXCEPTION(cad::CadError,
                                 tb_set_tukuang_rep(*doc, doc->modelSpace(), sheet, 8));
    else
        QVERIFY_THROWS_EXCEPTION(DrawingError,
                                 tb_set_tukuang_rep(*doc, doc->modelSpace(), sheet, 8));
}

// QTEST_MAIN supplies main() and runs the slots. The moc output has to be included here because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestTrayDrawing)
#include "tst_tray_drawing.moc"
