// SPDX-License-Identifier: GPL-3.0-or-later
// Lines, polylines, circles, arcs and ellipses.
#include "entity.h"

#include "caderror.h"
#include "entityhelpers.h"

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

namespace detail {

// Bounds a counter-clockwise arc with sweep in (0, 2π] by its two ends and those axis directions
// it passes through. Start plus sweep can reach almost 4π, hence eight quarter turns: from 3π/2
// with sweep π, the steps 2π and 5π/2 add the rightmost and topmost points.
void addArcExtents(Extents &ext, Point3 center, double radius, double start, double sweep)
{
    auto at = [&](double a) {
        return Point3{center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z};
    };
    ext.add(at(start));
    ext.add(at(start + sweep));
    const double s = normalizeAngle(start);
    for (int q = 0; q < 8; ++q) {
        const double a = q * std::numbers::pi / 2.0;
        if (a >= s && a <= s + sweep)
            ext.add(at(a));
    }
}

// The bulge is the tangent of a quarter of the arc's angle, positive when it runs
// counter-clockwise from the first point to the second. The result is counter-clockwise in either
// case; callers test valid before using it, since a straight or zero-length segment has no arc.
BulgeArc bulgeArc(Point3 from, Point3 to, double bulge)
{
    BulgeArc arc;
    const double chord = distance2(from, to);
    if (!(chord > 0.0) || bulge == 0.0 || !std::isfinite(bulge))
        return arc;
    const Point3 mid = (from + to) * 0.5;
    const Point3 left = perp2(unit2(to - from));
    // Distance of the centre to the left of the chord. From (0, 0) to (2, 0), bulge 0.5 gives
    // 0.75, so the centre is (1, 0.75) and the radius 1.25; bulge 1 gives 0, a half circle; above
    // 1 the centre changes sides.
    const double offset = chord * 0.5 * (1.0 - bulge * bulge) / (2.0 * bulge);
    arc.center = mid + left * offset;
    arc.radius = distance2(arc.center, from);
    const double theta = 4.0 * std::atan(bulge);
    if (theta > 0) {
        arc.start = std::atan2(from.y - arc.center.y, from.x - arc.center.x);
        arc.sweep = theta;
    } else {
        // A clockwise arc is stored from its far end, which makes the sweep positive.
        arc.start = std::atan2(to.y - arc.center.y, to.x - arc.center.x);
        arc.sweep = -theta;
    }
    arc.valid = std::isfinite(arc.radius) && arc.radius > 0.0;
    return arc;
}

} // namespace detail

using namespace detail;

namespace {

// An ellipse from point(t) = c + cos t·u + sin t·v over [t0, t1].
std::unique_ptr<Ellipse> ellipseFromAxes(Point3 c, Point3 u, Point3 v, double t0, double t1,
                                         bool full)
{
    // |point(t) − c|² peaks at t = ts: the end of the major axis.
    const double uu = dot2(u, u), vv = dot2(v, v), uv = dot2(u, v);
    // Mapped axes need not be perpendicular or in order of length, so the true axes are found
    // here. For u = (1, 0) and v = (0, 2) the shift is π/2, the major axis (0, 2), the minor one
    // (-1, 0) and the ratio 0.5.
    const double shift = 0.5 * std::atan2(2.0 * uv, uu - vv);
    const Point3 major = u * std::cos(shift) + v * std::sin(shift);
    const Point3 minor = u * (-std::sin(shift)) + v * std::cos(shift);
    const double a = length2(major);
    const double b = length2(minor);
    if (!(a > 0.0) || !std::isfinite(a))
        throw CadError(QStringLiteral("变换后的椭圆退化"));
    // The lower bound keeps a flattened ellipse's ratio above zero, because angleToParameter
    // divides by it; the upper one takes off rounding.
    const double ratio = std::clamp(b / a, 1e-9, 1.0);
    auto e = std::make_unique<Ellipse>(c, major, ratio);
    if (full)
        return e;
    double s0 = t0 - shift, s1 = t1 - shift;
    // An Ellipse derives its minor axis by turning the major one to the left. When the real one
    // points the other way, each parameter changes sign, and the ends swap to keep the range
    // rising: 0 to π/2 becomes -π/2 to 0.
    if (cross2(major, minor) < 0.0) { // orientation reversed
        const double n0 = -s1, n1 = -s0;
        s0 = n0;
        s1 = n1;
    }
    e->setParameters(s0, s1);
    return e;
}

} // namespace

