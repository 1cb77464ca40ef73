// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include <numbers>

namespace kolmira::condition {

using cad::Point3;

// Draws the bottom outlet as two parallel walls: a straight leg down, a quarter bend and a level
// leg to the skirt. The start height is computed first, so a pipe wider than the head fails before
// anything is drawn. Every later y is lowered by head_th2, which starts the pipe below the head's
// wall.
void draw_bottom_circ_pipe(double N1_DO, cad::Block &model_space, double R, double H_Cylinder,
                           double h1, double skirt_th, double head_th2)
{
    constexpr double pi = std::numbers::pi;

    const double r = N1_DO / 2;
    const double down_len = R / 2;
    // Where the pipe's walls meet the lower head's inner contour.
    const double rise = 0.5 * draw::root(R * R - r * r, "塔釜出料管 N1 与下封头的交点");
    const double y0 = -H_Cylinder - h1 - rise;
    const Point3 pos{0.0, y0, 0};
    // The bend's centre, level with the lower end of the vertical leg.
    const Point3 cc{R / 2, (-H_Cylinder - h1 - rise - R / 2) - head_th2, 0.0};

    draw::line(model_space, Point3{pos.x - r, y0 - head_th2, 0},
               Point3{pos.x - r, y0 - down_len - head_th2, 0});
    draw::line(model_space, Point3{pos.x + r, y0 - head_th2, 0},
               Point3{pos.x + r, y0 - down_len - head_th2, 0});
    // The centre lies R / 2 to the right of the pipe's axis, so the smaller arc continues the
    // right wall and the larger one the left. The inner radius R / 2 - r needs a pipe narrower
    // than R: with the numbers above the radii are 110 and 390.
    draw::arc(model_space, cc, R / 2 - r, pi, pi * 6 / 4);
    draw::arc(model_space, cc, R / 2 + r, pi, pi * 6 / 4);
    // The inner arc ends R / 2 - r below its centre, which is R - r below y0 - head_th2; the lower
    // wall follows N1_DO further down.
    draw::line(model_space, Point3{pos.x + R / 2, y0 - (R - r) - head_th2, 0},
               Point3{pos.x + R + skirt_th, y0 - (R - r) - head_th2, 0});
    draw::line(model_space, Point3{pos.x + R / 2, y0 - (R - r) - N1_DO - head_th2, 0},
               Point3{pos.x + R + skirt_th, y0 - (R - r) - N1_DO - head_th2, 0});
}

} // namespace kolmira::condition
