// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing model: what each call makes, how scaling and exploding treat
// every kind of entity, snapshot iteration and the error paths.
#include "cad/cad.h"
#include "cadtestutil.h"

#include "cad/dimensiontext.h"

#include <QSet>

#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

using namespace kolmira::cad;
using namespace Qt::StringLiterals;

// Builds drawings in memory through the model's public calls and compares what the entities,
// tables and documents report afterwards with values worked out by hand. A drawing comes either
// bare from Document or from templateLike, which adds layers and dimension styles. Functions
// ending in _data fill rows that Qt Test hands one at a time to the test of the same name, which
// reads them with QFETCH. No drawing is shared between tests, so a test can be run alone.
// TextMeasure is registered as a metatype because one of the tables has a column of it.
Q_DECLARE_METATYPE(kolmira::cad::TextMeasure)

namespace {

constexpr double pi = std::numbers::pi;

// A drawing with the names the drawing jobs use.
std::unique_ptr<Document> templateLike()
{
    // The caller owns the drawing. Layers, styles and entities taken from it are plain pointers or
    // references into it, so it has to outlive them.
    auto doc = std::make_unique<Document>();
    // A new drawing already holds the linetypes Continuous and CENTER, so they are looked up here
    // and not made.
    Linetype *continuous = doc->linetypes().find(u"Continuous"_s);
    for (const QString &name : {u"设备轮廓线"_s, u"中心线"_s, u"标注"_s, u"文本"_s})
        doc->layers().add(name, continuous);
    // find answers null for an unknown name, while item throws. A misspelt layer therefore stops
    // the test here, but a misspelt linetype would pass through as a null pointer.
    doc->layers().item(u"中心线"_s).setLinetype(doc->linetypes().find(u"CENTER"_s));
    // Makes jl1-20 and jl1-50. The linear factor multiplies the measured length before it is
    // written: under jl1-50 a length of 100 reads 5000. With no decimals the expected texts are
    // whole numbers.
    for (int factor : {20, 50}) {
        DimStyle &s = doc->dimStyles().add(u"jl1-%1"_s.arg(factor), &doc->activeTextStyle());
        s.setLinearFactor(factor);
        s.setTextHeight(3.5);
        s.setArrowSize(2.5);
        s.setDecimals(0);
    }
    return doc;
}

// Counts by walking the block, independently of count(), so that the two can be held against each
// other after many additions and erasures.
int liveCount(const Block &b)
{
    int n = 0;
    for (Entity *e : b.entities()) {
        Q_UNUSED(e);
        ++n;
    }
    return n;
}

// Relative for large values and absolute below 1: with the default tolerance an expected 5000 may
// be off by 5e-6, an expected 0 by 1e-9. The scale comes from b alone, so the expected value
// belongs second. A NaN on either side compares false and fails the check.
bool near(double a, double b, double tol = 1e-9)
{
    return std::abs(a - b) <= tol * std::max(1.0, std::abs(b));
}

} // namespace

// Qt Test finds the tests through the meta-object, so a new one has to be a private slot, and its
// table must carry the same name with _data added. Since the class with Q_OBJECT stands in a
// source file, the .moc include at the end is needed as well.
class TestCadModel : public QObject
{
    Q_OBJECT

private slots:
    void entityKinds_data();
    void entityKinds();
    void arcWrapsThroughZero();
    void ellipseAngles_data();
    void ellipseAngles();
    void unitAtAsCosineAndSine();
    void dimensionMeasurement_data();
    void dimensionMeasurement();
    void dimensionKeepsMeasuringAfterScaling();
    void dimensionTextPlacement_data();
    void dimensionTextPlacement();
    void placedTextFollowsScaling();
    void lineDrawnOnToText_data();
    void lineDrawnOnToText();
    void scalingAllKinds();
    void explodeNestedBlocks();
    void explodeNonUniformAndRotated();
    void snapshotWhileExplodingAndDeleting();
    void itemIndexAfterErase();
    void errorsNameTheMissingThing_data();
    void errorsNameTheMissingThing();
    void entitiesBeforeAnErrorStay();
    void badNumbersRefused_data();
    void badNumbersRefused();
    void erasedEntityRefusesChanges();
    void sendCommandOnlyZoomExtents_data();
    void sendCommandOnlyZoomExtents();
    void textExtentsByFontMetrics();
    void applicationDocuments();
    void closeNeverWritesTheTemplate();
    void tablesBuildATemplate();
    void namesFoundAsTheyCompare_data();
    void namesFoundAsTheyCompare();
    void effectiveProperties();
    void entityIsSmall();
};

// A row holds a factory and not an entity, because entities belong to a block that exists only
// once the test runs. The lambda is wrapped in std::function explicitly: QTest checks the streamed
// type against the column's type, and a bare lambda would not match.
void TestCadModel::entityKinds_data()
{
    QTest::addColumn<std::function<Entity *(Block &)>>("make");
    QTest::addColumn<QString>("name");
    QTest::newRow("line") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addLine({0, 0, 0}, {1, 1, 0});
    }) << u"AcDbLine"_s;
    QTest::newRow("polyline") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addPolyline(QList<double>{0, 0, 0, 1, 0, 0, 1, 1, 0});
    }) << u"AcDbPolyline"_s;
    QTest::newRow("arc") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addArc({0, 0, 0}, 1, 0, 1);
    }) << u"AcDbArc"_s;
    QTest::newRow("circle") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addCircle({0, 0, 0}, 1);
    }) << u"AcDbCircle"_s;
    QTest::newRow("ellipse") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addEllipse({0, 0, 0}, {2, 0, 0}, 0.5);
    }) << u"AcDbEllipse"_s;
    QTest::newRow("text") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addText(u"x"_s, {0, 0, 0}, 2);
    }) << u"AcDbText"_s;
    QTest::newRow("mtext") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addMText({0, 0, 0}, 0, u"M1"_s);
    }) << u"AcDbMText"_s;
    QTest::newRow("aligned") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addDimAligned({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
    }) << u"AcDbAlignedDimension"_s;
    QTest::newRow("rotated") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addDimRotated({0, 0, 0}, {10, 5, 0}, {5, 9, 0}, 0);
    }) << u"AcDbRotatedDimension"_s;
    QTest::newRow("mleader") << std::function<Entity *(Block &)>([](Block &b) {
        return b.addMLeader({0, 0, 0}, {5, 5, 0});
    }) << u"AcDbMLeader"_s;
    // This factory depends on the test having defined the block "kmr" beforehand, as inserting an
    // unknown block throws.
    QTest::newRow("insert") << std::function<Entity *(Block &)>([](Block &b) {
        return b.insertBlock({0, 0, 0}, u"kmr"_s, 1, 1, 1, 0);
    }) << u"AcDbBlockReference"_s;
}

void TestCadModel::entityKinds()
{
    QFETCH(std::function<Entity *(Block &)>, make);
    QFETCH(QString, name);
    auto doc = templateLike();
    // The block gets a line so that a reference to it has something to measure. Otherwise the
    // check on the extents at the end would say nothing about the insert row.
    doc->blocks().add(u"kmr"_s, doc.get()).addLine({0, 0, 0}, {1, 0, 0});
    // Has to come before the factories run, because the current layer is taken when an entity is
    // made.
    doc->setActiveLayer(u"文本"_s);
    Block &ms = doc->modelSpace();
    // Two entities from one factory, to show that ids differ even between equal entities of the
    // same kind.
    Entity *a = make(ms);
    Entity *b = make(ms);
    QCOMPARE(a->entityName(), name);
    QVERIFY(a->objectId() != 0);
    QVERIFY(a->objectId() != b->objectId());
    QCOMPARE(a->layer(), u"文本"_s); // new entities take the current layer
    QCOMPARE(a->color(), aci::ByLayer);
    a->setLayer(u"标注"_s);
    QCOMPARE(a->layer(), u"标注"_s);
    a->setColor(aci::Cyan);
    // Compared with the plain number as well as set by name, which ties aci::Cyan to the colour
    // number 4.
    QCOMPARE(a->color(), 4);
    QCOMPARE(ms.count(), 2);
    QCOMPARE(ms.item(0), a);
    QVERIFY(!a->extents().isEmpty());
}

