// SPDX-License-Identifier: GPL-3.0-or-later
// The davit's elevation, component by component, against the worked examples
// of the first catalogue row; and the whole drawing for every row.

#include "condition/drawing/davit.h"

#include "draw_testdoc.h"

#include <QtTest>

#include <numbers>

using namespace kolmira;
using namespace kolmira::condition;
using namespace Qt::StringLiterals;
using drawtest::drawn;

// Draws the davit into model space with draw_david and compares the entities it leaves there with
// expected ones. The Component offsets tie the tests together: they rely on the drawing adding its
// entities in one fixed order and number, so that an index names a particular line, arc or
// dimension. components() checks the first catalogue row against literal coordinates, and
// everyCatalogueRow() checks relations between entities, for which no worked figures are needed.
// The remaining tests count entities by kind and layer, and provoke an error halfway through. A
// change to the order or number of entities in the drawing means changing the offsets and the
// expected lists together.
Q_DECLARE_METATYPE(kolmira::condition::WallThicknesses)

namespace {

constexpr double pi = std::numbers::pi;

// Builds the text that drawn() is expected to give for a line. The order of from and to is part of
// the text, so a line drawn the other way round does not match.
QString L(const QString &from, const QString &to, const QString &layer = drawtest::outline())
{
    return u"line "_s + layer + u' ' + from + u" -> "_s + to;
}

// A line given as offsets from a base point (the worked examples list some
// components relative to x0 and the support level).
QString Lrel(double bx, double by, double dx1, double dy1, double dx2, double dy2)
{
    // Stays on the outline layer, as L's default is used. With base (−600, −1035), the offset
    // (−334, 150) becomes −934,−885, the lower end of the pipe.
    return L(drawtest::pt({bx + dx1, by + dy1, 0}), drawtest::pt({bx + dx2, by + dy2, 0}));
}

// A row that is not found gives a default record instead of a failure here, because QtTest's
// checking macros return without a value and cannot be used in a function that returns one.
// initTestCase() catches that case.
DavitRecord firstRow()
{
    const auto r = findDavit(u"常温吊柱W=500 S=800"_s);
    return r ? *r : DavitRecord{};
}

// Where each component's entities start in one call's model space.
enum Component : int {
    // Each start is the previous start plus the previous count: 0 + 8 = 8, then 8 + 14 = 22, and
    // so on. An entity added to one component therefore moves the starts of those after it, and
    // Total.
    GuideSupport = 0, // 8 entities
    Collar = 8,       // 14
    FootSupport = 22, // 20
    ArmBend = 42,     // 12
    LiftingEye = 54,  // 18
    // The two dimensions around this boundary belong to different components: that of S is the
    // last entity of the lifting eye (54 + 17 = 71), that of L the first one here (72).
    SideLoop = 72,    // 7
    Handle = 79,      // 12
    LockingPin = 91,  // 20
    // The locking pin's start plus its 20 entities, and so the full count of one call on an empty
    // model space.
    Total = 111,
};

} // namespace

// Tests that draw make a document of their own, since the indices hold only if model space is
// empty before the call.
class TestDrawDavit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void components_data();
    void components();
    void totalsOfOneCall();
    void everyCatalogueRow_data();
    void everyCatalogueRow();
    void errorEndsTheDrawing();
};

void TestDrawDavit::initTestCase()
{
    // When this check fails, QtTest runs none of the other test functions, so they need not look
    // again whether the row was found.
    const DavitRecord d = firstRow();
    QCOMPARE(d.No, u"HG/T21639-1"_s);
}

