// SPDX-License-Identifier: GPL-3.0-or-later
#include "dimensiontexts.h"

#include "cad/boxgrid.h"
#include "cad/dimensiontext.h"
#include "cad/entity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kolmira::tray {

using cad::Extents;
using cad::Point3;

namespace {

constexpr int unbounded = std::numeric_limits<int>::max();

struct Segment
{
    Point3 a, b;
    Extents box() const
    {
        Extents e;
        e.add(a);
        e.add(b);
        return e;
    }
};

// An arc as the chords of steps of at most one degree: a chord then strays
// from the arc by less than 4e-5 of its radius, far below any clearance.
void addArcChords(std::vector<Segment> &out, const cad::Arc &arc)
{
    const double total = arc.totalAngle();
    if (!std::isfinite(total) || !(arc.radius() > 0))
        return;
    const int steps = std::clamp(static_cast<int>(std::ceil(total / (std::numbers::pi / 180))), 1,
                                 720);
    const auto at = [&](int i) {
        const double a = arc.startAngle() + total * i / steps;
        return arc.center() + Point3{std::cos(a), std::sin(a), 0} * arc.radius();
    };
    for (int i = 0; i < steps; ++i)
        out.push_back({at(i), at(i + 1)});
}

// How far from its default place a text is tried, in text heights.
constexpr double reachInHeights = 10;

// The region the places tried for a dimension's text can cover.
Extents reachOf(const cad::Dimension &d)
{
    Extents box = d.extents();
    box.add(cad::dimensionTextBox(d));
    const cad::DimensionGeometry g = d.geometry();
    const double grow = (reachInHeights + 2) * g.textHeight
                        + d.measurementText().size() * g.textHeight + d.textWidth();
    if (box.isEmpty() || !std::isfinite(grow))
        return Extents();
    return Extents({box.min().x - grow, box.min().y - grow, 0},
                   {box.max().x + grow, box.max().y + grow, 0});
}

// What stays where it is while the texts move: the sheet's lines, arcs,
// circles, polylines and texts, and the lines of every dimension. Indexed by
// place, for the texts are tried at many places among thousands of holes.
class Fixed
{
public:
    Fixed(const cad::Block &space, const std::vector<cad::Dimension *> &dims)
    {
        // Only what lies within reach of a place tried: a sheet of a large
        // tray holds a million holes, nearly all of them far from any text.
        std::vector<Extents> windows;
        for (const cad::Dimension *d : dims)
            windows.push_back(reachOf(*d));
        const auto near = [&](const cad::Entity &e) {
            const Extents box = e.extents();
            return box.isEmpty()
                   || std::any_of(windows.begin(), windows.end(),
                                  [&](const Extents &w) { return cad::boxesOverlap(box, w); });
        };
        for (const cad::Entity *e : space.entities()) {
            if (e->as<cad::Dimension>() || !near(*e))
                continue;
            if (const auto *line = e->as<cad::Line>()) {
                m_segments.push_back({line->startPoint(), line->endPoint()});
            } else if (const auto *arc = e->as<cad::Arc>()) {
                addArcChords(m_segments, *arc);
            } else if (const auto *circle = e->as<cad::Circle>()) {
                m_circles.push_back({circle->center(), circle->radius()});
            } else if (const auto *polyline = e->as<cad::Polyline>()) {
                const int n = polyline->vertexCount();
                for (int i = 1; i < n; ++i)
                    m_segments.push_back({polyline->vertex(i - 1), polyline->vertex(i)});
                if (polyline->isClosed() && n > 2)
                    m_segments.push_back({polyline->vertex(n - 1), polyline->vertex(0)});
            } else if (e->as<cad::TextEntity>() || e->as<cad::BlockReference>()
                       || e->as<cad::MLeader>()) {
                m_boxes.push_back(e->extents());
            }
        }
        // A dimension's own line is left out for it: its text sits on it.
        for (const cad::Dimension *d : dims) {
            const cad::DimensionGeometry g = d->geometry();
            if (g.hasExtension1)
                m_segments.push_back({g.ext1Start, g.ext1End});
            if (g.hasExtension2)
                m_segments.push_back({g.ext2Start, g.ext2End});
            m_ownLine.push_back(static_cast<int>(m_segments.size()));
            m_segments.push_back({g.foot1, g.foot2});
        }

        std::vector<Extents> all = m_boxes;
        for (const Segment &s : m_segments)
            all.push_back(finite(s.a) && finite(s.b) ? s.box() : Extents());
        for (const auto &[c, r] : m_circles)
            all.push_back(finite(c) && std::isfinite(r)
                              ? Extents({c.x - r, c.y - r, 0}, {c.x + r, c.y + r, 0})
                              : Extents());
        Extents region;
        for (const Extents &box : all)
            region.add(box);
        // Cells of about a text's height; the grid caps their number.
        m_grid = cad::BoxGrid(std::move(all), 4.0, region);
    }

