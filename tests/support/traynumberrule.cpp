// SPDX-License-Identifier: GPL-3.0-or-later
#include "traynumberrule.h"

#include "ezdxf.h"
#include "legibility.h"

#include "cad/dimensiontext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::test {

using cad::Extents;
using cad::Point3;

namespace {

// Checks where a condition diagram's tray numbers stand and whether leaders tie the outside ones
// to their trays. trayNumberFindings flattens the drawing to segments, sorts the numbers by place,
// then follows the leaders from the number back to the wall and tests them against the other lines
// and texts. What breaks the rule is collected as text, so one call can report several numbers. A
// second path hands the same rules as JSON to ezdxf and returns its findings. The column axis is x
// = 0, because the sign of x tells left from right.
constexpr double tolerance = 0.05;
constexpr double reach = 0.1;    // a leader closer than this to a line meets it
constexpr double endReach = 0.8; // a leader ends this close to its number
constexpr double shortest = 1.0; // a leader shorter than this is not seen
constexpr double wallSkip = 0.3; // the leader's first part, where it is tied to the wall
// A leader meets the wall on its tray's line, or this little beside it where
// a part sits on the wall at the line.
constexpr double besideLine = 0.5;

// One straight piece of an entity. The owner is borrowed from the block, so segments hold only
// while its entities live. The pieces of one polyline or curve share their owner, which the
// crossing test uses to leave a leader's own pieces out.
struct Segment
{
    const cad::Entity *owner;
    Point3 a, b;
};

// Gives 0 when the ends of each segment lie strictly on opposite sides of the other: for
// (0,0)-(2,2) and (0,2)-(2,0) the side values are -4, 4, 4, -4. Otherwise the shortest way starts
// at an end of one segment, so the least of the four end distances is exact. Segments that only
// touch have a side value of 0 and get their 0 from that second step.
double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const auto side = [](Point3 p, Point3 q, Point3 r) { return cad::cross2(q - p, r - p); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0;
    return std::min({cad::distanceToSegment(a, c, d), cad::distanceToSegment(b, c, d),
                     cad::distanceToSegment(c, a, b), cad::distanceToSegment(d, a, b)});
}

// Joins neighbouring points, so n points give n - 1 segments. An empty path or a single point adds
// nothing.
void addPath(std::vector<Segment> &out, const cad::Entity *e, const std::vector<Point3> &points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        out.push_back({e, points[i - 1], points[i]});
}

// Every line of the drawing outside the frame as segments: lines,
// polylines, arcs, ellipses, circles, dimensions' lines, call-outs' leaders.
std::vector<Segment> drawingSegments(const cad::Block &space, const TrayNumberRules &rules)
{
    // The chords of a full circle stray from it by at most r(1 - cos 3.75°), about 0.0021 r. At a
    // radius of 10 mm that is 0.02 mm, well below `reach`.
    constexpr int steps = 48;
    std::vector<Segment> out;
    for (const cad::Entity *e : space.entities()) {
        if (rules.isFrame(*e))
            continue;
        if (const auto *l = e->as<cad::Line>()) {
            out.push_back({e, l->startPoint(), l->endPoint()});
        } else if (const auto *p = e->as<cad::Polyline>()) {
            std::vector<Point3> points;
            for (const auto &v : p->vertices())
                points.push_back({v.x, v.y, 0});
            // Repeating the first point gives the closing side, which has no vertex of its own.
            if (p->isClosed() && !points.empty())
                points.push_back(points.front());
            addPath(out, e, points);
        } else if (const auto *c = e->as<cad::Circle>()) {
            std::vector<Point3> points;
            for (int i = 0; i <= steps; ++i) {
                const double t = 2 * M_PI * i / steps;
                points.push_back(c->center() + Point3{std::cos(t), std::sin(t), 0} * c->radius());
            }
            addPath(out, e, points);
        } else if (const auto *a = e->as<cad::Arc>()) {
            std::vector<Point3> points;
            for (int i = 0; i <= steps; ++i) {
                const double t = a->startAngle() + a->totalAngle() * i / steps;
                points.push_back(a->center() + Point3{std::cos(t), std::sin(t), 0} * a->radius());
            }
            addPath(out, e, points);
        } else if (const auto *el = e->as<cad::Ellipse>()) {
            std::vector<Point3> points;
            const double span = el->endParameter() - el->startParameter();
            for (int i = 0; i <= steps; ++i)
                points.push_back(el->pointAt(el->startParameter() + span * i / steps));
            addPath(out, e, points);
        } else if (const auto *d = e->as<cad::Dimension>()) {
            const cad::DimensionGeometry g = d->geometry();
            g.forEachLine(
                [&](cad::Point3 from, cad::Point3 to) {
                    out.push_back({e, from, to});
                },
                true);
        } else if (const auto *m = e->as<cad::MLeader>()) {
            std::vector<Point3> path(m->vertices().begin(), m->vertices().end());
            // The landing's end is not among the vertices, so it is added as a last point to have
            // the landing tested too.
            if (m->doglegLength() > 0.0)
                path.push_back(m->doglegEnd());
            addPath(out, e, path);
        }
    }
    return out;
}

// Whether a leader passes across a line of a part it may pass (the davit)
// at a clear angle. A dimension of that part (one measuring two of its
// points) is the part's wherever its line stands: the drawing stands the
// davit's lines off the davit.
bool passesAcross(const TrayNumberRules &rules, Point3 a, Point3 b, const Segment &other)
{
    // Takes the box around the two points, so a slanted line can count as within although only its
    // box reaches the part.
    const auto within = [&](Point3 p, Point3 q) {
        return std::any_of(rules.passable.begin(), rules.passable.end(), [&](const Extents &box) {
            return cad::boxesOverlap(Extents(p, q), box, 0.0);
        });
    };
    // Both measured points have to lie in the same box; each is tested as a box of no size.
    const auto measuresPart = [&] {
        const auto *d = other.owner ? other.owner->as<cad::Dimension>() : nullptr;
        return d
               && std::any_of(rules.passable.begin(), rules.passable.end(), [&](const Extents &box) {
                      return cad::boxesOverlap(Extents(d->extLine1Point(), d->extLine1Point()), box,
                                               0.0)
                             && cad::boxesOverlap(Extents(d->extLine2Point(), d->extLine2Point()),
                                                  box, 0.0);
                  });
    };
    const Point3 c = other.a, d = other.b;
    if (!(within(a, b) && within(c, d)) && !measuresPart())
        return false;
    const Point3 u = b - a, v = d - c;
    const double lu = cad::length2(u), lv = cad::length2(v);
    // The cross product is lu * lv * sin(angle), so 0.34 asks for about 20 degrees. A right-angled
    // crossing gives 1.0 and passes, one at 15 degrees gives 0.26 and does not. A segment of no
    // length has no direction and is refused.
    return lu > 0 && lv > 0 && std::abs(cad::cross2(u, v)) >= 0.34 * lu * lv;
}

QString at(Point3 p)
{
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1);
}

} // namespace

