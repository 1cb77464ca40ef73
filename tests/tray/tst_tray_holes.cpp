// SPDX-License-Identifier: GPL-3.0-or-later
// The sieve holes: the exclusion test's bounds, one line of holes, the
// equilateral and isosceles patterns with their centre rows, and the
// properties every drawn tray keeps whatever its arrangement, centre
// pattern, pieces and sheet.
#include "traytestsupport.h"

#include "tray/check/holegrid.h"
#include "tray/drawing/drawingerror.h"
#include "tray/drawing/exclusion.h"
#include "tray/drawing/holes.h"
#include "tray/job/traydrawing.h"

#include "common/log.h"

#include "cad/dxf.h"

#include <QHash>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

using namespace kolmira::tray;
using namespace kolmira::test;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

namespace {

// The lines of a pattern in drawing order: "y count from x" at full size
// (the patterns below draw at 1:1 with a piece count whose exclusion test
// accepts every position, so that every offered position is drawn).
QStringList patternLines(const cad::Document &doc)
{
    QStringList lines;
    // NaN compares unequal to every number, so the first circle opens a line of its own even when
    // its y is 0.
    double lastY = std::numeric_limits<double>::quiet_NaN();
    int count = 0;
    double firstX = 0;
    // Captures by reference, so each call writes the line as it stands at that moment. The count
    // guard keeps the first circle, which has no line before it, from writing an empty entry.
    const auto flush = [&] {
        if (count > 0)
            lines << u"%1: %2 from %3"_s.arg(num(lastY)).arg(count).arg(num(firstX));
    };
    for (cad::Entity *e : doc.modelSpace().entities()) {
        const auto *c = e->as<cad::Circle>();
        if (!c)
            continue;
        // The comparison is exact and looks at neighbours in drawing order alone. Holes of one
        // line must therefore carry the identical y, and a line taken up again later would show as
        // a second entry. firstX is the first hole drawn, not the leftmost.
        if (c->center().y != lastY) {
            flush();
            lastY = c->center().y;
            count = 0;
            firstX = c->center().x;
        }
        ++count;
    }
    // No further circle follows the last line to push it out, so it is written here. Without
    // circles the list stays empty.
    flush();
    return lines;
}

// Circle centres of model space in drawing order.
QList<cad::Point3> centres(const cad::Document &doc)
{
    QList<cad::Point3> list;
    for (cad::Entity *e : doc.modelSpace().entities())
        if (const auto *c = e->as<cad::Circle>())
            list << c->center();
    return list;
}

constexpr int acceptAll = 2; // a piece count the exclusion test does not screen

} // namespace

// Qt Test runs the slots in their declared order, initTestCase first, and pairs each test with the
// slot of the same name ending in _data. Renaming one of a pair leaves the test without its rows,
// and its QFETCH calls then fail.
class TestTrayHoles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void exclusion_data();
    void exclusion();
    void distance();

    void line_data();
    void line();
    void lineScreened();

    void equilateral_data();
    void equilateral();
    void isosceles_data();
    void isosceles();

    void properties_data();
    void properties();
};

void TestTrayHoles::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
}

