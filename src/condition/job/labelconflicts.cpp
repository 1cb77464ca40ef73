// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelconflicts.h"

#include "columnheights.h"

#include "cad/entityhelpers.h"

#include <algorithm>
#include <cmath>

namespace kolmira::condition::labels {

const Extents &Piece::boundsNow() const
{
    Extents b, ends;
    bool trayLeader = false;
    for (const Extents &t : texts)
        b.add(t);
    for (const Extents &z : zones)
        b.add(z);
    for (const Line &l : lines) {
        ends.add(l.a);
        ends.add(l.b);
        trayLeader = trayLeader || l.role == LineRole::trayLeader;
    }
    b.add(ends);
    m_bounds = b;
    m_linesBounds = ends;
    m_trayLeader = trayLeader;
    m_bounded = true;
    return m_bounds;
}

namespace {

// Whether the two segments cross, each through the other's inside.
bool crossProperly(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const double d1 = sideOf(c, d, a), d2 = sideOf(c, d, b);
    if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)))
        return false;
    const double d3 = sideOf(a, b, c), d4 = sideOf(a, b, d);
    return (d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0);
}

// The squared distance from p to the segment uv.
double squaredToSegment(Point3 p, Point3 u, Point3 v)
{
    const Point3 w = v - u;
    const double len2 = cad::dot2(w, w);
    const double t = len2 > 0.0 ? std::clamp(cad::dot2(p - u, w) / len2, 0.0, 1.0) : 0.0;
    const Point3 e = u + w * t - p;
    return cad::dot2(e, e);
}

} // namespace

double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d)
{
    if (crossProperly(a, b, c, d))
        return 0.0;
    // The nearest of the four ends to the other segment.
    return std::sqrt(std::min({squaredToSegment(a, c, d), squaredToSegment(b, c, d),
                               squaredToSegment(c, a, b), squaredToSegment(d, a, b)}));
}

bool meetsDisc(Point3 c, double r, const Extents &box)
{
    if (box.isEmpty())
        return false;
    const double x = std::clamp(c.x, box.min().x, box.max().x);
    const double y = std::clamp(c.y, box.min().y, box.max().y);
    return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) < (r - tolerance) * (r - tolerance)
           && r > tolerance;
}

bool crossesCircle(Point3 c, double r, const Extents &box)
{
    return cad::circleCrossesBox(c, r, box, tolerance);
}

bool DrawingArea::holds(const Extents &box) const
{
    if (box.isEmpty() || inner.isEmpty())
        return true;
    const bool inside = box.min().x >= inner.min().x && box.max().x <= inner.max().x
                        && box.min().y >= inner.min().y && box.max().y <= inner.max().y;
    const bool onTables = !tables.isEmpty() && box.max().x > tables.min().x
                          && box.min().x < tables.max().x && box.max().y > tables.min().y
                          && box.min().y < tables.max().y;
    return inside && !onTables;
}