// ---------------------------------------------------------------- Line

void Line::setStartPoint(Point3 p)
{
    // Here as in the other setters, the checks come before the assignment, so a refused call
    // changes nothing.
    checkWritable();
    checkPoint(p, "直线起点");
    m_start = p;
}
void Line::setEndPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "直线终点");
    m_end = p;
}

Extents Line::extents() const
{
    return Extents(m_start, m_end);
}

std::unique_ptr<Entity> Line::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<Line>(m.map(m_start), m.map(m_end));
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Line::applySimilarity(const Matrix2D &m)
{
    m_start = m.map(m_start);
    m_end = m.map(m_end);
}

// ---------------------------------------------------------------- Polyline

Point3 Polyline::vertex(int index) const
{
    if (index < 0 || index >= vertexCount())
        throw CadError(QStringLiteral("多段线顶点号超出范围: %1").arg(index));
    const auto &v = m_vertices[size_t(index)];
    return {v.x, v.y, m_elevation};
}

// Checks the whole list before replacing the old one. The number of vertices is not checked, so an
// empty list is accepted.
void Polyline::setVertices(std::vector<PolylineVertex> vertices)
{
    checkWritable();
    for (const auto &v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge))
            throw CadError(QStringLiteral("多段线顶点不是有效数值"));
    m_vertices = std::move(vertices);
}

// Gives the flat x, y, z form that Block::addPolyline() takes, with the elevation as each z.
// Bulges are not part of it.
QList<double> Polyline::coordinates() const
{
    QList<double> out;
    out.reserve(qsizetype(m_vertices.size() * 3));
    for (const auto &v : m_vertices)
        out << v.x << v.y << m_elevation;
    return out;
}

void Polyline::setElevation(double z)
{
    checkWritable();
    checkFinite(z, "标高");
    m_elevation = z;
}
void Polyline::setClosed(bool closed)
{
    checkWritable();
    m_closed = closed;
}

void Polyline::setConstantWidth(double width)
{
    checkWritable();
    if (!std::isfinite(width) || width < 0.0)
        throw CadError(QStringLiteral("多段线宽度无效: %1").arg(width));
    m_width = width;
}

Extents Polyline::extents() const
{
    Extents ext;
    const size_t n = m_vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const auto &v = m_vertices[i];
        const Point3 p{v.x, v.y, m_elevation};
        ext.add(p);
        // A bulge belongs to the segment leaving its vertex. The last vertex has such a segment
        // only when the polyline is closed, and the modulo then leads back to the first.
        if (v.bulge != 0.0 && (i + 1 < n || m_closed)) {
            const auto &w = m_vertices[(i + 1) % n];
            const BulgeArc arc = bulgeArc(p, {w.x, w.y, m_elevation}, v.bulge);
            if (arc.valid)
                addArcExtents(ext, arc.center, arc.radius, arc.start, arc.sweep);
        }
    }
    if (m_width > 0.0 && !ext.isEmpty()) {
        ext.addCircle(ext.min(), m_width / 2.0);
        ext.addCircle(ext.max(), m_width / 2.0);
    }
    return ext;
}

std::unique_ptr<Entity> Polyline::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<Polyline>();
    copy->copyPropertiesFrom(*this);
    // A mirror turns counter-clockwise arcs into clockwise ones, so the bulges must change sign or
    // the arcs would curve to the wrong side.
    const bool flip = m.determinant() < 0.0;
    copy->m_vertices.reserve(m_vertices.size());
    for (const auto &v : m_vertices) {
        const Point3 p = m.map({v.x, v.y, m_elevation});
        copy->m_vertices.push_back({p.x, p.y, flip ? -v.bulge : v.bulge});
    }
    copy->m_elevation = m.zScale * m_elevation + m.tz;
    copy->m_closed = m_closed;
    copy->m_width = m_width * m.uniformScale();
    return copy;
}

