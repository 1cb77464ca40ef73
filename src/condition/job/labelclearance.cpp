// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelclearance.h"

#include <QMutex>

#include "cad/dimensiontext.h"

#include <algorithm>

namespace kolmira::condition::labels {

namespace {

// The box wider by far more than rounding could move an edge: a box worked
// out by rounding may be too small by a hair, and an index must never leave
// out what a test would count.
Extents widened(const Extents &box)
{
    // An empty box passes through unwidened, so that a box taken out with removeBox stays empty
    // when it is indexed.
    if (box.isEmpty())
        return box;
    const Point3 lo = box.min(), hi = box.max();
    // The fixed part serves coordinates near zero, the relative part large ones, whose rounding
    // errors grow with their size: at a coordinate of 1000 the slack is 1e-6 + 1e-6 = 2e-6.
    const double slack = 1e-6
                         + 1e-9
                               * std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x),
                                           std::abs(hi.y)});
    return Extents({lo.x - slack, lo.y - slack, 0}, {hi.x + slack, hi.y + slack, 0});
}

Extents circleBox(Point3 centre, double r)
{
    return Extents({centre.x - r, centre.y - r, 0}, {centre.x + r, centre.y + r, 0});
}

} // namespace

Extents readerBox(const cad::MText &text)
{
    return cad::readerTextBox(text.extents(), text.textString(), text.height(), text.rotation(),
                              text.attachmentPoint());
}

Neighbourhood::Neighbourhood(Clearance near, const Extents &window, bool solidCircles)
    : m_near(std::move(near))
    , m_solidCircles(solidCircles)
{
    // Each thing by its widened box; what is not finite has none and is
    // compared with every box.
    std::vector<Extents> texts;
    for (const Extents &box : m_near.m_crossedBoxes)
        texts.push_back(widened(box));
    // The order of pushing gives each thing its number in m_all, which hits and linesCrossed
    // decode by the same counts. With 3 texts and 5 segments, number 4 is segment 1 and number 8
    // the first circle. So a thing without a usable box still pushes an empty one, or all numbers
    // after it would shift.
    std::vector<Extents> all;
    for (const Extents &box : m_near.m_boxes)
        all.push_back(widened(box));
    for (const Segment &s : m_near.m_segments)
        all.push_back(s.a.isFinite() && s.b.isFinite() ? widened(s.box()) : Extents());
    for (const auto &[c, r] : m_near.m_circles)
        all.push_back(c.isFinite() && std::isfinite(r) ? widened(circleBox(c, r)) : Extents());
    m_texts = cad::BoxGrid(std::move(texts), cellSize, window);
    m_all = cad::BoxGrid(std::move(all), cellSize, window);
}

namespace {

// The least distance between two segments.
double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const auto side = [](Point3 p, Point3 q, Point3 r) { return cad::cross2(q - p, r - p); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // Each segment has its ends strictly on opposite sides of the other. This needs its own test
    // because the end distances below miss it: (0,0)-(4,0) and (2,-1)-(2,1) cross, yet their
    // nearest end lies 1 away.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0;
    // Where segments do not cross, the least distance is reached at an end of one of them, so four
    // point distances suffice. Segments that merely touch also come here and give 0.
    return std::min({cad::distanceToSegment(a, c, d), cad::distanceToSegment(b, c, d),
                     cad::distanceToSegment(c, a, b), cad::distanceToSegment(d, a, b)});
}

} // namespace

int Neighbourhood::linesCrossed(Point3 a, Point3 b, double reach, int enough) const
{
    // A leader that is not finite gets the worst count at once, so it cannot beat a place already
    // found.
    if (!a.isFinite() || !b.isFinite())
        return enough;
    int n = 0;
    const int texts = static_cast<int>(m_near.m_boxes.size());
    const int segments = static_cast<int>(m_near.m_segments.size());
    // The window grows by reach on each side, as a line beside the leader can count without
    // touching the leader's own box.
    const Extents window({std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, 0},
                         {std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, 0});
    m_all.query(window, [&](int i) {
        if (i < texts) {
            // Looked up by its whole box but tested against the part leaders must avoid, which
            // lies within it. Reach plays no part for texts.
            n += crosses(a, b, m_near.m_crossedBoxes[index(i)]) ? 1 : 0;
        } else if (i < texts + segments) {
            const Segment &s = m_near.m_segments[index(i - texts)];
            n += segmentDistance(a, b, s.a, s.b) < reach ? 1 : 0;
        } else {
            const auto &[c, r] = m_near.m_circles[index(i - texts - segments)];
            // Distances from the centre along the leader run from nearest to farthest, the latter
            // at one of its ends. The circle's line is met when that range comes within reach of
            // r. With r 5 and reach 0.15, a leader running from 1 to 4 stays clear inside, and one
            // from 1 to 6 is counted.
            const double nearest = cad::distanceToSegment(c, a, b);
            const double farthest = std::max(cad::distance2(c, a), cad::distance2(c, b));
            n += nearest < r + reach && farthest > r - reach ? 1 : 0;
        }
        return n < enough;
    });
    return n;
}