namespace {

using LineKind = Obstacles::LineKind;

// A line of a part's own dimension (the davit's), its extension lines too.
bool ofPartDimension(LineKind kind)
{
    return kind == LineKind::partDimension || kind == LineKind::partExtension;
}

// A dimension's extension line, a part's as well as another's.
bool extensionLine(LineKind kind)
{
    return kind == LineKind::extension || kind == LineKind::partExtension;
}

// Any line of a dimension, a part's as well as another's.
bool ofDimension(LineKind kind)
{
    return kind == LineKind::dimension || extensionLine(kind) || ofPartDimension(kind);
}

// A box wider by far more than rounding could move an edge: a box worked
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

Extents circleBox(Point3 centre, double r)
{
    return Extents({centre.x - r, centre.y - r, 0}, {centre.x + r, centre.y + r, 0});
}

// The obstacles' grids' cells, sheet mm: about two labels' height. A place's
// leaders and a tray number's reach span many cells of a finer grid, most of
// them holding nothing the place meets, and the search asks for every place
// it tries (a grid answers the same boxes whatever its cells).
constexpr double cellSize = 8.0;

// Whether the segment a–b passes wide of a box its bounds meet: apart
// across the segment, the one axis the bounds leave open.
bool passesWide(Point3 a, Point3 b, const cad::BoxGrid::Box &box)
{
    const double nx = a.y - b.y, ny = b.x - a.x;
    const double cx = (box.x0 + box.x1) / 2 - a.x, cy = (box.y0 + box.y1) / 2 - a.y;
    const double hx = (box.x1 - box.x0) / 2, hy = (box.y1 - box.y0) / 2;
    return std::abs(nx * cx + ny * cy) > std::abs(nx) * hx + std::abs(ny) * hy;
}

// Whether two segments that come near each other do so at a clear angle:
// a leader across a line, or leaving the wall beside one, reads as passing
// it; one along it reads as drawn on it.
bool crossesSteeply(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const Point3 u = b - a, v = d - c;
    const double lu = cad::length2(u), lv = cad::length2(v);
    return lu > 0 && lv > 0 && std::abs(cad::cross2(u, v)) >= clearAngleSine * lu * lv;
}

// Whether two segments at a shallow angle run side by side closer than
// dist over more than least along the first (not end to end, as a tray's
// leader goes on from the tray's line).
bool runsAlong(Point3 a, Point3 b, Point3 c, Point3 d, double dist, double least)
{
    const double length = cad::distance2(a, b);
    if (!(length > least) || crossesSteeply(a, b, c, d))
        return false;
    const Point3 u = (b - a) * (1.0 / length);
    const double tc = cad::dot2(c - a, u), td = cad::dot2(d - a, u);
    const double lo = std::max(0.0, std::min(tc, td)), hi = std::min(length, std::max(tc, td));
    if (!(hi - lo > least) || !(std::abs(td - tc) > 0.0))
        return false;
    // Both cut to the stretch where they stand side by side.
    const auto onCd = [&](double t) { return c + (d - c) * ((t - tc) / (td - tc)); };
    return segmentDistance(a + u * lo, a + u * hi, onCd(lo), onCd(hi)) < dist;
}

// The gap two labels' texts keep.
double textGapOf(LabelKind a, LabelKind b)
{
    const bool twoNumbers = a != b && rulesOf(a).number && rulesOf(b).number;
    return twoNumbers ? clearances.calloutFromTrayNumber : clearances.textGap;
}

// A tray number's leader leaves the wall: its first bit is not a meeting.
// Every label tested against a placed number asks it, so its length is
// worked out once.
Line offTheWall(const Line &l)
{
    if (l.role != LineRole::trayLeader)
        return l;
    const double length = cad::distance2(l.a, l.b);
    if (length <= 0.0)
        return l;
    const Point3 d = l.b - l.a;
    const Point3 along = std::isfinite(length) ? Point3{d.x / length, d.y / length, 0.0}
                                               : cad::unit2(d);
    Line cut = l;
    cut.a = l.a + along * std::min(2 * clearances.trayLeaderReach, length / 2);
    return cut;
}

// Whether a text of size stands in the row over the dimension line of
// dimension's piece (the longest level line of its own): its middle between
// the line's ends, its box within two text heights over the line, where the
// dimension's own text stands. The row is taken within the piece's bounds,
// which its extension lines reach up past it (the skirt's foot): the test
// finds nothing that the test of the bounds before it leaves out.
bool inRowOver(const Piece &size, const Piece &dimension)
{
    const Line *line = nullptr;
    double longest = 0.0;
    for (const Line &l : dimension.lines) {
        const double length = std::abs(l.b.x - l.a.x);
        if (l.role == LineRole::dimension && std::abs(l.b.y - l.a.y) <= tolerance
            && length > longest) {
            longest = length;
            line = &l;
        }
    }
    if (!line)
        return false;
    const double x0 = std::min(line->a.x, line->b.x), x1 = std::max(line->a.x, line->b.x);
    const double y = std::min(line->a.y, line->b.y);
    const Extents &bounds = dimension.bounds();
    const Extents row({x0, y, 0}, {x1, std::min(y + 2 * labelPaperHeight, bounds.max().y), 0});
    for (const Extents &t : size.texts) {
        const double middle = (t.min().x + t.max().x) / 2;
        if (middle > x0 && middle < x1 && overlap(t, row))
            return true;
    }
    return false;
}

} // namespace