void TestCadModel::arcWrapsThroughZero()
{
    Document doc;
    // The end angle is smaller than the start, so the arc runs on through a full turn: from 270°
    // to 360° and then 0.5 rad further, 0.5π + 0.5, about 2.07 rad in all.
    Arc *arc = doc.modelSpace().addArc({0, 0, 0}, 10, 1.5 * pi, 0.5);
    QVERIFY(near(arc->totalAngle(), 0.5 * pi + 0.5));
    const Extents e = arc->extents();
    QVERIFY(near(e.max().x, 10.0));  // passes through angle 0
    QVERIFY(near(e.min().y, -10.0)); // starts at the bottom
    QVERIFY(e.min().x >= -1e-9);     // never reaches the left half
    // The top is the arc's own end point, 10 · sin 0.5 or about 4.79, and not the circle's top at
    // 10. Extents taken from the whole circle would fail here.
    QVERIFY(near(e.max().y, 10 * std::sin(0.5)));
}

void TestCadModel::ellipseAngles_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // Tells a whole ellipse from an arc of one. The pair 0 and 2π has to stay whole, although both
    // angles point the same way, while π to 2π must not be taken for whole.
    QTest::addColumn<bool>("full");
    QTest::addColumn<double>("minY");
    QTest::addColumn<double>("maxY");
    // Major axis 30 along x, ratio 0.5: b = 15.
    QTest::newRow("whole") << 0.0 << 2 * pi << true << -15.0 << 15.0;
    QTest::newRow("upper half") << 0.0 << pi << false << 0.0 << 15.0;
    QTest::newRow("lower half, end 2π") << pi << 2 * pi << false << -15.0 << 0.0;
    QTest::newRow("end 2π after start 0 stays full") << 0.0 << 2 * pi << true << -15.0 << 15.0;
    // The end lies below the start, so the arc goes from the bottom at 270° up to the right-hand
    // end at 360°. It covers y from -15 to 0.
    QTest::newRow("wrapping quarter") << 1.5 * pi << 0.0 << false << -15.0 << 0.0;
}

// The unit vector at an angle, the last one kept, is the cosine and sine of
// each angle asked, in any order: -0 after 0 and 0 after -0 (whose sines
// differ in sign), an angle asked twice, one that is not a number.
void TestCadModel::unitAtAsCosineAndSine()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The order is the point of this list. A kept result must not be handed out for an angle that
    // merely compares equal: 0.0 == -0.0 is true, yet their sines are 0.0 and -0.0. NaN differs
    // even from itself.
    for (const double angle : {0.0, -0.0, 0.0, std::numbers::pi / 2, std::numbers::pi / 2, nan,
                               -std::numbers::pi, 1e300, -0.0, 3.0}) {
        const Point3 u = unitAt(angle);
        // Compares bit patterns because == cannot tell 0.0 from -0.0. NaN has many bit patterns,
        // so two NaNs count as the same whatever their bits.
        const auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b)
                   || (std::isnan(a) && std::isnan(b));
        };
        QVERIFY2(same(u.x, std::cos(angle)) && same(u.y, std::sin(angle)) && u.z == 0.0,
                 qPrintable(QString::number(angle)));
    }
}

void TestCadModel::ellipseAngles()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, full);
    QFETCH(double, minY);
    QFETCH(double, maxY);
    Document doc;
    // Centred at y = 0, so the expected limits in y are those of the curve itself. The shift of
    // 100 in x has no effect on them.
    Ellipse *e = doc.modelSpace().addEllipse({100, 0, 0}, {30, 0, 0}, 0.5);
    QVERIFY(e->isFull());
    e->setStartAngle(start); // as the heads are drawn: start first, end second
    e->setEndAngle(end);
    QCOMPARE(e->isFull(), full);
    const Extents x = e->extents();
    // The tolerance is wider than usual, one part in a million, and the message prints both limits
    // so that a failing row shows which of them is off.
    QVERIFY2(near(x.min().y, minY, 1e-6) && near(x.max().y, maxY, 1e-6),
             qPrintable(u"%1..%2"_s.arg(x.min().y).arg(x.max().y)));
    // Holds for the wrapping row too, where the end angle 0 is below the start 1.5π. The
    // parameters therefore have to be brought into rising order before anything steps from one to
    // the other.
    QVERIFY(e->endParameter() > e->startParameter());
}

void TestCadModel::dimensionMeasurement_data()
{
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("expected");
    // Between (0, 0) and (300, 400).
    QTest::newRow("aligned") << false << 0.0 << 500.0;
    QTest::newRow("rotated 0: horizontal") << true << 0.0 << 300.0;
    QTest::newRow("rotated π/2: vertical") << true << pi / 2 << 400.0;
    // Guards against reading the angle as degrees. Projected on the direction at 90 rad, 300 ·
    // (-0.448) + 400 · 0.894 is about 223.2, whereas 90 degrees would give 400.
    QTest::newRow("90 is radians")
        << true << 90.0 << std::abs(300 * std::cos(90.0) + 400 * std::sin(90.0));
}

void TestCadModel::dimensionMeasurement()
{
    QFETCH(bool, rotated);
    QFETCH(double, angle);
    QFETCH(double, expected);
    auto doc = templateLike();
    doc->setActiveDimStyle(doc->dimStyles().item(u"jl1-20"_s));
    Block &ms = doc->modelSpace();
    // The two calls return different pointer types, so one branch is cast to the common base to
    // give the conditional expression a single type.
    Dimension *d = rotated ? static_cast<Dimension *>(
                       ms.addDimRotated({0, 0, 0}, {300, 400, 0}, {1000, 200, 0}, angle))
                           : ms.addDimAligned({0, 0, 0}, {300, 400, 0}, {1000, 200, 0});
    QVERIFY(near(d->measurement(), expected, 1e-9));
    QCOMPARE(d->styleName(), u"jl1-20"_s);
    // The text is compared with the style's own formatting of the expected length, so this checks
    // which style and length are used, not how digits are written. Under jl1-20 the length 500
    // becomes 10000.
    QCOMPARE(d->measurementText(), doc->dimStyles().item(u"jl1-20"_s).formatMeasurement(expected));
    // The dimension line runs through the given point.
    const DimensionGeometry g = d->geometry();
    // The cross product is zero when both feet and the given point lie on one line. It grows with
    // the product of the lengths, so the tolerance grows too: for 500 it is 1e-6 · 500 · 1000 =
    // 0.5.
    QVERIFY(std::abs(cross2(g.foot2 - g.foot1, Point3{1000, 200, 0} - g.foot1))
            < 1e-6 * std::max(1.0, expected * 1000));
}

void TestCadModel::dimensionKeepsMeasuringAfterScaling()
{
    auto doc = templateLike();
    // The style has to be current before the dimensions are made, since they take it at that
    // moment.
    doc->setActiveDimStyle(doc->dimStyles().item(u"jl1-50"_s));
    Block &ms = doc->modelSpace();
    auto *v = ms.addDimAligned({600, 0, 0}, {600, -5000, 0}, {1600, -2500, 0});
    auto *h = ms.addDimRotated({-50, 100, 0}, {1150, 300, 0}, {0, 500, 0}, 0.0);
    // A height set on the dimension itself, against v, which keeps the style's 3.5. Both sources
    // of the height are checked after scaling.
    h->setTextHeight(5.0);
    QCOMPARE(v->measurementText(), u"250000"_s); // full size × 50 before reduction
    for (Entity *e : ms.entities())
        if (e->objectId() != 0)
            e->scaleEntity({0, 0, 0}, 1.0 / 50);
    QVERIFY(near(v->measurement(), 100.0));
    // The points shrink and the factor does not: 5000 / 50 = 100 on the sheet, times 50 reads
    // 5000. For h, 1200 / 50 = 24, which reads 1200 again.
    QCOMPARE(v->measurementText(), u"5000"_s); // full-size millimetres on the reduced drawing
    QCOMPARE(h->measurementText(), u"1200"_s);
    QVERIFY(near(v->extLine1Point().x, 12.0));
    QCOMPARE(v->textHeight(), 3.5); // sheet sizes stay
    QCOMPARE(h->textHeight(), 5.0);
    // The dimension line moves with its points: it ran at x = 1600, and 1600 / 50 = 32.
    QVERIFY(near(v->geometry().foot1.x, 32.0));
}

