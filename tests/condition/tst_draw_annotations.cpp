// SPDX-License-Identifier: GPL-3.0-or-later
// Centre lines, dimensions, call-outs and the zoom of the condition diagram.

#include "drafting/annotations.h"

#include "draw_testdoc.h"

#include <QtTest>

#include <limits>
#include <numbers>

using namespace kolmira;
using namespace kolmira::drafting;
using namespace Qt::StringLiterals;
using drawtest::drawn;

// Lets a point be a column of a data-driven test; addColumn and QFETCH work through Qt's meta
// types.
Q_DECLARE_METATYPE(kolmira::cad::Point3)

class TestDrawAnnotations : public QObject
{
    Q_OBJECT

private slots:
    void centreLine();
    void alignedDimension();
    void rotatedDimension_data();
    void rotatedDimension();
    void callout();
    void calloutFailureReachesTheJob_data();
    void calloutFailureReachesTheJob();
    void zoomToExtents();
    void zoomFallsBackToTheCommand();
};

void TestDrawAnnotations::centreLine()
{
    // Each test starts with a document of its own, so the drawn list can be compared as a whole
    // and item indexes begin at 0.
    auto doc = drawtest::makeDocument();
    draw_centerline(doc->modelSpace(), {-300, -2450, 0}, {300, -2450, 0});
    // A point with z 0 is listed by two coordinates and this one by three, so a lost z would be
    // visible in the text.
    draw_centerline(doc->modelSpace(), {0, 10, 5}, {0, -10, -5}); // z passed on
    DRAW_COMPARE(drawn(*doc), (QStringList{u"line 中心线 -300,-2450 -> 300,-2450"_s,
                                           u"line 中心线 0,10,5 -> 0,-10,-5"_s}));
}

void TestDrawAnnotations::alignedDimension()
{
    auto doc = drawtest::makeDocument();
    const double R = 600;
    // The third point places the dimension line: 1000 outside the measured points and halfway
    // between them, (-800 - 1250) / 2 = -1025.
    draw_annotation(doc->modelSpace(), {R, -800, 0}, {R, -1250, 0},
                    {R + 1000, (-800 - 1250) / 2.0, 0});
    DRAW_COMPARE(drawn(*doc), (QStringList{u"dimaligned 标注 600,-800 600,-1250 at 1600,-1025"_s}));
    const auto *dim = doc->modelSpace().item(0)->as<cad::AlignedDimension>();
    QCOMPARE(dim->measurement(), 450.0);
    // The active style's linear factor keeps the value at full size after
    // the drawing is reduced to the sheet.
    QCOMPARE(dim->styleName(), u"jl1-50"_s);
    // The foot of the first extension line lies on the dimension line, at 600 + 1000.
    QCOMPARE(dim->geometry().foot1.x, 1600.0);
}

void TestDrawAnnotations::rotatedDimension_data()
{
    QTest::addColumn<double>("deg");
    QTest::addColumn<double>("measured");
    QTest::addColumn<double>("rotation");
    // The measured value is the distance between the points projected on the rotated axis. From
    // (0, 0) to (300, 400) that is 300 at angle 0 and 400 at a right angle. Read as radians, 90
    // gives about 223.2, whereas 90 degrees would give 400.
    QTest::newRow("0: horizontal distance") << 0.0 << 300.0 << 0.0;
    QTest::newRow("π/2: vertical distance")
        << std::numbers::pi / 2 << 400.0 << std::numbers::pi / 2;
    // The angle goes on unchanged: 90 is 90 radians.
    QTest::newRow("90 is radians")
        << 90.0 << std::abs(300 * std::cos(90.0) + 400 * std::sin(90.0)) << 90.0;
}