void Obstacles::addText(const Extents &box)
{
    if (!box.isEmpty())
        m_texts.push_back(box);
}

void Obstacles::addLaterLabel(const Extents &box)
{
    if (!box.isEmpty())
        m_later.push_back(box);
}

void Obstacles::addLine(Point3 a, Point3 b, LineKind kind)
{
    if (a.isFinite() && b.isFinite())
        m_lines.push_back({a, b, kind});
}

void Obstacles::addCircle(Point3 centre, double radius)
{
    if (centre.isFinite() && std::isfinite(radius) && radius > 0)
        m_circles.emplace_back(centre, radius);
}

void Obstacles::index()
{
    // Each box as far out as a piece's test reaches for it: a text by the
    // texts' gap, a line by a tray number's leader's reach, a circle by
    // what a tray number keeps off it.
    std::vector<Extents> texts, lines, circles;
    for (const Extents &box : m_texts)
        texts.push_back(widened(grown(box, clearances.textGap)));
    m_partDimensionLines = Extents();
    for (const LineItem &l : m_lines) {
        lines.push_back(widened(grown(Extents(l.a, l.b), clearances.trayLeaderReach)));
        if (ofPartDimension(l.kind))
            m_partDimensionLines.add(Extents(l.a, l.b));
    }
    for (const auto &[c, r] : m_circles)
        circles.push_back(
            widened(grown(circleBox(c, r),
                          std::max(clearances.trayLeaderReach, clearances.trayNumberFromCircles))));
    m_textGrid = cad::BoxGrid(std::move(texts), cellSize);
    m_lineGrid = cad::BoxGrid(std::move(lines), cellSize);
    m_circleGrid = cad::BoxGrid(std::move(circles), cellSize);
}