void TestCadModel::dimensionTextPlacement_data()
{
    // The spans are 450 divided by the scale: 5.625 for 1:80, 4.5 for 1:100 and 3.0 for 1:150.
    QTest::addColumn<double>("span"); // sheet mm of each dimension of a vertical chain
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fits");
    // Counts the distinct sideways distances of the texts from where they stood, and not having
    // moved counts as one. A chain in which every other text steps out thus gives 2.
    QTest::addColumn<int>("rowsUsed"); // rows beside the line the texts take
    QTest::addColumn<TextMeasure>("measure");
    // "450" at 3.5 mm is about 7.9 mm wide, with a gap of 0.625 on each side.
    const TextMeasure engine = TextMeasure::engine;
    // The text and its gaps need 7.9 + 2 · 0.625, about 9.15, which goes into 9.5 but not into the
    // 5.625 of the next row.
    QTest::newRow("fits: left alone") << 9.5 << 5 << true << 1 << engine;
    QTest::newRow("1:80, every other text steps out") << 5.625 << 9 << false << 2 << engine;
    QTest::newRow("1:100") << 4.5 << 9 << false << 2 << engine;
    QTest::newRow("1:150, three rows") << 3.0 << 9 << false << 3 << engine;
    // With a single text there is a single distance whether it moves or not, so this row rests on
    // the leader check and on textFits.
    QTest::newRow("alone, too short") << 4.5 << 1 << false << 1 << engine;
    // In the readers' fonts "450" is 10.5 mm long: what fits the engine's
    // measure steps out.
    const TextMeasure reader = TextMeasure::reader;
    // In this measure the need is 10.5 + 1.25 = 11.75, so 12.0 is enough and the 9.5 that fitted
    // above is not.
    QTest::newRow("readers' fonts: fits") << 12.0 << 5 << true << 1 << reader;
    QTest::newRow("readers' fonts: steps out") << 9.5 << 9 << false << 2 << reader;
    QTest::newRow("readers' fonts: 1:100") << 4.5 << 9 << false << 3 << reader;
}

// A chain whose texts do not fit: no two texts overlap afterwards, each
// stepped text has a leader to its line, and texts that fit do not move.
void TestCadModel::dimensionTextPlacement()
{
    QFETCH(double, span);
    QFETCH(int, count);
    QFETCH(bool, fits);
    QFETCH(int, rowsUsed);
    QFETCH(TextMeasure, measure);
    // The overlap check must use the same measure as the arranging. Boxes of the other font would
    // have other widths and could report overlaps the arranging had no reason to avoid.
    const auto box = [measure](const Dimension &d) {
        return measure == TextMeasure::reader ? readerDimensionTextBox(d) : dimensionTextBox(d);
    };
    auto doc = templateLike();
    DimStyle &style = doc->dimStyles().add(u"sheet"_s, &doc->activeTextStyle());
    // Chosen so that the text reads "450" whatever the span: a span of 5.625 gives a factor of 80,
    // and 5.625 · 80 = 450. The widths worked out for the table hold only for this text.
    style.setLinearFactor(450 / span);
    style.setTextHeight(3.5);
    style.setArrowSize(2.5);
    style.setDecimals(0);
    doc->setActiveDimStyle(style);
    QList<Dimension *> chain;
    QList<Point3> before;
    for (int i = 0; i < count; ++i) {
        // The links run downwards from y = 0, end to end, and share one dimension line at x = 10.
        // Neighbouring texts therefore compete for room in y and have to give way in x.
        chain << doc->modelSpace().addDimAligned({0, -span * i, 0}, {0, -span * (i + 1), 0},
                                                 {10, 0, 0});
        // Recorded before the arranging, as the steps measured afterwards are distances from these
        // places.
        before << chain.back()->geometry().textMiddle;
        QCOMPARE(chain.back()->measurementText(), u"450"_s);
        QCOMPARE(textFits(*chain.back(), measure), fits);
    }
    // Changes the dimensions in place. It takes the whole chain at once because where one text can
    // go depends on its neighbours.
    arrangeDimensionTexts(chain, 4, 0, measure);
    QSet<long long> rows;
    for (int i = 0; i < count; ++i) {
        const DimensionGeometry g = chain[i]->geometry();
        const double step = std::abs(g.textMiddle.x - before[i].x);
        // Rounded to hundredths, so that two texts in one row with a difference in the last digits
        // do not count as two rows.
        rows.insert(std::llround(step * 100));
        // A leader belongs to a text that has stepped out and to no other. The comparison with 0
        // is exact, so an unmoved text must keep its x to the last bit.
        QCOMPARE(g.hasTextLeader, step > 0);
        if (g.hasTextLeader) {
            // From the line's middle to the text's near edge.
            QVERIFY(near(g.textLeader[0].x, 10.0));
            // The middle of link i: for i = 1 and a span of 4.5 it is -6.75.
            QVERIFY(near(g.textLeader[0].y, -span * (i + 0.5)));
            // The leader ends left of the line and short of the text's middle, so texts step out
            // to the left here and the leader does not run through them.
            QVERIFY(g.textLeader[1].x < 10.0 && g.textLeader[1].x > g.textMiddle.x);
        }
        if (fits)
            QCOMPARE(g.textMiddle, before[i]);
        // Going up to i takes each pair once and leaves out a text against itself.
        for (int j = 0; j < i; ++j) {
            const Extents a = box(*chain[i]);
            const Extents b = box(*chain[j]);
            // Two boxes are apart as soon as a gap separates them along one axis. Boxes that just
            // touch pass, because the comparison allows equality.
            const bool apart = a.max().x <= b.min().x || b.max().x <= a.min().x
                               || a.max().y <= b.min().y || b.max().y <= a.min().y;
            QVERIFY2(apart, qPrintable(u"texts %1 and %2 overlap"_s.arg(j).arg(i)));
        }
    }
    QCOMPARE(int(rows.size()), rowsUsed);
}

void TestCadModel::lineDrawnOnToText_data()
{
    // A horizontal dimension 4.5 long, its text in its row above the line,
    // moved along it by this much from the middle.
    QTest::addColumn<QString>("text");
    // Signed along x. The line runs from -2.25 to 2.25, so a shift of 10 puts the text's middle
    // 7.75 beyond the right-hand end.
    QTest::addColumn<double>("along");
    QTest::addColumn<double>("lift");    // off its row, across the line
    QTest::addColumn<QString>("leader"); // none, "line" (drawn on), "break" or "leader"
    // Zero in both columns means that no position is set at all, so this row covers the text the
    // dimension places itself.
    QTest::newRow("at home") << u"∅450"_s << 0.0 << 0.0 << QString();
    // Within the arrow and three text heights of the line's end: read as
    // the line's without a line; a circle's size, as no circle's.
    QTest::newRow("length just beyond the end") << u"450"_s << 10.0 << 0.0 << QString();
    // Same shift as the row before with another result: the ∅ in the text alone decides whether a
    // line is drawn on at this distance.
    QTest::newRow("diameter just beyond the end") << u"∅450"_s << 10.0 << 0.0 << u"line"_s;
    QTest::newRow("diameter just beyond the other end") << u"∅450"_s << -12.0 << 0.0 << u"line"_s;
    // Still over the line's end: on the line, no line drawn on.
    QTest::newRow("diameter over the end") << u"∅450"_s << 5.0 << 0.0 << QString();
    // Beyond the limit of 2.5 + 3 · 3.5 = 13 from the line's end, a plain length gets its line as
    // well.
    QTest::newRow("length far out") << u"450"_s << 30.0 << 0.0 << u"line"_s;
    QTest::newRow("far out on the left") << u"∅450"_s << -30.0 << 0.0 << u"line"_s;
    QTest::newRow("far out on the right") << u"∅450"_s << 30.0 << 0.0 << u"line"_s;
    // Raised by 6, the text no longer stands in its row, so a line drawn on past the end would not
    // reach it.
    QTest::newRow("far out, off its row") << u"∅450"_s << -30.0 << 6.0 << u"leader"_s;
    // Lowered onto the line's level (its row stands 2.375 above it): the
    // line drawn on up to the text, not through it.
    QTest::newRow("far out, across the line") << u"∅450"_s << 30.0 << -2.375 << u"break"_s;
    QTest::newRow("far out on the left, low in its row")
        << u"∅450"_s << -30.0 << -1.5 << u"break"_s;
    // Lowered by 2, the text's middle is at 2.375 - 2 = 0.375 while half its height is 1.75, so it
    // still straddles the line. Exact alignment with the line is not needed for a break.
    QTest::newRow("length far out, across the line") << u"450"_s << 30.0 << -2.0 << u"break"_s;
}