void Clearance::index()
{
    std::vector<Extents> all;
    for (const Extents &box : m_boxes)
        all.push_back(widened(box));
    for (const Segment &s : m_segments)
        all.push_back(s.a.isFinite() && s.b.isFinite() ? widened(s.box()) : Extents());
    for (const auto &[c, r] : m_circles)
        all.push_back(c.isFinite() && std::isfinite(r) ? widened(circleBox(c, r)) : Extents());
    // These counts fix where the indexed part ends. Boxes added later lengthen m_boxes but leave
    // the numbers in m_indexed as they were, so near() must decode with these counts and not with
    // the current sizes.
    m_indexedBoxes = m_boxes.size();
    m_indexedSegments = m_segments.size();
    m_indexedCircles = m_circles.size();
    // About a label's window a side in nine cells.
    m_indexed = cad::BoxGrid(std::move(all), 8.0);
}

// The box is emptied in both lists and not erased, so the indices callers hold and the numbers in
// the index stay valid.
void Clearance::removeBox(std::size_t i)
{
    // An empty box meets nothing; the index may still name it.
    if (i < m_boxes.size())
        m_boxes[i] = m_crossedBoxes[i] = Extents();
}

void Clearance::removeSegment(std::size_t i)
{
    if (i >= m_segments.size())
        return;
    // The flags grow only as far as needed: taking out segment 7 first makes eight, the earlier
    // seven false. A segment past their end counts as present.
    if (m_removedSegments.size() <= i)
        m_removedSegments.resize(i + 1, false);
    m_removedSegments[i] = true;
}

Neighbourhood Clearance::near(const Extents &window, bool solidCircles) const
{
    // What the index holds near the window, then what came after it, each
    // kind in the order it was added.
    std::vector<int> found;
    m_indexed.query(window, [&](int i) {
        found.push_back(i);
        return true;
    });
    // Sorting the numbers brings back the order of adding within each kind, whatever order the
    // index answers in.
    std::sort(found.begin(), found.end());
    const int boxes = static_cast<int>(m_indexedBoxes);
    const int segments = static_cast<int>(m_indexedSegments);
    Clearance c;
    // The index works with widened boxes and may name too much, so each find is tested again here.
    // Both lists are filled together, since one number serves for both.
    const auto keepBox = [&](std::size_t i) {
        if (overlap(m_boxes[i], window)) {
            c.m_boxes.push_back(m_boxes[i]);
            c.m_crossedBoxes.push_back(m_crossedBoxes[i]);
        }
    };
    const auto keepSegment = [&](std::size_t i) {
        if (i < m_removedSegments.size() && m_removedSegments[i])
            return;
        const Segment &s = m_segments[i];
        // The box test also keeps a slanted segment that only passes near the window; the later
        // tests decide on the segment itself.
        if (overlap(s.box(), window) || crosses(s.a, s.b, window))
            c.m_segments.push_back(s);
    };
    // A circle running right round the window is kept too, as with solidCircles a label inside it
    // is a hit.
    const auto keepCircle = [&](Point3 centre, double r) {
        if (overlap(circleBox(centre, r), window))
            c.m_circles.emplace_back(centre, r);
    };
    for (int i : found)
        if (i < boxes)
            keepBox(static_cast<std::size_t>(i));
    for (std::size_t i = m_indexedBoxes; i < m_boxes.size(); ++i)
        keepBox(i);
    for (int i : found)
        if (i >= boxes && i < boxes + segments)
            keepSegment(static_cast<std::size_t>(i - boxes));
    for (std::size_t i = m_indexedSegments; i < m_segments.size(); ++i)
        keepSegment(i);
    for (int i : found)
        if (i >= boxes + segments) {
            const auto &[centre, r] = m_circles[static_cast<std::size_t>(i - boxes - segments)];
            keepCircle(centre, r);
        }
    for (std::size_t i = m_indexedCircles; i < m_circles.size(); ++i)
        keepCircle(m_circles[i].first, m_circles[i].second);
    return Neighbourhood(std::move(c), window, solidCircles);
}