void Polyline::applySimilarity(const Matrix2D &m)
{
    const bool flip = m.determinant() < 0.0;
    for (auto &v : m_vertices) {
        const Point3 p = m.map({v.x, v.y, m_elevation});
        v.x = p.x;
        v.y = p.y;
        if (flip)
            v.bulge = -v.bulge;
    }
    m_elevation = m.zScale * m_elevation + m.tz;
    m_width *= m.uniformScale();
}

// ---------------------------------------------------------------- Circle

void Circle::setCenter(Point3 p)
{
    checkWritable();
    checkPoint(p, "圆心");
    m_center = p;
}
void Circle::setRadius(double r)
{
    checkWritable();
    checkPositive(r, "半径");
    m_radius = r;
}

Extents Circle::extents() const
{
    Extents ext;
    ext.addCircle(m_center, m_radius);
    return ext;
}

// A circle stays a Circle only under a similarity; otherwise the copy is an Ellipse, so callers
// must not assume the kind. Radius 5 stretched by 2 in x gives axes (10, 0) and (0, 5), that is a
// ratio of 0.5.
std::unique_ptr<Entity> Circle::transformedCopy(const Matrix2D &m) const
{
    std::unique_ptr<Entity> copy;
    if (m.isSimilarity()) {
        copy = std::make_unique<Circle>(m.map(m_center), m_radius * m.uniformScale());
    } else {
        copy = ellipseFromAxes(m.map(m_center), m.mapVector({m_radius, 0, 0}),
                               m.mapVector({0, m_radius, 0}), 0.0, twoPi, true);
    }
    copy->copyPropertiesFrom(*this);
    return copy;
}

// Has room for one scale factor only, so callers with unequal scaling need transformedCopy().
void Circle::applySimilarity(const Matrix2D &m)
{
    m_center = m.map(m_center);
    m_radius *= m.uniformScale();
}

// ---------------------------------------------------------------- Arc

Arc::Arc(Point3 center, double radius, double startAngle, double endAngle)
    : Entity(EntityType::Arc)
    , m_center(center)
    , m_radius(radius)
    , m_start(normalizeAngle(startAngle))
    , m_end(normalizeAngle(endAngle))
{}

void Arc::setCenter(Point3 p)
{
    checkWritable();
    checkPoint(p, "圆弧圆心");
    m_center = p;
}
void Arc::setRadius(double r)
{
    checkWritable();
    checkPositive(r, "圆弧半径");
    m_radius = r;
}
void Arc::setStartAngle(double a)
{
    checkWritable();
    checkFinite(a, "起始角");
    m_start = normalizeAngle(a);
}
void Arc::setEndAngle(double a)
{
    checkWritable();
    checkFinite(a, "终止角");
    m_end = normalizeAngle(a);
}

// The sweep in (0, 2π]. From 3π/2 to π/2 the difference is -π, which becomes π. Equal angles give
// a full turn, not an empty arc.
double Arc::totalAngle() const
{
    double d = m_end - m_start;
    if (d <= 0.0)
        d += twoPi;
    return d;
}

Point3 Arc::startPoint() const
{
    return {m_center.x + m_radius * std::cos(m_start), m_center.y + m_radius * std::sin(m_start),
            m_center.z};
}

Point3 Arc::endPoint() const
{
    return {m_center.x + m_radius * std::cos(m_end), m_center.y + m_radius * std::sin(m_end),
            m_center.z};
}

Extents Arc::extents() const
{
    Extents ext;
    addArcExtents(ext, m_center, m_radius, m_start, totalAngle());
    return ext;
}