// A text in its row far beyond the dimension line's end stands on the line
// drawn on to it under the whole text, a diameter's just beyond it too; one
// standing across the line's level has the line drawn on up to it, as in a
// break of the line; off its row it has its leader to the line's middle.
void TestCadModel::lineDrawnOnToText()
{
    QFETCH(QString, text);
    QFETCH(double, along);
    QFETCH(double, lift);
    QFETCH(QString, leader);
    auto doc = templateLike();
    DimStyle &style = doc->dimStyles().add(u"sheet"_s, &doc->activeTextStyle());
    style.setTextHeight(3.5);
    style.setArrowSize(2.5);
    doc->setActiveDimStyle(style);
    // The third point puts the dimension line on y = 0 itself, so the checks below can compare
    // heights with zero directly.
    Dimension *d = doc->modelSpace().addDimAligned({-2.25, 0, 0}, {2.25, 0, 0}, {0, 0, 0});
    d->setTextOverride(text);
    // Has to be read after the text is set and before it is moved, since the row's shifts count
    // from this place.
    const Point3 home = d->geometry().textMiddle;
    if (along != 0.0 || lift != 0.0)
        d->setTextPosition(home + Point3{along, lift, 0});
    const DimensionGeometry g = d->geometry();
    QCOMPARE(g.hasTextLeader, !leader.isEmpty());
    // As a search places it, from the text anywhere, with the text's width
    // measured here or once before.
    const std::optional<Point3> at = d->textPosition();
    // Clears the stored place, so that the geometry read in the loop starts from home and
    // placeText has to find the result on its own. The place is kept in a local beforehand.
    d->resetTextPosition();
    // Once without a width, so that placeText measures the text, and once with the width passed
    // in. Both have to give exactly the same placement, or a search that measures once would
    // disagree with the drawing.
    for (const std::optional<double> width :
         {std::optional<double>(),
          std::optional(detail::measureBlockText(g.text, g.textHeight).boxWidth)}) {
        DimensionGeometry placed = d->geometry();
        // Works on a copy of the geometry and leaves the dimension as it is. With no stored place
        // the text is put at home.
        d->placeText(placed, at.value_or(home), width);
        QVERIFY(placed.textMiddle == g.textMiddle);
        QCOMPARE(placed.hasTextLeader, g.hasTextLeader);
        QVERIFY(placed.textLeader[0] == g.textLeader[0] && placed.textLeader[1] == g.textLeader[1]);
    }
    // Put back because the boxes below are taken from the dimension, not from g. Without this they
    // would describe the text at home.
    if (at)
        d->setTextPosition(*at);
    if (leader == u"line") {
        // Mirrors the checks for a text on the left, so that near and far mean the same on both
        // sides of the line.
        const double side = along < 0 ? -1.0 : 1.0;
        const Extents box = dimensionTextBox(*d);
        // From the line's end, level with it, out to the text's far end.
        QVERIFY(near(g.textLeader[0].x, side * 2.25));
        QVERIFY(near(g.textLeader[0].y, 0.0) && near(g.textLeader[1].y, 0.0));
        // The far end is the box's left edge for a text on the left and its right edge otherwise.
        // Half a millimetre is allowed between the drawn line and the measured box.
        QVERIFY(std::abs(g.textLeader[1].x - (side < 0 ? box.min().x : box.max().x)) <= 0.5);
        // Under the text, as under one at home.
        QVERIFY(g.textMiddle.y - g.textHeight / 2 >= -1e-9);
    } else if (leader == u"break") {
        const double side = along < 0 ? -1.0 : 1.0;
        const Extents box = dimensionTextBox(*d);
        // From the line's end, level with it, to the text's near end.
        QVERIFY(near(g.textLeader[0].x, side * 2.25));
        QVERIFY(near(g.textLeader[0].y, 0.0) && near(g.textLeader[1].y, 0.0));
        // Opposite edge to the case above: the line stops where the text begins and does not pass
        // through it.
        QVERIFY(std::abs(g.textLeader[1].x - (side < 0 ? box.max().x : box.min().x)) <= 0.5);
        // Confirms that the row really places the text across y = 0, without which a break would
        // not be called for.
        QVERIFY(box.min().y < 0.0 && box.max().y > 0.0);
    } else if (leader == u"leader") {
        QVERIFY(near(g.textLeader[0].x, 0.0) && near(g.textLeader[0].y, 0.0));
    }
}

void TestCadModel::placedTextFollowsScaling()
{
    auto doc = templateLike();
    Dimension *d = doc->modelSpace().addDimAligned({0, 0, 0}, {0, -450, 0}, {1000, 0, 0});
    // Halfway between the measured points and the dimension line at x = 1000, well away from the
    // text's own place, so a leader is expected.
    d->setTextPosition({500, -225, 0});
    d->scaleEntity({0, 0, 0}, 1.0 / 100);
    // A placed text is a point of the drawing and scales with it, 500 / 100 = 5, unlike the text
    // height, which is a sheet size.
    QCOMPARE(*d->textPosition(), (Point3{5, -2.25, 0}));
    QVERIFY(d->geometry().hasTextLeader);
    // Forgets the placed point, and the leader goes with it. The reduced dimension is back to
    // placing its text itself.
    d->resetTextPosition();
    QVERIFY(!d->geometry().hasTextLeader);
}

void TestCadModel::scalingAllKinds()
{
    auto doc = templateLike();
    Block &ms = doc->modelSpace();
    MText *t = ms.addMText({1000, -2000, 0}, 0, u"M1"_s);
    t->setHeight(130);
    MLeader *m = ms.addMLeader({100, 100, 0}, {600, 800, 0});
    m->setTextString(u"1"_s);
    m->setTextHeight(130);
    // Read and not set, so the check compares against whatever size a new leader starts with.
    const double arrow = m->arrowSize();
    Circle *c = ms.addCircle({500, 500, 0}, 50);
    Arc *a = ms.addArc({0, 0, 0}, 100, 0.2, 1.2);
    Ellipse *e = ms.addEllipse({0, 1000, 0}, {400, 0, 0}, 0.25);
    e->setStartAngle(pi);
    e->setEndAngle(2 * pi);
    Polyline *p = ms.addPolyline(QList<double>{0, 0, 0, 100, 0, 0, 100, 50, 0});
    for (Entity *x : ms.entities())
        x->scaleEntity({0, 0, 0}, 1.0 / 50);
    // 130 / 50 = 2.6. The heights of free texts and leaders follow the scale, in contrast to those
    // of dimensions.
    QCOMPARE(t->height(), 2.6);
    QVERIFY(near(t->insertionPoint().x, 20) && near(t->insertionPoint().y, -40));
    QVERIFY(near(m->textHeight(), 2.6));
    QVERIFY(near(m->arrowSize(), arrow / 50));
    QVERIFY(near(m->landingPoint().y, 16));
    QVERIFY(near(c->radius(), 1.0) && near(c->center().x, 10));
    // A uniform scale changes the radius, 100 / 50 = 2, but leaves the angles as they were.
    QVERIFY(near(a->radius(), 2.0) && near(a->startAngle(), 0.2) && near(a->endAngle(), 1.2));
    QVERIFY(near(e->majorRadius(), 8.0) && near(e->radiusRatio(), 0.25) && !e->isFull());
    // The centre comes down to y = 20 and the lower half ends there. If the angles were lost the
    // top would be at 22, as the minor radius is 8 · 0.25 = 2.
    QVERIFY(near(e->extents().max().y, 20.0, 1e-6)); // still the lower half
    QVERIFY(near(p->vertex(2).y, 1.0));
}

