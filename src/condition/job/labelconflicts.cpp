// SPDX-License-Identifier: GPL-3.0-or-later
#include "labelconflicts.h"

#include "cad/entityhelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolmira::condition::labels {

const Extents &Piece::bounds() const
{
    if (m_bounded)
        return m_bounds;
    Extents b;
    for (const Extents &t : texts)
        b.add(t);
    for (const Extents &z : zones)
        b.add(z);
    for (const Line &l : lines) {
        b.add(l.a);
        b.add(l.b);
        m_trayLeader = m_trayLeader || l.role == LineRole::trayLeader;
        m_leader = m_leader || l.role != LineRole::dimension;
        m_dimension = m_dimension || l.role == LineRole::dimension;
    }
    m_bounds = b;
    m_bounded = true;
    return m_bounds;
}

bool overlap(const Extents &a, const Extents &b)
{
    return cad::boxesOverlap(a, b, tolerance);
}

bool crosses(Point3 a, Point3 b, const Extents &box)
{
    return cad::segmentCrossesBox(a, b, box, tolerance);
}

double gap(const Extents &a, const Extents &b)
{
    if (a.isEmpty() || b.isEmpty())
        return std::numeric_limits<double>::infinity();
    const double dx = std::max({0.0, b.min().x - a.max().x, a.min().x - b.max().x});
    const double dy = std::max({0.0, b.min().y - a.max().y, a.min().y - b.max().y});
    return std::sqrt(dx * dx + dy * dy);
}

bool closerThan(const Extents &a, const Extents &b, double d)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double dx = std::max({0.0, b.min().x - a.max().x, a.min().x - b.max().x});
    if (dx >= d)
        return false;
    const double dy = std::max({0.0, b.min().y - a.max().y, a.min().y - b.max().y});
    return dx * dx + dy * dy < d * d;
}