// Most limits are tested from both sides, and a hole that just touches a zone counts as invalid.
// The limits are the zone edges moved by the hole radius: the rim is 450 − 2.5 = 447.5, and each
// calming limit is 500 − 150 − 70 = 280, less 2.5, giving 277.5.
void TestTrayHoles::exclusion_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("invalid");

    // D 1000, Wc 50 (R_small 450), Wd 150, Ws 70, r 2.5, jiange 10, and the
    // outline's yy = −√(450² − 280²): calming limits ∓277.5, rim 447.5.
    const double yy = -std::sqrt(450.0 * 450.0 - 280.0 * 280.0);
    // The largest double below the strip's low edge of about 173.639. Paired with the row that
    // stands exactly on the edge, it fixes the limit to the last bit, so a rearranged formula in
    // the exclusion test that rounds differently can fail here.
    const double below = std::nextafter(-0.5 * yy - 2.5, 0.0);
    QTest::newRow("centre, one piece") << 1 << 0.0 << 0.0 << false;
    QTest::newRow("rim touched") << 1 << 0.0 << 447.5 << true;
    QTest::newRow("rim just inside") << 1 << 0.0 << 447.4 << false;
    // 268.5² + 358² = 447.5², exactly.
    QTest::newRow("rim diagonally") << 1 << 268.5 << 358.0 << true;
    QTest::newRow("left zone touched") << 1 << -277.5 << 0.0 << true;
    QTest::newRow("left zone just clear") << 1 << -277.4 << 0.0 << false;
    QTest::newRow("right zone touched") << 1 << 277.5 << 0.0 << true;
    QTest::newRow("right zone just clear") << 1 << 277.4 << 0.0 << false;
    // The same height lies inside the upper strip of a 3-piece tray (173.64 to 188.64), so this
    // row shows that the strips depend on the piece count.
    QTest::newRow("one piece has no joint") << 1 << 0.0 << 180.0 << false;
    QTest::newRow("3: upper strip low edge") << 3 << 0.0 << -0.5 * yy - 2.5 << true;
    QTest::newRow("3: just below it") << 3 << 0.0 << below << false;
    // The high edge is −yy/2 + 10 + 2.5: the joint starts at 176.139, is one jiange of 10 wide,
    // and is widened by the hole radius on both sides.
    QTest::newRow("3: upper strip high edge") << 3 << 0.0 << 188.63914953808538 << true;
    QTest::newRow("3: just above it") << 3 << 0.0 << 188.64 << false;
    QTest::newRow("3: lower strip") << 3 << 0.0 << -180.0 << true;
    QTest::newRow("3: centre") << 3 << 0.0 << 0.0 << false;
    // With four pieces a joint runs through the centre, reaching half of jiange each way: 5 + 2.5
    // = 7.5. The rows for 3 and 5 pieces leave the centre free.
    QTest::newRow("4: centre") << 4 << 0.0 << 0.0 << true;
    QTest::newRow("4: centre strip edge") << 4 << 0.0 << 7.5 << true;
    QTest::newRow("4: clear of the centre strip") << 4 << 0.0 << -7.6 << false;
    QTest::newRow("4: upper strip") << 4 << 0.0 << 279.33 << true;
    QTest::newRow("4: lower strip") << 4 << 0.0 << -294.32 << true;
    QTest::newRow("4: between strips") << 4 << 0.0 << 150.0 << false;
    QTest::newRow("5: inner upper strip") << 5 << 0.0 << 138.42 << true;
    QTest::newRow("5: inner lower strip") << 5 << 0.0 << -153.41 << true;
    QTest::newRow("5: outer upper strip") << 5 << 0.0 << 290.0 << true;
    QTest::newRow("5: centre") << 5 << 0.0 << 0.0 << false;
    QTest::newRow("5: between strips") << 5 << 0.0 << 200.0 << false;
    // The screening covers the piece counts 1, 3, 4 and 5. For 2 and 6 a position far outside the
    // tray, or in a calming zone, comes back as valid. The pattern tests lean on this through
    // acceptAll.
    QTest::newRow("2 pieces: outside the tray accepted") << 2 << 2000.0 << 0.0 << false;
    QTest::newRow("6 pieces: in a zone accepted") << 6 << -300.0 << 0.0 << false;
}

void TestTrayHoles::exclusion()
{
    QFETCH(int, pieces);
    QFETCH(double, x);
    QFETCH(double, y);
    // Must stay the same expression as in exclusion_data(). The edge rows are computed from it
    // there, and a difference in the last bit could move them across the limit.
    const double yy = -std::sqrt(450.0 * 450.0 - 280.0 * 280.0);
    QTEST(is_circle_invalid(pieces, 1000, 2.5, 450, yy, 10, {x, y, 0}, 70, 70, 150), "invalid");
}

