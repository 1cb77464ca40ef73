// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the condition diagram placed on the sheet, after the
// reduction, where their paper sizes are known: each tag, tray number and
// call-out goes to the free place nearest the one the primitives gave it, so
// that it lies clear of every other text, of the outlines and circles, and no
// call-out's leader runs through a text. The call-outs keep their side and
// their arrows; only where their numbers stand moves.
#include "steps.h"

#include "condition/drawing/entities.h"

#include "cad/boxgrid.h"
#include "cad/dimensiontext.h"
#include "cad/entityhelpers.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

namespace kolmira::condition {

using cad::Extents;
using cad::Point3;

namespace {

// Overlaps smaller than this, sheet millimetres, do not count.
constexpr double tolerance = 0.05;
// The clear space kept between a label and what it is placed beside.
constexpr double labelGap = 0.8;

bool overlap(const Extents &a, const Extents &b)
{
    return cad::boxesOverlap(a, b, tolerance);
}

bool crosses(Point3 a, Point3 b, const Extents &box)
{
    return cad::segmentCrossesBox(a, b, box, tolerance);
}

bool crossesCircle(Point3 c, double r, const Extents &box)
{
    return cad::circleCrossesBox(c, r, box, tolerance);
}

Extents moved(const Extents &box, Point3 by)
{
    return box.isEmpty() ? box : Extents(box.min() + by, box.max() + by);
}

// No bound on a count.
constexpr int unbounded = std::numeric_limits<int>::max();

// The box wider by far more than rounding could move an edge: a box worked
// out by rounding may be too small by a hair, and an index must never leave
// out what a test would count.
Extents widened(const Extents &box)
{
    if (box.isEmpty())
        return box;
    const Point3 lo = box.min(), hi = box.max();
    const double slack = 1e-6
                         + 1e-9
                               * std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x),
                                           std::abs(hi.y)});
    return Extents({lo.x - slack, lo.y - slack, 0}, {hi.x + slack, hi.y + slack, 0});
}

struct Segment
{
    Point3 a, b;
    Extents box() const { return Extents(a, b); }
};

class Neighbourhood;

// Everything a label must keep clear of.
class Clearance
{
public:
    void addBox(const Extents &box)
    {
        if (!box.isEmpty())
            m_boxes.push_back(box);
    }
    void addSegment(Point3 a, Point3 b) { m_segments.push_back({a, b}); }
    void addCircle(Point3 c, double r) { m_circles.emplace_back(c, r); }

    // Indexes what is there now, the drawing's own lines and texts: near()
    // then looks up these and goes through only what was added since, the
    // labels placed one by one.
    void index();

    // Only what lies near the window: the search then compares few things.
    Neighbourhood near(const Extents &window) const;

private:
    friend class Neighbourhood;
    std::vector<Extents> m_boxes;
    std::vector<Segment> m_segments;
    std::vector<std::pair<Point3, double>> m_circles;
    // The boxes, segments and circles indexed, in this order, in m_indexed.
    std::size_t m_indexedBoxes = 0, m_indexedSegments = 0, m_indexedCircles = 0;
    cad::BoxGrid m_indexed;
};

Extents circleBox(Point3 centre, double r)
{
    return Extents({centre.x - r, centre.y - r, 0}, {centre.x + r, centre.y + r, 0});
}

// What lies near one label's window, indexed by place: a place tried is
// compared only with what stands within a cell or two of it. Every test is the
// one the whole list would make; the index only leaves out what lies too far
// off to meet the box at all.
class Neighbourhood
{
public:
    Neighbourhood(Clearance near, const Extents &window)
        : m_near(std::move(near))
    {
        // Each thing by its widened box; what is not finite has none and is
        // compared with every box.
        std::vector<Extents> texts;
        for (const Extents &box : m_near.m_boxes)
            texts.push_back(widened(box));
        std::vector<Extents> all = texts;
        for (const Segment &s : m_near.m_segments)
            all.push_back(s.a.isFinite() && s.b.isFinite() ? widened(s.box()) : Extents());
        for (const auto &[c, r] : m_near.m_circles)
            all.push_back(c.isFinite() && std::isfinite(r) ? widened(circleBox(c, r)) : Extents());
        m_texts = cad::BoxGrid(std::move(texts), cellSize, window);
        m_all = cad::BoxGrid(std::move(all), cellSize, window);
    }