// Expects `ups` to be at least as long as `levels`: a number is checked against the count of
// levels alone, then used as an index into both. The findings come out by stage, first the
// numbers' places, then the lone side, then the leaders.
QStringList trayNumberFindings(const cad::Block &space, const TrayNumberRules &rules)
{
    QStringList findings;
    LegibilityRules textRules;
    textRules.isFrame = rules.isFrame;
    const QList<SheetText> texts = sheetTexts(space, textRules);
    const std::vector<Segment> segments = drawingSegments(space, rules);
    const double h = rules.height;
    const int NP = int(rules.levels.size());

    struct Outside
    {
        int N;
        Extents box;
        const cad::Entity *entity;
    };
    std::vector<Outside> outside;
    int left = 0, right = 0;
    for (const SheetText &t : texts) {
        const auto *m = t.entity->as<cad::MText>();
        bool ok = false;
        // toInt needs the whole text to be a number, so "12a" is passed over. So are 0, numbers
        // above NP and numbers on another layer, which are not taken for tray numbers.
        const int N = t.text.toInt(&ok);
        if (!m || m->layer() != rules.textLayer || !ok || N < 1 || N > NP)
            continue;
        const double level = rules.levels[N - 1];
        const double up = rules.ups[N - 1];
        const Extents &b = t.box;
        // The whole box must fit, not just its middle: between the inner walls and between the
        // tray's line and the line above, with 0.05 to spare on each side.
        const bool inside = b.min().x >= -rules.inner - tolerance
                            && b.max().x <= rules.inner + tolerance
                            && b.min().y >= level - tolerance && b.max().y <= up + tolerance;
        // With a height of 3.5 and the line at y = 100, the box's middle may lie from 98.2 to
        // 101.8, and the box must be wholly outside the wall.
        const bool beside = (b.max().x <= -rules.wall + tolerance
                             || b.min().x >= rules.wall - tolerance)
                            && std::abs(b.center().y - level) <= h / 2 + tolerance;
        // Only the side nearest the wall is bounded. With the wall at 25 and besideWall at 3, a
        // number on the right may start anywhere from x = 25 to 28.
        const bool besideInSpace = ((b.max().x >= -rules.wall - rules.besideWall - tolerance
                                     && b.max().x <= -rules.wall + tolerance)
                                    || (b.min().x >= rules.wall - tolerance
                                        && b.min().x <= rules.wall + rules.besideWall + tolerance))
                                   && b.min().y >= level - tolerance && b.max().y <= up + tolerance;
        // These numbers stand in their own tray's space and need no leader, so they count for
        // neither side.
        if (inside || besideInSpace)
            continue;
        if (!beside) {
            findings << QStringLiteral("tray %1 at %2: neither in its space nor level with its line "
                                       "outside the shell (line at %3)")
                            .arg(N)
                            .arg(at(b.center()))
                            .arg(level, 0, 'f', 1);
            // A misplaced number is reported once and left out of the side counts and the leader
            // checks.
            continue;
        }
        (b.center().x < 0 ? left : right) += 1;
        outside.push_back({N, b, t.entity});
    }
    // All on one side, save a few where that side has no room: those on the
    // side with fewer stand alone there, next to the wall.
    if (left > 0 && right > 0) {
        // On equal counts the right side is treated as the one with fewer. Eight left and two
        // right give 1.0, so the two on the right must stand next to the wall.
        const double fewer = right <= left ? 1.0 : -1.0;
        for (const Outside &o : outside) {
            // Mirrored on the left, so that it grows outwards on both sides. A left box ending at
            // x = -30 gives 30; with the wall at 25 and besideWall at 3 it is reported as standing
            // 5.0 from the wall.
            const double nearX = fewer < 0 ? -o.box.max().x : o.box.min().x;
            if ((o.box.center().x < 0) == (fewer < 0)
                && nearX > rules.wall + rules.besideWall + tolerance)
                findings << QStringLiteral("tray %1 on the side with fewer numbers (%2 left, %3 "
                                           "right) stands %4 from the wall")
                                .arg(o.N)
                                .arg(left)
                                .arg(right)
                                .arg(nearX - rules.wall, 0, 'f', 1);
        }
    }

    // The tray numbers' leaders: lines on the text layer.
    std::vector<const Segment *> own;
    // `own` and the chains point into `segments`, so that vector must not change from here on.
    for (const Segment &s : segments)
        if (s.owner->as<cad::Line>() && s.owner->layer() == rules.textLayer)
            own.push_back(&s);
    // Leader pieces count as joined when their ends agree to a millionth of a millimetre.
    const auto same = [](Point3 a, Point3 b) { return cad::distance2(a, b) < 1e-6; };
    for (const Outside &o : outside) {
        const double side = o.box.center().x < 0 ? -1.0 : 1.0;
        const double nearX = side < 0 ? o.box.max().x : o.box.min().x;
        // The leader's end at the number's near side, level with its box.
        const Segment *last = nullptr;
        Point3 tip;
        // For a number on the right whose near side is at x = 40, an end fits from 39.2 to 40.05,
        // strictly between the box's bottom and top. When several ends fit, the last one found is
        // followed.
        for (const Segment *s : own)
            for (const Point3 &p : {s->a, s->b})
                if (std::abs(p.x - nearX) <= endReach && side * (p.x - nearX) <= tolerance
                    && p.y > o.box.min().y && p.y < o.box.max().y) {
                    last = s;
                    tip = p;
                }
        if (!last) {
            findings << QStringLiteral("tray %1 at %2: no leader").arg(o.N).arg(at(o.box.center()));
            continue;
        }
        // Followed back to the wall.
        std::vector<const Segment *> chain{last};
        // The walk starts at the far end of the piece that touches the number.
        Point3 end = same(last->a, tip) ? last->b : last->a;
        // With the wall at 25, pieces (40,101)-(30,101) and (30,101)-(25,100) move `end` from x =
        // 30 to x = 25, where the walk stops. A piece already in the chain is not taken again, so
        // the walk cannot turn back. It also ends at a loose end or after 64 pieces, and the next
        // check then judges the point reached.
        while (std::abs(std::abs(end.x) - rules.wall) > tolerance && chain.size() < 64) {
            const Segment *next = nullptr;
            for (const Segment *s : own)
                if (std::find(chain.begin(), chain.end(), s) == chain.end()
                    && (same(s->a, end) || same(s->b, end)))
                    next = s;
            if (!next)
                break;
            end = same(next->a, end) ? next->b : next->a;
            chain.push_back(next);
        }
        const double level = rules.levels[o.N - 1];
        // The end must lie on the wall, within 0.55 of the tray's own line and on the same side as
        // the number.
        if (std::abs(std::abs(end.x) - rules.wall) > tolerance
            || std::abs(end.y - level) > besideLine + tolerance || end.x * side < 0) {
            findings << QStringLiteral("tray %1: its leader ends at %2, not at the wall on its line")
                            .arg(o.N)
                            .arg(at(end));
            continue;
        }
        double length = 0;
        for (const Segment *s : chain) {
            length += cad::distance2(s->a, s->b);
            for (const Point3 &p : {s->a, s->b})
                if (side * p.x < rules.wall - tolerance)
                    findings << QStringLiteral("tray %1: its leader runs inside the wall line at %2")
                                    .arg(o.N)
                                    .arg(at(p));
            // Its part off the wall: what it is tied to there is no crossing.
            Point3 a = s->a, b = s->b;
            // Puts the wall end in `a` and moves it 0.3 towards `b`: a piece from x = 25 to 35 is
            // tested from 25.3. A piece of 0.3 or less lies wholly in the skipped part, so it is
            // not tested for crossings at all.
            if (same(a, end) || same(b, end)) {
                if (same(b, end))
                    std::swap(a, b);
                const double len = cad::distance2(a, b);
                if (len <= wallSkip)
                    continue;
                a = a + (b - a) * (wallSkip / len);
            }
            for (const Segment &other : segments) {
                // Compares owners rather than segments, so no piece of an entity in the chain
                // counts as an obstacle.
                if (std::find_if(chain.begin(), chain.end(),
                                 [&](const Segment *c) { return c->owner == other.owner; })
                    != chain.end())
                    continue;
                if (segmentDistance(a, b, other.a, other.b) < reach
                    && !passesAcross(rules, a, b, other)) {
                    const char *kind = other.owner->as<cad::Dimension>() ? "a dimension's line"
                                       : other.owner->as<cad::MLeader>() ? "a call-out's leader"
                                       : other.owner->layer() == rules.textLayer ? "another leader"
                                                                                 : "a line";
                    // The place given is the end of the other line nearer to the leader, not the
                    // crossing point.
                    findings << QStringLiteral("tray %1: its leader meets %2 (layer %3) near %4")
                                    .arg(o.N)
                                    .arg(QLatin1String(kind))
                                    .arg(other.owner->layer())
                                    .arg(at(cad::distanceToSegment(other.a, a, b)
                                                    < cad::distanceToSegment(other.b, a, b)
                                                ? other.a
                                                : other.b));
                    // One met line is reported for each piece of the leader, the first in drawing
                    // order.
                    break;
                }
            }
            // The number's own text is left out, since its leader ends there. The other boxes are
            // shrunk a little, so that a leader may brush past a text's edge.
            for (const SheetText &t : texts)
                if (t.entity != o.entity && cad::segmentCrossesBox(a, b, shrunkBox(t.box, 0.05)))
                    findings << QStringLiteral("tray %1: its leader runs through “%2” at %3")
                                    .arg(o.N)
                                    .arg(t.text)
                                    .arg(at(t.box.center()));
        }
        // Measured over the whole chain: two pieces of 0.6 make 1.2 and pass.
        if (length < shortest)
            findings << QStringLiteral("tray %1: its leader is %2 mm long, too short to be seen")
                            .arg(o.N)
                            .arg(length, 0, 'f', 2);
    }
    // A joint inside the wall line belongs to two pieces and is found twice with the same words.
    findings.removeDuplicates();
    return findings;
}