// The point (1, 2, 2) shows that z takes part in the distance. A NaN coordinate throws instead of
// handing on a NaN, which would compare false against every limit. The zone checks pass 90 before
// 70: the first width belongs to the left side, whose limit becomes 500 − 150 − 90 − 2.5 = 257.5.
void TestTrayHoles::distance()
{
    QCOMPARE(calculate_distance({3, 4, 0}, {0, 0, 0}), 5.0);
    QCOMPARE(calculate_distance({1, 2, 2}, {0, 0, 0}), 3.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVERIFY_THROWS_EXCEPTION(DrawingError, calculate_distance({nan, 0, 0}, {0, 0, 0}));
    // Unequal zones: each side follows its own width.
    QVERIFY(is_circle_invalid(1, 1000, 2.5, 450, -300, 10, {-257.5, 0, 0}, 90, 70, 150));
    QVERIFY(!is_circle_invalid(1, 1000, 2.5, 450, -300, 10, {-257.4, 0, 0}, 90, 70, 150));
    // The right limit stays at 277.5 with its width of 70, unmoved by the wider left zone.
    QVERIFY(is_circle_invalid(1, 1000, 2.5, 450, -300, 10, {277.5, 0, 0}, 90, 70, 150));
    QVERIFY(!is_circle_invalid(1, 1000, 2.5, 450, -300, 10, {277.4, 0, 0}, 90, 70, 150));
}

// Each line starts at (10, 20) with a pitch of 10, and the start position counts as the first
// hole: three to the right stand at x 10, 20 and 30.
void TestTrayHoles::line_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("circles");

    QTest::newRow("right") << u"right"_s << 3
                           << QStringList{u"circle 塔板 c 10,20 r 2"_s,
                                          u"circle 塔板 c 20,20 r 2"_s,
                                          u"circle 塔板 c 30,20 r 2"_s};
    QTest::newRow("left") << u"left"_s << 2
                          << QStringList{u"circle 塔板 c 10,20 r 2"_s, u"circle 塔板 c 0,20 r 2"_s};
    QTest::newRow("down") << u"down"_s << 2
                          << QStringList{u"circle 塔板 c 10,20 r 2"_s, u"circle 塔板 c 10,10 r 2"_s};
    QTest::newRow("up") << u"up"_s << 2
                        << QStringList{u"circle 塔板 c 10,20 r 2"_s, u"circle 塔板 c 10,30 r 2"_s};
    // The direction is matched by its exact spelling for the other three ways, while a capitalised
    // or empty text here ends in the upward line.
    QTest::newRow("Up runs up") << u"Up"_s << 2
                                << QStringList{u"circle 塔板 c 10,20 r 2"_s,
                                               u"circle 塔板 c 10,30 r 2"_s};
    QTest::newRow("empty runs up")
        << QString() << 2
        << QStringList{u"circle 塔板 c 10,20 r 2"_s, u"circle 塔板 c 10,30 r 2"_s};
    // A count of zero or less is no error: nothing is drawn and the returned number is 0.
    QTest::newRow("no positions") << u"right"_s << 0 << QStringList();
    QTest::newRow("negative count") << u"right"_s << -3 << QStringList();
}

// Unscreened lines at 1:1, and the default direction (down) at 1:4.
void TestTrayHoles::line()
{
    QFETCH(QString, direction);
    QFETCH(int, count);
    QFETCH(QStringList, circles);
    auto doc = traytest::makeDocument();
    // The nullopt at the end switches the screening off, so every offered position has to appear
    // and the returned number equals the count asked for.
    const int drawnCount = generate_single_column_holes(doc->modelSpace(), -300, 10, 1, 1000, 2,
                                                        450, 1, 70, 70, 150, {10, 20, 0}, 4, 10,
                                                        count, direction, std::nullopt);
    QCOMPARE(drawnCount, circles.size());
    DRAW_COMPARE(drawn(*doc), circles);

    auto quarter = traytest::makeDocument();
    // Positions, pitch and radius go in at full size and are divided by the scale when drawn: (40,
    // 80) becomes (10, 20), the step of 10 becomes 2.5, and the radius of 2.5 becomes 0.625. The
    // filter is left to its default, which screens, as lineScreened() shows; both holes lie well
    // clear of the zones.
    QCOMPARE(generate_single_column_holes(quarter->modelSpace(), -300, 10, 1, 1000, 2.5, 450, 4, 70,
                                          70, 150, {40, 80, 0}, 5, 10.0, 2),
             2);
    DRAW_COMPARE(drawn(*quarter), (QStringList{u"circle 塔板 c 10,20 r 0.625"_s,
                                               u"circle 塔板 c 10,17.5 r 0.625"_s}));
}

