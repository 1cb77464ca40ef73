// SPDX-License-Identifier: GPL-3.0-or-later
// The box grid answers as a look at every box would: each box that meets the
// query exactly once, whatever cells they share, for random sets and for the
// boxes that sit on cell borders, have no size, or cover the whole grid; and
// with each box it reports, its corners as given. Asked along a segment, it
// reports every box the segment meets, once, and none its bounds miss.
#include "cad/boxgrid.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cad = kolmira::cad;
using cad::Extents;
using cad::Point3;

namespace {

struct GridCase
{
    std::vector<Extents> boxes;
    std::vector<Extents> queries;
    double cell = 1.0;
    Extents region;
};

Extents box(double x0, double y0, double x1, double y1)
{
    return Extents({x0, y0, 0}, {x1, y1, 0});
}

std::vector<int> bruteForce(const std::vector<Extents> &boxes, const Extents &q)
{
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const Extents &b = boxes[static_cast<std::size_t>(i)];
        if (b.isEmpty()
            || (!q.isEmpty() && b.min().x <= q.max().x && q.min().x <= b.max().x
                && b.min().y <= q.max().y && q.min().y <= b.max().y))
            out.push_back(i);
    }
    return out;
}

GridCase randomCase(quint32 seed, int count, double spread, double largest, double cell)
{
    QRandomGenerator random(seed);
    const auto within = [&](double lo, double hi) {
        return lo + random.generateDouble() * (hi - lo);
    };
    const auto someBox = [&] {
        const double x = within(-spread, spread), y = within(-spread, spread);
        // One in eight has no width or no height.
        const double w = random.bounded(8) == 0 ? 0.0 : within(0, largest);
        const double h = random.bounded(8) == 0 ? 0.0 : within(0, largest);
        return box(x, y, x + w, y + h);
    };
    GridCase c;
    c.cell = cell;
    for (int i = 0; i < count; ++i)
        c.boxes.push_back(someBox());
    for (int i = 0; i < 200; ++i)
        c.queries.push_back(someBox());
    return c;
}

// Whether the segment meets the box, touching counting: apart on neither
// axis nor across the segment.
bool segmentMeets(Point3 a, Point3 b, const Extents &box)
{
    if (box.isEmpty())
        return true;
    if (std::max(a.x, b.x) < box.min().x || box.max().x < std::min(a.x, b.x)
        || std::max(a.y, b.y) < box.min().y || box.max().y < std::min(a.y, b.y))
        return false;
    // Wide enough for the ends of any segment of doubles.
    using Wide = long double;
    const Wide nx = Wide(a.y) - b.y, ny = Wide(b.x) - a.x;
    const Wide cx = (Wide(box.min().x) + box.max().x) / 2,
               cy = (Wide(box.min().y) + box.max().y) / 2;
    const Wide hx = (Wide(box.max().x) - box.min().x) / 2,
               hy = (Wide(box.max().y) - box.min().y) / 2;
    // A hair of room for the rounding of the centre: such a box is reported.
    const Wide reach = std::abs(nx) * hx + std::abs(ny) * hy;
    return std::abs(nx * (cx - a.x) + ny * (cy - a.y)) <= reach * (1 + 1e-9L) + 1e-12L;
}

} // namespace

Q_DECLARE_METATYPE(GridCase)

class TestBoxGrid : public QObject
{
    Q_OBJECT

private slots:
    void query_data();
    void query();
    void stopsWhenAsked();
    void alongSegment_data() { query_data(); }
    void alongSegment();
};