// Tray N keeps its place N - 1 in both arrays, and each passable box becomes [min x, min y, max x,
// max y]. isFrame is a function and is not carried over, so the reader has to tell the frame by
// its own means.
QJsonObject trayRulesJson(const TrayNumberRules &rules)
{
    QJsonArray levels, ups;
    for (double v : rules.levels)
        levels << v;
    for (double v : rules.ups)
        ups << v;
    QJsonArray passable;
    for (const Extents &box : rules.passable)
        passable << QJsonArray{box.min().x, box.min().y, box.max().x, box.max().y};
    return {{QStringLiteral("levels"), levels},
            {QStringLiteral("ups"), ups},
            {QStringLiteral("inner"), rules.inner},
            {QStringLiteral("wall"), rules.wall},
            {QStringLiteral("height"), rules.height},
            {QStringLiteral("layer"), rules.textLayer},
            {QStringLiteral("besideWall"), rules.besideWall},
            {QStringLiteral("passable"), passable}};
}

QString ezdxfTrayNumberProblems(const QString &file, const TrayNumberRules &rules)
{
    // The same rule as trayNumberFindings, on ezdxf's boxes (sheetcheck.py,
    // rule "tray"); lines as ezdxf flattens them, dimensions and call-outs
    // by their virtual entities.
    const SheetAnswer a = ezdxfCheckSheet(
        {file, {{QStringLiteral("trays"), trayRulesJson(rules)}}, {QStringLiteral("tray")}});
    // A failed read comes back as text too, so a test that expects an empty result fails with the
    // reason.
    if (!a.error.isEmpty())
        return QStringLiteral("ezdxf could not read the drawing: ") + a.error;
    // Empty, not null: null says the drawing could not be read.
    const QString joined = a.findings.value(QStringLiteral("tray")).join(QLatin1Char('\n'));
    return joined.isNull() ? QStringLiteral("") : joined;
}

} // namespace kolmira::test