// Screened: rejected positions are skipped and the line goes on behind them;
// false screens as true does; a scale below 1 is refused.
void TestTrayHoles::lineScreened()
{
    // A 3-piece tray whose upper joint strip (widened) spans y 173.6 to 188.6:
    // a line upwards from y 150 in steps of 5 loses the positions 175 … 185.
    const double yy = -std::sqrt(450.0 * 450.0 - 280.0 * 280.0);
    for (std::optional<bool> filter : {std::optional<bool>(true), std::optional<bool>(false)}) {
        auto doc = traytest::makeDocument();
        // Ten positions are offered, from 150 to 195. The returned 7 counts the holes drawn, not
        // the positions tried.
        QCOMPARE(generate_single_column_holes(doc->modelSpace(), yy, 10, 3, 1000, 2.5, 450, 1, 70,
                                              70, 150, {0, 150, 0}, 5, 5, 10, u"up"_s, filter),
                 7);
        QStringList ys;
        for (const cad::Point3 &c : centres(*doc))
            ys << num(c.y);
        // 190 and 195 keep their places on the 5 mm grid: a rejected position leaves a gap and
        // neither shifts the later holes nor is made up for at the end.
        QCOMPARE(ys.join(u' '), u"150 155 160 165 170 190 195"_s);
    }
    auto doc = traytest::makeDocument();
    // No filter is given, so this also pins the default. The positions run from y 500 to 545, all
    // beyond the rim limit of 447.5, and a call without the filter must reject every one.
    QCOMPARE(generate_single_column_holes(doc->modelSpace(), yy, 10, 1, 1000, 2.5, 450, 1, 70, 70,
                                          150, {0, 500, 0}, 5, 5, 10, u"up"_s),
             0);
    QCOMPARE(doc->modelSpace().count(), 0);
    QVERIFY_THROWS_EXCEPTION(DrawingError,
                             generate_single_column_holes(doc->modelSpace(), yy, 10, 1, 1000, 2.5,
                                                          450, 0, 70, 70, 150));
}

// A pattern has 2·rows lines: the start line and rows − 1 above it, then rows lines below. Three
// rows at a spacing of 5 give 0, 5, 10 and then −5, −10, −15. Full and shifted lines alternate, a
// shifted one holding one hole fewer. The lists are compared in drawing order, so drawing the
// lower half first would fail.
void TestTrayHoles::equilateral_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("cat");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firOrd");
    QTest::addColumn<QStringList>("lines"); // pitch t = 10, start (100, 0)

    // Staggered: lines t/2 apart, t√3 along a line, shifted lines t√3/2 in.
    QTest::newRow("staggered A, 5 columns")
        << 1 << u"A"_s << 5 << 3 << 1
        << QStringList{u"0: 5 from 100"_s,   u"5: 4 from 108.6603"_s,
                       u"10: 5 from 100"_s,  u"-5: 4 from 108.6603"_s,
                       u"-10: 5 from 100"_s, u"-15: 4 from 108.6603"_s};
    QTest::newRow("staggered B, 5 columns")
        << 1 << u"B"_s << 5 << 2 << 1
        << QStringList{u"0: 4 from 108.6603"_s, u"5: 5 from 100"_s, u"-5: 5 from 100"_s,
                       u"-10: 4 from 108.6603"_s};
    // With A an odd number of columns makes the start line a full one, and an even number a
    // shifted one: here it holds 3 holes from 100 + 8.6603. B turns this round, as its rows with 5
    // and 4 columns show.
    QTest::newRow("staggered A, 4 columns")
        << 1 << u"A"_s << 4 << 1 << 1 << QStringList{u"0: 3 from 108.6603"_s, u"-5: 4 from 100"_s};
    // In line: lines t√3/2 apart, t along a line, shifted lines t/2 in.
    QTest::newRow("in line B, 4 columns")
        << 2 << u"B"_s << 4 << 2 << 1
        << QStringList{u"0: 4 from 100"_s, u"8.6603: 3 from 105"_s, u"-8.6603: 3 from 105"_s,
                       u"-17.3205: 4 from 100"_s};
    QTest::newRow("in line A, 3 columns")
        << 2 << u"A"_s << 3 << 1 << 1 << QStringList{u"0: 3 from 100"_s, u"-8.6603: 2 from 105"_s};
    // Only the parity of the adjusted ordinal counts.
    QTest::newRow("A, odd columns, fir_ord 2")
        << 2 << u"A"_s << 3 << 1 << 2 << QStringList{u"0: 2 from 105"_s, u"-8.6603: 3 from 100"_s};
    QTest::newRow("lower-case a is no pattern")
        << 2 << u"a"_s << 3 << 1 << 1 << QStringList{u"0: 2 from 105"_s, u"-8.6603: 3 from 100"_s};
    // A shifted line has columns − 1 holes, here none. Of the four lines the two at ±8.6603
    // therefore vanish, leaving those at 0 and −17.3205.
    QTest::newRow("one column") << 2 << u"A"_s << 1 << 2 << 1
                                << QStringList{u"0: 1 from 100"_s, u"-17.3205: 1 from 100"_s};
    QTest::newRow("no rows") << 1 << u"A"_s << 5 << 0 << 1 << QStringList();
    // A mode other than 1 or 2 draws nothing and reports no error.
    QTest::newRow("mode 0") << 0 << u"A"_s << 5 << 3 << 1 << QStringList();
    QTest::newRow("mode 3") << 3 << u"A"_s << 5 << 3 << 1 << QStringList();
}

