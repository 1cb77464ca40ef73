// SPDX-License-Identifier: GPL-3.0-or-later
#include "traynumberrule.h"

#include "ezdxf.h"
#include "legibility.h"

#include "cad/dimensiontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::test {

using cad::Extents;
using cad::Point3;

namespace {

constexpr double tolerance = 0.05;
constexpr double reach = 0.1;    // a leader closer than this to a line meets it
constexpr double endReach = 0.8; // a leader ends this close to its number
constexpr double shortest = 1.0; // a leader shorter than this is not seen
constexpr double wallSkip = 0.3; // the leader's first part, where it is tied to the wall
// A leader meets the wall on its tray's line, or this little beside it where
// a part sits on the wall at the line.
constexpr double besideLine = 0.5;

struct Segment
{
    const cad::Entity *owner;
    Point3 a, b;
};

double segmentDistance(Point3 a, Point3 b, Point3 c, Point3 d)
{
    const auto side = [](Point3 p, Point3 q, Point3 r) { return cad::cross2(q - p, r - p); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0;
    return std::min({cad::distanceToSegment(a, c, d), cad::distanceToSegment(b, c, d),
                     cad::distanceToSegment(c, a, b), cad::distanceToSegment(d, a, b)});
}

void addPath(std::vector<Segment> &out, const cad::Entity *e, const std::vector<Point3> &points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        out.push_back({e, points[i - 1], points[i]});
}

// Every line of the drawing outside the frame as segments: lines,
// polylines, arcs, ellipses, circles, dimensions' lines, call-outs' leaders.
std::vector<Segment> drawingSegments(const cad::Block &space, const TrayNumberRules &rules)
{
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
            out.push_back({e, g.foot1, g.foot2});
            if (g.hasExtension1)
                out.push_back({e, g.ext1Start, g.ext1End});
            if (g.hasExtension2)
                out.push_back({e, g.ext2Start, g.ext2End});
            if (g.hasTextLeader)
                out.push_back({e, g.textLeader[0], g.textLeader[1]});
        } else if (const auto *m = e->as<cad::MLeader>()) {
            std::vector<Point3> path(m->vertices().begin(), m->vertices().end());
            if (m->doglegLength() > 0.0)
                path.push_back(m->doglegEnd());
            addPath(out, e, path);
        }
    }
    return out;
}

Extents shrunk(const Extents &box, double share)
{
    const Point3 c = box.center();
    const Point3 half{box.width() * (1 - share) / 2, box.height() * (1 - share) / 2, 0};
    return Extents(c - half, c + half);
}

QString at(Point3 p)
{
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1);
}

} // namespace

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
        const int N = t.text.toInt(&ok);
        if (!m || m->layer() != rules.textLayer || !ok || N < 1 || N > NP)
            continue;
        const double level = rules.levels[N - 1];
        const double up = rules.ups[N - 1];
        const Extents &b = t.box;
        const bool inside = b.min().x >= -rules.inner - tolerance
                            && b.max().x <= rules.inner + tolerance
                            && b.min().y >= level - tolerance && b.max().y <= up + tolerance;
        const bool beside = (b.max().x <= -rules.wall + tolerance
                             || b.min().x >= rules.wall - tolerance)
                            && std::abs(b.center().y - level) <= h / 2 + tolerance;
        if (inside)
            continue;
        if (!beside) {
            findings << QStringLiteral("tray %1 at %2: neither in its space nor level with its line "
                                       "outside the shell (line at %3)")
                            .arg(N)
                            .arg(at(b.center()))
                            .arg(level, 0, 'f', 1);
            continue;
        }
        (b.center().x < 0 ? left : right) += 1;
        outside.push_back({N, b, t.entity});
    }
    if (left > 0 && right > 0)
        findings << QStringLiteral("tray numbers outside on both sides (%1 left, %2 right)")
                        .arg(left)
                        .arg(right);

    // The tray numbers' leaders: lines on the text layer.
    std::vector<const Segment *> own;
    for (const Segment &s : segments)
        if (s.owner->as<cad::Line>() && s.owner->layer() == rules.textLayer)
            own.push_back(&s);
    const auto same = [](Point3 a, Point3 b) { return cad::distance2(a, b) < 1e-6; };
    for (const Outside &o : outside) {
        const double side = o.box.center().x < 0 ? -1.0 : 1.0;
        const double nearX = side < 0 ? o.box.max().x : o.box.min().x;
        // The leader's end at the number's near side, level with its box.
        const Segment *last = nullptr;
        Point3 tip;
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
        Point3 end = same(last->a, tip) ? last->b : last->a;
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
            if (same(a, end) || same(b, end)) {
                if (same(b, end))
                    std::swap(a, b);
                const double len = cad::distance2(a, b);
                if (len <= wallSkip)
                    continue;
                a = a + (b - a) * (wallSkip / len);
            }
            for (const Segment &other : segments) {
                if (std::find_if(chain.begin(), chain.end(),
                                 [&](const Segment *c) { return c->owner == other.owner; })
                    != chain.end())
                    continue;
                if (segmentDistance(a, b, other.a, other.b) < reach) {
                    const char *kind = other.owner->as<cad::Dimension>() ? "a dimension's line"
                                       : other.owner->as<cad::MLeader>() ? "a call-out's leader"
                                       : other.owner->layer() == rules.textLayer ? "another leader"
                                                                                 : "a line";
                    findings << QStringLiteral("tray %1: its leader meets %2 (layer %3) near %4")
                                    .arg(o.N)
                                    .arg(QLatin1String(kind))
                                    .arg(other.owner->layer())
                                    .arg(at(cad::distanceToSegment(other.a, a, b)
                                                    < cad::distanceToSegment(other.b, a, b)
                                                ? other.a
                                                : other.b));
                    break;
                }
            }
            for (const SheetText &t : texts)
                if (t.entity != o.entity && cad::segmentCrossesBox(a, b, shrunk(t.box, 0.05)))
                    findings << QStringLiteral("tray %1: its leader runs through “%2” at %3")
                                    .arg(o.N)
                                    .arg(t.text)
                                    .arg(at(t.box.center()));
        }
        if (length < shortest)
            findings << QStringLiteral("tray %1: its leader is %2 mm long, too short to be seen")
                            .arg(o.N)
                            .arg(length, 0, 'f', 2);
    }
    findings.removeDuplicates();
    return findings;
}