// The rows vary radius and wall to show what moves with which. From radius 500 without walls to
// radius 600 with wall 10, the measured points of L move by 110 (−834 to −944), but its dimension
// line only by 100 (−1254 to −1354).
void TestDrawDavit::components_data()
{
    QTest::addColumn<double>("shellRadius");
    QTest::addColumn<WallThicknesses>("bhsj");
    // The rows cast the enumerator to int because QtTest checks the type of each streamed value
    // against its column.
    QTest::addColumn<int>("from");
    // Entity texts in drawing order, beginning with the entity at from.
    QTest::addColumn<QStringList>("expected");

    // The cylinder's wall is added to the shell radius: 600 + 12 puts x0 at −612, while wall10
    // gives −610 and none leaves it at −600.
    const WallThicknesses wall12 = WallThicknesses::of(12, 10, 10, 12);
    const WallThicknesses wall10 = WallThicknesses::of(10, 10, 10, 10);
    const WallThicknesses none = WallThicknesses::none();

    // x0 = −612, y0 = −110, xa = −862, xg = −1012.
    QTest::newRow("guide support, wall 12")
        << 600.0 << wall12 << int(GuideSupport)
        << QStringList{L(u"-612,-110"_s, u"-632,-110"_s),
                       L(u"-612,-300"_s, u"-632,-300"_s),
                       L(u"-632,-110"_s, u"-632,-300"_s),
                       L(u"-767,-170"_s, u"-632,-275"_s),
                       L(u"-632,-135"_s, u"-1012,-135"_s),
                       u"dimrotated 标注 -1012,-135 -1012,-1035 at -1146.4,-585 rot 0.5π"_s,
                       L(u"-632,-153"_s, u"-1012,-153"_s),
                       L(u"-1012,-135"_s, u"-1012,-153"_s)};
    // Without walls x0 = −600: every x grows by 12.
    QTest::newRow("guide support, no walls")
        << 600.0 << none << int(GuideSupport)
        << QStringList{L(u"-600,-110"_s, u"-620,-110"_s),
                       L(u"-600,-300"_s, u"-620,-300"_s),
                       L(u"-620,-110"_s, u"-620,-300"_s),
                       L(u"-755,-170"_s, u"-620,-275"_s),
                       L(u"-620,-135"_s, u"-1000,-135"_s),
                       u"dimrotated 标注 -1000,-135 -1000,-1035 at -1134.4,-585 rot 0.5π"_s,
                       L(u"-620,-153"_s, u"-1000,-153"_s),
                       L(u"-1000,-135"_s, u"-1000,-153"_s)};
    // x0 = −610, xa = −860: y_collar −120, its lower end −170, pipe end −885.
    QTest::newRow("collar and lower pipe")
        << 600.0 << wall10 << int(Collar)
        << QStringList{L(u"-765,-135"_s, u"-765,-120"_s), L(u"-955,-135"_s, u"-955,-120"_s),
                       L(u"-765,-120"_s, u"-955,-120"_s), L(u"-765,-153"_s, u"-765,-170"_s),
                       L(u"-955,-153"_s, u"-955,-170"_s), L(u"-765,-170"_s, u"-955,-170"_s),
                       L(u"-776,-170"_s, u"-776,-885"_s), L(u"-944,-170"_s, u"-944,-885"_s),
                       L(u"-776,-180"_s, u"-761,-180"_s), L(u"-776,-190"_s, u"-761,-190"_s),
                       L(u"-761,-180"_s, u"-761,-190"_s), L(u"-944,-180"_s, u"-959,-180"_s),
                       L(u"-944,-190"_s, u"-959,-190"_s), L(u"-959,-180"_s, u"-959,-190"_s)};
    // Relative to x0 = −600 and the support level y0 − 925 = −1035.
    {
        const double x0 = -600;
        // This is also where the dimension of H ends: 900 below the guide plate's top, −135 − 900
        // = −1035.
        const double ys = -1035;
        QTest::newRow("pipe foot and lower support")
            << 600.0 << none << int(FootSupport)
            << QStringList{
                   Lrel(x0, ys, -334, 150, -166, 150),  Lrel(x0, ys, -334, 150, -372, 120),
                   Lrel(x0, ys, -166, 150, -128, 120),  Lrel(x0, ys, -372, 120, -128, 120),
                   Lrel(x0, ys, -372, 120, -372, 70),   Lrel(x0, ys, -128, 120, -128, 70),
                   Lrel(x0, ys, -372, 70, -128, 70),    Lrel(x0, ys, -344, 70, -344, 0),
                   Lrel(x0, ys, -156, 70, -156, 0),     Lrel(x0, ys, 0, 25, -20, 25),
                   Lrel(x0, ys, 0, -225, -20, -225),    Lrel(x0, ys, -20, 25, -20, -225),
                   Lrel(x0, ys, -20, 0, -400, 0),       Lrel(x0, ys, -20, -18, -400, -18),
                   Lrel(x0, ys, -400, 0, -400, -18),    Lrel(x0, ys, -20, -182, -250, -182),
                   Lrel(x0, ys, -20, -200, -250, -200), Lrel(x0, ys, -250, -182, -250, -200),
                   Lrel(x0, ys, -400, -18, -400, -68),  Lrel(x0, ys, -400, -68, -250, -182)};
    }
    // x0 = −612: y_bend 1375, y_arm 2115, x_tip 48, y_plate 2015.
    QTest::newRow("upper pipe, bend and arm")
        << 600.0 << wall12 << int(ArmBend)
        << QStringList{L(u"-778,-120"_s, u"-778,1375"_s),
                       L(u"-946,-120"_s, u"-946,1375"_s),
                       L(u"-862,1375"_s, u"-862,-1070"_s, drawtest::centre()),
                       u"arc 设备轮廓线 c -122,1375 r 656 0.5π..1π"_s,
                       u"arc 设备轮廓线 c -122,1375 r 824 0.5π..1π"_s,
                       u"arc 中心线 c -122,1375 r 740 0.5π..1π"_s,
                       L(u"-122,2199"_s, u"48,2199"_s),
                       L(u"-122,2031"_s, u"48,2031"_s),
                       L(u"48,2015"_s, u"48,2310"_s),
                       L(u"58,2015"_s, u"58,2310"_s),
                       L(u"58,2015"_s, u"48,2015"_s),
                       L(u"48,2310"_s, u"58,2310"_s)};
    // x0 = −600, xa = −850: the eye's bend centre C = (−50, 1981).
    QTest::newRow("lifting eye and the dimension of S")
        << 600.0 << none << int(LiftingEye)
        << QStringList{u"arc 设备轮廓线 c -50,1981 r 55 1π..2π"_s,
                       u"arc 设备轮廓线 c -50,1981 r 35 1π..2π"_s,
                       L(u"-105,1981"_s, u"-105,2031"_s),
                       L(u"-85,1981"_s, u"-85,2031"_s),
                       L(u"5,1981"_s, u"5,2031"_s),
                       L(u"-15,1981"_s, u"-15,2031"_s),
                       L(u"-105,2031"_s, u"-105,2199"_s, drawtest::dashed()),
                       L(u"-85,2031"_s, u"-85,2199"_s, drawtest::dashed()),
                       L(u"-105,2199"_s, u"-105,2221"_s),
                       L(u"-85,2199"_s, u"-85,2221"_s),
                       L(u"-105,2221"_s, u"-85,2221"_s),
                       L(u"5,2031"_s, u"5,2199"_s, drawtest::dashed()),
                       L(u"-15,2031"_s, u"-15,2199"_s, drawtest::dashed()),
                       L(u"5,2199"_s, u"5,2221"_s),
                       L(u"-15,2199"_s, u"-15,2221"_s),
                       L(u"5,2221"_s, u"-15,2221"_s),
                       L(u"-50,1901"_s, u"-50,2221"_s, drawtest::centre()),
                       u"dimrotated 标注 -50,2115 -850,1375 at -50,2451 rot 0π"_s};
    // Shell radius 500, x0 = −500, xa = −750; eye at (50, 1981).
    QTest::newRow("dimension of L and side loop")
        << 500.0 << none << int(SideLoop)
        << QStringList{u"dimrotated 标注 -834,-1035 50,2115 at -1254,2115 rot 0.5π"_s,
                       u"arc 设备轮廓线 c -621,1275 r 55 1.5π..0.5π"_s,
                       u"arc 设备轮廓线 c -621,1275 r 35 1.5π..0.5π"_s,
                       L(u"-621,1330"_s, u"-666,1330"_s),
                       L(u"-621,1310"_s, u"-666,1310"_s),
                       L(u"-621,1240"_s, u"-666,1240"_s),
                       L(u"-621,1220"_s, u"-666,1220"_s)};
    // The dimension line's x follows the shell radius, not the wall.
    QTest::newRow("dimension of L and side loop, wall 10")
        << 600.0 << wall10 << int(SideLoop)
        << QStringList{u"dimrotated 标注 -944,-1035 -60,2115 at -1354,2115 rot 0.5π"_s,
                       u"arc 设备轮廓线 c -731,1275 r 55 1.5π..0.5π"_s,
                       u"arc 设备轮廓线 c -731,1275 r 35 1.5π..0.5π"_s,
                       L(u"-731,1330"_s, u"-776,1330"_s),
                       L(u"-731,1310"_s, u"-776,1310"_s),
                       L(u"-731,1240"_s, u"-776,1240"_s),
                       L(u"-731,1220"_s, u"-776,1220"_s)};
    // xa = −850, OD 168: bars at y0 + 819 / 781 and y0 + 719 / 681, ends xa ± 154.
    QTest::newRow("handle") << 600.0 << none << int(Handle)
                            << QStringList{L(u"-766,709"_s, u"-696,709"_s),
                                           L(u"-766,671"_s, u"-696,671"_s),
                                           L(u"-696,709"_s, u"-696,671"_s),
                                           L(u"-766,609"_s, u"-696,609"_s),
                                           L(u"-766,571"_s, u"-696,571"_s),
                                           L(u"-696,609"_s, u"-696,571"_s),
                                           L(u"-934,709"_s, u"-1004,709"_s),
                                           L(u"-934,671"_s, u"-1004,671"_s),
                                           L(u"-1004,709"_s, u"-1004,671"_s),
                                           L(u"-934,609"_s, u"-1004,609"_s),
                                           L(u"-934,571"_s, u"-1004,571"_s),
                                           L(u"-1004,609"_s, u"-1004,571"_s)};
    // Shell radius 500: base point (−872.5, −175), bend centre (−912.5, 75).
    QTest::newRow("locking pin and lugs")
        << 500.0 << none << int(LockingPin)
        << QStringList{u"arc 设备轮廓线 c -872.5,-175 r 10 1π..2π"_s,
                       L(u"-882.5,-175"_s, u"-882.5,-153"_s),
                       L(u"-862.5,-175"_s, u"-862.5,-153"_s),
                       L(u"-882.5,-135"_s, u"-882.5,-85"_s),
                       L(u"-862.5,-135"_s, u"-862.5,-85"_s),
                       L(u"-834,-85"_s, u"-900,-85"_s),
                       L(u"-834,-75"_s, u"-900,-75"_s),
                       L(u"-900,-85"_s, u"-900,-75"_s),
                       L(u"-882.5,-75"_s, u"-882.5,15"_s),
                       L(u"-862.5,-75"_s, u"-862.5,15"_s),
                       L(u"-834,15"_s, u"-900,15"_s),
                       L(u"-834,25"_s, u"-900,25"_s),
                       L(u"-900,15"_s, u"-900,25"_s),
                       L(u"-882.5,25"_s, u"-882.5,75"_s),
                       L(u"-862.5,25"_s, u"-862.5,75"_s),
                       u"arc 设备轮廓线 c -912.5,75 r 50 0π..0.5π"_s,
                       u"arc 设备轮廓线 c -912.5,75 r 30 0π..0.5π"_s,
                       L(u"-912.5,125"_s, u"-992.5,125"_s),
                       L(u"-912.5,105"_s, u"-992.5,105"_s),
                       L(u"-992.5,125"_s, u"-992.5,105"_s)};
}