Obstacles::Hits Obstacles::hits(const Piece &piece, LabelKind kind, int enough,
                                Leaders leaders) const
{
    Hits h;
    const auto full = [&] { return h.hard >= enough; };
    const KindRules rules = rulesOf(kind);
    const bool solid = rules.namesParts;
    // The texts and zones: inside the drawing area, crossed by none of the
    // drawing's lines (what most often meets a place, asked first), clear of
    // its texts by the texts' gap, off its circles.
    const auto box = [&](const Extents &b, bool zone) {
        if (!m_area.holds(b)) {
            ++h.hard;
            ++h.area;
            if (full())
                return;
        }
        m_lineGrid.query(b, [&](int k) {
            const LineItem &l = m_lines[std::size_t(k)];
            if (crosses(l.a, l.b, b)) {
                if (l.kind == LineKind::centre && rules.figure && !zone)
                    ++h.centreLines;
                else
                    ++h.hard;
            }
            return !full();
        });
        if (full())
            return;
        m_textGrid.query(b, [&](int k) {
            const Extents &t = m_texts[std::size_t(k)];
            h.hard += gap(b, t) < (zone ? tolerance : clearances.textGap) ? 1 : 0;
            return !full();
        });
        if (full())
            return;
        const double off = rules.offCircles && !zone ? clearances.trayNumberFromCircles : 0.0;
        m_circleGrid.query(grown(b, off), [&](int k) {
            const auto &[c, r] = m_circles[std::size_t(k)];
            h.hard += (off > 0         ? meetsDisc(c, r + off, b)
                       : solid || zone ? meetsDisc(c, r, b)
                                       : crossesCircle(c, r, b))
                          ? 1
                          : 0;
            return !full();
        });
    };
    for (const Extents &t : piece.texts) {
        box(t, false);
        if (full())
            return h;
    }
    if (rules.callout) {
        const Extents bounds = piece.bounds();
        for (const Extents &later : m_later) {
            if (!overlap(bounds, later))
                continue;
            bool meets = false;
            for (const Extents &t : piece.texts)
                meets = meets || gap(t, later) < clearances.textGap - tolerance;
            for (const Line &l : piece.lines)
                meets = meets || crosses(l.a, l.b, later);
            h.crossings += meets ? 1 : 0;
        }
    }
    for (const Extents &z : piece.zones) {
        box(z, true);
        if (full())
            return h;
    }
    // The lines: through none of the drawing's texts; a tray number's
    // leader near none of its lines or circles either.
    for (const Line &whole : piece.lines) {
        const Line l = offTheWall(whole);
        if (!l.a.isFinite() || !l.b.isFinite()) {
            ++h.hard;
            continue;
        }
        const Extents span(l.a, l.b);
        m_textGrid.query(span, [&](int k) {
            const Extents &t = m_texts[std::size_t(k)];
            h.hard += crosses(l.a, l.b, t) ? 1 : 0;
            return !full();
        });
        if (full())
            return h;
        if (leaders == Leaders::counted && rules.paysForLines)
            addCrossingsOf(l, rules, h);
        if (l.role == LineRole::trayLeader) {
            const double reach = clearances.trayLeaderReach;
            m_lineGrid.query(grown(span, clearances.besideTrayLeader), [&](int k) {
                const LineItem &o = m_lines[std::size_t(k)];
                if (!segmentsCloserThan(l.a, l.b, o.a, o.b, reach)) {
                    // Along a dimension's line a little further off, it
                    // reads as drawn on it.
                    h.besideLines += ofDimension(o.kind)
                                             && runsAlong(l.a, l.b, o.a, o.b,
                                                          clearances.besideTrayLeader,
                                                          clearances.besideTrayLeaderFor)
                                         ? 1
                                         : 0;
                    return true;
                }
                const bool passable = o.kind == LineKind::passable || ofPartDimension(o.kind);
                if (passable && crossesSteeply(l.a, l.b, o.a, o.b))
                    ++(ofPartDimension(o.kind) ? h.partDimensions : h.passed);
                else
                    ++h.hard;
                return !full();
            });
            m_circleGrid.query(grown(span, reach), [&](int k) {
                const auto &[c, r] = m_circles[std::size_t(k)];
                const double nearest = cad::distanceToSegment(c, l.a, l.b);
                const double farthest = std::max(cad::distance2(c, l.a), cad::distance2(c, l.b));
                h.hard += nearest < r + reach && farthest > r - reach ? 1 : 0;
                return !full();
            });
        }
        if (full())
            return h;
    }
    return h;
}

void Obstacles::addLeaderCrossings(const Piece &piece, LabelKind kind, Hits &h) const
{
    const KindRules rules = rulesOf(kind);
    if (!rules.paysForLines)
        return;
    for (const Line &whole : piece.lines) {
        const Line l = offTheWall(whole);
        if (l.a.isFinite() && l.b.isFinite())
            addCrossingsOf(l, rules, h);
    }
}