void TestDrawAnnotations::rotatedDimension()
{
    QFETCH(double, deg);
    QFETCH(double, measured);
    QFETCH(double, rotation);
    auto doc = drawtest::makeDocument();
    draw_dimrotatedannotation(doc->modelSpace(), {0, 0, 0}, {300, 400, 0}, {-100, 200, 0}, deg);
    const auto *dim = doc->modelSpace().item(0)->as<cad::RotatedDimension>();
    QVERIFY(dim);
    QCOMPARE(dim->layer(), drawtest::dims());
    QCOMPARE(dim->extLine1Point(), (cad::Point3{0, 0, 0}));
    QCOMPARE(dim->extLine2Point(), (cad::Point3{300, 400, 0}));
    QCOMPARE(dim->dimLinePoint(), (cad::Point3{-100, 200, 0}));
    QCOMPARE(dim->rotation(), rotation);
    // The projection goes through cosine and sine, and the cosine of π/2 isn't exactly zero in
    // doubles, hence a tolerance.
    QVERIFY(std::abs(dim->measurement() - measured) < 1e-9);
}

void TestDrawAnnotations::callout()
{
    auto doc = drawtest::makeDocument();
    // The arrow tip comes first and the text position second; swapped, the leader would point at
    // its own number.
    create_mleader(*doc, doc->modelSpace(), {695, -11030, 0}, {1500, -10400, 0}, u"2"_s);
    // The call-out keeps the drawing's current layer and multileader style.
    DRAW_COMPARE(drawn(*doc),
                 (QStringList{u"mleader 当前层 695,-11030 -> 1500,-10400 h 130 \"2\""_s}));
    const auto *m = doc->modelSpace().item(0)->as<cad::MLeader>();
    QCOMPARE(m->arrowSize(), 100.0);
    QCOMPARE(m->doglegLength(), 160.0);
}

void TestDrawAnnotations::calloutFailureReachesTheJob_data()
{
    QTest::addColumn<cad::Point3>("arrow");
    QTest::addColumn<cad::Point3>("landing");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One row spoils the arrow and the other the landing point, so both are shown to be checked.
    QTest::newRow("arrow not a number") << cad::Point3{nan, 0, 0} << cad::Point3{100, 100, 0};
    QTest::newRow("landing infinite") << cad::Point3{0, 0, 0} << cad::Point3{100, inf, 0};
}

void TestDrawAnnotations::calloutFailureReachesTheJob()
{
    QFETCH(cad::Point3, arrow);
    QFETCH(cad::Point3, landing);
    // A refused call-out is the drawing's failure, not a silently missing
    // item number.
    auto doc = drawtest::makeDocument();
    QVERIFY_THROWS_EXCEPTION(cad::CadError,
                             create_mleader(*doc, doc->modelSpace(), arrow, landing, u"7"_s));
    // The exception must leave no half-built leader behind in the model space.
    QCOMPARE(doc->modelSpace().count(), 0);
}

void TestDrawAnnotations::zoomToExtents()
{
    cad::Application acad;
    // The document belongs to the application and is held here by reference, so acad has to
    // outlive it.
    cad::Document &doc = acad.documents().add();
    doc.modelSpace().addLine({-1000, -5000, 0}, {3000, 1000, 0});
    zoom_extents(acad, doc);
    // The centre is the middle of the line's extents: (-1000 + 3000) / 2 = 1000 and (-5000 + 1000)
    // / 2 = -2000. The height is tested as a lower bound, because a view may be larger than the
    // 6000 it must show.
    QCOMPARE(doc.view().center, (cad::Point3{1000, -2000, 0}));
    QVERIFY(doc.view().height >= 6000);
}

void TestDrawAnnotations::zoomFallsBackToTheCommand()
{
    // An application without an open document cannot zoom: the command
    // zooms the drawing instead.
    cad::Application acad;
    // This document is made apart from acad, which therefore has no open document to zoom.
    auto doc = drawtest::makeDocument();
    doc->modelSpace().addCircle({500, 500, 0}, 100);
    zoom_extents(acad, *doc);
    QCOMPARE(doc->view().center, (cad::Point3{500, 500, 0}));
    QVERIFY(doc->view().height >= 200);
}

QTEST_GUILESS_MAIN(TestDrawAnnotations)
#include "tst_draw_annotations.moc"