// Draws the whole davit for each row, even though one component is compared, because a component's
// place in model space depends on those drawn before it.
void TestDrawDavit::components()
{
    QFETCH(double, shellRadius);
    QFETCH(WallThicknesses, bhsj);
    QFETCH(int, from);
    QFETCH(QStringList, expected);
    auto doc = drawtest::makeDocument();
    draw_david(*doc, doc->modelSpace(), shellRadius, firstRow(), bhsj);
    // Comes before the comparison of texts: an extra or lacking entity shifts the later ones, and
    // a wrong count explains that better than a list of mismatched lines.
    QCOMPARE(doc->modelSpace().count(), int(Total));
    // The slice is as long as the expected list, so a new row must list its component to the end;
    // entities beyond the list are not compared.
    DRAW_COMPARE(drawn(*doc, from).mid(0, expected.size()), expected);
}

// Counts what the component rows see only piece by piece. The classes add up to the whole call: 96
// + 2 + 10 + 3 = 111.
void TestDrawDavit::totalsOfOneCall()
{
    auto doc = drawtest::makeDocument();
    draw_david(*doc, doc->modelSpace(), 600, firstRow(), WallThicknesses::of(12, 10, 10, 12));
    int outlineLines = 0, centreLines = 0, dashedLines = 0, arcs = 0, centreArcs = 0, rotated = 0,
        other = 0;
    // Keeps the order of drawing, which the final comparison relies on.
    QList<double> measured;
    for (cad::Entity *e : doc->modelSpace().entities()) {
        switch (e->type()) {
        case cad::EntityType::Line:
            // A line on a layer other than these three goes to other, which must end at zero, so a
            // misplaced line fails the test.
            if (e->layer() == drawtest::centre())
                ++centreLines;
            else if (e->layer() == drawtest::dashed())
                ++dashedLines;
            else if (e->layer() == drawtest::outline())
                ++outlineLines;
            else
                ++other;
            break;
        case cad::EntityType::Arc:
            // Centre-line arcs are counted here too; centreArcs is a part of this number, not an
            // addition to it.
            ++arcs;
            if (e->layer() == drawtest::centre())
                ++centreArcs;
            break;
        case cad::EntityType::RotatedDimension:
            ++rotated;
            // Inside the loop, so the test ends at the first dimension found on a wrong layer.
            QCOMPARE(e->layer(), drawtest::dims());
            measured << e->as<cad::RotatedDimension>()->measurement();
            break;
        default:
            ++other;
        }
    }
    // 92 solid outline lines and the 4 hidden ones.
    QCOMPARE(outlineLines + dashedLines, 96);
    // Two sides for each of the eye's two legs, where they pass through the arm.
    QCOMPARE(dashedLines, 4);
    // The axis of the column pipe and that of the lifting eye.
    QCOMPARE(centreLines, 2);
    // Three in the bend, two in the lifting eye, two in the side loop and three in the locking
    // pin.
    QCOMPARE(arcs, 10);
    QCOMPARE(centreArcs, 1);
    QCOMPARE(rotated, 3);
    QCOMPARE(other, 0);
    // From the defining points: −135 + 1035 = 900, −50 + 850 = 800 and 2115 + 1035 = 3150. The
    // extra parentheses keep the macro from splitting its argument at the commas in the braces.
    QCOMPARE(measured, (QList<double>{900, 800, 3150})); // H, S, L
}