void TestCadModel::explodeNestedBlocks()
{
    auto doc = templateLike();
    Block &kmr = doc->blocks().add(u"kmr"_s, doc.get());
    kmr.addLine({0, 0, 0}, {10, 0, 0})->setLayer(u"设备轮廓线"_s);
    // "c2" holds four kinds of content, among them a reference to "kmr" at scale 2, so that an
    // outer scale of 50 can be seen to multiply with an inner one.
    Block &frame = doc->blocks().add(u"c2"_s, doc.get());
    frame.addLine({0, 0, 0}, {420, 0, 0});
    Text *field = frame.addText(u"第四个"_s, {10, 5, 0}, 3.5);
    field->setLayer(u"文本"_s);
    frame.addMText({20, 5, 0}, 0, u"第五个"_s)->setHeight(2.5);
    frame.insertBlock({100, 0, 0}, u"kmr"_s, 2, 2, 1, 0);
    Block &ms = doc->modelSpace();
    BlockReference *ref = ms.insertBlock({1000, 2000, 0}, u"c2"_s, 50, 50, 1, 0);
    QCOMPARE(ref->name(), u"c2"_s);

    // The parts come back in the order of the definition, which the indices below rely on.
    const QList<Entity *> parts = ref->explode();
    QCOMPARE(parts.size(), 4);
    QVERIFY(!ref->isErased()); // the reference stays until deleted
    // The reference itself and its four parts all stand in the model space.
    QCOMPARE(ms.count(), 5);
    auto *line = parts[0]->as<Line>();
    QVERIFY(line);
    QVERIFY(near(line->endPoint().x, 1000 + 420 * 50) && near(line->endPoint().y, 2000));
    auto *text = parts[1]->as<Text>();
    QVERIFY(text);
    QCOMPARE(text->textString(), u"第四个"_s);
    QCOMPARE(text->layer(), u"文本"_s);
    QVERIFY(near(text->height(), 3.5 * 50));
    // Inserted point plus scaled offset: 1000 + 10 · 50 = 1500 and 2000 + 5 · 50 = 2250.
    QVERIFY(near(text->insertionPoint().x, 1000 + 500)
            && near(text->insertionPoint().y, 2000 + 250));
    QVERIFY(near(parts[2]->as<MText>()->height(), 125));
    auto *nested = parts[3]->as<BlockReference>();
    QVERIFY(nested); // one level only: the nested reference surfaces as a reference
    QCOMPARE(nested->name(), u"kmr"_s);
    // Scales multiply through the levels: 2 · 50 = 100.
    QVERIFY(near(nested->xScale(), 100) && near(nested->yScale(), 100));
    QVERIFY(near(nested->insertionPoint().x, 1000 + 100 * 50));
    // The parts are entities of their own, so erasing the reference they came from leaves the
    // nested one usable for the next step.
    ref->erase();

    const QList<Entity *> inner = nested->explode();
    QCOMPARE(inner.size(), 1);
    auto *innerLine = inner[0]->as<Line>();
    // The nested reference stands at 1000 + 100 · 50 = 6000, and the line of length 10 at scale
    // 100 reaches 1000 further, to 7000.
    QVERIFY(near(innerLine->endPoint().x, 1000 + 5000 + 1000));
    QCOMPARE(innerLine->layer(), u"设备轮廓线"_s);
    // The definitions are untouched.
    QCOMPARE(frame.count(), 4);
    // A part has to be a copy. Had the scaling reached the definition, this height would be 175
    // and later insertions would be wrong.
    QCOMPARE(field->height(), 3.5);
}

void TestCadModel::explodeNonUniformAndRotated()
{
    Document doc;
    Block &b = doc.blocks().add(u"B"_s, &doc);
    // The origin is the point of the block that lands on the insertion point, so 10 is taken off
    // each x before scaling and turning.
    b.setOrigin({10, 0, 0});
    b.addCircle({10, 0, 0}, 1);
    b.addArc({10, 0, 0}, 1, 0, pi / 2);
    b.addLine({10, 0, 0}, {11, 0, 0});
    // Stretched by 3 along the block's x axis and then turned by 90°, which points the long axis
    // up. Scaling after the turn would leave it lying along x.
    BlockReference *r = doc.modelSpace().insertBlock({0, 0, 0}, u"B"_s, 3, 1, 1, pi / 2);
    const QList<Entity *> parts = r->explode();
    QCOMPARE(parts.size(), 3);
    auto *e = parts[0]->as<Ellipse>(); // a circle stretched becomes an ellipse
    QVERIFY(e);
    QVERIFY(e->isFull());
    // The radii are the circle's 1 times the two scales. The longer one has to become the major
    // axis, since a ratio above 1 is refused.
    QVERIFY(near(e->majorRadius(), 3) && near(e->minorRadius(), 1));
    QVERIFY(near(e->extents().max().y, 3, 1e-9) && near(e->extents().max().x, 1, 1e-9));
    auto *arc = parts[1]->as<Ellipse>();
    QVERIFY(arc && !arc->isFull());
    const Extents ax = arc->extents(); // quarter from (3,0)→(0,1) in block axes, rotated 90°
    // Turned by 90°, the quarter runs from (0, 3) to (-1, 0). The box is therefore -1 to 0 in x
    // and 0 to 3 in y.
    QVERIFY2(near(ax.min().x, -1, 1e-9) && near(ax.max().y, 3, 1e-9) && near(ax.min().y, 0, 1e-9),
             qPrintable(
                 u"%1 %2 %3 %4"_s.arg(ax.min().x).arg(ax.min().y).arg(ax.max().x).arg(ax.max().y)));
    auto *line = parts[2]->as<Line>();
    // The start at the origin maps to 0 and the end, one unit along x, to 3 on the y axis.
    QVERIFY(near(line->startPoint().x, 0, 1e-12) && near(line->endPoint().y, 3));
}

void TestCadModel::snapshotWhileExplodingAndDeleting()
{
    auto doc = templateLike();
    Block &kmr = doc->blocks().add(u"kmr"_s, doc.get());
    kmr.addLine({0, 0, 0}, {5, 0, 0});
    Block &frame = doc->blocks().add(u"c1"_s, doc.get());
    frame.addText(u"factor"_s, {0, 0, 0}, 3);
    frame.addMText({0, 10, 0}, 0, u"比例 XX"_s);
    frame.addLine({0, 0, 0}, {840, 0, 0});
    frame.insertBlock({700, 20, 0}, u"kmr"_s, 1, 1, 1, 0);
    // A reference to another block, which the walks have to leave alone, as they choose by block
    // name.
    doc->blocks().add(u"other"_s, doc.get()).addCircle({0, 0, 0}, 1);

    Block &ms = doc->modelSpace();
    Text *first = ms.addText(u"a"_s, {0, 0, 0}, 1);
    ms.insertBlock({0, 0, 0}, u"c1"_s, 1, 1, 1, 0);
    Text *ahead = ms.addText(u"b"_s, {0, 0, 0}, 1);
    ms.insertBlock({1000, 0, 0}, u"c1"_s, 1, 1, 1, 0);
    ms.insertBlock({0, 0, 0}, u"other"_s, 1, 1, 1, 0);
    QCOMPARE(ms.count(), 5);

    // First walk: explode every reference to the frame; parts are appended
    // but not visited by this walk.
    int visited = 0;
    // entities() gives the list as it stood when the loop began. Explode appends to the same
    // block, so a walk over the live list would go on into the new parts.
    for (Entity *e : ms.entities()) {
        ++visited;
        if (e->entityName() == u"AcDbBlockReference" && e->as<BlockReference>()->name() == u"c1")
            e->as<BlockReference>()->explode();
    }
    QCOMPARE(visited, 5);
    // Two references of four parts each: 5 + 8 = 13. Exploding has not removed the references yet.
    QCOMPARE(ms.count(), 5 + 2 * 4);

    // Second walk: delete them, and erase an entity further on while walking.
    visited = 0;
    for (Entity *e : ms.entities()) {
        ++visited;
        // "b" is further on in the same snapshot, so the walk has to check at each step whether
        // the next entity has been erased meanwhile.
        if (e == first)
            ahead->erase();
        QVERIFY(!e->isErased());
        // Erasing the entity the loop stands on is allowed, and e is not used again after it in
        // this pass.
        if (e->entityName() == u"AcDbBlockReference" && e->as<BlockReference>()->name() == u"c1")
            e->erase();
    }
    QCOMPARE(visited, 13 - 1); // the erased "b" was skipped
    // Gone are "b" and the two references, which leaves 10.
    QCOMPARE(ms.count(), 13 - 3);

    // Fill the fields as the title-block routine does.
    for (Entity *e : ms.entities())
        if ((e->entityName() == u"AcDbText" || e->entityName() == u"AcDbMText")
            && e->textString().contains(u"factor"_s))
            e->setTextString(u"1:20"_s);
    // A line refuses setTextString with an error, so the kind is tested before the text is
    // touched. The walk above has already replaced "factor", and this one deals with "XX".
    for (Entity *e : ms.entities())
        if ((e->entityName() == u"AcDbText" || e->entityName() == u"AcDbMText")
            && e->textString().contains(u"XX"_s))
            e->setTextString(u"26"_s);
    QStringList texts;
    for (Entity *e : ms.entities())
        if (auto *t = e->as<TextEntity>())
            texts << t->textString();
    // The order is that of creation: "a" first, then the parts of the first reference, then those
    // of the second. "b" is gone.
    QCOMPARE(texts, (QStringList{u"a"_s, u"1:20"_s, u"26"_s, u"1:20"_s, u"26"_s}));

    // Then the nested "kmr" references are exploded and removed.
    for (Entity *e : ms.entities())
        if (auto *r = e->as<BlockReference>(); r && r->name() == u"kmr")
            r->explode();
    // A walk of its own, after the exploding one. It starts a fresh snapshot, in which the parts
    // just made are visited too and passed over because they are lines.
    for (Entity *e : ms.entities())
        if (auto *r = e->as<BlockReference>(); r && r->name() == u"kmr")
            r->erase();
    int refs = 0, lines = 0;
    for (Entity *e : ms.entities()) {
        refs += e->as<BlockReference>() ? 1 : 0;
        lines += e->as<Line>() ? 1 : 0;
    }
    QCOMPARE(refs, 1); // "other" stays
    // Two lines from the two frames and two more from the "kmr" blocks inside them.
    QCOMPARE(lines, 4);
    // count() and a walk have to agree after erasures, when erased entities may still be kept
    // behind the scenes.
    QCOMPARE(liveCount(ms), ms.count());

    // Erasing everything while walking leaves an empty, consistent space.
    for (Entity *e : ms.entities())
        e->erase();
    QCOMPARE(ms.count(), 0);
    QCOMPARE(ms.entities().size(), 0);
}