QString ezdxfTrayNumberProblems(const QString &file, const TrayNumberRules &rules)
{
    // The same rule as trayNumberFindings, on ezdxf's boxes; lines as ezdxf
    // flattens them, dimensions and call-outs by their virtual entities.
    static const QString script = QStringLiteral(R"(
import sys, json, math, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
r = json.loads(sys.argv[2])
levels, ups, inner, wall, h, layer = r['levels'], r['ups'], r['inner'], r['wall'], r['height'], r['layer']
tol, reach, end_reach, shortest, skip, beside = 0.05, 0.1, 0.8, 1.0, 0.3, 0.5
def box(e):
    b = bbox.extents([e])
    return (b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y) if b.has_data else None
texts, segs = [], []
def add_path(owner, kind, pts):
    for a, b in zip(pts, pts[1:]):
        segs.append((owner, kind, (a[0], a[1]), (b[0], b[1])))
def add_lines(owner, kind, e):
    t = e.dxftype()
    if t == 'LINE':
        add_path(owner, kind, [e.dxf.start, e.dxf.end])
    elif t in ('LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ARC', 'ELLIPSE', 'SPLINE', 'LEADER'):
        try:
            from ezdxf import path
            add_path(owner, kind, list(path.make_path(e).flattening(0.02)))
        except Exception:
            pass
for e in doc.modelspace():
    kind = e.dxftype()
    if e.dxf.layer == '图框' or kind == 'TEXT':
        continue
    if kind == 'MTEXT':
        b = box(e)
        if b:
            texts.append((id(e), e.plain_text(), b, e.dxf.layer))
    elif kind in ('DIMENSION', 'MULTILEADER'):
        for v in e.virtual_entities():
            if v.dxftype() in ('MTEXT', 'TEXT'):
                b = box(v)
                if b:
                    texts.append((id(e), v.plain_text() if v.dxftype() == 'MTEXT' else v.dxf.text, b, e.dxf.layer))
            else:
                add_lines(id(e), 'dimension' if kind == 'DIMENSION' else 'call-out', v)
    else:
        add_lines(id(e), 'leader' if (kind == 'LINE' and e.dxf.layer == layer) else 'line', e)
def cross(p, q, r):
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
def pdist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2))
    return math.hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1])
def sdist(a, b, c, d):
    d1, d2, d3, d4 = cross(c, d, a), cross(c, d, b), cross(a, b, c), cross(a, b, d)
    if d1 * d2 < 0 and d3 * d4 < 0:
        return 0
    return min(pdist(a, c, d), pdist(b, c, d), pdist(c, a, b), pdist(d, a, b))