    // What the box runs into: texts, lines, circles. The count stops at
    // enough: a place that meets that many things has lost already.
    int hits(const Extents &box, int enough = unbounded) const
    {
        int n = 0;
        const int texts = static_cast<int>(m_near.m_boxes.size());
        const int segments = static_cast<int>(m_near.m_segments.size());
        m_all.query(box, [&](int i) {
            if (i < texts) {
                n += overlap(box, m_near.m_boxes[index(i)]) ? 1 : 0;
            } else if (i < texts + segments) {
                const Segment &s = m_near.m_segments[index(i - texts)];
                n += crosses(s.a, s.b, box) ? 1 : 0;
            } else {
                const auto &[c, r] = m_near.m_circles[index(i - texts - segments)];
                n += crossesCircle(c, r, box) ? 1 : 0;
            }
            return n < enough;
        });
        return n;
    }

    // The texts a leader runs through, counted up to enough.
    int textsCrossed(Point3 a, Point3 b, int enough = unbounded) const
    {
        int n = 0;
        if (!a.isFinite() || !b.isFinite()) {
            for (const Extents &other : m_near.m_boxes)
                n += crosses(a, b, other) ? 1 : 0;
            return n;
        }
        m_texts.query(Extents(a, b), [&](int i) {
            n += crosses(a, b, m_near.m_boxes[index(i)]) ? 1 : 0;
            return n < enough;
        });
        return n;
    }

private:
    // About a label's height on the sheet.
    static constexpr double cellSize = 4.0;

    static std::size_t index(int i) { return static_cast<std::size_t>(i); }
    Clearance m_near;
    cad::BoxGrid m_texts; // the boxes of texts
    cad::BoxGrid m_all;   // the texts, then the segments, then the circles
};

void Clearance::index()
{
    std::vector<Extents> all;
    for (const Extents &box : m_boxes)
        all.push_back(widened(box));
    for (const Segment &s : m_segments)
        all.push_back(s.a.isFinite() && s.b.isFinite() ? widened(s.box()) : Extents());
    for (const auto &[c, r] : m_circles)
        all.push_back(c.isFinite() && std::isfinite(r) ? widened(circleBox(c, r)) : Extents());
    m_indexedBoxes = m_boxes.size();
    m_indexedSegments = m_segments.size();
    m_indexedCircles = m_circles.size();
    // About a label's window a side in nine cells.
    m_indexed = cad::BoxGrid(std::move(all), 8.0);
}

Neighbourhood Clearance::near(const Extents &window) const
{
    // What the index holds near the window, then what came after it, each
    // kind in the order it was added.
    std::vector<int> found;
    m_indexed.query(window, [&](int i) {
        found.push_back(i);
        return true;
    });
    std::sort(found.begin(), found.end());
    const int boxes = static_cast<int>(m_indexedBoxes);
    const int segments = static_cast<int>(m_indexedSegments);
    Clearance c;
    const auto keepBox = [&](const Extents &box) {
        if (overlap(box, window))
            c.m_boxes.push_back(box);
    };
    const auto keepSegment = [&](const Segment &s) {
        if (overlap(s.box(), window) || crosses(s.a, s.b, window))
            c.m_segments.push_back(s);
    };
    const auto keepCircle = [&](Point3 centre, double r) {
        if (overlap(circleBox(centre, r), window))
            c.m_circles.emplace_back(centre, r);
    };
    for (int i : found)
        if (i < boxes)
            keepBox(m_boxes[static_cast<std::size_t>(i)]);
    for (std::size_t i = m_indexedBoxes; i < m_boxes.size(); ++i)
        keepBox(m_boxes[i]);
    for (int i : found)
        if (i >= boxes && i < boxes + segments)
            keepSegment(m_segments[static_cast<std::size_t>(i - boxes)]);
    for (std::size_t i = m_indexedSegments; i < m_segments.size(); ++i)
        keepSegment(m_segments[i]);
    for (int i : found)
        if (i >= boxes + segments) {
            const auto &[centre, r] = m_circles[static_cast<std::size_t>(i - boxes - segments)];
            keepCircle(centre, r);
        }
    for (std::size_t i = m_indexedCircles; i < m_circles.size(); ++i)
        keepCircle(m_circles[i].first, m_circles[i].second);
    return Neighbourhood(std::move(c), window);
}