std::unique_ptr<Entity> Arc::transformedCopy(const Matrix2D &m) const
{
    std::unique_ptr<Entity> copy;
    if (m.isSimilarity()) {
        auto arc = std::make_unique<Arc>(m_center, m_radius, m_start, m_end);
        arc->applySimilarity(m);
        copy = std::move(arc);
    } else {
        // The end is passed as start plus sweep, so it lies above the start even for an arc that
        // wraps through 0.
        copy = ellipseFromAxes(m.map(m_center), m.mapVector({m_radius, 0, 0}),
                               m.mapVector({0, m_radius, 0}), m_start, m_start + totalAngle(),
                               false);
    }
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Arc::applySimilarity(const Matrix2D &m)
{
    // Both directions are mapped before the angles are overwritten below.
    const Point3 ds = m.mapVector({std::cos(m_start), std::sin(m_start), 0});
    const Point3 de = m.mapVector({std::cos(m_end), std::sin(m_end), 0});
    m_center = m.map(m_center);
    m_radius *= m.uniformScale();
    if (m.determinant() >= 0.0) {
        m_start = normalizeAngle(std::atan2(ds.y, ds.x));
        m_end = normalizeAngle(std::atan2(de.y, de.x));
    } else { // a mirror reverses the sense
        // The ends swap so that the arc still runs counter-clockwise: 0 to π/2 mirrored in x has
        // its ends at π and π/2, and is stored as π/2 to π.
        m_start = normalizeAngle(std::atan2(de.y, de.x));
        m_end = normalizeAngle(std::atan2(ds.y, ds.x));
    }
}

// ---------------------------------------------------------------- Ellipse

Ellipse::Ellipse(Point3 center, Point3 majorAxis, double ratio)
    : Entity(EntityType::Ellipse)
    , m_center(center)
    , m_major(majorAxis)
    , m_ratio(ratio)
{}

void Ellipse::setCenter(Point3 p)
{
    checkWritable();
    checkPoint(p, "椭圆中心");
    m_center = p;
}

namespace {

// The API's angles are directions seen from the centre, measured from the major axis, while the
// ellipse stores parameters t of pointAt(). They agree at quarter turns only, unless the ratio is
// 1: with ratio 0.5 an angle of 45° is the parameter 63.4°. parameterToAngle() is the inverse.
double angleToParameter(double angle, double ratio)
{
    const double a = normalizeAngle(angle);
    return normalizeAngle(std::atan2(std::sin(a) / ratio, std::cos(a)));
}

double parameterToAngle(double t, double ratio)
{
    return normalizeAngle(std::atan2(ratio * std::sin(t), std::cos(t)));
}

// The counter-clockwise distance from a to b in (0, 2π]; equal angles make a full turn.
double ccwSpan(double a, double b)
{
    double d = normalizeAngle(b) - normalizeAngle(a);
    if (d < 0.0)
        d += twoPi;
    // Rounding can leave a full turn just above 0 or just below 2π; both count as full. An end of
    // 2π on a start of 0 therefore gives the whole ellipse.
    if (d <= 1e-12 || d >= twoPi - 1e-12)
        d = twoPi;
    return d;
}

} // namespace

double Ellipse::startAngle() const
{
    return parameterToAngle(m_startParam, m_ratio);
}

double Ellipse::endAngle() const
{
    const double s = startAngle();
    double e = parameterToAngle(m_endParam, m_ratio);
    // An end on the major axis reads as 2π instead of 0, so a full ellipse from 0 reports 0 and
    // 2π. An end that passes 2π is brought back: 3π/2 to π/2 gives 5π/2 here and returns π/2,
    // below the start.
    if (e <= s + 1e-12)
        e += twoPi;
    return e >= twoPi + 1e-12 ? e - twoPi : e;
}

void Ellipse::setStartAngle(double radians)
{
    checkWritable();
    checkFinite(radians, "椭圆起始角");
    // The end keeps its place on the curve and only the span is worked out anew, so the start and
    // end setters can be called in either order. A start set onto the present end makes the
    // ellipse full.
    const double endAbs = m_endParam;
    const double s = angleToParameter(radians, m_ratio);
    m_startParam = s;
    m_endParam = s + ccwSpan(s, endAbs);
}

void Ellipse::setEndAngle(double radians)
{
    checkWritable();
    checkFinite(radians, "椭圆终止角");
    const double e = angleToParameter(radians, m_ratio);
    m_endParam = m_startParam + ccwSpan(m_startParam, e);
}

// Keeps the rule the other methods rely on: the end lies above the start by at most one turn, and
// may itself exceed 2π. Parameters -π/2 and 0 are stored as 3π/2 and 2π. Whole extra turns are
// dropped, so 0 to 3π is the half ellipse 0 to π.
void Ellipse::setParameters(double start, double end)
{
    checkWritable();
    checkFinite(start, "椭圆起始参数");
    checkFinite(end, "椭圆终止参数");
    m_startParam = normalizeAngle(start);
    m_endParam = m_startParam + ccwSpan(m_startParam, end);
}

bool Ellipse::isFull() const
{
    // The same tolerance as in ccwSpan(), so that subtracting the start again cannot make a full
    // ellipse look open.
    return m_endParam - m_startParam >= twoPi - 1e-12;
}

Point3 Ellipse::pointAt(double t) const
{
    const Point3 minor = perp2(m_major) * m_ratio;
    return m_center + m_major * std::cos(t) + minor * std::sin(t);
}

Extents Ellipse::extents() const
{
    Extents ext;
    const Point3 minor = perp2(m_major) * m_ratio;
    if (isFull()) {
        // x varies as major.x·cos t + minor.x·sin t, whose peak is the hypotenuse of the two
        // factors; y likewise. A major axis (3, 3) with ratio 1/3 has the minor axis (-1, 1) and
        // reaches √10 ≈ 3.16 each way.
        const double hx = std::hypot(m_major.x, minor.x);
        const double hy = std::hypot(m_major.y, minor.y);
        ext.add({m_center.x - hx, m_center.y - hy, m_center.z});
        ext.add({m_center.x + hx, m_center.y + hy, m_center.z});
        return ext;
    }
    ext.add(pointAt(m_startParam));
    ext.add(pointAt(m_endParam));
    // The parameters where x and y peak; half a turn further on lie their lowest points.
    const double tx = std::atan2(minor.x, m_major.x);
    const double ty = std::atan2(minor.y, m_major.y);
    for (double base : {tx, tx + std::numbers::pi, ty, ty + std::numbers::pi}) {
        double t = normalizeAngle(base);
        // The stored range may run past 2π, so a candidate below the start is tried one turn
        // later: in 3π/2 to 5π/2, the candidate 0 counts as 2π.
        if (t < m_startParam)
            t += twoPi;
        if (t <= m_endParam)
            ext.add(pointAt(t));
    }
    return ext;
}

std::unique_ptr<Entity> Ellipse::transformedCopy(const Matrix2D &m) const
{
    const Point3 minor = perp2(m_major) * m_ratio;
    // The mapped axes may be no longer perpendicular, so ellipseFromAxes() finds the new ones and
    // moves the parameters with them.
    auto copy = ellipseFromAxes(m.map(m_center), m.mapVector(m_major), m.mapVector(minor),
                                m_startParam, m_endParam, isFull());
    copy->copyPropertiesFrom(*this);
    return copy;
}

void Ellipse::applySimilarity(const Matrix2D &m)
{
    // Builds the result aside from the old fields, which are all still needed; if it throws
    // CadError, this ellipse is unchanged. Only the geometry is taken over, so layer and other
    // properties stay.
    auto copy = ellipseFromAxes(m.map(m_center), m.mapVector(m_major),
                                m.mapVector(perp2(m_major) * m_ratio), m_startParam, m_endParam,
                                isFull());
    m_center = copy->m_center;
    m_major = copy->m_major;
    m_ratio = copy->m_ratio;
    m_startParam = copy->m_startParam;
    m_endParam = copy->m_endParam;
}

} // namespace kolmira::cad