void addCurve(Clearance &c, const std::vector<Point3> &points)
{
    // Starting at 1 makes an empty list or a single point add nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        c.addSegment(points[i - 1], points[i]);
}

void addObstacle(Clearance &c, const cad::Entity &e, bool withText)
{
    // Arcs and ellipses become 24 chords. A half circle of radius 10 is cut every 7.5 degrees, and
    // its chords stray from it by about 0.02 at most.
    constexpr int steps = 24;
    if (const auto *l = e.as<cad::Line>()) {
        c.addSegment(l->startPoint(), l->endPoint());
    } else if (const auto *p = e.as<cad::Polyline>()) {
        std::vector<Point3> points;
        for (const auto &v : p->vertices())
            points.push_back({v.x, v.y, 0});
        // The first point is repeated to give the closing side: four corners alone would make
        // three segments.
        if (p->isClosed() && !points.empty())
            points.push_back(points.front());
        addCurve(c, points);
    } else if (const auto *ci = e.as<cad::Circle>()) {
        c.addCircle(ci->center(), ci->radius());
    } else if (const auto *a = e.as<cad::Arc>()) {
        std::vector<Point3> points;
        for (int i = 0; i <= steps; ++i) {
            const double t = a->startAngle() + a->totalAngle() * i / steps;
            points.push_back(a->center() + Point3{std::cos(t), std::sin(t), 0} * a->radius());
        }
        addCurve(c, points);
    } else if (const auto *el = e.as<cad::Ellipse>()) {
        std::vector<Point3> points;
        const double span = el->endParameter() - el->startParameter();
        for (int i = 0; i <= steps; ++i)
            points.push_back(el->pointAt(el->startParameter() + span * i / steps));
        addCurve(c, points);
    } else if (const auto *d = e.as<cad::Dimension>()) {
        const cad::DimensionGeometry g = d->geometry();
        c.addSegment(g.foot1, g.foot2);
        if (g.hasExtension1)
            c.addSegment(g.ext1Start, g.ext1End);
        if (g.hasExtension2)
            c.addSegment(g.ext2Start, g.ext2End);
        // The text's leader goes with the text, so both are left out when the text is still to be
        // placed.
        if (!withText)
            return;
        if (g.hasTextLeader)
            c.addSegment(g.textLeader[0], g.textLeader[1]);
        // Kept apart from other texts, and leaders kept out of it, as the
        // readers' fonts lay it out: a checker measures with those.
        c.addBox(cad::readerDimensionTextBox(*d));
    } else if (const auto *m = e.as<cad::MText>()) {
        c.addBox(readerBox(*m));
    } else if (e.as<cad::TextEntity>()) {
        c.addBox(e.extents());
    }
}

std::vector<Point3> searchOffsets(double reach, double step, double inward)
{
    // The grid is a square of 2n + 1 places a side: reach 10 and step 0.5 give n = 20 and 1681
    // offsets. The step must be above zero.
    const int n = static_cast<int>(reach / step);
    const auto weight = [inward](const Point3 &o) {
        // With inward -1, the offset (-3, 0) weighs 6 and is tried after (5, 0). With inward 0 the
        // weight is the plain distance.
        const double x = (inward != 0.0 && o.x * inward > 0) ? 2 * std::abs(o.x) : std::abs(o.x);
        return std::hypot(x, o.y);
    };
    // Each weight once, not once per comparison: the grid of a call-out has
    // some fifteen thousand places.
    std::vector<std::pair<double, Point3>> weighed;
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            const Point3 o{i * step, j * step, 0};
            weighed.emplace_back(weight(o), o);
        }
    // Offsets of equal weight keep their grid order, lower x first and then lower y, so the same
    // search gives the same place each time. The zero offset weighs nothing and comes first.
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Point3> offsets;
    offsets.reserve(weighed.size());
    for (const auto &[w, o] : weighed)
        offsets.push_back(o);
    return offsets;
}

const std::vector<Point3> &SearchGrids::get(double reach, double step, double inward)
{
    // Never erased, so a grid handed out stays where it is.
    static QMutex lock;
    static std::map<std::tuple<double, double, double>, std::vector<Point3>> grids;
    // The lock is held while a grid is filled, so no thread gets a half-made one. Afterwards the
    // grid is only read, and the reference can be used without the lock.
    const QMutexLocker locked(&lock);
    auto &grid = grids[{reach, step, inward}];
    // Empty means just created by the lookup: with a reach of zero or more, a filled grid holds at
    // least the zero offset.
    if (grid.empty())
        grid = searchOffsets(reach, step, inward);
    return grid;
}

} // namespace kolmira::condition::labels