void TestCadModel::itemIndexAfterErase()
{
    Document doc;
    Block &ms = doc.modelSpace();
    QList<Entity *> made;
    for (int i = 0; i < 10; ++i)
        made << ms.addCircle({double(i), 0, 0}, 1);
    // Two separate gaps, so that an index beyond both has to skip two.
    made[3]->erase();
    made[7]->erase();
    QCOMPARE(ms.count(), 8);
    // Indices count live entities: the remaining ones are 0, 1, 2, 4, 5, 6, 8, 9, so index 3 gives
    // circle 4 and index 7 gives circle 9.
    QCOMPARE(ms.item(3), made[4]);
    QCOMPARE(ms.item(7), made[9]);
    // Eight are left, so 8 is the first index out of range, although ten were made.
    QVERIFY_THROWS_EXCEPTION(CadError, ms.item(8));
}

void TestCadModel::errorsNameTheMissingThing_data()
{
    QTest::addColumn<std::function<void(Document &)>>("call");
    // A piece the message has to contain, not the whole wording, so messages can be rephrased as
    // long as they name what was asked for.
    QTest::addColumn<QString>("named");
    using Call = std::function<void(Document &)>;
    QTest::newRow("dim style") << Call([](Document &d) {
        d.setActiveDimStyle(d.dimStyles().item(u"jl1-33"_s));
    }) << u"jl1-33"_s;
    QTest::newRow("layer") << Call([](Document &d) {
        d.modelSpace().addLine({0, 0, 0}, {1, 1, 0})->setLayer(u"虚线"_s);
    }) << u"虚线"_s;
    QTest::newRow("block") << Call([](Document &d) {
        d.modelSpace().insertBlock({0, 0, 0}, u"TBC9"_s, 1, 1, 1, 0);
    }) << u"TBC9"_s;
    QTest::newRow("linetype") << Call([](Document &d) {
        d.modelSpace().addLine({0, 0, 0}, {1, 1, 0})->setLinetype(u"ZIGZAG"_s);
    }) << u"ZIGZAG"_s;
    QTest::newRow("text style") << Call([](Document &d) {
        d.modelSpace().addMText({0, 0, 0}, 0, u"x"_s)->setStyleName(u"HZ"_s);
    }) << u"HZ"_s;
    // The layer and block exist here, but the kind is wrong. The message names the kind the call
    // was made on.
    QTest::newRow("text of a line") << Call([](Document &d) {
        d.modelSpace().addLine({0, 0, 0}, {1, 1, 0})->setTextString(u"x"_s);
    }) << u"AcDbLine"_s;
    // The drawing passed in is not used. Only the file name is looked for, so the message may give
    // the path in full or not.
    QTest::newRow("missing file") << Call([](Document &) {
        Document::open(u"/nonexistent/zelbo/c - COPY.dxf"_s);
    }) << u"c - COPY.dxf"_s;
    QTest::newRow("unknown command")
        << Call([](Document &d) { d.sendCommand(u"PURGE\n"_s); }) << u"PURGE"_s;
}

void TestCadModel::errorsNameTheMissingThing()
{
    QFETCH(std::function<void(Document &)>, call);
    QFETCH(QString, named);
    auto doc = templateLike();
    try {
        call(*doc);
        // Reached when the call goes through. QFAIL records the failure and returns, so it is not
        // caught by the handler below.
        QFAIL("no CadError");
    } catch (const CadError &e) {
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        // what() returns bytes, and the names are partly Chinese, so the text has to come through
        // as UTF-8 without loss.
        QCOMPARE(QString::fromUtf8(e.what()), e.message());
    }
}

void TestCadModel::entitiesBeforeAnErrorStay()
{
    auto doc = templateLike();
    Block &ms = doc->modelSpace();
    ms.addLine({0, 0, 0}, {1, 0, 0})->setLayer(u"中心线"_s);
    Line *second = ms.addLine({0, 0, 0}, {2, 0, 0});
    // The name is looked up before the change is made, so a refused layer leaves the old one in
    // place.
    QVERIFY_THROWS_EXCEPTION(CadError, second->setLayer(u"不存在的图层"_s));
    QVERIFY_THROWS_EXCEPTION(CadError, ms.insertBlock({0, 0, 0}, u"c3"_s, 1, 1, 1, 0));
    // The failed insert has added nothing, and the two lines made before it are still there: an
    // error does not roll back earlier work.
    QCOMPARE(ms.count(), 2);
    QCOMPARE(second->layer(), u"0"_s); // stays on the layer it was made on
}

void TestCadModel::badNumbersRefused_data()
{
    QTest::addColumn<std::function<void(Block &)>>("call");
    using Call = std::function<void(Block &)>;
    // Captured by value in the rows below, because the functions are called after this one has
    // returned and a reference would dangle.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("nan point") << Call([=](Block &b) { b.addLine({nan, 0, 0}, {1, 1, 0}); });
    QTest::newRow("inf point") << Call([=](Block &b) { b.addCircle({0, inf, 0}, 1); });
    QTest::newRow("zero radius") << Call([](Block &b) { b.addCircle({0, 0, 0}, 0); });
    QTest::newRow("negative radius") << Call([](Block &b) { b.addArc({0, 0, 0}, -1, 0, 1); });
    QTest::newRow("nan angle") << Call([=](Block &b) { b.addArc({0, 0, 0}, 1, nan, 1); });
    QTest::newRow("ratio above 1") << Call([](Block &b) {
        b.addEllipse({0, 0, 0}, {1, 0, 0}, 1.5);
    });
    QTest::newRow("zero major axis") << Call([](Block &b) {
        b.addEllipse({0, 0, 0}, {0, 0, 0}, 0.5);
    });
    // Coordinates come in threes, so four numbers leave an incomplete point. The next row has a
    // complete point but too few of them for a line.
    QTest::newRow("polyline of 4 numbers") << Call([](Block &b) {
        b.addPolyline(QList<double>{0, 0, 0, 1});
    });
    QTest::newRow("polyline of one vertex") << Call([](Block &b) {
        b.addPolyline(QList<double>{0, 0, 0});
    });
    QTest::newRow("empty polyline") << Call([](Block &b) { b.addPolyline(QList<double>{}); });
    QTest::newRow("leader of 5 numbers") << Call([](Block &b) {
        b.addMLeader(QList<double>{0, 0, 0, 1, 1});
    });
    QTest::newRow("zero scale insert") << Call([](Block &b) {
        b.insertBlock({0, 0, 0}, u"kmr"_s, 0, 1, 1, 0);
    });
    QTest::newRow("text height 0") << Call([](Block &b) {
        b.addMText({0, 0, 0}, 0, u"x"_s)->setHeight(0);
    });
    QTest::newRow("colour 257") << Call([](Block &b) {
        b.addLine({0, 0, 0}, {1, 0, 0})->setColor(257);
    });
    // Lineweights are a fixed list of values and not a range: 33 falls between the listed 30 and
    // 35.
    QTest::newRow("lineweight 33") << Call([](Block &b) {
        b.addLine({0, 0, 0}, {1, 0, 0})->setLineweight(33);
    });
    QTest::newRow("scale by 0") << Call([](Block &b) {
        b.addLine({0, 0, 0}, {1, 0, 0})->scaleEntity({0, 0, 0}, 0);
    });
    QTest::newRow("scale by nan") << Call([=](Block &b) {
        b.addLine({0, 0, 0}, {1, 0, 0})->scaleEntity({0, 0, 0}, nan);
    });
    // NaN passes a plain test such as "height <= 0" because comparisons with it are false, so it
    // needs a check of its own.
    QTest::newRow("dim text height nan") << Call([=](Block &b) {
        b.addDimAligned({0, 0, 0}, {1, 0, 0}, {0, 1, 0})->setTextHeight(nan);
    });
}