// Gives two rows for each catalogue entry. The index is passed rather than the record, so
// DavitRecord needs no metatype.
void TestDrawDavit::everyCatalogueRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<WallThicknesses>("bhsj");
    const auto &rows = david_sta_size();
    for (int i = 0; i < int(rows.size()); ++i) {
        QTest::addRow("%s, no walls", qPrintable(rows[std::size_t(i)].No))
            << i << WallThicknesses::none();
        QTest::addRow("%s, wall 14", qPrintable(rows[std::size_t(i)].No))
            << i << WallThicknesses::of(14, 12, 12, 14);
    }
}

// The expected values come from the record itself or from neighbouring entities, so a new
// catalogue row is tested without working out its coordinates.
void TestDrawDavit::everyCatalogueRow()
{
    QFETCH(int, index);
    QFETCH(WallThicknesses, bhsj);
    // A reference into the catalogue, so the container that david_sta_size() gives must outlive
    // this function.
    const DavitRecord &d = david_sta_size()[std::size_t(index)];
    auto doc = drawtest::makeDocument();
    // Differs from the 500 and 600 of the worked examples; with wall 14, x0 becomes −914.
    const double shellRadius = 900;
    draw_david(*doc, doc->modelSpace(), shellRadius, d, bhsj);
    const cad::Block &ms = doc->modelSpace();
    // The count does not depend on the row or the walls. Stopping here on a difference also
    // protects the fixed indices used below.
    QCOMPARE(ms.count(), int(Total));

    // The three dimensions show H, S and L whatever the radius and wall.
    QCOMPARE(ms.item(GuideSupport + 5)->as<cad::RotatedDimension>()->measurement(), d.H);
    QCOMPARE(ms.item(LiftingEye + 17)->as<cad::RotatedDimension>()->measurement(), d.S);
    QCOMPARE(ms.item(SideLoop)->as<cad::RotatedDimension>()->measurement(), d.L);

    const double x0 = -shellRadius - bhsj.cylinder_th();
    const auto line = [&ms](int i) { return ms.item(i)->as<cad::Line>(); };
    const auto arc = [&ms](int i) { return ms.item(i)->as<cad::Arc>(); };
    // Joints are compared with a tolerance, because an arc's ends follow from its centre, radius
    // and angles and may be off by rounding.
    const auto near = [](cad::Point3 a, cad::Point3 b) { return cad::distance2(a, b) < 1e-6; };

    // The guide plate, the support plate and both lugs end at x0 − A17.
    QCOMPARE(line(GuideSupport + 7)->startPoint().x, x0 - d.A17);
    // Entity 14 is the short line closing the support plate's outer end; like the other three
    // compared here, it is upright, so either of its points would give the same x.
    QCOMPARE(line(FootSupport + 14)->startPoint().x, x0 - d.A17);
    QCOMPARE(line(LockingPin + 7)->startPoint().x, x0 - d.A17);
    QCOMPARE(line(LockingPin + 12)->startPoint().x, x0 - d.A17);
    // The collar's lower end is 60 below the reference point.
    QCOMPARE(line(Collar + 5)->startPoint().y, -d.l - 60);
    // The bend closes the contour: arcs meet the pipe's lines and the arm's.
    QVERIFY(near(arc(ArmBend + 3)->endPoint(), line(ArmBend + 0)->endPoint()));
    // Arcs run anticlockwise from 0.5π to π, so the start is the end at the arm and the end is the
    // one at the pipe. In the first row with wall 12, the inner arc about (−122, 1375) with radius
    // 656 starts at (−122, 2031) and ends at (−778, 1375).
    QVERIFY(near(arc(ArmBend + 3)->startPoint(), line(ArmBend + 7)->startPoint()));
    QVERIFY(near(arc(ArmBend + 4)->endPoint(), line(ArmBend + 1)->endPoint()));
    // The outer arc meets the arm's upper line, which is drawn before the lower one; hence 4 goes
    // with 6 and 3 with 7.
    QVERIFY(near(arc(ArmBend + 4)->startPoint(), line(ArmBend + 6)->startPoint()));
    // The pipe's axis is drawn from the bend downwards, so its start point is the one that meets
    // the arc.
    QVERIFY(near(arc(ArmBend + 5)->endPoint(), line(ArmBend + 2)->startPoint()));
    // The arm runs towards the column; the dashed leg pieces span the arm.
    QVERIFY(line(ArmBend + 6)->endPoint().x > line(ArmBend + 6)->startPoint().x);
    QCOMPARE(line(LiftingEye + 6)->startPoint().y, line(ArmBend + 7)->startPoint().y);
    QCOMPARE(line(LiftingEye + 6)->endPoint().y, line(ArmBend + 6)->startPoint().y);
    // The pin's bend joins its sides and the horizontal leg, which reaches A35.
    QVERIFY(near(arc(LockingPin + 15)->startPoint(), line(LockingPin + 14)->endPoint()));
    QVERIFY(near(arc(LockingPin + 15)->endPoint(), line(LockingPin + 17)->startPoint()));
    QVERIFY(near(arc(LockingPin + 16)->startPoint(), line(LockingPin + 13)->endPoint()));
    QVERIFY(near(arc(LockingPin + 16)->endPoint(), line(LockingPin + 18)->startPoint()));
    // The rounded tip is the pin's first entity, and its centre gives both the axis and the level
    // from which the pin's sizes are measured.
    const double pinAxis = arc(LockingPin)->center().x;
    QCOMPARE(line(LockingPin + 19)->startPoint().x, pinAxis - d.A35);
    // Half the pin's thickness is taken off the upper side of the horizontal leg to reach its
    // middle. With the first row at radius 500: 125 − 10 + 175 = 290.
    QCOMPARE(line(LockingPin + 17)->startPoint().y - d.A33 / 2 - arc(LockingPin)->center().y, d.A34);
}

