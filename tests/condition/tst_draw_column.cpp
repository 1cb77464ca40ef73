// SPDX-License-Identifier: GPL-3.0-or-later
// The column's elements drawn into a model space, held against their tables
// row by row: points, layers and drawing order.

#include "condition/check/exhaustholes.h"
#include "condition/check/flanges.h"
#include "condition/drawing/column.h"
#include "condition/drawing/drawingerror.h"

#include "common/main_draw_choices.h"

#include "draw_testdoc.h"

#include <QtTest>

#include <numbers>

using namespace kolmira;
using namespace kolmira::condition;
using namespace Qt::StringLiterals;
using drawtest::drawn;

namespace {

constexpr double pi = std::numbers::pi;

// Builds a line's entry in the form in which drawn lists it. The outline layer is the default
// because most expected lines lie on it; centre lines pass their layer explicitly.
QString L(const QString &from, const QString &to, const QString &layer = drawtest::outline())
{
    return u"line "_s + layer + u' ' + from + u" -> "_s + to;
}

} // namespace

// Both structs are columns of data-driven tests, and addColumn and QFETCH handle them through Qt's
// meta types.
Q_DECLARE_METATYPE(kolmira::condition::WallThicknesses)
Q_DECLARE_METATYPE(kolmira::condition::TraySketchSizes)

class TestDrawColumn : public QObject
{
    Q_OBJECT

private slots:
    void shell_data();
    void shell();

    void heads_data();
    void heads();
    void outerHeadApexLiesOneWallAbove();
    void headOffset_data();
    void headOffset();
    void headOffsetWithoutRealOrdinate();

    void skirtWithWalls();
    void skirtSingleContour_data();
    void skirtSingleContour();
    void skirtHoleClass_data();
    void skirtHoleClass();

    void nozzle_data();
    void nozzle();
    void nozzleFlangeFaceAt150PlusWall_data();
    void nozzleFlangeFaceAt150PlusWall();
    void nozzleWithoutFlange_data();
    void nozzleWithoutFlange();
    void flangeTable();

    void bottomPipe_data();
    void bottomPipe();
    void bottomPipeJoins();

    void topManhole();
    void bottomManholes_data();
    void bottomManholes();
    void manholeNumbersRunWithoutGaps();

    void boltTableLookup_data();
    void boltTableLookup();
    void boltTableMatchesForm();
    void boltRecordIsACopy();

    void anchorChair_data();
    void anchorChair();
    void anchorChairLowerWithThickerRing();

    void baseRing_data();
    void baseRing();

    void drainPort();

    void traySymbol_data();
    void traySymbol();
    void traySketch_data();
    void traySketch();
    void traySketchReceivingZone_data();
    void traySketchReceivingZone();
    void traySketchUnknownSection();
};

// ---------------------------------------------------------------- shell

void TestDrawColumn::shell_data()
{
    QTest::addColumn<double>("R");
    QTest::addColumn<double>("H");
    QTest::addColumn<WallThicknesses>("bhsj");
    QTest::addColumn<QStringList>("expected");

    // The four walls are given in the order shell, upper head, lower head, skirt, so the shell
    // takes the first: 600 + 10 = 610. The top tangent line is y = 0 and the column extends
    // downwards to -H. The list is compared in order, so the sequence of lines is part of what is
    // tested.
    QTest::newRow("walls: six lines, ends across the outer width")
        << 600.0 << 8000.0 << WallThicknesses::of(10, 8, 10, 12)
        << QStringList{L(u"-610,0"_s, u"610,0"_s),      L(u"-600,0"_s, u"-600,-8000"_s),
                       L(u"600,0"_s, u"600,-8000"_s),   L(u"-610,-8000"_s, u"610,-8000"_s),
                       L(u"-610,0"_s, u"-610,-8000"_s), L(u"610,0"_s, u"610,-8000"_s)};
    // none() means that walls aren't drawn at all, which is different from a wall of 0: this gives
    // four lines, while a zero wall in the next row gives six, two of them lying on the inner
    // ones.
    QTest::newRow("single contour: a rectangle of width 2R")
        << 600.0 << 8000.0 << WallThicknesses::none()
        << QStringList{L(u"-600,0"_s, u"600,0"_s), L(u"-600,0"_s, u"-600,-8000"_s),
                       L(u"600,0"_s, u"600,-8000"_s), L(u"-600,-8000"_s, u"600,-8000"_s)};
    QTest::newRow("wall 0 still draws six lines")
        << 500.0 << 3000.0 << WallThicknesses::of(0, 8, 10, 12)
        << QStringList{L(u"-500,0"_s, u"500,0"_s),      L(u"-500,0"_s, u"-500,-3000"_s),
                       L(u"500,0"_s, u"500,-3000"_s),   L(u"-500,-3000"_s, u"500,-3000"_s),
                       L(u"-500,0"_s, u"-500,-3000"_s), L(u"500,0"_s, u"500,-3000"_s)};
}

void TestDrawColumn::shell()
{
    QFETCH(double, R);
    QFETCH(double, H);
    QFETCH(WallThicknesses, bhsj);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_cylinder(doc->modelSpace(), R, H, bhsj);
    DRAW_COMPARE(drawn(*doc), expected);
}

// ---------------------------------------------------------------- heads

void TestDrawColumn::heads_data()
{
    QTest::addColumn<WallThicknesses>("bhsj");
    QTest::addColumn<QStringList>("expected");

    // The inner contour is shared by the rows below. Each head has a straight flange of 25 and
    // then half an ellipse whose depth is half its radius, 300 for 600. The upper curve runs from
    // 0 to π and the lower from π to 2π.
    const QStringList inner{
        L(u"-600,0"_s, u"-600,25"_s),
        L(u"600,0"_s, u"600,25"_s),
        u"ellipse 设备轮廓线 c 0,25 major 600,0 ratio 0.5 0π..1π"_s,
        L(u"-600,-8000"_s, u"-600,-8025"_s),
        L(u"600,-8000"_s, u"600,-8025"_s),
        u"ellipse 设备轮廓线 c 0,-8025 major 600,0 ratio 0.5 1π..2π"_s,
    };
    QTest::newRow("empty: four lines, two half ellipses") << WallThicknesses::none() << inner;
    // The outer contours after all inner ones, upper head first; ratios
    // 308/608 and 310/610.
    QTest::newRow("walls 8 and 10: twelve entities")
        << WallThicknesses::of(12, 8, 10, 14)
        << inner
               + QStringList{L(u"-608,0"_s, u"-608,25"_s),
                             L(u"608,0"_s, u"608,25"_s),
                             u"ellipse 设备轮廓线 c 0,25 major 608,0 ratio 0.5066 0π..1π"_s,
                             L(u"-610,-8000"_s, u"-610,-8025"_s),
                             L(u"610,-8000"_s, u"610,-8025"_s),
                             u"ellipse 设备轮廓线 c 0,-8025 major 610,0 ratio 0.5082 1π..2π"_s};
    // With zero walls the outer contour is still drawn and repeats the inner one, so the whole
    // list appears twice.
    QTest::newRow("wall 0 lies on the inner contour")
        << WallThicknesses::of(12, 0, 0, 14) << inner + inner;
}

