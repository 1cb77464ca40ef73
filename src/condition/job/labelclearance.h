// SPDX-License-Identifier: GPL-3.0-or-later
// What the labels of the condition diagram must keep clear of on the sheet,
// and the search for the free place nearest a label's own: the drawing's
// lines, circles and texts, then every label as it is placed, indexed by
// place so that a label is compared only with what stands near it.
#pragma once

#include "cad/boxgrid.h"
#include "cad/entity.h"
#include "cad/entityhelpers.h"
#include "cad/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace kolmira::condition::labels {

using cad::Extents;
using cad::Point3;

// Overlaps smaller than this, sheet millimetres, do not count.
inline constexpr double tolerance = 0.05;
// The clear space kept between a label and what it is placed beside.
inline constexpr double labelGap = 0.8;
// Closer than this, a leader meets a line.
inline constexpr double trayLeaderReach = 0.15;
// No bound on a count.
inline constexpr int unbounded = std::numeric_limits<int>::max();

inline bool overlap(const Extents &a, const Extents &b)
{
    return cad::boxesOverlap(a, b, tolerance);
}

inline bool crosses(Point3 a, Point3 b, const Extents &box)
{
    return cad::segmentCrossesBox(a, b, box, tolerance);
}

inline bool crossesCircle(Point3 c, double r, const Extents &box)
{
    return cad::circleCrossesBox(c, r, box, tolerance);
}

// Whether the box reaches into the disc of the circle (crossing its line or
// lying inside it): a label inside a circle reads as part of what it shows.
inline bool meetsDisc(Point3 c, double r, const Extents &box)
{
    if (box.isEmpty())
        return false;
    const double x = std::clamp(c.x, box.min().x, box.max().x);
    const double y = std::clamp(c.y, box.min().y, box.max().y);
    return std::hypot(x - c.x, y - c.y) < r - tolerance;
}

inline Extents moved(const Extents &box, Point3 by)
{
    return box.isEmpty() ? box : Extents(box.min() + by, box.max() + by);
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
    // A text's box; leaders keep out of crossed, where given (a box within
    // it), else out of the whole box.
    void addBox(const Extents &box, const Extents &crossed = Extents())
    {
        if (box.isEmpty())
            return;
        m_boxes.push_back(box);
        m_crossedBoxes.push_back(crossed.isEmpty() ? box : crossed);
    }
    void addSegment(Point3 a, Point3 b) { m_segments.push_back({a, b}); }
    void addCircle(Point3 c, double r) { m_circles.emplace_back(c, r); }

    // How many boxes and segments were kept so far: what addBox or addSegment
    // keeps next has this index.
    std::size_t boxCount() const { return m_boxes.size(); }
    std::size_t segmentCount() const { return m_segments.size(); }
    const Segment &segment(std::size_t i) const { return m_segments[i]; }
    // Takes a box or segment kept before out again: a text that moves leaves
    // its old place free.
    void removeBox(std::size_t i);
    void removeSegment(std::size_t i);

    // Indexes what is there now, the drawing's own lines and texts: near()
    // then looks up these and goes through only what was added since, the
    // labels placed one by one.
    void index();

    // Only what lies near the window: the search then compares few things.
    // With solidCircles a box inside a circle hits it as one across its line.
    Neighbourhood near(const Extents &window, bool solidCircles = false) const;

private:
    friend class Neighbourhood;
    std::vector<Extents> m_boxes;
    std::vector<Extents> m_crossedBoxes; // what of each box a leader may not cross
    std::vector<Segment> m_segments;
    std::vector<std::pair<Point3, double>> m_circles;
    std::vector<bool> m_removedSegments; // by index; none past its end
    // The boxes, segments and circles indexed, in this order, in m_indexed.
    std::size_t m_indexedBoxes = 0, m_indexedSegments = 0, m_indexedCircles = 0;
    cad::BoxGrid m_indexed;
};

// What lies near one label's window, indexed by place: a place tried is
// compared only with what stands within a cell or two of it. Every test is the
// one the whole list would make; the index only leaves out what lies too far
// off to meet the box at all.
class Neighbourhood
{
public:
    Neighbourhood(Clearance near, const Extents &window, bool solidCircles = false);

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
                n += (m_solidCircles ? meetsDisc(c, r, box) : crossesCircle(c, r, box)) ? 1 : 0;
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
            for (const Extents &other : m_near.m_crossedBoxes)
                n += crosses(a, b, other) ? 1 : 0;
            return n;
        }
        m_texts.query(Extents(a, b), [&](int i) {
            n += crosses(a, b, m_near.m_crossedBoxes[index(i)]) ? 1 : 0;
            return n < enough;
        });
        return n;
    }

    // The lines and circles a leader's segment comes within reach of, and
    // the texts it runs through, counted up to enough.
    int linesCrossed(Point3 a, Point3 b, double reach, int enough = unbounded) const;

private:
    // About a label's height on the sheet.
    static constexpr double cellSize = 4.0;

    static std::size_t index(int i) { return static_cast<std::size_t>(i); }
    Clearance m_near;
    bool m_solidCircles = false;
    cad::BoxGrid m_texts; // the boxes of texts that leaders may not cross
    cad::BoxGrid m_all;   // the texts, then the segments, then the circles
};

// A multi-line text's box as the widest substitute fonts lay it out.
Extents readerBox(const cad::MText &text);

// What an entity that stays where it is puts in the labels' way; a
// dimension whose text is placed later puts only its lines there.
void addObstacle(Clearance &c, const cad::Entity &e, bool withText = true);

// A polyline's segments.
void addCurve(Clearance &c, const std::vector<Point3> &points);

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
std::vector<Point3> searchOffsets(double reach, double step, double inward);

// The search grids of the placements, each made once in the program's life:
// the same few serve every sheet laid out, on any thread.
class SearchGrids
{
public:
    const std::vector<Point3> &get(double reach, double step, double inward);
};

} // namespace kolmira::condition::labels