void TestDrawDavit::errorEndsTheDrawing()
{
    // A template without the dashed layer: the drawing stops at the first
    // hidden line of the lifting eye with the engine's error naming the
    // layer; everything before stays, nothing after is drawn.
    auto doc = std::make_unique<cad::Document>();
    // Adds the layers the drawing needs except the dashed one, so that the first hidden line is
    // where it must fail.
    for (const QString &name : {drawtest::outline(), drawtest::centre(), drawtest::dims()})
        doc->layers().add(name, &doc->linetypes().item(u"Continuous"_s));
    try {
        draw_david(*doc, doc->modelSpace(), 600, firstRow(), WallThicknesses::none());
        QFAIL("drawn without the dashed layer");
    } catch (const cad::CadError &e) {
        // The layer's name in the message shows that the drawing failed for this reason and not
        // for another.
        QVERIFY2(e.message().contains(drawtest::dashed()), qPrintable(e.message()));
    }
    // Six entities of the eye come before its first hidden line, and the seventh is that line
    // itself: it is already in model space when the error ends the call. That makes 54 + 7 = 61.
    QCOMPARE(doc->modelSpace().count(), LiftingEye + 7);
}

// Needs no GUI application, as the tests only read entities back and render nothing. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDrawDavit)
#include "tst_draw_davit.moc"
