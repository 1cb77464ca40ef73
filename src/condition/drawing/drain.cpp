// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include <numbers>

namespace kolmira::condition {

using cad::Point3;

void draw_drain_port(cad::Block &model_space, double H_Cylinder, double Ha)
{
    // A fixed opening, 50 wide with a half-circle top; the skirt's foot line
    // closes it below.
    constexpr double halfWidth = drainHalfWidth;
    constexpr double sideHeight = drainSideHeight;
    draw::line(model_space, Point3{-halfWidth, -H_Cylinder - Ha, 0},
               Point3{-halfWidth, -H_Cylinder - Ha + sideHeight, 0});
    draw::line(model_space, Point3{halfWidth, -H_Cylinder - Ha, 0},
               Point3{halfWidth, -H_Cylinder - Ha + sideHeight, 0});
    draw::arc(model_space, Point3{0, -H_Cylinder - Ha + sideHeight, 0}, halfWidth, 0,
              std::numbers::pi);
}

} // namespace kolmira::condition