void Obstacles::addCrossingsOf(const Line &l, const KindRules &rules, Hits &h) const
{
    if (l.role != LineRole::leader)
        return;
    // Across another dimension's own line a text's leader pays as across a
    // leader; meeting a line at its end, as it meets its own dimension's
    // line, pays as any line it meets.
    m_lineGrid.querySegment(l.a, l.b, [&](int k, const cad::BoxGrid::Box *held) {
        // The cells along a slanting leader still hold lines it passes wide
        // of. Their boxes in the grid reach a tray leader's reach round
        // them, more than twice the tolerance: a leader clear of the box
        // neither crosses the line nor comes within the tolerance of it.
        static_assert(clearances.trayLeaderReach > 2 * tolerance);
        if (held && passesWide(l.a, l.b, *held))
            return true;
        const LineItem &o = m_lines[std::size_t(k)];
        // The davit's dimension as well as any other.
        const auto across = [&] { return ofDimension(o.kind) && segmentsCross(l.a, l.b, o.a, o.b); };
        if (rules.offDimensionLines && across()) {
            ++h.dimensionLines;
            h.dimensionLinesProper += extensionLine(o.kind) ? 0 : 1;
        } else {
            h.crossings += segmentsCloserThan(l.a, l.b, o.a, o.b, tolerance) ? 1 : 0;
            if (rules.lateAcrossDimension > 0.0 && across()) {
                ++h.lateDimensionLines;
                h.dimensionLinesProper += extensionLine(o.kind) ? 0 : 1;
            }
        }
        return true;
    });
}

int leaderCrossings(const Piece &a, const Piece &b, bool trayLeaders)
{
    if (a.lines.empty() || b.lines.empty() || !closerThan(a.bounds(), b.bounds(), tolerance))
        return 0;
    // Two leaders drawn from one point.
    const auto fromOnePoint = [](const Line &p, const Line &q) {
        return std::min({cad::distance2(p.a, q.a), cad::distance2(p.a, q.b),
                         cad::distance2(p.b, q.a), cad::distance2(p.b, q.b)})
               < tolerance;
    };
    int n = 0;
    // A tray number's leader, which comes near no other line, aside. Two
    // labels' leaders that meet at all read as crossing: one passing through
    // the other's end, where another's tie leaves its dimension line, reads
    // as running on in it.
    for (const Line &p : a.lines)
        for (const Line &q : b.lines) {
            const bool trayLeader = p.role == LineRole::trayLeader
                                    || q.role == LineRole::trayLeader;
            if (trayLeader && trayLeaders
                && (p.role == LineRole::leader || q.role == LineRole::leader)) {
                n += segmentsCross(p.a, p.b, q.a, q.b) ? 1 : 0;
                continue;
            }
            if (trayLeader || (p.role != LineRole::leader && q.role != LineRole::leader))
                continue;
            const bool leaders = p.role == LineRole::leader && q.role == LineRole::leader;
            const bool meet = leaders ? segmentsCloserThan(p.a, p.b, q.a, q.b, tolerance)
                                            && !fromOnePoint(p, q)
                                      : segmentsCross(p.a, p.b, q.a, q.b);
            if (meet)
                ++n;
        }
    return n;
}

int tieEnds(const Piece &tag, const Piece &other)
{
    const double d = clearances.tieEnd;
    int n = 0;
    if (other.lines.empty())
        return n;
    for (const Extents &t : tag.texts) {
        if (!closerThan(t, other.bounds(), d))
            continue;
        for (const Line &l : other.lines)
            if (l.role != LineRole::dimension
                && (closerThan(t, Extents(l.a, l.a), d) || closerThan(t, Extents(l.b, l.b), d)))
                ++n;
    }
    return n;
}