void TestCadModel::badNumbersRefused()
{
    QFETCH(std::function<void(Block &)>, call);
    Document doc;
    // Defined so that the zero-scale row fails for its scale and not for an unknown block.
    doc.blocks().add(u"kmr"_s, &doc);
    Block &ms = doc.modelSpace();
    QVERIFY_THROWS_EXCEPTION(CadError, call(ms));
    // A refused add adds nothing; a refused change leaves at most the entity it was made on.
    QVERIFY(ms.count() <= 1);
    // An entity left behind by a refused change must still have usable extents, which shows that
    // the bad number was not stored.
    for (Entity *e : ms.entities())
        QVERIFY(!e->extents().isEmpty());
}

void TestCadModel::erasedEntityRefusesChanges()
{
    auto doc = templateLike();
    Block &ms = doc->modelSpace();
    MText *t = ms.addMText({0, 0, 0}, 0, u"x"_s);
    // Erasing marks the entity and takes it out of the count, but the object lives on with the
    // drawing. Callers may hold the pointer, read from it and ask whether it is erased.
    t->erase();
    t->erase(); // harmless
    QVERIFY(t->isErased());
    QCOMPARE(ms.count(), 0);
    QCOMPARE(t->textString(), u"x"_s); // still readable: the pointer stays valid
    QVERIFY_THROWS_EXCEPTION(CadError, t->setTextString(u"y"_s));
    QVERIFY_THROWS_EXCEPTION(CadError, t->setLayer(u"文本"_s));
    QVERIFY_THROWS_EXCEPTION(CadError, t->scaleEntity({0, 0, 0}, 2));
    doc->close();
    // A closed drawing refuses access by throwing. The object itself is still there, as doc owns
    // it.
    QVERIFY_THROWS_EXCEPTION(CadError, doc->modelSpace());
}

void TestCadModel::sendCommandOnlyZoomExtents_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("accepted");
    // Words may be parted by line breaks or spaces, and an underscore before a name is accepted,
    // as the next row shows.
    QTest::newRow("as the drawing jobs send it") << u"ZOOM\nE\n"_s << true;
    QTest::newRow("international names") << u"_ZOOM _E "_s << true;
    QTest::newRow("lower case, alias") << u"z extents\n"_s << true;
    QTest::newRow("zoom all") << u"ZOOM\nA\n"_s << false;
    QTest::newRow("other command") << u"_.QSAVE\n"_s << false;
    QTest::newRow("empty") << QString() << false;
    // Begins like an accepted command, so the whole text has to be matched and not just its start.
    QTest::newRow("zoom E and more") << u"ZOOM E ERASE ALL\n"_s << false;
}

void TestCadModel::sendCommandOnlyZoomExtents()
{
    QFETCH(QString, command);
    QFETCH(bool, accepted);
    Document doc;
    doc.modelSpace().addLine({1000, 1000, 0}, {3000, 2000, 0});
    if (!accepted) {
        // Nothing of a refused command is carried out quietly. The return keeps the checks on the
        // view to the accepted rows.
        QVERIFY_THROWS_EXCEPTION(CadError, doc.sendCommand(command));
        return;
    }
    doc.sendCommand(command);
    // The middle of the line's box: (1000 + 3000) / 2 = 2000 and (1000 + 2000) / 2 = 1500. The
    // height must take in the full 1000.
    QVERIFY(near(doc.view().center.x, 2000) && near(doc.view().center.y, 1500));
    QVERIFY(doc.view().height >= 1000);
}

void TestCadModel::textExtentsByFontMetrics()
{
    Document doc;
    Block &ms = doc.modelSpace();
    MText *cjk = ms.addMText({0, 0, 0}, 0, u"中文"_s);
    cjk->setHeight(10);
    MText *latin = ms.addMText({0, 0, 0}, 0, u"il"_s);
    latin->setHeight(10);
    const Extents c = cjk->extents();
    const Extents l = latin->extents();
    // Given as ranges, since the exact width depends on the font: two glyphs at height 10 take
    // more than 20 and less than 30.
    QVERIFY(c.width() > 2 * 10 && c.width() < 2 * 15); // two full-width glyphs
    QVERIFY(l.width() < c.width() / 2);                // narrow Latin letters
    QVERIFY(c.max().y > 0.0
            && c.max().y
                   < 0.25 * 10); // attached at the top left: capitals end there, CJK a little above
    // The text hangs down from its insertion point, and its lowest parts reach below the nominal
    // height of 10.
    QVERIFY(c.min().y < -10);
    MText *two = ms.addMText({0, 0, 0}, 0, u"一\n二"_s);
    two->setHeight(10);
    // The line break has to add a full line, more than 10 in height, and not be measured as one
    // more character.
    QVERIFY(two->extents().height() > c.height() + 10);
    Text *centred = ms.addText(u"ABC"_s, {0, 0, 0}, 5);
    centred->setAlignment(Text::HAlign::Center, Text::VAlign::Baseline);
    // For a centred text this is the point that counts. The insertion point at 0 has no say in
    // where it stands.
    centred->setAlignmentPoint({100, 0, 0});
    QVERIFY(near(centred->extents().center().x, 100, 1e-9));
    // Every kind reaches the document's extents, texts included.
    Document d2;
    d2.modelSpace().addText(u"标题"_s, {0, 0, 0}, 100);
    QVERIFY(d2.extents().width() > 200);
}

void TestCadModel::applicationDocuments()
{
    Application acad;
    acad.setVisible(true);
    QVERIFY(acad.isVisible());
    QCOMPARE(acad.documents().count(), 0); // nothing of the user's is ever there
    // With no drawing open there is nothing to zoom, and this is reported as an error and not
    // passed over.
    QVERIFY_THROWS_EXCEPTION(CadError, acad.zoomExtents());
    try {
        acad.documents().open(u"zelbo/missing.dxf"_s);
        QFAIL("opened a missing file");
    } catch (const CadError &e) {
        QVERIFY(e.message().contains(u"missing.dxf"_s));
    }
    // A failed open must not leave a half-made drawing in the list.
    QCOMPARE(acad.documents().count(), 0);
    Document &a = acad.documents().add();
    Document &b = acad.documents().add();
    QCOMPARE(acad.documents().count(), 2);
    // The drawing added last becomes the current one. The application's zoom below therefore acts
    // on b.
    QCOMPARE(acad.activeDocument(), &b);
    b.modelSpace().addCircle({5, 5, 0}, 1);
    acad.zoomExtents();
    QVERIFY(near(b.view().center.x, 5));
    b.close();
    QCOMPARE(acad.activeDocument(), &a);
    // Closing takes b out of the list and makes a current again. From here on b is not touched.
    QCOMPARE(&acad.documents().item(0), &a);
    acad.quit();
    // A second quit is harmless.
    acad.quit();
    QCOMPARE(acad.documents().count(), 0);
    // a has left the list but can still be asked, so a reference held across quit does not dangle
    // at once.
    QVERIFY(a.isClosed());
}