    // How many fixed things meet the box, the lines of dimension `own`
    // excepted; the count stops at enough.
    int hits(const Extents &box, std::size_t own, int enough) const
    {
        int n = 0;
        const int boxes = static_cast<int>(m_boxes.size());
        const int segments = static_cast<int>(m_segments.size());
        const int skip = own < m_ownLine.size() ? m_ownLine[own] : -1;
        m_grid.query(box, [&](int i) {
            if (i < boxes)
                n += cad::boxesOverlap(box, m_boxes[i]) ? 1 : 0;
            else if (i < boxes + segments)
                n += i - boxes != skip
                             && cad::segmentCrossesBox(m_segments[i - boxes].a,
                                                       m_segments[i - boxes].b, box)
                         ? 1
                         : 0;
            else
                n += cad::circleCrossesBox(m_circles[i - boxes - segments].first,
                                           m_circles[i - boxes - segments].second, box)
                         ? 1
                         : 0;
            return n < enough;
        });
        return n;
    }

    // How many of the fixed texts the segment runs through.
    int textsCrossed(const Segment &s) const
    {
        int n = 0;
        for (const Extents &box : m_boxes)
            n += cad::segmentCrossesBox(s.a, s.b, box) ? 1 : 0;
        return n;
    }

private:
    static bool finite(const Point3 &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

    std::vector<Extents> m_boxes;
    std::vector<Segment> m_segments;
    std::vector<std::pair<Point3, double>> m_circles;
    std::vector<int> m_ownLine; // by dimension: the index of its dimension line
    cad::BoxGrid m_grid;
};

// The places tried for one text, best first, as middles of the text.
std::vector<Point3> placesToTry(const cad::Dimension &d)
{
    const cad::DimensionGeometry g = d.geometry(); // the text in its default place
    const Point3 home = g.textMiddle;
    const Point3 mid = (g.foot1 + g.foot2) * 0.5;
    const Point3 mirrored = mid * 2.0 - home;
    const double length = cad::distance2(g.foot1, g.foot2);
    const Point3 along = length > 0 ? cad::unit2(g.foot2 - g.foot1) : g.direction;
    const Point3 up{-std::sin(g.textAngle), std::cos(g.textAngle), 0.0};
    const double width = d.textWidth();
    const double h = g.textHeight;
    const double arrow = d.styleRecord()
                             ? d.styleRecord()->arrowSize() * d.styleRecord()->overallScale()
                             : 2.5;
    const double step = std::max(0.25, h / 14);

    std::vector<Point3> places;
    // Along its line between the extension lines, on its side, then on the
    // other side of the line.
    const double room = length / 2 - width / 2 - h / 4;
    for (const Point3 &row : {home, mirrored})
        for (int i = 0; i * step <= room; ++i) {
            places.push_back(row + along * (i * step));
            if (i > 0)
                places.push_back(row - along * (i * step));
        }
    // Beyond an extension line, past the arrow, in the line's row, the line
    // drawn on under it: as close as that (the line is drawn on only from
    // a few text heights out; nearer places, with nothing tying the text to
    // its line, are not taken), or it would read as a neighbour's.
    const double beyond = length / 2 + arrow + width / 2 + h / 4;
    for (int i = 0; i * step <= 6 * h; ++i)
        for (double side : {-1.0, 1.0})
            places.push_back(home + along * (side * (beyond + i * step)));
    // Away from the line, tied to it by the leader; nearest first.
    std::vector<std::pair<double, Point3>> away;
    const double reach = reachInHeights * h;
    const double firstRow = 2 * h;
    for (double s = -reach; s <= reach; s += step)
        for (double t = firstRow; t <= reach; t += step)
            for (double side : {1.0, -1.0}) {
                const Point3 at = home + along * s + up * (side * t);
                away.push_back({std::hypot(s, t), at});
            }
    std::stable_sort(away.begin(), away.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[distance, at] : away)
        places.push_back(at);
    return places;
}

// A text beyond an end of its line with no leader: other readers draw it
// as a text of its own, tied to nothing.
bool leftUntied(const cad::Dimension &d)
{
    const cad::DimensionGeometry g = d.geometry();
    if (g.hasTextLeader)
        return false;
    const double length = cad::distance2(g.foot1, g.foot2);
    const Point3 along = length > 0 ? cad::unit2(g.foot2 - g.foot1) : g.direction;
    const Point3 mid = (g.foot1 + g.foot2) * 0.5;
    return std::abs(cad::dot2(g.textMiddle - mid, along)) > length / 2;
}

void placeAt(cad::Dimension &d, const Point3 &at, const Point3 &home)
{
    if (cad::distance2(at, home) < 1e-9)
        d.resetTextPosition();
    else
        d.setTextPosition(at);
}

} // namespace

Extents clearanceBox(const cad::Dimension &dimension)
{
    const cad::DimensionGeometry g = dimension.geometry();
    const Extents box = cad::dimensionTextBox(dimension);
    if (box.isEmpty())
        return box;
    // Readers without the style's font lay digits out a full text height
    // wide and a line four thirds of it tall: the box must hold that too.
    const double h = g.textHeight;
    qsizetype longest = 0;
    for (const QString &line : g.text.split(QLatin1Char('\n')))
        longest = std::max(longest, line.size());
    const double alongHalf = longest * h / 2;
    const double acrossHalf = 2 * h / 3;
    const double c = std::abs(std::cos(g.textAngle)), s = std::abs(std::sin(g.textAngle));
    const double readerX = c * alongHalf + s * acrossHalf;
    const double readerY = s * alongHalf + c * acrossHalf;
    const double halfX = std::max(box.width() / 2 * 1.06 + 0.2, readerX);
    const double halfY = std::max(box.height() / 2 * 1.06 + 0.2, readerY);
    const Point3 m = box.center();
    return Extents({m.x - halfX, m.y - halfY, 0}, {m.x + halfX, m.y + halfY, 0});
}

void clearDimensionTexts(cad::Block &model_space)
{
    std::vector<cad::Dimension *> dims;
    for (cad::Entity *e : model_space.entities())
        if (auto *d = e->as<cad::Dimension>())
            dims.push_back(d);
    if (dims.empty())
        return;
    const Fixed fixed(model_space, dims);

    // What a text at the dimension's current place runs into: the fixed
    // things and the other dimensions' texts and leaders; and what its own
    // leader runs through. Its own line is not looked at: no place tried
    // puts the text on it.
    const auto cost = [&](std::size_t i, int enough) {
        cad::Dimension &d = *dims[i];
        const cad::DimensionGeometry g = d.geometry();
        const Extents box = clearanceBox(d);
        int n = fixed.hits(box, i, enough);
        for (std::size_t j = 0; j < dims.size() && n < enough; ++j) {
            if (j == i)
                continue;
            const cad::DimensionGeometry other = dims[j]->geometry();
            const Extents otherBox = clearanceBox(*dims[j]);
            n += cad::boxesOverlap(box, otherBox) ? 1 : 0;
            if (other.hasTextLeader)
                n += cad::segmentCrossesBox(other.textLeader[0], other.textLeader[1], box) ? 1 : 0;
            if (g.hasTextLeader)
                n += cad::segmentCrossesBox(g.textLeader[0], g.textLeader[1], otherBox) ? 1 : 0;
        }
        if (g.hasTextLeader && n < enough)
            n += fixed.textsCrossed({g.textLeader[0], g.textLeader[1]});
        return n;
    };

    for (std::size_t i = 0; i < dims.size(); ++i) {
        cad::Dimension &d = *dims[i];
        if (cost(i, 1) == 0)
            continue;
        const std::optional<Point3> kept = d.textPosition();
        d.resetTextPosition();
        const Point3 home = d.geometry().textMiddle;
        Point3 best = kept.value_or(home);
        int fewest = unbounded;
        for (const Point3 &at : placesToTry(d)) {
            placeAt(d, at, home);
            // Every text that leaves its line keeps its leader.
            if (leftUntied(d))
                continue;
            const int n = cost(i, fewest);
            if (n < fewest) {
                fewest = n;
                best = at;
                if (n == 0)
                    break;
            }
        }
        placeAt(d, best, home);
    }
}

} // namespace kolmira::tray