bool conflicts(const Piece &a, LabelKind ka, const Piece &b, LabelKind kb)
{
    // Call-outs of one side keep the order of their arrows, top to bottom, so
    // that their leaders do not cross: their numbers, the pair's together,
    // one below the other.
    const bool callouts = rulesOf(ka).callout && rulesOf(kb).callout;
    if (callouts && a.side >= 0 && a.side == b.side && a.arrowLevel != b.arrowLevel) {
        const auto numbers = [](const Piece &p) {
            Extents box;
            for (const Extents &t : p.texts)
                box.add(t);
            return box;
        };
        const Extents u = numbers(a.arrowLevel > b.arrowLevel ? a : b);
        const Extents w = numbers(a.arrowLevel > b.arrowLevel ? b : a);
        if (!u.isEmpty() && !w.isEmpty() && u.min().y < w.max().y)
            return true;
    }
    // A call-out's arrow moved along its part keeps the tips' spacing from
    // every other call-out's: two arrows closer read as pointing at one part.
    if (callouts && (a.tipMoved || b.tipMoved) && cad::distance2(a.tip, b.tip) < calloutTipSpacing)
        return true;
    // Nothing meets what stands further off than the gap the two kinds'
    // texts keep: the widest clearance of the rest, a tray number's leader
    // from a line, is narrower.
    const double need = textGapOf(ka, kb);
    // A tag and a tray number on one line stand a text height apart: "M1"
    // and "1" beside it read as "M11".
    const bool tagAndNumber = (ka == LabelKind::tag && kb == LabelKind::trayNumber)
                              || (kb == LabelKind::tag && ka == LabelKind::trayNumber);
    const double beside = tagAndNumber ? std::max(need, clearances.calloutFromTrayNumber) : need;
    static_assert(clearances.trayLeaderReach * 2 < clearances.textGap);
    if (!closerThan(a.bounds(), b.bounds(), beside))
        return false;
    for (const Extents &ta : a.texts) {
        if (!closerThan(ta, b.bounds(), beside))
            continue;
        for (const Extents &tb : b.texts) {
            const bool oneLine = ta.max().y > tb.min().y && tb.max().y > ta.min().y;
            if (closerThan(ta, tb, oneLine ? beside : need))
                return true;
        }
    }
    const auto linesThroughTexts = [](const Piece &lines, const Piece &texts, double pass) {
        const Extents reach = pass > 0 ? grown(texts.bounds(), pass) : texts.bounds();
        if (overlap(lines.linesBounds(), reach))
            for (const Line &l : lines.lines) {
                if (!segmentBoundsOverlap(l.a, l.b, reach))
                    continue;
                for (const Extents &t : texts.texts)
                    if (crosses(l.a, l.b, pass > 0 ? grown(t, pass) : t))
                        return true;
                for (const Extents &z : texts.zones)
                    if (crosses(l.a, l.b, z))
                        return true;
            }
        for (const Extents &z : texts.zones)
            for (const Extents &t : lines.texts)
                if (overlap(z, t))
                    return true;
        return false;
    };
    if ((rulesOf(ka).size && rulesOf(kb).movesItsLines && inRowOver(a, b))
        || (rulesOf(kb).size && rulesOf(ka).movesItsLines && inRowOver(b, a)))
        return true;
    const auto passing = [](LabelKind k) {
        return k == LabelKind::trayNumber ? clearances.passingTrayNumber : 0.0;
    };
    if (linesThroughTexts(a, b, passing(kb)) || linesThroughTexts(b, a, passing(ka)))
        return true;
    // A tray number's leader is its only tie to its tray: no other label's
    // line comes near it.
    const double reach = clearances.trayLeaderReach;
    const auto nearTrayLeaders = [reach](const Piece &p, const Piece &q) {
        if (!p.hasTrayLeader() && !q.hasTrayLeader())
            return false;
        for (const Line &whole : p.lines) {
            if (whole.role != LineRole::trayLeader && !q.hasTrayLeader())
                continue;
            const Extents span = grown(Extents(whole.a, whole.b), reach);
            if (!overlap(span, q.bounds()))
                continue;
            const Line lp = offTheWall(whole);
            for (const Line &other : q.lines) {
                if (whole.role != LineRole::trayLeader && other.role != LineRole::trayLeader)
                    continue;
                if (!overlap(span, Extents(other.a, other.b)))
                    continue;
                const Line lq = offTheWall(other);
                if (segmentsCloserThan(lp.a, lp.b, lq.a, lq.b, reach))
                    return true;
            }
        }
        return false;
    };
    return nearTrayLeaders(a, b);
}

} // namespace kolmira::condition::labels