void TestTrayHoles::equilateral()
{
    QFETCH(int, mode);
    QFETCH(QString, cat);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, firOrd);
    QFETCH(QStringList, lines);
    auto doc = traytest::makeDocument();
    const int holes = draw_holes_regular_triangle(doc->modelSpace(), rows, columns, -300, 10,
                                                  acceptAll, 450, 1, 1000, 10, 1, 70, 70, 150,
                                                  {100, 0, 0}, firOrd, cat, mode);
    DRAW_COMPARE(patternLines(*doc), lines);
    // The returned number has to agree with the circles actually in the drawing, since the line
    // texts above say nothing about it.
    QCOMPARE(holes, int(centres(*doc).size()));
    for (cad::Entity *e : doc->modelSpace().entities())
        QCOMPARE(e->as<cad::Circle>()->radius(), 1.0);
}

// Lines stand t'/2 = 50 apart, holes 2·h' = 20 apart along a line, and shifted lines start h' = 10
// further in. A puts a hole at the middle of the centre row for odd and even column counts alike,
// and B leaves the middle between two holes.
void TestTrayHoles::isosceles_data()
{
    QTest::addColumn<QString>("cat");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lines"); // t' 100, h' 10, start (0, 0)
    // isosceles() uses this value just for being NaN or not and works out the middle itself from
    // the column count.
    QTest::addColumn<double>("middleHole"); // the centre row's hole at its middle; nan: none

    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("A, 7 columns") << u"A"_s << 7 << 3
                                  << QStringList{u"0: 7 from 0"_s,    u"50: 6 from 10"_s,
                                                 u"100: 7 from 0"_s,  u"-50: 6 from 10"_s,
                                                 u"-100: 7 from 0"_s, u"-150: 6 from 10"_s}
                                  << 60.0;
    // Seven holes from 10 in steps of 20 end at 130, so the fourth stands at the middle, 70. The B
    // row below with the same columns runs from 0 to 140 and has holes at 60 and 80 instead.
    QTest::newRow("A, 8 columns") << u"A"_s << 8 << 1
                                  << QStringList{u"0: 7 from 10"_s, u"-50: 8 from 0"_s} << 70.0;
    QTest::newRow("B, 8 columns") << u"B"_s << 8 << 1
                                  << QStringList{u"0: 8 from 0"_s, u"-50: 7 from 10"_s} << none;
    QTest::newRow("B, 7 columns") << u"B"_s << 7 << 1
                                  << QStringList{u"0: 6 from 10"_s, u"-50: 7 from 0"_s} << none;
    QTest::newRow("other text") << u""_s << 8 << 1
                                << QStringList{u"0: 7 from 10"_s, u"-50: 8 from 0"_s} << 70.0;
    QTest::newRow("one column") << u"A"_s << 1 << 1 << QStringList{u"0: 1 from 0"_s} << 0.0;
    QTest::newRow("no columns") << u"A"_s << 0 << 2 << QStringList() << none;
    QTest::newRow("no rows") << u"A"_s << 7 << 0 << QStringList() << none;
}

void TestTrayHoles::isosceles()
{
    QFETCH(QString, cat);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QStringList, lines);
    QFETCH(double, middleHole);
    auto doc = traytest::makeDocument();
    const int holes = draw_holes_isosceles_triangle(doc->modelSpace(), rows, columns, -300, 10,
                                                    acceptAll, 450, 1, 1000, 100, 10, 1, 70, 70,
                                                    150, {0, 0, 0}, 1, cat);
    DRAW_COMPARE(patternLines(*doc), lines);
    QCOMPARE(holes, int(centres(*doc).size()));
    // The middle of every line is x0 + (columns − 1)·h'.
    bool found = false;
    // The centre row is drawn at the start point's y, so it is picked out by an exact 0. The x is
    // a sum of steps and gets a tolerance. Without columns there are no circles and found stays
    // false, which matches the NaN of that row.
    for (const cad::Point3 &c : centres(*doc))
        if (c.y == 0 && std::abs(c.x - (columns - 1) * 10.0) < 1e-9)
            found = true;
    QCOMPARE(found, !std::isnan(middleHole));
}