void TestCadModel::closeNeverWritesTheTemplate()
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(u"c - COPY.dxf"_s);
    {
        // In a scope of its own, so the drawing is gone before its file is read as the reference
        // copy.
        Document t;
        t.saveAs(templ);
    }
    QFile f(templ);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Whole bytes are kept, so that even a rewrite with the same content but another order or
    // header would be noticed.
    const QByteArray original = f.readAll();
    f.close();

    Application acad;
    Document &doc = acad.documents().open(templ);
    QCOMPARE(doc.fullName(), QFileInfo(templ).absoluteFilePath());
    doc.modelSpace().addLine({0, 0, 0}, {1, 1, 0});
    // Saving in place is refused for a drawing that was opened and not yet saved under a name of
    // its own.
    QVERIFY_THROWS_EXCEPTION(CadError, doc.save());
    doc.close(true); // closing "with saving" leaves the template as it was
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), original);
    f.close();

    Document &out = acad.documents().open(templ);
    out.modelSpace().addLine({0, 0, 0}, {1, 1, 0});
    const QString target = dir.filePath(u"工艺条件图.dxf"_s);
    // From here the drawing belongs to the new file, and saving on close is allowed.
    out.saveAs(target);
    // Added after saveAs, so it can reach the file only through the close that follows. The count
    // of 2 on reopening proves that it did.
    out.modelSpace().addCircle({0, 0, 0}, 3);
    out.close(true); // a drawing saved under its own name is saved again
    auto again = Document::open(target);
    QCOMPARE(again->modelSpace().count(), 2);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), original);
}

void TestCadModel::namesFoundAsTheyCompare_data()
{
    // A record is found under another spelling exactly when the two names
    // compare equal without regard to case.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("looked");
    QTest::newRow("ASCII") << u"Center"_s << u"CENTER"_s;
    QTest::newRow("Chinese unchanged") << u"中心线"_s << u"中心线"_s;
    QTest::newRow("final sigma") << u"ΣΟΣ"_s << u"σοσ"_s;
    QTest::newRow("sigma forms") << u"σος"_s << u"ΣΟΣ"_s;
    QTest::newRow("titlecase digraph") << u"ǅ-1"_s << u"ǆ-1"_s;
    QTest::newRow("beyond the BMP") << u"𐐀𐐁"_s << u"𐐨𐐩"_s;
    QTest::newRow("sharp s is not ss") << u"Straße"_s << u"STRASSE"_s;
    QTest::newRow("Kelvin sign") << u"\u212A"_s << u"k"_s;
    // Two halves of a pair, each alone and so not a character. Folding case must neither join them
    // with something else nor read past the end of the string.
    QTest::newRow("lone surrogate") << QString(QChar(0xD801)) << QString(QChar(0xDC01));
    // The outcome of a row is not written down here. The test asks QString::compare, so the table
    // stays right if Qt's case rules differ from what one would expect.
    QTest::newRow("dotted I") << u"İ"_s << u"i"_s;
}

void TestCadModel::namesFoundAsTheyCompare()
{
    QFETCH(QString, stored);
    QFETCH(QString, looked);
    Document doc;
    Layer &layer = doc.layers().addRaw(stored, nullptr);
    const bool same = stored.compare(looked, Qt::CaseInsensitive) == 0;
    // Checks both directions: names that compare equal must be found, and names that do not must
    // give null.
    QCOMPARE(doc.layers().find(looked), same ? &layer : nullptr);
    QCOMPARE(doc.layers().contains(looked), same);
    const int before = doc.layers().count();
    doc.layers().addRaw(looked, nullptr);
    // Adding under an equal name must not make a second record, while a different name makes
    // exactly one.
    QCOMPARE(doc.layers().count(), before + (same ? 0 : 1));
    QCOMPARE(doc.layers().find(stored), &layer);
}

void TestCadModel::tablesBuildATemplate()
{
    Document doc;
    Layer &dashed = doc.layers().add(u"虚线"_s, doc.linetypes().find(u"DASHED"_s));
    dashed.setColor(aci::Yellow);
    dashed.setLineweight(35);
    QCOMPARE(doc.layers().item(u"虚线"_s).linetype()->name(), u"DASHED"_s);
    // The null linetype is ignored for a record that exists, so its DASHED stays.
    QCOMPARE(&doc.layers().add(u"虚线"_s, nullptr), &dashed); // add answers the existing record
    QCOMPARE(doc.layers().find(u"defpoints"_s)->name(),
             u"Defpoints"_s); // names are case-insensitive
    QVERIFY_THROWS_EXCEPTION(CadError, doc.layers().add(u"A<B"_s, nullptr));
    QVERIFY_THROWS_EXCEPTION(CadError, dashed.setColor(0));
    QVERIFY_THROWS_EXCEPTION(CadError, dashed.setLineweight(33));

    DimStyle &s = doc.dimStyles().add(u"tb1-8"_s, &doc.activeTextStyle());
    s.setLinearFactor(8);
    s.setTextHeight(3.5);
    s.setArrowSize(3);
    s.setDecimals(1);
    // 12.3456 · 8 = 98.7648, rounded to one decimal.
    QCOMPARE(s.formatMeasurement(12.3456), u"98.8"_s);
    s.setDecimals(2);
    QCOMPARE(s.formatMeasurement(75), u"600"_s); // trailing zeros suppressed
    s.setSuppressTrailingZeros(false);
    QCOMPARE(s.formatMeasurement(75), u"600.00"_s);
    s.setDecimalSeparator(QLatin1Char(','));
    QCOMPARE(s.formatMeasurement(0.15625), u"1,25"_s);
    // -0.0001 · 8 = -0.0008 rounds to zero, and the minus sign has to go with it.
    QCOMPARE(s.formatMeasurement(-0.0001), u"0,00"_s);
    QVERIFY_THROWS_EXCEPTION(CadError, s.setLinearFactor(0));
    QVERIFY_THROWS_EXCEPTION(CadError, s.setTextHeight(std::numeric_limits<double>::infinity()));

    Block &b = doc.blocks().add(u"偶数板"_s, &doc);
    b.addText(u"XX"_s, {0, 0, 0}, 3);
    b.addMText({0, 5, 0}, 0, u"factor"_s);
    QCOMPARE(doc.block(u"偶数板"_s).count(), 2);
    // A block cannot be inserted into itself, directly or through another.
    QVERIFY_THROWS_EXCEPTION(CadError, b.insertBlock({0, 0, 0}, u"偶数板"_s, 1, 1, 1, 0));
    Block &outer = doc.blocks().add(u"outer"_s, &doc);
    outer.insertBlock({0, 0, 0}, u"偶数板"_s, 1, 1, 1, 0);
    // outer already holds this block, so the insertion would close a circle and drawing either
    // would never end. The check has to follow references through all levels.
    QVERIFY_THROWS_EXCEPTION(CadError, b.insertBlock({0, 0, 0}, u"outer"_s, 1, 1, 1, 0));
}

void TestCadModel::effectiveProperties()
{
    auto doc = templateLike();
    Layer &centre = doc->layers().item(u"中心线"_s);
    centre.setColor(aci::Red);
    centre.setLineweight(18);
    // Made on layer 0 with its properties by layer, so moving it to another layer is enough to
    // change what it shows.
    Line *l = doc->modelSpace().addLine({0, 0, 0}, {1, 0, 0});
    l->setLayer(u"中心线"_s);
    QCOMPARE(l->effectiveColor(), 1);
    QCOMPARE(l->effectiveLinetype()->name(), u"CENTER"_s);
    QCOMPARE(l->effectiveLineweight(), 18);
    // A value set on the entity wins over that of its layer, which stays red with lineweight 18.
    l->setColor(aci::Blue);
    l->setLinetype(u"DASHED"_s);
    l->setLineweight(50);
    QCOMPARE(l->effectiveColor(), 5);
    QCOMPARE(l->effectiveLinetype()->name(), u"DASHED"_s);
    QCOMPARE(l->effectiveLineweight(), 50);
    // The name ByLayer is stored as such and not replaced by the layer's linetype, so later
    // changes to the layer still reach the line.
    l->setLinetype(u"ByLayer"_s);
    QCOMPARE(l->linetype(), u"ByLayer"_s);
}

void TestCadModel::entityIsSmall()
{
    // 100 000 circles must fit in well under 300 bytes each, allocation included.
    QVERIFY(sizeof(Circle) <= 112);
    QVERIFY(sizeof(Line) <= 112);
}

// Runs with a QCoreApplication and no display. Measuring text has to work without Qt's GUI fonts
// for these tests to pass.
QTEST_GUILESS_MAIN(TestCadModel)
#include "tst_cadmodel.moc"
