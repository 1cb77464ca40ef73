// SPDX-License-Identifier: GPL-3.0-or-later
#include "exclusion.h"

#include "drawingerror.h"

#include <cmath>

namespace kolmira::tray {

namespace {

// a − r <= cy <= b + r, the strip from a to b widened by r.
bool inStrip(double cy, double a, double b, double r)
{
    // Both ends count, so a hole whose edge just touches the strip is refused. The caller must
    // pass a <= b: the strip from 400 to 410 with r = 5 takes in every cy from 395 to 415.
    return a - r <= cy && cy <= b + r;
}

} // namespace

double calculate_distance(const cad::Point3 &point1, const cad::Point3 &point2)
{
    const double dx = point1.x - point2.x;
    const double dy = point1.y - point2.y;
    const double dz = point1.z - point2.z;
    const double radicand = dx * dx + dy * dy + dz * dz;
    // Only a coordinate that is not a number gets here without a distance.
    if (!(radicand >= 0.0))
        throw DrawingError(QStringLiteral("孔位坐标不是有效数值"));
    return std::sqrt(radicand);
}

bool is_circle_invalid(int taban_kuaishu, double D, double r_hole, double R_small, double y,
                       double jiange, const cad::Point3 &center, double Ws1, double Ws2, double Wd,
                       const cad::Point3 &target_point)
{
    // This return comes before the rim test, so with a count such as 2 even a centre outside the
    // tray is accepted.
    if (taban_kuaishu != 1 && taban_kuaishu != 3 && taban_kuaishu != 4 && taban_kuaishu != 5)
        return false;
    const double r = r_hole;
    const double cx = center.x;
    const double cy = center.y;

    // z counts in this distance too. With R_small = 1000 and r = 5 a centre 995 away is already
    // refused.
    if (calculate_distance(center, target_point) + r >= R_small)
        return true;
    switch (taban_kuaishu) {
    case 3:
        // The strips must match the lines jointHeights() gives the outline, whose yy is negative.
        // With y = -800 and jiange = 10 they run from 400 to 410 and from -410 to -400.
        if (inStrip(cy, -0.5 * y, -0.5 * y + jiange, r) || inStrip(cy, 0.5 * y - jiange, 0.5 * y, r))
            return true;
        break;
    case 4:
        if (inStrip(cy, -0.8 * y, -0.8 * y + jiange, r) || inStrip(cy, 0.8 * y - jiange, 0.8 * y, r)
            || inStrip(cy, -jiange / 2, jiange / 2, r))
            return true;
        break;
    case 5:
        if (inStrip(cy, -0.8 * y, -0.8 * y + jiange, r) || inStrip(cy, 0.8 * y - jiange, 0.8 * y, r)
            || inStrip(cy, -0.4 * y, -0.4 * y + jiange, r)
            || inStrip(cy, 0.4 * y - jiange, 0.4 * y, r))
            return true;
        break;
    default:
        break;
    }
    // With D = 2000, Wd = 200, Ws1 = 100 and r = 5, centres up to x = -695 are refused.
    if (cx <= -D / 2 + Ws1 + Wd + r)
        return true;
    return cx >= D / 2 - Ws2 - Wd - r;
}

} // namespace kolmira::tray