def through(a, b, bx):
    c = ((bx[0] + bx[2]) / 2, (bx[1] + bx[3]) / 2)
    w, hh = (bx[2] - bx[0]) * 0.475, (bx[3] - bx[1]) * 0.475
    x0, y0, x1, y1 = c[0] - w, c[1] - hh, c[0] + w, c[1] + hh
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for p, q in ((-dx, a[0] - x0), (dx, x1 - a[0]), (-dy, a[1] - y0), (dy, y1 - a[1])):
        if p == 0:
            if q < 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
    return t0 < t1
def at(p):
    return '(%.1f, %.1f)' % p
out = []
outside, sides = [], set()
for tid, s, b, lay in texts:
    if lay != layer or not s.isdigit() or not (1 <= int(s) <= len(levels)):
        continue
    n = int(s)
    lv, up = levels[n - 1], ups[n - 1]
    mid = ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
    if b[0] >= -inner - tol and b[2] <= inner + tol and b[1] >= lv - tol and b[3] <= up + tol:
        continue
    if (b[2] <= -wall + tol or b[0] >= wall - tol) and abs(mid[1] - lv) <= h / 2 + tol:
        sides.add(mid[0] < 0)
        outside.append((n, b, tid))
        continue
    out.append('tray %d at %s: neither in its space nor level with its line outside the shell (line at %.1f)' % (n, at(mid), lv))
if len(sides) > 1:
    out.append('tray numbers outside on both sides')
own = [s for s in segs if s[1] == 'leader']
def same(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-3
for n, b, tid in outside:
    side = -1 if b[0] + b[2] < 0 else 1
    near = b[2] if side < 0 else b[0]
    last, tip = None, None
    for s in own:
        for p in (s[2], s[3]):
            if abs(p[0] - near) <= end_reach and side * (p[0] - near) <= tol and b[1] < p[1] < b[3]:
                last, tip = s, p
    if not last:
        out.append('tray %d: no leader' % n)
        continue
    chain = [last]
    end = last[3] if same(last[2], tip) else last[2]
    while abs(abs(end[0]) - wall) > tol and len(chain) < 64:
        nxt = next((s for s in own if s not in chain and (same(s[2], end) or same(s[3], end))), None)
        if not nxt:
            break
        end = nxt[3] if same(nxt[2], end) else nxt[2]
        chain.append(nxt)
    lv = levels[n - 1]
    if abs(abs(end[0]) - wall) > tol or abs(end[1] - lv) > beside + tol or end[0] * side < 0:
        out.append('tray %d: its leader ends at %s, not at the wall on its line' % (n, at(end)))
        continue
    length = 0
    owners = set(s[0] for s in chain)
    for s in chain:
        a, c = s[2], s[3]
        length += math.hypot(c[0] - a[0], c[1] - a[1])
        for p in (a, c):
            if side * p[0] < wall - tol:
                out.append('tray %d: its leader runs inside the wall line at %s' % (n, at(p)))
        if same(c, end):
            a, c = c, a
        if same(a, end):
            l = math.hypot(c[0] - a[0], c[1] - a[1])
            if l <= skip:
                continue
            a = (a[0] + (c[0] - a[0]) * skip / l, a[1] + (c[1] - a[1]) * skip / l)
        for o in segs:
            if o[0] in owners:
                continue
            if sdist(a, c, o[2], o[3]) < reach:
                out.append('tray %d: its leader meets a %s near %s' % (n, o[1], at(o[2])))
                break
        for t in texts:
            if t[0] != tid and through(a, c, t[2]):
                out.append('tray %d: its leader runs through %r' % (n, t[1]))
    if length < shortest:
        out.append('tray %d: its leader is %.2f mm long' % (n, length))
for line in dict.fromkeys(out):
    print(line)
print('read')
)");
    QJsonArray levels, ups;
    for (double v : rules.levels)
        levels << v;
    for (double v : rules.ups)
        ups << v;
    const QJsonObject r{{QStringLiteral("levels"), levels},
                        {QStringLiteral("ups"), ups},
                        {QStringLiteral("inner"), rules.inner},
                        {QStringLiteral("wall"), rules.wall},
                        {QStringLiteral("height"), rules.height},
                        {QStringLiteral("layer"), rules.textLayer}};
    QString error;
    const QString out = runPython(script,
                                  {file, QString::fromUtf8(
                                             QJsonDocument(r).toJson(QJsonDocument::Compact))},
                                  &error);
    if (!out.trimmed().endsWith(QStringLiteral("read")))
        return QStringLiteral("ezdxf could not read the drawing: ") + error;
    return out.trimmed().chopped(4).trimmed();
}

} // namespace kolmira::test