void TestTrayHoles::properties_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("cat");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<QString>("sheet");

    // Three arrangements, two centre patterns, four piece counts and two sheets make 48 rows. The
    // sheet matters because the drawing's scale follows from it, and properties() has to undo that
    // scale.
    for (const char *arrangement : {"正三角顺排", "正三角叉排", "等腰三角叉排"})
        for (const char *cat : {"A", "B"})
            for (int pieces : {1, 3, 4, 5})
                for (const char *sheet : {"A1", "A4"})
                    QTest::addRow("%s %s %d %s", arrangement, cat, pieces, sheet)
                        << QString::fromUtf8(arrangement) << QString::fromLatin1(cat) << pieces
                        << QString::fromLatin1(sheet);
}

// Every drawn hole lies clear of every zone the outline draws, no two holes
// stand closer than d0, each line's holes keep the in-line pitch, and the
// drawing holds holes_total holes besides the tray circle. Read back from
// the saved file at full size; the zones are taken from the drawn outline.
void TestTrayHoles::properties()
{
    QFETCH(QString, arrangement);
    QFETCH(QString, cat);
    QFETCH(int, pieces);
    QFETCH(QString, sheet);

    const kolmira::test::ScratchRunFolder folder;
    // Unequal calming zones; t' and h' keep neighbours apart by more than d0.
    const TabanConf taban{1600, 60, 200, 80, 100, pieces};
    const double d0 = 8;
    const HolesConf holes = traytest::holesOf(arrangement, d0, 25, 30, 14, cat);
    const QString out = folder.path(u"tray.dxf"_s);
    // The tray is centred on the origin, so multiplying by the scale is enough to turn drawn
    // coordinates back into tray coordinates. Another centre would need subtracting first.
    const TrayDrawOutcome outcome = drawTrayLayout(taban, holes, sheet, {0, 0, 0},
                                                   trayTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    // Keeps the loops below from passing merely because there were few or no holes to look at.
    QVERIFY(outcome.holes_total > 500);

    const std::unique_ptr<cad::Document> doc = cad::dxf::load(out);
    // Read from the drawing's own scale text, for example 8 from "1:8". The pattern is anchored at
    // both ends, so a longer text that contains a ratio is not taken for it. A 0 left here means
    // that no such text was found.
    int SC = 0;
    static const QRegularExpression scaleText(u"^1:(\\d+)$"_s);
    for (cad::Entity *e : doc->modelSpace().entities())
        if (auto *t = e->as<cad::TextEntity>())
            if (const auto m = scaleText.match(t->textString()); m.hasMatch())
                SC = m.captured(1).toInt();
    QVERIFY(SC > 0);

    // The outline at full size: the dead-zone arcs, the calming lines (the
    // vertical lines that end on the arcs' circle), the joint lines.
    double R_small = 0;
    QList<double> verticals;
    QList<double> joints;
    QList<cad::Point3> holeCentres;
    double holeRadius = 0;
    int circles = 0;
    // A pass of its own, because the next loop needs R_small to recognise the calming lines,
    // whatever order the entities are stored in. Every arc in model space is taken for the
    // dead-zone arc, so arcs of another radius would upset the checks.
    for (cad::Entity *e : doc->modelSpace().entities()) {
        if (const auto *a = e->as<cad::Arc>())
            R_small = a->radius() * SC;
    }
    for (cad::Entity *e : doc->modelSpace().entities()) {
        if (const auto *c = e->as<cad::Circle>()) {
            ++circles;
            // At full size the tray circle has a radius of 800 and the holes have 4. The limit of
            // 700 belongs to this D and has to move with it.
            if (c->radius() * SC > 700)
                continue; // the tray circle
            holeCentres << c->center() * double(SC);
            holeRadius = c->radius() * SC;
        } else if (const auto *l = e->as<cad::Line>(); l && l->layer() == traytest::current()) {
            const cad::Point3 a = l->startPoint() * double(SC);
            const cad::Point3 b = l->endPoint() * double(SC);
            // The start point has to lie on the dead-zone circle. That tells the calming lines
            // from other vertical lines on the same layer, and the tolerance allows for
            // coordinates that went through the file and back.
            if (std::abs(a.x - b.x) < 1e-9 && std::abs(cad::length2(a) - R_small) < 1e-6)
                verticals << a.x;
            else if (std::abs(a.y - b.y) < 1e-9)
                joints << a.y;
        }
    }
    QCOMPARE(circles, outcome.holes_total + 1);
    QCOMPARE(holeCentres.size(), outcome.holes_total);
    QCOMPARE(holeRadius, d0 / 2);
    QCOMPARE(verticals.size(), 2);
    // After sorting, the front is the left calming line and the back the right one, and the joint
    // lines pair up as the low and high edge of each strip. The checks below rely on both.
    std::sort(verticals.begin(), verticals.end());
    std::sort(joints.begin(), joints.end());
    // Each of the pieces − 1 joints is drawn as two lines: 4 for three pieces, 6 for four, 8 for
    // five.
    QCOMPARE(joints.size(), pieces == 1 ? 0 : pieces == 3 ? 4 : pieces == 4 ? 6 : 8);

    constexpr double eps = 1e-6;
    const double r = d0 / 2;
    for (const cad::Point3 &c : holeCentres) {
        QVERIFY2(cad::length2(c) + r < R_small + eps, "a hole reaches the dead zone");
        QVERIFY2(c.x - r > verticals.front() - eps, "a hole reaches the left calming zone");
        QVERIFY2(c.x + r < verticals.back() + eps, "a hole reaches the right calming zone");
        // Steps through the joints in pairs. The hole has to lie wholly below the low edge or
        // wholly above the high one. With one piece the list is empty and the loop does not run.
        for (qsizetype i = 0; i + 1 < joints.size(); i += 2)
            QVERIFY2(c.y + r < joints[i] + eps || c.y - r > joints[i + 1] - eps,
                     "a hole reaches a joint");
    }

    // Neighbours through a grid of cells one d0 wide.
    QHash<QPair<qint64, qint64>, QList<cad::Point3>> cells;
    // Rounds down rather than towards zero, so the cells on both sides of an axis keep the same
    // width: −3 falls in cell −1 and 3 in cell 0.
    const auto cell = [d0](double v) { return qint64(std::floor(v / d0)); };
    for (const cad::Point3 &c : holeCentres)
        cells[{cell(c.x), cell(c.y)}] << c;
    // Two holes closer than d0 differ by at most one cell in each direction, so the nine cells
    // around a hole cannot miss such a pair. When no other hole is that near, the value stays
    // infinite and passes.
    double nearest = std::numeric_limits<double>::infinity();
    for (const cad::Point3 &c : holeCentres)
        for (qint64 i = -1; i <= 1; ++i)
            for (qint64 j = -1; j <= 1; ++j)
                for (const cad::Point3 &o : cells.value({cell(c.x) + i, cell(c.y) + j}))
                    if (&o != &c && !(o == c))
                        nearest = std::min(nearest, cad::distance2(c, o));
    QVERIFY2(nearest >= d0 - eps, qPrintable(QString::number(nearest)));

    // Each line's holes lie whole in-line pitches apart.
    const double pitch = arrangement == u"正三角叉排"   ? 25 * sqrt3
                         : arrangement == u"正三角顺排" ? 25
                                                        : 28;
    // Keyed by y in millionths, because coordinates scaled back from the file may differ in their
    // last digits within one line. Separate lines are at least 12.5 apart here and cannot fall
    // together.
    std::map<qint64, QList<double>> lines;
    for (const cad::Point3 &c : holeCentres)
        lines[std::llround(c.y * 1e6)] << c.x;
    for (const auto &[y, xs] : lines)
        for (double x : xs) {
            // Measured from the line's first hole and compared with whole numbers, not with 1,
            // because screened positions leave gaps: holes 75 apart at a pitch of 25 are three
            // steps and still correct.
            const double steps = (x - xs.front()) / pitch;
            QVERIFY2(std::abs(steps - std::round(steps)) < 1e-6, "a hole off its line's pitch");
        }
}

QTEST_MAIN(TestTrayHoles)
#include "tst_tray_holes.moc"