void TestDrawColumn::heads()
{
    QFETCH(WallThicknesses, bhsj);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_head(doc->modelSpace(), 600, 25, 8000, bhsj);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::outerHeadApexLiesOneWallAbove()
{
    auto doc = drawtest::makeDocument();
    draw_head(doc->modelSpace(), 600, 25, 8000, WallThicknesses::of(12, 8, 10, 14));
    // Each contour takes three entities per head, two lines and then the curve. The six inner
    // entities come first, which puts the curves at 2 and 5 and the outer ones at 8 and 11.
    const auto *upperInner = doc->modelSpace().item(2)->as<cad::Ellipse>();
    const auto *upperOuter = doc->modelSpace().item(8)->as<cad::Ellipse>();
    const auto *lowerOuter = doc->modelSpace().item(11)->as<cad::Ellipse>();
    QVERIFY(upperInner && upperOuter && lowerOuter);
    // The wall is added to both half axes, so the apex rises by exactly the wall: 300 + 8 = 308
    // above and 300 + 10 = 310 below. Keeping the ratio at 0.5 would give 304 for the upper head.
    QCOMPARE(upperInner->minorRadius(), 300.0);
    QCOMPARE(upperOuter->minorRadius(), 308.0); // apex at h1 + 308
    QCOMPARE(lowerOuter->minorRadius(), 310.0);
    // The lower head's curve ends on its straight flanges.
    QCOMPARE(lowerOuter->pointAt(lowerOuter->startParameter()).x, -610.0);
    // The end parameter is 2π, which a double can't hold exactly, so the end is compared with a
    // tolerance.
    QVERIFY(std::abs(lowerOuter->pointAt(lowerOuter->endParameter()).x - 610.0) < 1e-9);
}

void TestDrawColumn::headOffset_data()
{
    QTest::addColumn<double>("h1");
    QTest::addColumn<double>("R");
    QTest::addColumn<double>("head_th1");
    QTest::addColumn<double>("N4_DO");
    QTest::addColumn<double>("N4_Th");
    QTest::addColumn<double>("expected");

    // The offset is the difference in height of the head's outer ellipse at the bore and at the
    // pipe wall. With half axes 608 and 308 the heights are 305.741 at x = 73.5 and 305.356 at x =
    // 79.5, a difference of 0.3855.
    QTest::newRow("worked example") << 25.0 << 600.0 << 8.0 << 159.0 << 6.0 << 0.385502;
    // h1 lifts both points alike and cancels out of the difference.
    QTest::newRow("independent of h1") << 40.0 << 600.0 << 8.0 << 159.0 << 6.0 << 0.385502;
    // Bore and outside then share the same x, so there is no difference in height.
    QTest::newRow("no nozzle wall: no offset") << 25.0 << 600.0 << 8.0 << 159.0 << 0.0 << 0.0;
    QTest::newRow("no head wall: on the inner contour")
        << 25.0 << 600.0 << 0.0 << 159.0 << 6.0 << 0.385652;
}

void TestDrawColumn::headOffset()
{
    QFETCH(double, h1);
    QFETCH(double, R);
    QFETCH(double, head_th1);
    QFETCH(double, N4_DO);
    QFETCH(double, N4_Th);
    QFETCH(double, expected);
    // The expected values are given to six decimals, hence the tolerance. On a failure the
    // computed value is printed with ten digits.
    QVERIFY2(std::abs(cal_offset(h1, R, head_th1, N4_DO, N4_Th) - expected) < 1e-6,
             qPrintable(QString::number(cal_offset(h1, R, head_th1, N4_DO, N4_Th), 'g', 10)));
}

void TestDrawColumn::headOffsetWithoutRealOrdinate()
{
    // A nozzle wider than the head has no point on it: an error, not a NaN
    // that would end up in the nozzle's lines.
    QVERIFY_THROWS_EXCEPTION(DrawingError, cal_offset(25, 600, 8, 1300, 6));
    // A head of radius 0 has no width, so even a nozzle of 100 finds no point on it.
    QVERIFY_THROWS_EXCEPTION(DrawingError, cal_offset(25, 0, 0, 100, 6));
}

// ---------------------------------------------------------------- skirt

void TestDrawColumn::skirtWithWalls()
{
    // R 600, h1 25, head_th2 10, skirt_th 10: y_top_sk = −H − 80.9016; class
    // "600-1200" (d 80, H 140).
    auto doc = drawtest::makeDocument();
    // The skirt's inner faces begin where they meet the lower head's outer contour, not at the
    // tangent line. At x = 600 the ellipse with half axes 610 and 310 is 55.9016 deep, and with
    // the flange of 25 that makes 80.9016. The hole's centre is 140 below this level and its edges
    // are 40 to either side.
    draw_skirt(doc->modelSpace(), 600, 8000, 3000, 25, WallThicknesses::of(12, 8, 10, 10));
    DRAW_COMPARE(drawn(*doc), (QStringList{
                                  L(u"-610,-8000"_s, u"-610,-11000"_s),
                                  L(u"610,-8000"_s, u"610,-11000"_s),
                                  L(u"610,-11000"_s, u"-610,-11000"_s),
                                  L(u"-600,-8080.9016"_s, u"-600,-11000"_s),
                                  L(u"600,-8080.9016"_s, u"600,-11000"_s),
                                  L(u"-600,-8180.9016"_s, u"-610,-8180.9016"_s),
                                  L(u"-600,-8260.9016"_s, u"-610,-8260.9016"_s),
                                  L(u"-550,-8220.9016"_s, u"-660,-8220.9016"_s, drawtest::centre()),
                                  L(u"600,-8180.9016"_s, u"610,-8180.9016"_s),
                                  L(u"600,-8260.9016"_s, u"610,-8260.9016"_s),
                                  L(u"550,-8220.9016"_s, u"660,-8220.9016"_s, drawtest::centre()),
                              }));
}

void TestDrawColumn::skirtSingleContour_data()
{
    QTest::addColumn<double>("R");
    // D 1200 and D 3000 fall into different hole classes, yet without walls both give the same
    // three lines and no holes.
    QTest::newRow("D 1200") << 600.0;
    QTest::newRow("D 3000") << 1500.0;
}

void TestDrawColumn::skirtSingleContour()
{
    QFETCH(double, R);
    auto doc = drawtest::makeDocument();
    draw_skirt(doc->modelSpace(), R, 9000, 2000, 25, WallThicknesses::none());
    // The radius is formatted by the test document's own helper, so that the text agrees with the
    // listing.
    const QString r = drawtest::num(R);
    DRAW_COMPARE(drawn(*doc), (QStringList{L(u'-' + r + u",-9000"_s, u'-' + r + u",-11000"_s),
                                           L(r + u",-9000"_s, r + u",-11000"_s),
                                           L(r + u",-11000"_s, u'-' + r + u",-11000"_s)}));
}

void TestDrawColumn::skirtHoleClass_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("H");
    // The rows stand on the class limits. A diameter below 600 still takes the first class, 1200
    // and 2400 belong to the class they close, and 1300 and 2500 open the next one.
    QTest::newRow("D 500 (below the label)") << 500.0 << 80.0 << 140.0;
    QTest::newRow("D 1200") << 1200.0 << 80.0 << 140.0;
    QTest::newRow("D 1300") << 1300.0 << 80.0 << 180.0;
    QTest::newRow("D 2400") << 2400.0 << 80.0 << 180.0;
    QTest::newRow("D 2500") << 2500.0 << 100.0 << 220.0;
    QTest::newRow("D 5000") << 5000.0 << 100.0 << 220.0;
}