double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const auto side = [](Point3 p, Point3 q, Point3 r) { return cad::cross2(q - p, r - p); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0;
    // The nearest of the four ends to the other segment, squared.
    const auto squared = [](Point3 p, Point3 u, Point3 v) {
        const Point3 w = v - u;
        const double len2 = cad::dot2(w, w);
        const double t = len2 > 0.0 ? std::clamp(cad::dot2(p - u, w) / len2, 0.0, 1.0) : 0.0;
        const Point3 e = u + w * t - p;
        return cad::dot2(e, e);
    };
    return std::sqrt(
        std::min({squared(a, c, d), squared(b, c, d), squared(c, a, b), squared(d, a, b)}));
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

Extents moved(const Extents &box, Point3 by)
{
    return box.isEmpty() ? box : Extents(box.min() + by, box.max() + by);
}

Extents grown(const Extents &box, double by)
{
    if (box.isEmpty())
        return box;
    return Extents({box.min().x - by, box.min().y - by, 0}, {box.max().x + by, box.max().y + by, 0});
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

// About a label's height on the sheet.
constexpr double cellSize = 4.0;

static_assert(
    [] {
        for (std::size_t k = 0; k < kindRules.size(); ++k)
            if (kindRules[k].kind != LabelKind(k))
                return false;
        return true;
    }(),
    "the kinds' rules stand in the order of the kinds");

// Whether two segments that come near each other do so at a clear angle:
// a leader across a line, or leaving the wall beside one, reads as passing
// it; one along it reads as drawn on it.
bool crossesSteeply(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const Point3 u = b - a, v = d - c;
    const double lu = cad::length2(u), lv = cad::length2(v);
    constexpr double sinMin = 0.34; // about 20 degrees
    return lu > 0 && lv > 0 && std::abs(cad::cross2(u, v)) >= sinMin * lu * lv;
}

// The gap two labels' texts keep.
double textGapOf(LabelKind a, LabelKind b)
{
    if (a == LabelKind::callout)
        return ruleOf(b).fromCallouts;
    if (b == LabelKind::callout)
        return ruleOf(a).fromCallouts;
    return clearances.textGap;
}

bool isLeader(const Line &l)
{
    return l.role == LineRole::leader || l.role == LineRole::trayLeader;
}

// A tray number's leader leaves the wall: its first bit is not a meeting.
Line offTheWall(const Line &l)
{
    if (l.role != LineRole::trayLeader || cad::distance2(l.a, l.b) <= 0.0)
        return l;
    Line cut = l;
    cut.a = l.a
            + cad::unit2(l.b - l.a)
                  * std::min(2 * clearances.trayLeaderReach, cad::distance2(l.a, l.b) / 2);
    return cut;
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
    std::vector<Extents> texts, lines, circles;
    for (const Extents &box : m_texts)
        texts.push_back(widened(grown(box, clearances.textGap)));
    for (const LineItem &l : m_lines)
        lines.push_back(widened(Extents(l.a, l.b)));
    for (const auto &[c, r] : m_circles)
        circles.push_back(widened(circleBox(c, r)));
    m_textGrid = cad::BoxGrid(std::move(texts), 8.0);
    m_lineGrid = cad::BoxGrid(std::move(lines), 8.0);
    m_circleGrid = cad::BoxGrid(std::move(circles), 8.0);
}

std::vector<Segment> Obstacles::linesAt(Point3 p, double eps) const
{
    std::vector<Segment> at;
    const Extents window({p.x - eps, p.y - eps, 0}, {p.x + eps, p.y + eps, 0});
    m_lineGrid.query(window, [&](int k) {
        const LineItem &l = m_lines[std::size_t(k)];
        if (cad::distanceToSegment(p, l.a, l.b) < eps)
            at.push_back({l.a, l.b});
        return true;
    });
    m_circleGrid.query(window, [&](int k) {
        const auto &[c, r] = m_circles[std::size_t(k)];
        if (std::abs(cad::distance2(p, c) - r) >= eps)
            return true;
        constexpr int chords = 24;
        Point3 last = c + Point3{r, 0, 0};
        for (int i = 1; i <= chords; ++i) {
            const double t = 2 * std::numbers::pi * i / chords;
            const Point3 next = c + Point3{std::cos(t), std::sin(t), 0} * r;
            at.push_back({last, next});
            last = next;
        }
        return true;
    });
    return at;
}

Obstacles::Near Obstacles::near(const Extents &window) const
{
    Near n;
    n.m_all = this;
    const auto collect = [&](const cad::BoxGrid &grid, std::vector<int> &into) {
        grid.query(window, [&](int i) {
            into.push_back(i);
            return true;
        });
        std::sort(into.begin(), into.end());
    };
    collect(m_textGrid, n.m_texts);
    collect(m_lineGrid, n.m_lines);
    collect(m_circleGrid, n.m_circles);
    std::vector<Extents> texts, lines, circles;
    for (const int i : n.m_texts)
        texts.push_back(widened(grown(m_texts[std::size_t(i)], clearances.textGap)));
    for (const int i : n.m_lines) {
        const LineItem &l = m_lines[std::size_t(i)];
        lines.push_back(widened(grown(Extents(l.a, l.b), clearances.trayLeaderReach)));
    }
    for (const int i : n.m_circles) {
        const auto &[c, r] = m_circles[std::size_t(i)];
        circles.push_back(widened(grown(circleBox(c, r), clearances.trayLeaderReach)));
    }
    n.m_textGrid = cad::BoxGrid(std::move(texts), cellSize, window);
    n.m_lineGrid = cad::BoxGrid(std::move(lines), cellSize, window);
    n.m_circleGrid = cad::BoxGrid(std::move(circles), cellSize, window);
    return n;
}

Obstacles::Hits Obstacles::Near::hits(const Piece &piece, LabelKind kind, int enough) const
{
    Hits h;
    if (!m_all)
        return h;
    const Obstacles &all = *m_all;
    const auto full = [&] { return h.hard >= enough; };
    const KindRule &rule = ruleOf(kind);
    // The texts and zones: inside the drawing area, clear of the drawing's
    // texts by the texts' gap, crossed by none of its lines, off its circles.
    const auto box = [&](const Extents &b, bool zone) {
        if (!all.m_area.holds(b)) {
            ++h.hard;
            ++h.area;
        }
        m_textGrid.query(b, [&](int k) {
            const Extents &t = all.m_texts[std::size_t(m_texts[std::size_t(k)])];
            h.hard += gap(b, t) < (zone ? tolerance : clearances.textGap) ? 1 : 0;
            return !full();
        });
        m_lineGrid.query(b, [&](int k) {
            const LineItem &l = all.m_lines[std::size_t(m_lines[std::size_t(k)])];
            if (crosses(l.a, l.b, b)) {
                if (l.kind == LineKind::centre && rule.overCentreLines && !zone)
                    ++h.centreLines;
                else
                    ++h.hard;
            }
            return !full();
        });
        // The circles it keeps off by its kind's clearance: those that near.
        m_circleGrid.query(zone ? b : grown(b, rule.fromCircles), [&](int k) {
            const auto &[c, r] = all.m_circles[std::size_t(m_circles[std::size_t(k)])];
            const bool meets = zone                ? meetsDisc(c, r, b)
                               : rule.outOfCircles ? meetsDisc(c, r + rule.fromCircles, b)
                                                   : crossesCircle(c, r, b);
            h.hard += meets ? 1 : 0;
            return !full();
        });
    };
    for (const Extents &t : piece.texts) {
        box(t, false);
        if (full())
            return h;
    }
    if (kind == LabelKind::callout) {
        const Extents bounds = piece.bounds();
        for (const Extents &later : all.m_later) {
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
        // A dimension's line that moves with its label stays on the sheet
        // as its texts do.
        if (l.role == LineRole::dimension && !all.m_area.holds(span)) {
            ++h.hard;
            ++h.area;
        }
        m_textGrid.query(span, [&](int k) {
            const Extents &t = all.m_texts[std::size_t(m_texts[std::size_t(k)])];
            h.hard += crosses(l.a, l.b, t) ? 1 : 0;
            return !full();
        });
        if (l.role == LineRole::leader && (rule.leaderOffLines || rule.leaderOffDimensions)) {
            m_lineGrid.query(span, [&](int k) {
                const LineItem &o = all.m_lines[std::size_t(m_lines[std::size_t(k)])];
                if (segmentDistance(l.a, l.b, o.a, o.b) >= tolerance)
                    return true;
                if (o.kind == LineKind::dimension) {
                    if (rule.leaderOffDimensions)
                        ++h.soft;
                } else if (rule.leaderOffLines) {
                    ++h.crossings;
                }
                return true;
            });
        }
        if (l.role == LineRole::trayLeader) {
            const double reach = clearances.trayLeaderReach;
            m_lineGrid.query(grown(span, reach), [&](int k) {
                const LineItem &o = all.m_lines[std::size_t(m_lines[std::size_t(k)])];
                if (segmentDistance(l.a, l.b, o.a, o.b) >= reach)
                    return true;
                const bool steeply = crossesSteeply(l.a, l.b, o.a, o.b);
                if (o.kind == LineKind::dimension && steeply)
                    ++h.soft;
                else if (o.kind == LineKind::passable && steeply)
                    ++h.passed;
                else
                    ++h.hard;
                return !full();
            });
            m_circleGrid.query(grown(span, reach), [&](int k) {
                const auto &[c, r] = all.m_circles[std::size_t(m_circles[std::size_t(k)])];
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

bool segmentsCross(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const auto side = [](Point3 p, Point3 q, Point3 r) { return cad::cross2(q - p, r - p); };
    constexpr double eps = 1e-9;
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return d1 * d2 < -eps && d3 * d4 < -eps;
}

namespace {

// Whether a call-out's tip stands too near the other's: closer than the
// tips' spacing, or on a line the other's part is drawn with there that its
// own is not. Asked of every pair of call-outs, so with squares, and each
// line's box first.
bool tipsTooClose(const Piece &a, const Piece &b)
{
    if (!a.hasTip || !b.hasTip)
        return false;
    const auto squared = [](Point3 u, Point3 v) { return cad::dot2(u - v, u - v); };
    const double apart = clearances.tipSpacing - tolerance;
    if (squared(a.tip, b.tip) < apart * apart)
        return true;
    const double off = clearances.tipOffOthers;
    const auto onTheOthers = [&](const Piece &p, const Piece &q) {
        for (const Segment &s : q.endsOn) {
            if (p.tip.x < std::min(s.a.x, s.b.x) - off || p.tip.x > std::max(s.a.x, s.b.x) + off
                || p.tip.y < std::min(s.a.y, s.b.y) - off || p.tip.y > std::max(s.a.y, s.b.y) + off)
                continue;
            const Point3 d = s.b - s.a;
            const double len2 = cad::dot2(d, d);
            const double t = len2 > 0.0 ? std::clamp(cad::dot2(p.tip - s.a, d) / len2, 0.0, 1.0)
                                        : 0.0;
            if (squared(s.a + d * t, p.tip) >= off * off)
                continue;
            const bool own = std::any_of(p.endsOn.begin(), p.endsOn.end(), [&](const Segment &u) {
                return squared(u.a, s.a) < 1e-18 && squared(u.b, s.b) < 1e-18;
            });
            if (!own)
                return true;
        }
        return false;
    };
    return onTheOthers(a, b) || onTheOthers(b, a);
}

// Whether a leader of one crosses a leader of the other, or (where its kind
// keeps its leaders off dimensions) the other's dimension line.
bool leadersCross(const Piece &a, LabelKind ka, const Piece &b, LabelKind kb)
{
    if (!(a.hasLeader() && (b.hasLeader() || b.hasDimensionLine()))
        && !(b.hasLeader() && a.hasDimensionLine()))
        return false;
    if (!overlap(a.bounds(), b.bounds()))
        return false;
    const bool aOff = ruleOf(ka).leaderOffDimensions, bOff = ruleOf(kb).leaderOffDimensions;
    for (const Line &la : a.lines) {
        if (!overlap(Extents(la.a, la.b), b.bounds()))
            continue;
        for (const Line &lb : b.lines) {
            const bool counts = (isLeader(la) && isLeader(lb))
                                || (isLeader(la) && aOff && lb.role == LineRole::dimension)
                                || (isLeader(lb) && bOff && la.role == LineRole::dimension);
            if (counts && segmentsCross(la.a, la.b, lb.a, lb.b))
                return true;
        }
    }
    return false;
}

} // namespace

Meeting meeting(const Piece &a, LabelKind ka, const Piece &b, LabelKind kb)
{
    // Call-outs of one side keep the order they were meant in, top to bottom:
    // their numbers, the pair's together, one below the other.
    if (ka == LabelKind::callout && kb == LabelKind::callout && a.side >= 0 && a.side == b.side
        && a.meant != b.meant) {
        const auto numbers = [](const Piece &p) {
            Extents box;
            for (const Extents &t : p.texts)
                box.add(t);
            return box;
        };
        const Extents u = numbers(a.meant > b.meant ? a : b);
        const Extents w = numbers(a.meant > b.meant ? b : a);
        if (!u.isEmpty() && !w.isEmpty() && u.min().y < w.max().y)
            return Meeting::hard;
    }
    // The tray numbers beside the shell stand on one side of it.
    if (a.shellSide * b.shellSide < 0)
        return Meeting::hard;
    // A chain's text stands between the chain's line and the overall
    // height's, never beyond that: there it would read as the overall's.
    if ((ka == LabelKind::chainText && kb == LabelKind::overallHeight)
        || (kb == LabelKind::chainText && ka == LabelKind::overallHeight)) {
        const Piece &text = ka == LabelKind::chainText ? a : b;
        const Piece &overall = ka == LabelKind::chainText ? b : a;
        if (!overall.lines.empty() && !text.texts.empty()) {
            const double line = std::abs(overall.lines.front().a.x);
            const Extents &t = text.texts.front();
            if (std::max(std::abs(t.min().x), std::abs(t.max().x)) > line - labelGap)
                return Meeting::hard;
        }
    }
    const Meeting tips = tipsTooClose(a, b) ? Meeting::soft : Meeting::none;
    // Nothing else meets what stands further off than the widest clearance.
    if (!closerThan(a.bounds(), b.bounds(), conflictReach))
        return tips;
    const double need = textGapOf(ka, kb);
    for (const Extents &ta : a.texts) {
        if (!closerThan(ta, b.bounds(), need))
            continue;
        for (const Extents &tb : b.texts)
            if (closerThan(ta, tb, need))
                return Meeting::hard;
    }
    const auto linesThroughTexts = [](const Piece &lines, const Piece &texts) {
        for (const Line &l : lines.lines) {
            if (!overlap(Extents(l.a, l.b), texts.bounds()))
                continue;
            for (const Extents &t : texts.texts)
                if (crosses(l.a, l.b, t))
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
    if (linesThroughTexts(a, b) || linesThroughTexts(b, a))
        return Meeting::hard;
    // No other label's leader ends at a tag, where it would read as the
    // tag's tie: where nothing else is left, as leaders that cross are.
    const auto endsAtTag = [](const Piece &lines, const Piece &tag) {
        for (const Line &l : lines.lines) {
            if (!isLeader(l))
                continue;
            for (const Extents &t : tag.texts)
                for (const Point3 &end : {l.a, l.b})
                    if (closerThan(Extents(end, end), t, clearances.textGap))
                        return true;
        }
        return false;
    };
    const bool tieLike = (kb == LabelKind::tag && endsAtTag(a, b))
                         || (ka == LabelKind::tag && endsAtTag(b, a));
    // A tray number's leader is its only tie to its tray: no other label's
    // line comes near it.
    const double reach = clearances.trayLeaderReach;
    const auto nearTrayLeaders = [reach](const Piece &p, const Piece &q) {
        for (const Line &whole : p.lines) {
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
                if (segmentDistance(lp.a, lp.b, lq.a, lq.b) < reach)
                    return true;
            }
        }
        return false;
    };
    if ((a.hasTrayLeader() || b.hasTrayLeader()) && nearTrayLeaders(a, b))
        return Meeting::hard;
    return tieLike || leadersCross(a, ka, b, kb) ? Meeting::soft : tips;
}

} // namespace kolmira::condition::labels