void addCurve(Clearance &c, const std::vector<Point3> &points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        c.addSegment(points[i - 1], points[i]);
}

// What an entity that stays where it is puts in the labels' way; a
// dimension whose text is placed later puts only its lines there.
void addObstacle(Clearance &c, const cad::Entity &e, bool withText = true)
{
    constexpr int steps = 24;
    if (const auto *l = e.as<cad::Line>()) {
        c.addSegment(l->startPoint(), l->endPoint());
    } else if (const auto *p = e.as<cad::Polyline>()) {
        std::vector<Point3> points;
        for (const auto &v : p->vertices())
            points.push_back({v.x, v.y, 0});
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
        if (!withText)
            return;
        if (g.hasTextLeader)
            c.addSegment(g.textLeader[0], g.textLeader[1]);
        c.addBox(cad::dimensionTextBox(*d));
    } else if (e.as<cad::TextEntity>()) {
        c.addBox(e.extents());
    }
}

// The first offset, nearest first, at which the box is clear; when none is,
// the first with the fewest hits. cost(offset, enough) may stop counting at
// enough, the fewest so far: a place with as many hits cannot win.
template<typename Cost>
Point3 nearestFree(const std::vector<Point3> &offsets, Cost cost)
{
    Point3 best{};
    int fewest = -1;
    for (const Point3 &offset : offsets) {
        const int n = cost(offset, fewest < 0 ? unbounded : fewest);
        if (n == 0)
            return offset;
        if (fewest < 0 || n < fewest) {
            fewest = n;
            best = offset;
        }
    }
    return best;
}