void TestDrawColumn::skirtHoleClass()
{
    QFETCH(double, D);
    QFETCH(double, d);
    QFETCH(double, H);
    // With head_th2 = 0 the inner faces start at the head's centre level.
    auto doc = drawtest::makeDocument();
    draw_skirt(doc->modelSpace(), D / 2, 9000, 2000, 25, WallThicknesses::of(10, 10, 0, 10));
    const cad::Block &ms = doc->modelSpace();
    // Three outer lines, two inner faces, then two edges and a centre line for each of the two
    // holes. The indexes below rely on this order.
    QCOMPARE(ms.count(), 11);
    QCOMPARE(ms.item(3)->as<cad::Line>()->startPoint().y, -9025.0);
    // For D 1300 the hole's centre is at -9025 - 180 = -9205, its upper edge 40 higher at -9165
    // and its lower edge at -9245.
    QCOMPARE(ms.item(5)->as<cad::Line>()->startPoint().y, -9025.0 - H + d / 2);
    QCOMPARE(ms.item(6)->as<cad::Line>()->startPoint().y, -9025.0 - H - d / 2);
    QCOMPARE(ms.item(10)->as<cad::Line>()->startPoint().y, -9025.0 - H);

    // The table itself: three classes, one hole per wall drawn whatever their number.
    const auto &db = Exhaust_hole_spec_db();
    QCOMPARE(db.size(), std::size_t(3));
    QCOMPARE(QStringView(db[0].key), u"600-1200");
    QCOMPARE(db[0].number, 2);
    QCOMPARE(db[1].number, 4);
    QCOMPARE(db[2].number, 8);
}

// ---------------------------------------------------------------- nozzle

void TestDrawColumn::nozzle_data()
{
    QTest::addColumn<double>("do_t");
    QTest::addColumn<double>("thickness_t");
    QTest::addColumn<double>("dn_f");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<double>("ktbh");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QStringList>("expected");

    // DN 100, pipe 114 × 6: bore 102, flange 210 × 18, pipe 132 long.
    const QStringList right{
        L(u"610,-343"_s, u"742,-343"_s),       L(u"610,-457"_s, u"742,-457"_s),
        L(u"610,-349"_s, u"742,-349"_s),       L(u"610,-451"_s, u"742,-451"_s),
        L(u"742,-295"_s, u"742,-505"_s),       L(u"760,-295"_s, u"760,-505"_s),
        L(u"742,-295"_s, u"760,-295"_s),       L(u"742,-505"_s, u"760,-505"_s),
        u"mtext 文本 910,-400 h 130 \"N3\""_s,
    };
    // The x values start from x0 plus the wall. The pipe begins at 600 + 10 = 610, the flange's
    // outer face is at 600 + 150 + 10 = 760 and its pipe side 18 nearer at 742. The label stands
    // another 150 outside, at 910. Across the axis the half widths are 57 for the pipe, 51 for the
    // bore and 105 for the flange.
    QTest::newRow("right") << 114.0 << 6.0 << 100.0 << 600.0 << -400.0 << u"right"_s << u"N3"_s
                           << 10.0 << 0.0 << right;
    // An offset of 7 gives the same list as 0: on a vertical shell wall the bore and the outside
    // start at the same x.
    QTest::newRow("right ignores offset") << 114.0 << 6.0 << 100.0 << 600.0 << -400.0 << u"right"_s
                                          << u"N3"_s << 10.0 << 7.0 << right;
    // A mirrored nozzle subtracts where the right one adds: 600 - 10 = 590, 600 - 150 - 10 = 440,
    // and the label at 290. The offset of 3 has no effect here either.
    QTest::newRow("left mirrors about x0")
        << 114.0 << 6.0 << 100.0 << 600.0 << -400.0 << u"left"_s << u"N5"_s << 10.0 << 3.0
        << QStringList{L(u"590,-343"_s, u"458,-343"_s),      L(u"590,-457"_s, u"458,-457"_s),
                       L(u"590,-349"_s, u"458,-349"_s),      L(u"590,-451"_s, u"458,-451"_s),
                       L(u"458,-295"_s, u"458,-505"_s),      L(u"440,-295"_s, u"440,-505"_s),
                       L(u"458,-295"_s, u"440,-295"_s),      L(u"458,-505"_s, u"440,-505"_s),
                       u"mtext 文本 290,-400 h 130 \"N5\""_s};
    // This direction does use the offset. On a curved head the bore meets the wall higher than the
    // pipe's outside does, so the bore lines start at 408 + 3 = 411. All of them still end on the
    // flange at 540.
    QTest::newRow("up: bore lines start offset higher")
        << 114.0 << 6.0 << 100.0 << 0.0 << 400.0 << u"up"_s << u"N4"_s << 8.0 << 3.0
        << QStringList{L(u"-57,408"_s, u"-57,540"_s),      L(u"57,408"_s, u"57,540"_s),
                       L(u"-51,411"_s, u"-51,540"_s),      L(u"51,411"_s, u"51,540"_s),
                       L(u"105,540"_s, u"-105,540"_s),     L(u"105,558"_s, u"-105,558"_s),
                       L(u"105,540"_s, u"105,558"_s),      L(u"-105,540"_s, u"-105,558"_s),
                       u"mtext 文本 50,708 h 130 \"N4\""_s};
    // The flange for DN 10 is 75 × 12, so its outer face is at 600 + 150 = 750, its pipe side at
    // 738, and its edges lie 37.5 from the axis.
    QTest::newRow("no wall: the pipe starts at pos")
        << 18.0 << 2.0 << 10.0 << 600.0 << -100.0 << u"right"_s << u"T2"_s << 0.0 << 0.0
        << QStringList{L(u"600,-91"_s, u"738,-91"_s),        L(u"600,-109"_s, u"738,-109"_s),
                       L(u"600,-93"_s, u"738,-93"_s),        L(u"600,-107"_s, u"738,-107"_s),
                       L(u"738,-62.5"_s, u"738,-137.5"_s),   L(u"750,-62.5"_s, u"750,-137.5"_s),
                       L(u"738,-62.5"_s, u"750,-62.5"_s),    L(u"738,-137.5"_s, u"750,-137.5"_s),
                       u"mtext 文本 900,-100 h 130 \"T2\""_s};
    // Lines that coincide are not merged, so the number of entities stays the same for any wall
    // and indexes into the drawing keep their meaning.
    QTest::newRow("wall 0: bore on the wall lines, all eight drawn")
        << 34.0 << 0.0 << 25.0 << 0.0 << 0.0 << u"up"_s << u"L1"_s << 0.0 << 0.0
        << QStringList{L(u"-17,0"_s, u"-17,136"_s),        L(u"17,0"_s, u"17,136"_s),
                       L(u"-17,0"_s, u"-17,136"_s),        L(u"17,0"_s, u"17,136"_s),
                       L(u"50,136"_s, u"-50,136"_s),       L(u"50,150"_s, u"-50,150"_s),
                       L(u"50,136"_s, u"50,150"_s),        L(u"-50,136"_s, u"-50,150"_s),
                       u"mtext 文本 50,300 h 130 \"L1\""_s};
    // The direction must match exactly, in lower case. An unknown one with a valid flange draws
    // nothing, not even the label, and raises no error.
    for (const QString &invalid : {u"Right"_s, u"down"_s, QString()})
        QTest::addRow("direction \"%s\" draws nothing", qPrintable(invalid))
            << 114.0 << 6.0 << 100.0 << 600.0 << -400.0 << invalid << u"N3"_s << 10.0 << 0.0
            << QStringList();
}

