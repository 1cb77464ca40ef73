// SPDX-License-Identifier: GPL-3.0-or-later
// Plain geometry of the CAD engine: points, 2-D affine transforms and
// axis-aligned extents. Drawings are 2-D; z is carried along unchanged except
// by scaling.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolmira::cad {

struct Point3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend constexpr Point3 operator+(Point3 a, Point3 b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Point3 operator-(Point3 a, Point3 b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Point3 operator*(Point3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
    friend constexpr Point3 operator*(double f, Point3 a) { return a * f; }
    friend constexpr bool operator==(Point3 a, Point3 b) = default;

    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

inline double dot2(Point3 a, Point3 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double cross2(Point3 a, Point3 b)
{
    return a.x * b.y - a.y * b.x;
}
inline double length2(Point3 a)
{
    return std::hypot(a.x, a.y);
}
inline double distance2(Point3 a, Point3 b)
{
    return length2(b - a);
}
// The vector turned 90 degrees counter-clockwise (in the xy plane).
inline Point3 perp2(Point3 a)
{
    return {-a.y, a.x, 0.0};
}
// The unit vector of a, or (1, 0) for a zero vector.
Point3 unit2(Point3 a);
// The same where a's length (length2) is at hand.
Point3 unit2(Point3 a, double length);
// The unit vector at the angle (radians) in the xy plane: its cosine and
// sine. The last angle asked on a thread is kept, as the label searches
// measure texts at a few angles millions of times.
Point3 unitAt(double angle);
// Angle in [0, 2π).
double normalizeAngle(double radians);

constexpr double twoPi = 2.0 * std::numbers::pi;

// x' = a·x + c·y + tx, y' = b·x + d·y + ty, z' = zScale·z + tz.
struct Matrix2D
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
    double zScale = 1.0, tz = 0.0;

    static Matrix2D translation(Point3 offset);
    static Matrix2D rotation(double radians);
    static Matrix2D scaling(double sx, double sy, double sz = 1.0);
    // Uniform scaling about a base point, as ScaleEntity does.
    static Matrix2D scalingAbout(Point3 base, double factor);

    Point3 map(Point3 p) const
    {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zScale * p.z + tz};
    }
    // Maps a direction: the linear part only.
    Point3 mapVector(Point3 v) const
    {
        return {a * v.x + c * v.y, b * v.x + d * v.y, zScale * v.z};
    }
    double determinant() const { return a * d - b * c; }
    // True when the transform keeps circles circles (rotation, uniform scale, mirror).
    bool isSimilarity() const;
    // The scale of a similarity transform (sqrt |det|).
    double uniformScale() const { return std::sqrt(std::abs(determinant())); }
    bool isFinite() const;

    // (this ∘ other): apply other first, then this.
    Matrix2D operator*(const Matrix2D &other) const;
};

// An axis-aligned box; empty until the first point is added.
class Extents
{
public:
    Extents() = default;
    Extents(Point3 lo, Point3 hi)
    {
        add(lo);
        add(hi);
    }

    bool isEmpty() const { return m_empty; }
    Point3 min() const { return m_min; }
    Point3 max() const { return m_max; }
    double width() const { return m_empty ? 0.0 : m_max.x - m_min.x; }
    double height() const { return m_empty ? 0.0 : m_max.y - m_min.y; }
    Point3 center() const { return (m_min + m_max) * 0.5; }

    // Inline: the label searches grow millions of boxes point by point.
    void add(Point3 p)
    {
        if (!p.isFinite())
            return;
        if (m_empty) {
            m_min = m_max = p;
            m_empty = false;
            return;
        }
        m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
        m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
    }
    void add(const Extents &other)
    {
        if (other.m_empty)
            return;
        add(other.m_min);
        add(other.m_max);
    }
    // Adds a point expanded by r in x and y (a circle's box, a line's width).
    void addCircle(Point3 center, double r);

private:
    Point3 m_min;
    Point3 m_max;
    bool m_empty = true;
};

// Tests of the clearance of boxes (in the xy plane): each counts only what
// reaches more than tolerance into the other.
// Whether the boxes overlap (this and the next inline: callers ask them in
// their innermost loops).
inline bool boxesOverlap(const Extents &a, const Extents &b, double tolerance = 0.0)
{
    return !a.isEmpty() && !b.isEmpty() && a.min().x < b.max().x - tolerance
           && b.min().x < a.max().x - tolerance && a.min().y < b.max().y - tolerance
           && b.min().y < a.max().y - tolerance;
}
// Whether the segment a–b runs through the box.
inline bool segmentCrossesBox(Point3 a, Point3 b, const Extents &box, double tolerance = 0.0)
{
    if (box.isEmpty())
        return false;
    // Liang–Barsky clipping against the box shrunk by the tolerance.
    const double lo[2] = {box.min().x + tolerance, box.min().y + tolerance};
    const double hi[2] = {box.max().x - tolerance, box.max().y - tolerance};
    if (lo[0] >= hi[0] || lo[1] >= hi[1])
        return false;
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - lo[0], hi[0] - a.x, a.y - lo[1], hi[1] - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] <= 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1)
            return false;
    }
    return true;
}
// Whether the circle's line runs through the box (a box wholly inside the
// circle or wholly outside it does not meet the line).
bool circleCrossesBox(Point3 centre, double r, const Extents &box, double tolerance = 0.0);
// The distance of p from the segment a–b.
double distanceToSegment(Point3 p, Point3 a, Point3 b);

} // namespace kolmira::cad
