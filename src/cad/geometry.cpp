// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kolmira::cad {

// Supplies the engine's angle, transform, box and distance arithmetic. The only state is unitAt's
// last angle and its vector, one pair per thread; the starting pair, angle 0 with (1, 0), has to
// agree because a first call with 0 returns it uncomputed. Degenerate input gets a fixed answer
// instead of a NaN: unit2 falls back to the x axis and normalizeAngle to 0. Transforms are built
// from the static makers and joined with operator*, whose right-hand factor acts first.
Point3 unitAt(double angle)
{
    // Kept by the angle's bits: -0 has a sine of its own.
    thread_local std::uint64_t last = std::bit_cast<std::uint64_t>(0.0);
    thread_local Point3 unit{1.0, 0.0, 0.0};
    if (const std::uint64_t bits = std::bit_cast<std::uint64_t>(angle); bits != last) {
        last = bits;
        unit = {std::cos(angle), std::sin(angle), 0.0};
    }
    return unit;
}

Point3 unit2(Point3 a)
{
    return unit2(a, length2(a));
}

Point3 unit2(Point3 a, double length)
{
    // Written as a negated test so that a NaN length takes the fallback too.
    if (!(length > 0.0) || !std::isfinite(length))
        return {1.0, 0.0, 0.0};
    return {a.x / length, a.y / length, 0.0};
}

double normalizeAngle(double radians)
{
    if (!std::isfinite(radians))
        return 0.0;
    // fmod keeps the sign of its input: -π/2 stays -π/2 here and becomes 3π/2 below.
    double r = std::fmod(radians, twoPi);
    if (r < 0.0)
        r += twoPi;
    if (r >= twoPi) // fmod of a tiny negative value can round up to 2π
        r = 0.0;
    return r;
}

Matrix2D Matrix2D::translation(Point3 offset)
{
    Matrix2D m;
    m.tx = offset.x;
    m.ty = offset.y;
    m.tz = offset.z;
    return m;
}

Matrix2D Matrix2D::rotation(double radians)
{
    Matrix2D m;
    m.a = std::cos(radians);
    m.b = std::sin(radians);
    m.c = -m.b;
    m.d = m.a;
    return m;
}

Matrix2D Matrix2D::scaling(double sx, double sy, double sz)
{
    Matrix2D m;
    m.a = sx;
    m.d = sy;
    m.zScale = sz;
    return m;
}

Matrix2D Matrix2D::scalingAbout(Point3 base, double factor)
{
    // Read from right to left: with base (10, 0) and factor 2, the point (12, 0) goes to (2, 0),
    // (4, 0) and then (14, 0).
    return translation(base) * scaling(factor, factor, factor) * translation(Point3{} - base);
}

bool Matrix2D::isSimilarity() const
{
    // Columns of equal length and orthogonal.
    const double l1 = a * a + b * b;
    const double l2 = c * c + d * d;
    const double scale = std::max(l1, l2);
    if (!(scale > 0.0))
        return false;
    // Relative to the larger squared column, so a tiny or huge scale is judged alike.
    const double tol = 1e-9 * scale;
    return std::abs(l1 - l2) <= tol && std::abs(a * c + b * d) <= tol;
}

bool Matrix2D::isFinite() const
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d)
           && std::isfinite(tx) && std::isfinite(ty) && std::isfinite(zScale) && std::isfinite(tz);
}

Matrix2D Matrix2D::operator*(const Matrix2D &o) const
{
    Matrix2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.zScale = zScale * o.zScale;
    r.tz = zScale * o.tz + tz;
    return r;
}

void Extents::addCircle(Point3 center, double r)
{
    // Without abs, a negative radius would swap the corners.
    r = std::abs(r);
    add({center.x - r, center.y - r, center.z});
    add({center.x + r, center.y + r, center.z});
}

bool circleCrossesBox(Point3 centre, double r, const Extents &box, double tolerance)
{
    if (box.isEmpty())
        return false;
    // The box's nearest point to the centre; if that is not inside the circle, the box lies
    // outside.
    const double nx = std::clamp(centre.x, box.min().x, box.max().x);
    const double ny = std::clamp(centre.y, box.min().y, box.max().y);
    if (std::hypot(nx - centre.x, ny - centre.y) >= r - tolerance)
        return false;
    // The farthest corner must lie beyond the circle. With radius 5 at the origin and a box from
    // (3, 3) to (4, 4), the distances are 4.24 and 5.66, so it crosses.
    const double fx = std::max(std::abs(box.min().x - centre.x), std::abs(box.max().x - centre.x));
    const double fy = std::max(std::abs(box.min().y - centre.y), std::abs(box.max().y - centre.y));
    return std::hypot(fx, fy) > r + tolerance;
}

double distanceToSegment(Point3 p, Point3 a, Point3 b)
{
    const Point3 d = b - a;
    const double len2 = dot2(d, d);
    // A segment of no length gives t = 0, the distance to a.
    const double t = len2 > 0.0 ? std::clamp(dot2(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return distance2(a + d * t, p);
}

} // namespace kolmira::cad