void TestDrawColumn::nozzle()
{
    QFETCH(double, do_t);
    QFETCH(double, thickness_t);
    QFETCH(double, dn_f);
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(QString, direction);
    QFETCH(QString, tag);
    QFETCH(double, ktbh);
    QFETCH(double, offset);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_tube_fl(doc->modelSpace(), do_t, thickness_t, dn_f, {x0, y0, 0}, direction, tag, ktbh,
                 offset);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::nozzleFlangeFaceAt150PlusWall_data()
{
    QTest::addColumn<double>("dn");
    // The rows come from the flange table itself, so a size added to the table is tested without a
    // change here.
    for (const FlangeSize &row : falan_sheet())
        QTest::addRow("DN %d", int(row.DN)) << row.DN;
}

void TestDrawColumn::nozzleFlangeFaceAt150PlusWall()
{
    QFETCH(double, dn);
    auto doc = drawtest::makeDocument();
    // Entities 4 and 5 are the flange's pipe side and outer face. For any DN the outer face stays
    // at 600 + 150 + 12 = 762, and the thickness is taken off the pipe instead: for DN 100 and its
    // 18 the pipe side is at 744.
    draw_tube_fl(doc->modelSpace(), 50, 3, dn, {600, -1000, 0}, u"right"_s, u"N2"_s, 12);
    const auto *outerFace = doc->modelSpace().item(5)->as<cad::Line>();
    QCOMPARE(outerFace->startPoint().x, 600.0 + 150 + 12);
    const auto *pipeSide = doc->modelSpace().item(4)->as<cad::Line>();
    QCOMPARE(pipeSide->startPoint().x, 600.0 + 150 - falanSize(dn)->thickness_f + 12);
    // The face line runs from top to bottom, so start minus end is the flange's outside diameter
    // with a positive sign.
    QCOMPARE(pipeSide->startPoint().y - pipeSide->endPoint().y, falanSize(dn)->do_f);
}

void TestDrawColumn::nozzleWithoutFlange_data()
{
    QTest::addColumn<double>("dn");
    QTest::addColumn<QString>("direction");
    // The form offers these pipes, the flange table ends at DN 1000.
    for (double dn : {1200.0, 1400.0, 1600.0, 1800.0, 2000.0})
        QTest::addRow("DN %d right", int(dn)) << dn << u"right"_s;
    // An unknown direction alone would draw nothing quietly. With a missing flange it must raise
    // the error all the same, so the flange has to be looked up before the direction is examined.
    QTest::newRow("DN 1200 with an unknown direction") << 1200.0 << u"down"_s;
    // A value beside a table row is no match; DN 100 is not taken instead.
    QTest::newRow("DN 99") << 99.0 << u"up"_s;
}

void TestDrawColumn::nozzleWithoutFlange()
{
    QFETCH(double, dn);
    QFETCH(QString, direction);
    auto doc = drawtest::makeDocument();
    try {
        draw_tube_fl(doc->modelSpace(), 1220, 12, dn, {600, -1000, 0}, direction, u"N1"_s, 10);
        // Reached just when the call returns normally. QFAIL leaves the test, so the count after
        // the catch block is checked only when the expected error was thrown.
        QFAIL("a nozzle without a flange was drawn");
    } catch (const DrawingError &e) {
        // The message has to name the diameter, so that a user can tell which nozzle was refused.
        QVERIFY2(e.message().contains(QString::number(dn)), qPrintable(e.message()));
    }
    QCOMPARE(doc->modelSpace().count(), 0);
}

void TestDrawColumn::flangeTable()
{
    const auto &table = falan_sheet();
    QCOMPARE(table.size(), std::size_t(24));
    QCOMPARE(table.front().DN, 10.0);
    QCOMPARE(table.back().DN, 1000.0);
    // Starts at 1 because each row is held against the one before it. Neighbouring sizes may share
    // a thickness, hence <= there, while the two diameters must grow strictly.
    for (std::size_t i = 1; i < table.size(); ++i) {
        QVERIFY(table[i - 1].DN < table[i].DN);
        QVERIFY(table[i - 1].do_f < table[i].do_f);
        QVERIFY(table[i - 1].thickness_f <= table[i].thickness_f);
    }
    QCOMPARE(falanSize(10)->do_f, 75.0);
    QCOMPARE(falanSize(10.0)->thickness_f, 12.0);
    QCOMPARE(falanSize(100)->do_f, 210.0);
    QCOMPARE(falanSize(600)->thickness_f, 32.0);
    QCOMPARE(falanSize(1000)->do_f, 1175.0);
    // Both a size past the last row and one before the first give an empty result and not the
    // closest row.
    QVERIFY(!falanSize(1200));
    QVERIFY(!falanSize(0));
}

// ---------------------------------------------------------------- bottom pipe

void TestDrawColumn::bottomPipe_data()
{
    QTest::addColumn<double>("skirt_th");
    QTest::addColumn<double>("head_th2");
    QTest::addColumn<QStringList>("expected");

    // R 600, h1 25, N1 108: y0 = −H − 323.7825.
    QTest::newRow("walls 10") << 10.0 << 10.0
                              << QStringList{L(u"-54,-8333.7825"_s, u"-54,-8633.7825"_s),
                                             L(u"54,-8333.7825"_s, u"54,-8633.7825"_s),
                                             u"arc 设备轮廓线 c 300,-8633.7825 r 246 1π..1.5π"_s,
                                             u"arc 设备轮廓线 c 300,-8633.7825 r 354 1π..1.5π"_s,
                                             L(u"300,-8879.7825"_s, u"610,-8879.7825"_s),
                                             L(u"300,-8987.7825"_s, u"610,-8987.7825"_s)};
    // Without walls the pipe starts 10 higher, and since the lengths are fixed, everything below
    // moves up with it.
    QTest::newRow("no walls: on the head, out to the skirt line x = R")
        << 0.0 << 0.0
        << QStringList{L(u"-54,-8323.7825"_s, u"-54,-8623.7825"_s),
                       L(u"54,-8323.7825"_s, u"54,-8623.7825"_s),
                       u"arc 设备轮廓线 c 300,-8623.7825 r 246 1π..1.5π"_s,
                       u"arc 设备轮廓线 c 300,-8623.7825 r 354 1π..1.5π"_s,
                       L(u"300,-8869.7825"_s, u"600,-8869.7825"_s),
                       L(u"300,-8977.7825"_s, u"600,-8977.7825"_s)};
}

void TestDrawColumn::bottomPipe()
{
    QFETCH(double, skirt_th);
    QFETCH(double, head_th2);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_bottom_circ_pipe(108, doc->modelSpace(), 600, 8000, 25, skirt_th, head_th2);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::bottomPipeJoins()
{
    auto doc = drawtest::makeDocument();
    draw_bottom_circ_pipe(159, doc->modelSpace(), 900, 12000, 25, 14, 12);
    const cad::Block &ms = doc->modelSpace();
    const auto *left = ms.item(0)->as<cad::Line>();
    const auto *right = ms.item(1)->as<cad::Line>();
    const auto *inner = ms.item(2)->as<cad::Arc>();
    const auto *outer = ms.item(3)->as<cad::Arc>();
    const auto *upper = ms.item(4)->as<cad::Line>();
    const auto *lower = ms.item(5)->as<cad::Line>();
    // The ends of an arc come from sine and cosine, so joined points agree closely but not bit for
    // bit.
    const auto near = [](cad::Point3 a, cad::Point3 b) { return cad::distance2(a, b) < 1e-6; };
    // The pipe bends towards +x and the bend's centre lies on that side. The right-hand line
    // therefore runs into the inner arc and the left-hand line into the outer one.
    QVERIFY(near(inner->startPoint(), right->endPoint()));
    QVERIFY(near(inner->endPoint(), upper->startPoint()));
    QVERIFY(near(outer->startPoint(), left->endPoint()));
    QVERIFY(near(outer->endPoint(), lower->startPoint()));
    QCOMPARE(upper->endPoint().x, 914.0); // R + skirt_th
}

// ---------------------------------------------------------------- manholes

void TestDrawColumn::topManhole()
{
    auto doc = drawtest::makeDocument();
    // The manhole sits halfway down the top space of 1000, at -500. The return value is the next
    // free number, which the caller has to carry on.
    QCOMPARE(draw_top_manhole(doc->modelSpace(), 1000, 225, 1), 2);
    DRAW_COMPARE(drawn(*doc), (QStringList{
                                  u"circle 设备轮廓线 c 0,-500 r 225"_s,
                                  L(u"300,-500"_s, u"-300,-500"_s, drawtest::centre()),
                                  u"dimaligned 标注 -225,-500 225,-500 at 0,-500"_s,
                                  u"mtext 文本 50,-500 h 130 \"M1\""_s,
                              }));
}

void TestDrawColumn::bottomManholes_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("next");
    QTest::addColumn<QStringList>("expected");
    // The first manhole is in the middle of the bottom space, -20000 + 1600 / 2 = -19200, and the
    // second in the middle of the skirt, -20000 - 3000 / 2 = -21500. Two numbers are used up, so 7
    // leads to 9.
    QTest::newRow("M7 and M8") << 7 << 9
                               << QStringList{
                                      u"circle 设备轮廓线 c 0,-19200 r 250"_s,
                                      L(u"-300,-19200"_s, u"300,-19200"_s, drawtest::centre()),
                                      u"dimaligned 标注 -250,-19200 250,-19200 at 0,-19200"_s,
                                      u"mtext 文本 50,-19200 h 130 \"M7\""_s,
                                      u"circle 设备轮廓线 c 0,-21500 r 250"_s,
                                      L(u"-300,-21500"_s, u"300,-21500"_s, drawtest::centre()),
                                      u"dimaligned 标注 -250,-21500 250,-21500 at 0,-21500"_s,
                                      u"mtext 文本 50,-21500 h 130 \"M8\""_s};
    // Two-digit numbers check that the label is built from the whole number and that the step from
    // 10 to 11 works as the one from 7 to 8 does.
    QTest::newRow("numbers in full: M10 and M11")
        << 10 << 12
        << QStringList{u"circle 设备轮廓线 c 0,-19200 r 250"_s,
                       L(u"-300,-19200"_s, u"300,-19200"_s, drawtest::centre()),
                       u"dimaligned 标注 -250,-19200 250,-19200 at 0,-19200"_s,
                       u"mtext 文本 50,-19200 h 130 \"M10\""_s,
                       u"circle 设备轮廓线 c 0,-21500 r 250"_s,
                       L(u"-300,-21500"_s, u"300,-21500"_s, drawtest::centre()),
                       u"dimaligned 标注 -250,-21500 250,-21500 at 0,-21500"_s,
                       u"mtext 文本 50,-21500 h 130 \"M11\""_s};
}

void TestDrawColumn::bottomManholes()
{
    QFETCH(int, first);
    QFETCH(int, next);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    QCOMPARE(draw_bottom_skirt_manhole(doc->modelSpace(), 20000, 1600, 250, 3000, first), next);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::manholeNumbersRunWithoutGaps()
{
    // The job's sequence: the top manhole is M1, it numbers two manholes of
    // the tray zone itself, then the bottom space and the skirt follow.
    auto doc = drawtest::makeDocument();
    cad::Block &ms = doc->modelSpace();
    // The top manhole takes 1 and returns 2, the two tray manholes use 2 and 3, and the last call
    // starts at 4 and returns 6. Dropping a return value would number two manholes alike.
    int RK_bianhao = draw_top_manhole(ms, 1200, 300, 1);
    for (int i = 0; i < 2; ++i)
        ++RK_bianhao;
    RK_bianhao = draw_bottom_skirt_manhole(ms, 15000, 1500, 300, 2500, RK_bianhao);
    QCOMPARE(RK_bianhao, 6);
    QStringList tags;
    // Labels are the MText entities; circles, centre lines and dimensions are passed over. The
    // tags come out in drawing order, with M2 and M3 missing because this test just counts them.
    for (cad::Entity *e : ms.entities())
        if (e->type() == cad::EntityType::MText)
            tags << e->textString();
    QCOMPARE(tags, (QStringList{u"M1"_s, u"M4"_s, u"M5"_s}));
    // The centre line is 600 long whatever the radius: its ends lie on the
    // largest manhole.
    QCOMPARE(ms.item(1)->as<cad::Line>()->length(), 600.0);
}

// ---------------------------------------------------------------- anchor bolts

void TestDrawColumn::boltTableLookup_data()
{
    QTest::addColumn<QString>("bolt_type");
    QTest::addColumn<QString>("expectedKey");
    QTest::newRow("M48X5") << u"M48X5"_s << u"M48X5"_s;
    QTest::newRow("M24X3") << u"M24X3"_s << u"M24X3"_s;
    QTest::newRow("M30X3.5") << u"M30X3.5"_s << u"M30X3.5"_s;
    // The size is matched exactly: neither case nor a blank around it is forgiven. A text that
    // isn't found gives the M90X6 record and no error, so a mistyped size shows up as a larger
    // bolt.
    QTest::newRow("lower case") << u"m48x5"_s << u"M90X6"_s;
    QTest::newRow("lower-case x") << u"M48x5"_s << u"M90X6"_s;
    QTest::newRow("outside the table") << u"M100X6"_s << u"M90X6"_s;
    QTest::newRow("empty") << QString() << u"M90X6"_s;
    QTest::newRow("blank around") << u" M48X5"_s << u"M90X6"_s;
}

void TestDrawColumn::boltTableLookup()
{
    QFETCH(QString, bolt_type);
    QFETCH(QString, expectedKey);
    // The expected record is taken from the table by its key. The lookup is thus compared field by
    // field with its own source, and the numbers themselves are tested below.
    AnchorBoltRecord expected;
    for (const AnchorBoltRow &row : bolt_specs())
        if (QStringView(row.key) == expectedKey)
            expected = row.record;
    QCOMPARE(get_anchor_bolt_size(bolt_type), expected);
}

void TestDrawColumn::boltTableMatchesForm()
{
    const auto &table = bolt_specs();
    // Checked before the loop, which uses one index for both lists. Keys must also stand in the
    // same order as the form's choices.
    QCOMPARE(table.size(), ui::main_draw::anchorBoltSizes.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        QCOMPARE(QStringView(table[i].key), QStringView(ui::main_draw::anchorBoltSizes[i]));

    // The default size, and the two rows where d4 equals d3.
    const AnchorBoltRecord m48 = get_anchor_bolt_size();
    QCOMPARE(m48.A, 300.0);
    QCOMPARE(m48.B, 80.0);
    QCOMPARE(m48.C, 70.0);
    QCOMPARE(m48.D, 220.0);
    QCOMPARE(m48.tc, 26.0);
    QCOMPARE(m48.tz, 20.0);
    QCOMPARE(m48.l4, 100.0);
    QCOMPARE(m48.d2, 51.0);
    QCOMPARE(m48.d3, 65.0);
    QCOMPARE(m48.G, 52.5);
    QCOMPARE(get_anchor_bolt_size(u"M36X4"_s).d4, 50.0);
    QCOMPARE(get_anchor_bolt_size(u"M42X4.5"_s).d4, 60.0);
    const AnchorBoltRecord m90 = get_anchor_bolt_size(u"M90X6"_s);
    QCOMPARE(m90.D, 330.0);
    QCOMPARE(m90.G, 102.5);
    QCOMPARE(m90.D_D, 380.0);

    // Every row: the rib's foot is shorter than the upper plate's reach, so
    // the rib leans outwards for any skirt wall ≥ 0; L is 0; G has a half.
    for (const AnchorBoltRow &row : table) {
        const AnchorBoltRecord &r = row.record;
        // For M48X5 this is 220 / 2 = 110 against 80 + 70 = 150.
        QVERIFY2(r.D / 2 < r.B + r.C, qPrintable(QStringView(row.key).toString()));
        QCOMPARE(r.L, 0.0);
        // One half is exact in binary, so the fraction can be compared directly.
        QCOMPARE(r.G - std::floor(r.G), 0.5);
    }
}

void TestDrawColumn::boltRecordIsACopy()
{
    // Writing to a returned record must not reach the table, or one drawing would change the bolts
    // of the next.
    AnchorBoltRecord changed = get_anchor_bolt_size(u"M48X5"_s);
    changed.A = 1;
    changed.G = 2;
    QCOMPARE(changed.A, 1.0);
    QCOMPARE(get_anchor_bolt_size(u"M48X5"_s).A, 300.0);
    QCOMPARE(get_anchor_bolt_size(u"M48X5"_s).G, 52.5);
    // The fallback for an unknown size is a path of its own and has to hand out a copy as well.
    AnchorBoltRecord fallback = get_anchor_bolt_size(u"nothing"_s);
    fallback.D = 0;
    QCOMPARE(fallback.D, 0.0);
    QCOMPARE(get_anchor_bolt_size(u"M90X6"_s).D, 330.0);
}

void TestDrawColumn::anchorChair_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<double>("outward"); // −1: towards −x
    QTest::newRow("left") << u"left"_s << -1.0;
    QTest::newRow("right") << u"right"_s << 1.0;
    // Just the exact text left builds towards -x. Anything else, an empty text included, builds to
    // the right, unlike the nozzle, which draws nothing for a direction it doesn't know.
    QTest::newRow("Left (capital) builds to the right") << u"Left"_s << 1.0;
    QTest::newRow("empty builds to the right") << QString() << 1.0;
    QTest::newRow("up builds to the right") << u"up"_s << 1.0;
}

void TestDrawColumn::anchorChair()
{
    QFETCH(QString, direction);
    QFETCH(double, outward);
    // M48X5, Ts 14, tb 50; offsets outward from the skirt and up from the base
    // ring, as the worked example lists them.
    struct Row
    {
        double u1, v1, u2, v2;
        bool centre = false;
    };
    // With A 300, tb 50 and tc 26 the upper plate lies between 300 - 50 - 26 = 224 and 250, and it
    // reaches 80 + 70 = 150 outwards. The rib's foot ends at 220 / 2 - 14 / 2 = 103. The rest is
    // centred on u = 80: 65 wide through the plate, then a piece 100 wide and 20 high with an
    // opening of 51. The centre line goes 50 beyond both ends, to 320 and -100.
    const Row rows[] = {
        {0, 0, 103, 0},
        {0, 224, 150, 224},
        {103, 0, 150, 224},
        {0, 250, 150, 250},
        {150, 224, 150, 250},
        {47.5, 224, 47.5, 250},
        {112.5, 224, 112.5, 250},
        {30, 250, 30, 270},
        {30, 270, 130, 270},
        {130, 270, 130, 250},
        {54.5, 250, 54.5, 270},
        {105.5, 250, 105.5, 270},
        {80, 320, 80, -100, true},
    };
    // The chair stands on the skirt's outer face, for example a radius of 600 plus the wall of 14.
    const double bx = outward < 0 ? -614 : 614;
    const double by = -11000;
    QStringList expected;
    for (const Row &r : rows)
        expected << L(drawtest::pt({bx + outward * r.u1, by + r.v1, 0}),
                      drawtest::pt({bx + outward * r.u2, by + r.v2, 0}),
                      r.centre ? drawtest::centre() : drawtest::outline());

    auto doc = drawtest::makeDocument();
    draw_anchor_bolt(doc->modelSpace(), {bx, by, 0}, direction, get_anchor_bolt_size(u"M48X5"_s),
                     14, 50);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::anchorChairLowerWithThickerRing()
{
    auto doc = drawtest::makeDocument();
    const AnchorBoltRecord bolt = get_anchor_bolt_size(u"M48X5"_s);
    // Each call adds 13 lines, so line i of the second chair is item 13 + i.
    draw_anchor_bolt(doc->modelSpace(), {-500, -5000, 0}, u"left"_s, bolt, 0); // tb defaults to 50
    draw_anchor_bolt(doc->modelSpace(), {-500, -5000, 0}, u"left"_s, bolt, 0, 80);
    const cad::Block &ms = doc->modelSpace();
    // Ts 0: the rib's foot reaches D/2.
    QCOMPARE(ms.item(0)->as<cad::Line>()->endPoint().x, -610.0);
    // -500 - 220 / 2 = -610 for both ring thicknesses, so the ring has no influence on the foot.
    QCOMPARE(ms.item(13)->as<cad::Line>()->endPoint().x, -610.0);
    QCOMPARE(ms.item(0)->as<cad::Line>()->startPoint().y,
             ms.item(13)->as<cad::Line>()->startPoint().y);
    for (int i = 1; i < 13; ++i) {
        const auto *a = ms.item(i)->as<cad::Line>();
        const auto *b = ms.item(13 + i)->as<cad::Line>();
        // The rib's start is its foot on the ring, which doesn't move, so its upper end is
        // compared instead.
        if (i == 2) // the slanted rib keeps its foot on the ring
            QCOMPARE(a->endPoint().y - b->endPoint().y, 30.0);
        else
            QCOMPARE(a->startPoint().y - b->startPoint().y, 30.0);
    }
}

// ---------------------------------------------------------------- base ring

void TestDrawColumn::baseRing_data()
{
    QTest::addColumn<double>("R");
    QTest::addColumn<QString>("bolt");
    QTest::addColumn<double>("ts");
    QTest::addColumn<QList<double>>("x"); // outer, inner, at G (right side)

    // The ring reaches D / 2 + ts / 2 = 110 + 5 = 115 to either side of R, giving 615 and 385. The
    // third line is G inside the outer edge: 615 - 52.5 = 562.5.
    QTest::newRow("R 500, ts 10, M48X5")
        << 500.0 << u"M48X5"_s << 10.0 << QList<double>{615, 385, 562.5};
    QTest::newRow("no walls") << 500.0 << u"M48X5"_s << 0.0 << QList<double>{610, 390, 557.5};
    // A big bolt on a small column: the inner edges cross the axis.
    QTest::newRow("inner edges cross the axis")
        << 200.0 << u"M90X6"_s << 100.0 << QList<double>{415, -15, 312.5};
}

void TestDrawColumn::baseRing()
{
    QFETCH(double, R);
    QFETCH(QString, bolt);
    QFETCH(double, ts);
    QFETCH(QList<double>, x);
    auto doc = drawtest::makeDocument();
    draw_basic_ring_plate(doc->modelSpace(), R, 9000, 2000, get_anchor_bolt_size(bolt), ts, 50);
    // Every vertical line of the ring spans its thickness of 50 downwards from the skirt's lower
    // end, -9000 - 2000 = -11000.
    const auto up = [](double at) {
        return L(drawtest::pt({at, -11000, 0}), drawtest::pt({at, -11050, 0}));
    };
    // The outer edges and the lower face come first, then the inner edges and the lines at G, each
    // pair with its left side before the right.
    DRAW_COMPARE(drawn(*doc),
                 (QStringList{up(-x[0]), up(x[0]),
                              L(drawtest::pt({-x[0], -11050, 0}), drawtest::pt({x[0], -11050, 0})),
                              up(-x[1]), up(x[1]), up(-x[2]), up(x[2])}));
}

// ---------------------------------------------------------------- drain

void TestDrawColumn::drainPort()
{
    auto doc = drawtest::makeDocument();
    // The port stands on the skirt's lower end at -11000: two sides 50 high and 50 apart, closed
    // by a half circle of radius 25. Its top is at -11000 + 50 + 25 = -10925.
    draw_drain_port(doc->modelSpace(), 9000, 2000);
    DRAW_COMPARE(drawn(*doc), (QStringList{L(u"-25,-11000"_s, u"-25,-10950"_s),
                                           L(u"25,-11000"_s, u"25,-10950"_s),
                                           u"arc 设备轮廓线 c 0,-10950 r 25 0π..1π"_s}));
    const auto *top = doc->modelSpace().item(2)->as<cad::Arc>();
    QCOMPARE(top->extents().max().y, -10925.0);
    QCOMPARE(top->startPoint(), (cad::Point3{25, -10950, 0}));
}

// ---------------------------------------------------------------- trays

namespace {

// Gives both sections different sizes throughout, so that a sketch made with the wrong set can't
// match the expected lines. Just the pan type and the inlet weir vary between the tests.
TraySketchSizes sketch(const QString &pan, bool inletWeir)
{
    TraySketchSizes t;
    // This flag selects the sketch. A default-constructed TraySketchSizes, as traySymbol passes
    // it, leads to the inserted block instead.
    t.filled = true;
    t.yiliushu = u"单"_s;
    t.jyglx = u"弓形"_s;
    t.syplx = pan;
    t.IF_jky = inletWeir;
    t.Wd1 = 200;
    t.hw1 = 50;
    t.h01 = 40;
    t.lw1 = 1200;
    t.Wd2 = 250;
    t.hw2 = 60;
    t.h02 = 45;
    t.lw2 = 1300;
    return t;
}

} // namespace

void TestDrawColumn::traySymbol_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("HT");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");
    // The scales are a tenth of the diameter and of the tray spacing with the fraction cut off:
    // 145 and, from 45.5, 45. Rounding would give 46 for the second.
    QTest::newRow("even tray, scales truncated")
        << 1450.0 << 455.0 << u"偶数板"_s << u"1"_s
        << QStringList{u"insert 当前层 偶数板 at -725,-1000 scale 145,45,1 rot 0"_s,
                       u"mtext 文本 20,-835 h 130 \"7\""_s};
    QTest::newRow("odd tray, whole numbers")
        << 1000.0 << 450.0 << u"奇数板"_s << u"1"_s
        << QStringList{u"insert 当前层 奇数板 at -725,-1000 scale 100,45,1 rot 0"_s,
                       u"mtext 文本 20,-835 h 130 \"7\""_s};
    // Section 9 exists in no size set, but the block symbol needs no sizes and so raises no error.
    // 1999 and 809.9 would round to 200 and 81, while 199 and 80 are drawn.
    QTest::newRow("the section is not read")
        << 1999.0 << 809.9 << u"偶数板"_s << u"9"_s
        << QStringList{u"insert 当前层 偶数板 at -725,-1000 scale 199,80,1 rot 0"_s,
                       u"mtext 文本 20,-835 h 130 \"7\""_s};
}

void TestDrawColumn::traySymbol()
{
    QFETCH(double, D);
    QFETCH(double, HT);
    QFETCH(QString, block);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_tb_in_cond(doc->modelSpace(), 725, -1000, 7, HT, D, {-725, -1000, 0}, block, {20, -835, 0},
                    TraySketchSizes{}, section);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::traySketch_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<double>("x0");
    QTest::addColumn<TraySketchSizes>("tbcc");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");

    // D 1600, HT 450, Wd 200, hw 50, h0 40, base point (−800, −1000).
    QTest::newRow("flat pan with inlet weir")
        << u"偶数板"_s << -800.0 << sketch(u"平形"_s, true) << u"1"_s
        << QStringList{L(u"-530,-950"_s, u"-530,-1000"_s), L(u"-800,-1000"_s, u"600,-1000"_s),
                       L(u"600,-1000"_s, u"600,-950"_s), L(u"600,-1000"_s, u"600,-1410"_s),
                       u"mtext 文本 20,-835 h 130 \"4\""_s};
    QTest::newRow("flat pan without inlet weir")
        << u"偶数板"_s << -800.0 << sketch(u"平形"_s, false) << u"1"_s
        << QStringList{L(u"-800,-1000"_s, u"600,-1000"_s), L(u"600,-1000"_s, u"600,-950"_s),
                       L(u"600,-1000"_s, u"600,-1410"_s), u"mtext 文本 20,-835 h 130 \"4\""_s};
    // The recess is 200 + 120 = 320 wide, up to -480, and the rest of the pan lies 55 higher at
    // -945. Its weir and the tray number rise by the same 55, whereas the downcomer still ends at
    // -1410, since the next tray hasn't moved.
    QTest::newRow("recessed pan, number raised by 55")
        << u"偶数板"_s << -800.0 << sketch(u"凹形"_s, false) << u"1"_s
        << QStringList{L(u"-800,-1000"_s, u"-480,-1000"_s), L(u"-480,-1000"_s, u"-480,-945"_s),
                       L(u"-480,-945"_s, u"600,-945"_s),    L(u"600,-945"_s, u"600,-895"_s),
                       L(u"600,-945"_s, u"600,-1410"_s),    u"mtext 文本 20,-780 h 130 \"4\""_s};
    QTest::newRow("recessed pan ignores the inlet-weir flag")
        << u"偶数板"_s << -800.0 << sketch(u"凹形"_s, true) << u"1"_s
        << QStringList{L(u"-800,-1000"_s, u"-480,-1000"_s), L(u"-480,-1000"_s, u"-480,-945"_s),
                       L(u"-480,-945"_s, u"600,-945"_s),    L(u"600,-945"_s, u"600,-895"_s),
                       L(u"600,-945"_s, u"600,-1410"_s),    u"mtext 文本 20,-780 h 130 \"4\""_s};
    // The block name decides the side: the odd tray starts at the right wall, and each x changes
    // its sign while heights and the number's place stay.
    QTest::newRow("odd tray mirrored from the right wall")
        << u"奇数板"_s << 800.0 << sketch(u"平形"_s, true) << u"1"_s
        << QStringList{L(u"530,-950"_s, u"530,-1000"_s), L(u"800,-1000"_s, u"-600,-1000"_s),
                       L(u"-600,-1000"_s, u"-600,-950"_s), L(u"-600,-1000"_s, u"-600,-1410"_s),
                       u"mtext 文本 20,-835 h 130 \"4\""_s};
    // Here -800 + 250 + 70 = -480 and 800 - 250 = 550, the weirs are 60 high, and the downcomer
    // ends at -1450 + 45 = -1405.
    QTest::newRow("stripping section sizes (Wd 250, hw 60, h0 45)")
        << u"偶数板"_s << -800.0 << sketch(u"平形"_s, true) << u"2"_s
        << QStringList{L(u"-480,-940"_s, u"-480,-1000"_s), L(u"-800,-1000"_s, u"550,-1000"_s),
                       L(u"550,-1000"_s, u"550,-940"_s), L(u"550,-1000"_s, u"550,-1405"_s),
                       u"mtext 文本 20,-835 h 130 \"4\""_s};
}

void TestDrawColumn::traySketch()
{
    QFETCH(QString, block);
    QFETCH(double, x0);
    QFETCH(TraySketchSizes, tbcc);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_tb_in_cond(doc->modelSpace(), 800, -1000, 4, 450, 1600, {x0, -1000, 0}, block,
                    {20, -835, 0}, tbcc, section);
    DRAW_COMPARE(drawn(*doc), expected);
}

void TestDrawColumn::traySketchReceivingZone_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("flatLs");
    QTest::addColumn<double>("recessedLs");
    // The width changes above D 1000 and above D 2000, and the rows stand on both sides of each
    // limit. The recessed pan has its own three widths, larger than the flat pan's for the same
    // diameter.
    QTest::newRow("D 800") << 800.0 << 50.0 << 80.0;
    QTest::newRow("D 1000") << 1000.0 << 50.0 << 80.0;
    QTest::newRow("D 1100") << 1100.0 << 70.0 << 120.0;
    QTest::newRow("D 2000") << 2000.0 << 70.0 << 120.0;
    QTest::newRow("D 2100") << 2100.0 << 80.0 << 140.0;
}

void TestDrawColumn::traySketchReceivingZone()
{
    QFETCH(double, D);
    QFETCH(double, flatLs);
    QFETCH(double, recessedLs);
    auto doc = drawtest::makeDocument();
    // Both sketches go into one model space. The flat one with an inlet weir makes five entities,
    // four lines and the number, so the recessed one begins at item 5.
    cad::Block &ms = doc->modelSpace();
    // Default section "1": Wd 200.
    draw_tb_in_cond(ms, D / 2, -900, 2, 500, D, {-D / 2, -900, 0}, u"偶数板"_s, {20, -750, 0},
                    sketch(u"平形"_s, true));
    draw_tb_in_cond(ms, D / 2, -900, 2, 500, D, {-D / 2, -900, 0}, u"偶数板"_s, {20, -750, 0},
                    sketch(u"凹形"_s, false));
    QCOMPARE(ms.item(0)->as<cad::Line>()->startPoint().x, -D / 2 + 200 + flatLs);
    // For D 800 the recess ends at -400 + 200 + 80 = -120, while the flat pan's inlet weir stands
    // at -400 + 200 + 50 = -150.
    QCOMPARE(ms.item(5)->as<cad::Line>()->endPoint().x, -D / 2 + 200 + recessedLs);
}

void TestDrawColumn::traySketchUnknownSection()
{
    auto doc = drawtest::makeDocument();
    // With a filled sketch the section picks the size set, so an unknown one is an error, unlike
    // in the block symbol. It has to be raised before the first line, as the count of 0 shows.
    QVERIFY_THROWS_EXCEPTION(DrawingError,
                             draw_tb_in_cond(doc->modelSpace(), 800, -1000, 4, 450, 1600,
                                             {-800, -1000, 0}, u"偶数板"_s, {20, -835, 0},
                                             sketch(u"平形"_s, true), u"3"_s));
    QCOMPARE(doc->modelSpace().count(), 0);
    // A tray block the drawing does not define is the engine's error.
    QVERIFY_THROWS_EXCEPTION(cad::CadError, draw_tb_in_cond(doc->modelSpace(), 800, -1000, 4, 450,
                                                            1600, {-800, -1000, 0}, u"三号板"_s,
                                                            {20, -835, 0}, TraySketchSizes{}));
    QCOMPARE(doc->modelSpace().count(), 0);
}

QTEST_GUILESS_MAIN(TestDrawColumn)
#include "tst_draw_column.moc"