void TestBoxGrid::query_data()
{
    QTest::addColumn<GridCase>("grid");

    QTest::newRow("random, labels on a sheet") << randomCase(1, 400, 60, 8, 4);
    QTest::newRow("random, cells finer than the boxes") << randomCase(2, 300, 20, 10, 0.3);
    QTest::newRow("random, one cell") << randomCase(3, 100, 10, 5, 1000);
    QTest::newRow("random, cell far too small") << randomCase(4, 200, 50, 3, 1e-9);

    // Edges on cell borders: touching counts, a hair apart does not.
    GridCase touching;
    touching.cell = 1.0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            touching.boxes.push_back(box(i, j, i + 1, j + 1));
    touching.queries = {box(1, 1, 2, 2),
                        box(2, 2, 2, 2),
                        box(0, 0, 0, 0),
                        box(5, 5, 6, 6),
                        box(-1, -1, 0, 0),
                        box(1 + 1e-12, 1 + 1e-12, 2 - 1e-12, 2 - 1e-12),
                        box(std::nextafter(5.0, 6.0), 0, 6, 5),
                        box(2.5, -10, 2.5, 10)};
    QTest::newRow("touching on cell borders") << touching;

    // Points and lines with no width, on and off cell borders.
    GridCase zero;
    zero.cell = 2.0;
    zero.boxes = {box(0, 0, 0, 0), box(2, 2, 2, 2), box(3, 0, 3, 10),   box(0, 4, 10, 4),
                  box(9, 9, 9, 9), box(2, 0, 2, 0), box(-3, -3, -3, -3)};
    zero.queries = {box(0, 0, 0, 0),   box(2, 2, 2, 2), box(1, 1, 3, 3),     box(3, 5, 3, 5),
                    box(0, 0, 10, 10), box(4, 4, 4, 4), box(-3, -3, -3, -3), box(2.1, 0, 2.9, 1)};
    QTest::newRow("zero size") << zero;

    // Boxes larger than the region, far outside it, and of unknown place.
    GridCase huge;
    huge.cell = 4.0;
    huge.region = box(-50, -50, 50, 50);
    huge.boxes = {box(-1e12, -1e12, 1e12, 1e12),
                  box(-1e9, 0, 1e9, 1),
                  box(500, 500, 600, 600),
                  box(-600, -600, -500, -500),
                  Extents(),
                  box(10, 10, 20, 20),
                  box(0, -1e9, 0, -60),
                  box(49, 49, 1e6, 1e6)};
    huge.queries = {box(0, 0, 1, 1),
                    box(550, 550, 551, 551),
                    box(-550, 0, -540, 1),
                    box(-1e13, -1e13, 1e13, 1e13),
                    Extents(),
                    box(60, 60, 70, 70),
                    box(0, -100, 0, -100),
                    box(15, 15, 15, 15)};
    QTest::newRow("huge, outside, empty") << huge;

    // Every box at one place: the region has no size.
    GridCase one;
    one.cell = 1.0;
    one.boxes = {box(3, 3, 3, 3), box(3, 3, 3, 3), Extents()};
    one.queries = {box(3, 3, 3, 3), box(0, 0, 2.9, 2.9), box(3, 0, 3, 3), box(0, 0, 10, 10)};
    QTest::newRow("all at one point") << one;

    GridCase none;
    none.queries = {box(0, 0, 1, 1), Extents()};
    QTest::newRow("no boxes") << none;

    GridCase nan = randomCase(5, 50, 10, 3, std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("cell size not a number") << nan;
}

void TestBoxGrid::query()
{
    QFETCH(GridCase, grid);
    const cad::BoxGrid index(grid.boxes, grid.cell, grid.region);
    QCOMPARE(index.size(), static_cast<int>(grid.boxes.size()));
    for (const Extents &q : grid.queries) {
        std::vector<int> found;
        index.query(q, [&](int i) {
            found.push_back(i);
            return true;
        });
        std::sort(found.begin(), found.end());
        QVERIFY2(std::adjacent_find(found.begin(), found.end()) == found.end(),
                 "a box reported twice");
        QCOMPARE(found, bruteForce(grid.boxes, q));
        // The same boxes with their corners, none for a box with no place.
        std::vector<int> held;
        index.queryBoxes(q, [&](int i, const cad::BoxGrid::Box *b) {
            const Extents &own = grid.boxes[static_cast<std::size_t>(i)];
            if (own.isEmpty() != (b == nullptr))
                held.push_back(-1);
            else if (b
                     && (b->x0 != own.min().x || b->y0 != own.min().y || b->x1 != own.max().x
                         || b->y1 != own.max().y))
                held.push_back(-2);
            else
                held.push_back(i);
            return true;
        });
        std::sort(held.begin(), held.end());
        QCOMPARE(held, found);
    }
}

void TestBoxGrid::alongSegment()
{
    QFETCH(GridCase, grid);
    const cad::BoxGrid index(grid.boxes, grid.cell, grid.region);
    // Each query's diagonals, its sides and its middle across, as segments,
    // both ways round.
    std::vector<std::pair<Point3, Point3>> segments;
    for (const Extents &q : grid.queries) {
        if (q.isEmpty())
            continue;
        const Point3 lo = q.min(), hi = q.max();
        const Point3 ul{lo.x, hi.y, 0}, lr{hi.x, lo.y, 0};
        for (const auto &[a, b] : {std::pair{lo, hi}, std::pair{ul, lr}, std::pair{lo, ul},
                                   std::pair{lo, lr}, std::pair{q.center(), hi}})
            segments.insert(segments.end(), {{a, b}, {b, a}});
    }
    // Long shallow and steep ones over the whole set.
    segments.push_back({{-70, -1, 0}, {70, 1, 0}});
    segments.push_back({{-1, -70, 0}, {1, 70, 0}});
    segments.push_back({{-70, -70, 0}, {70, 70 + 1e-13, 0}});
    // And one whose length is past any number.
    segments.push_back({{-1e308, -1e308, 0}, {1e308, 1e308, 0}});
    for (const auto &[a, b] : segments) {
        std::vector<int> found;
        index.querySegment(a, b, [&](int i, const cad::BoxGrid::Box *) {
            found.push_back(i);
            return true;
        });
        std::sort(found.begin(), found.end());
        QVERIFY2(std::adjacent_find(found.begin(), found.end()) == found.end(),
                 "a box reported twice");
        const std::vector<int> near = bruteForce(grid.boxes, Extents(a, b));
        QVERIFY2(std::includes(near.begin(), near.end(), found.begin(), found.end()),
                 "a box reported that the segment's bounds miss");
        for (const int i : near)
            if (segmentMeets(a, b, grid.boxes[static_cast<std::size_t>(i)]))
                QVERIFY2(std::binary_search(found.begin(), found.end(), i),
                         qPrintable(QStringLiteral("box %1 met but not reported").arg(i)));
    }
}

void TestBoxGrid::stopsWhenAsked()
{
    const GridCase grid = randomCase(6, 300, 5, 5, 1);
    const cad::BoxGrid index(grid.boxes, grid.cell);
    const Extents all = box(-100, -100, 100, 100);
    QCOMPARE(bruteForce(grid.boxes, all).size(), grid.boxes.size());
    int visits = 0;
    index.query(all, [&](int) { return ++visits < 7; });
    QCOMPARE(visits, 7);
}

QTEST_APPLESS_MAIN(TestBoxGrid)
#include "tst_boxgrid.moc"
