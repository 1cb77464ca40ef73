// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a sieve hole may stand at a position: not in the dead edge zone
// along the rim, not in either calming zone, not on a joint between tray
// pieces. Each zone is widened by the hole radius, so a hole whose rim only
// touches a zone boundary is refused as well. Full-size millimetres in the
// tray's frame (centre at the origin, Ws1 on the left, Ws2 on the right).
#pragma once

#include "cad/geometry.h"

namespace kolmira::tray {

// True when no hole of radius r_hole may be centred on `center`: its
// distance from target_point plus r_hole reaches R_small, it reaches the
// left (Ws1) or the right (Ws2) calming zone, or, for 3, 4 or 5 pieces, its
// y lies in a joint strip taken from y (the outline's yy) and jiange. Every
// bound is inclusive. A piece count other than 1, 3, 4 or 5 refuses nothing.
bool is_circle_invalid(int taban_kuaishu, double D, double r_hole, double R_small, double y,
                       double jiange, const cad::Point3 &center, double Ws1, double Ws2, double Wd,
                       const cad::Point3 &target_point = {0, 0, 0});

// The distance of two points over all three coordinates.
double calculate_distance(const cad::Point3 &point1, const cad::Point3 &point2);

} // namespace kolmira::tray