// Offsets on a grid of step within reach, nearest first; moving inwards (the
// sign of inward along x) costs double.
std::vector<Point3> searchOffsets(double reach, double step, double inward)
{
    const int n = static_cast<int>(reach / step);
    const auto weight = [inward](const Point3 &o) {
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
    std::stable_sort(weighed.begin(), weighed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Point3> offsets;
    offsets.reserve(weighed.size());
    for (const auto &[w, o] : weighed)
        offsets.push_back(o);
    return offsets;
}

// The search grids of one placement, each made once.
class SearchGrids
{
public:
    const std::vector<Point3> &get(double reach, double step, double inward)
    {
        auto &grid = m_grids[{reach, step, inward}];
        if (grid.empty())
            grid = searchOffsets(reach, step, inward);
        return grid;
    }

private:
    std::map<std::tuple<double, double, double>, std::vector<Point3>> m_grids;
};

// A multi-line text moved by an offset.
void moveText(cad::MText &text, Point3 by)
{
    text.setInsertionPoint(text.insertionPoint() + by);
}

// The preferred place of a label, as an offset from where it stands now.
Point3 preferredOffset(const cad::MText &text, const Extents &box,
                       const std::vector<std::pair<Point3, double>> &manholes, double SCfactor)
{
    static const QRegularExpression manholeTag(QStringLiteral("^M\\d+$"));
    static const QRegularExpression nozzleTag(QStringLiteral("^[NTL]\\d$"));
    const QString s = text.textString();
    const Point3 at = text.insertionPoint();
    if (manholeTag.match(s).hasMatch() && !manholes.empty()) {
        // Right of its circle, just below the centre line.
        const auto nearest = std::min_element(manholes.begin(), manholes.end(),
                                              [&](const auto &a, const auto &b) {
                                                  return cad::distance2(a.first, at)
                                                         < cad::distance2(b.first, at);
                                              });
        const Point3 c = nearest->first;
        const double r = nearest->second;
        return Point3{c.x + r + labelGap - box.min().x, c.y - labelGap - box.max().y, 0};
    }
    if (s == u"N4") {
        // Left of the outlet's flange: the call-outs of N4 leave to the right.
        return Point3{-(box.width() + 2 * 50.0 / SCfactor), 0, 0};
    }
    if (nozzleTag.match(s).hasMatch()) {
        // Just beyond the flange's face, above the nozzle's centre line: the
        // tag was put 300 out from the nozzle's root and the face is 150 out.
        const double side = at.x < 0 ? -1.0 : 1.0;
        const double face = at.x - side * 150.0 / SCfactor;
        const double y = at.y;
        const double left = side > 0 ? face + labelGap : face - labelGap - box.width();
        return Point3{left - box.min().x, y + labelGap - box.min().y, 0};
    }
    return {};
}

struct Callout
{
    cad::MLeader *leader;
    cad::MLeader *follower = nullptr; // the second number hung from its landing
};

// The box of a call-out's number where the call-out stands now; its lines
// are measured once, for a search that moves the call-out many times.
class CalloutText
{
public:
    explicit CalloutText(const cad::MLeader &m)
        : m_leader(m)
        , m_lines(cad::detail::measureBlockText(m.textString(), m.textHeight()))
    {}
    Extents box() const
    {
        const cad::MLeader &m = m_leader;
        Extents box;
        if (m.textString().isEmpty())
            return box;
        cad::detail::addTextLinesExtents(box,
                                         cad::detail::placeBlockText(m_lines, m.textAttachPoint(),
                                                                     m.textHeight(), 0.0,
                                                                     m.textOnRight() ? 4 : 6),
                                         m.textHeight(), 0.0);
        return box;
    }

private:
    const cad::MLeader &m_leader;
    cad::detail::MeasuredText m_lines;
};

Extents calloutTextBox(const cad::MLeader &m)
{
    return CalloutText(m).box();
}

// The two numbers of a pair and the leader between them, as one box, from
// the boxes of the numbers.
Extents pairBox(const Extents &firstText, const Extents &secondText, const cad::MLeader &second)
{
    Extents box = firstText;
    box.add(secondText);
    for (const Point3 &p : second.vertices())
        box.add(p);
    box.add(second.doglegEnd());
    return box;
}

Extents pairBox(const cad::MLeader &first, const cad::MLeader &second)
{
    return pairBox(calloutTextBox(first), calloutTextBox(second), second);
}

void addCalloutPath(Clearance &c, const cad::MLeader &m)
{
    std::vector<Point3> path(m.vertices().begin(), m.vertices().end());
    if (m.doglegLength() > 0.0)
        path.push_back(m.doglegEnd());
    addCurve(c, path);
}

// A leader's points with the landing and every point after the arrow moved.
std::vector<Point3> movedLanding(std::vector<Point3> vs, Point3 by)
{
    for (std::size_t i = 1; i < vs.size(); ++i)
        vs[i] = vs[i] + by;
    return vs;
}

// Where a tray's number may stand, as offsets from its box, in order: in the
// space above its tray, right of the axis and then left of it, climbing
// towards the tray above; then outside the shell on the left, level with its
// tray, in up to three columns.
std::vector<Point3> trayNumberPlaces(const DrawingContext &ctx, const cad::MText &text,
                                     const Extents &box)
{
    bool ok = false;
    const int N = text.textString().toInt(&ok);
    const auto &trays = ctx.heights.trays;
    if (!ok || N < 1 || N > static_cast<int>(trays.size()))
        return {};
    // The drawing was reduced about the origin: sheet = model / factor.
    const double SC = ctx.SCfactor;
    const TrayPass &tray = trays[static_cast<std::size_t>(N - 1)];
    const double level = tray.level / SC;
    // The space above the tray: up to the tray above, or the top space.
    const double above = N > 1 ? trays[static_cast<std::size_t>(N - 2)].gap / SC : ctx.p.HD / SC;
    const double w = box.width();
    const double h = box.height();
    const double axisGap = 20.0 / SC;
    std::vector<Point3> places;
    const auto at = [&](double left, double bottom) {
        places.push_back({left - box.min().x, bottom - box.min().y, 0});
    };
    for (double rise = labelGap; rise + h <= above - labelGap / 2; rise += 0.5) {
        at(axisGap, level + rise);
        at(-axisGap - w, level + rise);
    }
    const double wall = (ctx.heights.R + ctx.p.bhsj.cylinder_th()) / SC;
    for (int column = 0; column < 3; ++column)
        for (double rise : {-h / 2, labelGap, -h - labelGap})
            at(-wall - labelGap - (column + 1) * (w + labelGap), level + rise);
    return places;
}

} // namespace

void placeLabels(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    const double SC = ctx.SCfactor;
    static const QRegularExpression label(QStringLiteral("^(M\\d+|[NTL]\\d|\\d+)$"));

    QList<cad::MText *> labels;
    QList<cad::MLeader *> leaders;
    QList<cad::Dimension *> diameters;
    QList<cad::Dimension *> overalls; // their texts slide along their lines
    Clearance clear;
    std::vector<std::pair<Point3, double>> manholes;
    for (cad::Entity *e : ctx.model_space.entities()) {
        if (frameSet.contains(e))
            continue;
        if (auto *t = e->as<cad::MText>();
            t && t->layer() == draw::textLayer() && label.match(t->textString()).hasMatch()) {
            labels << t;
            continue;
        }
        if (auto *m = e->as<cad::MLeader>()) {
            leaders << m;
            continue;
        }
        auto *d = e->as<cad::Dimension>();
        const bool diameter = d && d->textOverride().startsWith(QStringLiteral("∅"));
        if (diameter)
            diameters << d;
        if (const auto *c = e->as<cad::Circle>(); c && c->layer() == draw::outlineLayer())
            manholes.emplace_back(c->center(), c->radius());
        // The column's axis runs through the tray numbers and the manholes'
        // diameters, as on every drawing.
        if (const auto *l = e->as<cad::Line>(); l && l->layer() == draw::centreLayer()
                                                && std::abs(l->startPoint().x) < 1e-6
                                                && std::abs(l->endPoint().x) < 1e-6)
            continue;
        const bool overall = d && !diameter && !ctx.heightChain.contains(d);
        if (overall)
            overalls << d;
        addObstacle(clear, *e, !diameter && !overall);
    }

    clear.index();

    // The call-outs: a number hung from another's landing moves with it.
    QList<Callout> callouts;
    for (cad::MLeader *m : std::as_const(leaders)) {
        const bool hung = std::any_of(leaders.begin(), leaders.end(), [&](const cad::MLeader *o) {
            return o != m && cad::distance2(o->landingPoint(), m->arrowPoint()) < 1e-6;
        });
        if (hung)
            continue;
        Callout c{m};
        for (cad::MLeader *o : std::as_const(leaders))
            if (o != m && cad::distance2(m->landingPoint(), o->arrowPoint()) < 1e-6)
                c.follower = o;
        callouts << c;
    }
    // From the column's middle outwards: a crowded number gives way towards
    // the head or the foot, where the drawing leaves room.
    const double middle = -(ctx.heights.H_TOTAL / 2 - ctx.p.H1) / SC;
    const auto distance = [middle](const Callout &c) {
        return std::abs(c.leader->landingPoint().y - middle);
    };
    std::stable_sort(callouts.begin(), callouts.end(),
                     [&](const Callout &a, const Callout &b) { return distance(a) < distance(b); });
    // The numbers of one side keep their order from top to bottom: what was
    // meant above a placed one stays above it, what was meant below, below.
    struct Placed
    {
        int side;
        double meant;       // the landing's height as drawn first
        double top, bottom; // of its numbers' box
    };
    std::vector<Placed> placedCallouts;
    SearchGrids grids;
    for (const Callout &c : std::as_const(callouts)) {
        cad::MLeader &m = *c.leader;
        const int sideIndex = m.landingPoint().x < -ctx.heights.R / SC  ? 0
                              : m.landingPoint().x > ctx.heights.R / SC ? 2
                                                                        : 1;
        const double meant = m.landingPoint().y;
        // Outwards: away from the column's axis, the side the number is on.
        const double outward = m.landingPoint().x < 0 ? -1.0 : 1.0;
        const bool central = std::abs(m.landingPoint().x) < ctx.heights.R / SC;
        const std::vector<Point3> &offsets = grids.get(30.0, 0.5, central ? 0.0 : -outward);
        Extents window = calloutTextBox(m);
        window.add(m.arrowPoint());
        if (c.follower)
            window.add(calloutTextBox(*c.follower));
        window = Extents({window.min().x - 32, window.min().y - 32, 0},
                         {window.max().x + 32, window.max().y + 32, 0});
        const Neighbourhood local = clear.near(window);
        const std::vector<Point3> original(m.vertices().begin(), m.vertices().end());
        const std::vector<Point3> originalFollower
            = c.follower ? std::vector<Point3>(c.follower->vertices().begin(),
                                               c.follower->vertices().end())
                         : std::vector<Point3>();
        const CalloutText text(m);
        const std::optional<CalloutText> followerText
            = c.follower ? std::optional<CalloutText>(std::in_place, *c.follower) : std::nullopt;
        const auto tryAt = [&](const Point3 &o, int enough) {
            m.setVertices(movedLanding(original, o));
            if (c.follower) {
                std::vector<Point3> f = originalFollower;
                for (Point3 &p : f)
                    p = p + o;
                c.follower->setVertices(f);
            }
            const Extents box = text.box();
            const Extents fb = c.follower ? followerText->box() : Extents();
            const Extents own = c.follower ? pairBox(box, fb, *c.follower) : box;
            // The side stays: the number never crosses to the column's other side,
            // and keeps its place in the order of its side. Counted first: they
            // cost nothing to find and rule out most of the grid.
            int n = 0;
            if (!central && (m.landingPoint().x * outward) < 0)
                n += 1000;
            for (const Placed &other : placedCallouts)
                if (other.side == sideIndex
                    && (meant > other.meant ? own.min().y < other.top : own.max().y > other.bottom))
                    n += 1000;
            if (n >= enough)
                return n;
            n += local.hits(box, enough - n);
            const auto &vs = m.vertices();
            for (std::size_t i = 1; i < vs.size() && n < enough; ++i)
                n += local.textsCrossed(vs[i - 1], vs[i], enough - n);
            if (n < enough)
                n += local.textsCrossed(m.landingPoint(), m.doglegEnd(), enough - n);
            if (c.follower && n < enough) {
                n += overlap(fb, box) ? 1 : 0;
                // The pair reads as one: nothing may stand between its numbers.
                if (n < enough)
                    n += local.hits(own, enough - n);
            }
            return n;
        };
        const Point3 found = nearestFree(offsets, tryAt);
        tryAt(found, unbounded);
        const Extents own = c.follower ? pairBox(m, *c.follower) : calloutTextBox(m);
        placedCallouts.push_back({sideIndex, meant, own.max().y, own.min().y});
        clear.addBox(c.follower ? pairBox(m, *c.follower) : calloutTextBox(m));
        addCalloutPath(clear, m);
        if (c.follower)
            addCalloutPath(clear, *c.follower);
    }

    // The diameters' texts: inside their circle where they fit it, else the
    // nearest free place off the call-outs, tied to the line by their leader.
    const std::vector<Point3> &textOffsets = grids.get(8.0, 0.5, 0.0);
    const std::vector<Point3> &farOffsets = grids.get(25.0, 1.0, 0.0);
    for (cad::Dimension *d : std::as_const(diameters)) {
        const std::optional<Point3> placed = d->textPosition();
        d->resetTextPosition();
        const Point3 home = d->geometry().textMiddle;
        const Point3 start = placed.value_or(home);
        const Extents window = [&] {
            Extents w = cad::dimensionTextBox(*d);
            w.add(d->extLine1Point());
            w.add(d->extLine2Point());
            return Extents({w.min().x - 28, w.min().y - 28, 0}, {w.max().x + 28, w.max().y + 28, 0});
        }();
        const Neighbourhood local = clear.near(window);
        const cad::detail::MeasuredText lines = [&] {
            const cad::DimensionGeometry g = d->geometry();
            return cad::detail::measureBlockText(g.text, g.textHeight);
        }();
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            const Point3 at = start + o;
            if (cad::distance2(at, home) < 1e-9)
                d->resetTextPosition();
            else
                d->setTextPosition(at);
            const cad::DimensionGeometry g = d->geometry();
            int n = local.hits(cad::dimensionTextBox(g, lines), enough);
            if (n >= enough)
                return n;
            if (g.hasTextLeader)
                n += local.textsCrossed(g.textLeader[0], g.textLeader[1], enough - n);
            return n;
        };
        Point3 found = nearestFree(textOffsets, cost);
        if (cost(found) != 0)
            found = nearestFree(farOffsets, cost);
        cost(found);
        const cad::DimensionGeometry g = d->geometry();
        if (g.hasTextLeader)
            clear.addSegment(g.textLeader[0], g.textLeader[1]);
        clear.addBox(cad::dimensionTextBox(*d));
    }

    // The other dimensions' texts slide along their lines, off the call-outs'
    // leaders.
    std::vector<Point3> along;
    for (int i = 0; i <= 120; ++i)
        along.push_back({0, (i % 2 ? 1.0 : -1.0) * ((i + 1) / 2) * 0.5, 0});
    for (cad::Dimension *d : std::as_const(overalls)) {
        const std::optional<Point3> placed = d->textPosition();
        const cad::DimensionGeometry g = d->geometry();
        const Point3 home = g.textMiddle;
        const Point3 mid = (g.foot1 + g.foot2) * 0.5;
        const Point3 mirrored = mid * 2.0 - home;
        const Point3 dir = cad::unit2(g.foot2 - g.foot1);
        const double half = cad::distance2(g.foot1, g.foot2) / 2;
        const double room = std::max(0.0, half - d->textWidth() / 2 - 1.0);
        Extents window = cad::dimensionTextBox(*d);
        window.add(g.foot1);
        window.add(g.foot2);
        window.add(mirrored);
        window = Extents({window.min().x - 8, window.min().y - 8, 0},
                         {window.max().x + 8, window.max().y + 8, 0});
        const Neighbourhood local = clear.near(window);
        // Along the line on its own side, then on the other side of it; only
        // between its extension lines.
        std::vector<Point3> places;
        for (const Point3 &o : along)
            if (std::abs(o.y) <= room)
                places.push_back({0, o.y, 0});
        for (const Point3 &o : along)
            if (std::abs(o.y) <= room)
                places.push_back({1, o.y, 0});
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            const bool other = o.x != 0.0;
            if (!other && o.y == 0.0) {
                if (placed)
                    d->setTextPosition(*placed);
                else
                    d->resetTextPosition();
            } else {
                d->setTextPosition((other ? mirrored : home) + dir * o.y);
            }
            return local.hits(cad::dimensionTextBox(*d), enough);
        };
        cost(nearestFree(places, cost));
        clear.addBox(cad::dimensionTextBox(*d));
    }

    // The tags (they name a part), then the tray numbers, clear of the
    // call-outs' numbers and leaders too.
    const auto rank = [](const cad::MText *t) {
        const QChar first = t->textString().front();
        return first.isDigit() ? 1 : 0;
    };
    std::stable_sort(labels.begin(), labels.end(),
                     [&](const cad::MText *a, const cad::MText *b) { return rank(a) < rank(b); });
    // Fine steps near the place first, coarser ones further out.
    const std::vector<Point3> &nearOffsets = grids.get(8.0, 0.5, 0.0);
    const std::vector<Point3> &tagOffsets = grids.get(25.0, 1.0, 0.0);
    const std::vector<Point3> &numberOffsets = grids.get(30.0, 1.0, 0.0);
    for (cad::MText *text : std::as_const(labels)) {
        const Extents box = text->extents();
        const Point3 preferred = preferredOffset(*text, box, manholes, SC);
        const Extents start = moved(box, preferred);
        const bool trayNumber = rank(text) == 1;
        const double reach = trayNumber ? 32 : 27;
        const Extents window({start.min().x - reach, start.min().y - reach, 0},
                             {start.max().x + reach, start.max().y + reach, 0});
        const Neighbourhood local = clear.near(window);
        const auto cost = [&](const Point3 &o, int enough = unbounded) {
            return local.hits(moved(start, o), enough);
        };
        Point3 found{};
        bool placed = false;
        if (trayNumber) {
            const std::vector<Point3> places = trayNumberPlaces(ctx, *text, start);
            found = nearestFree(places, cost);
            placed = !places.empty() && cost(found) == 0;
        }
        if (!placed) {
            found = nearestFree(nearOffsets, cost);
            if (cost(found) != 0)
                found = nearestFree(trayNumber ? numberOffsets : tagOffsets, cost);
        }
        moveText(*text, preferred + found);
        clear.addBox(text->extents());
    }
}

} // namespace kolmira::condition
