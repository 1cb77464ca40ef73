// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

namespace kolmira::condition {

using cad::Point3;

// Draws the shell as a rectangle centred on x = 0, from y = 0 down to −H_Cylinder, with a second
// pair of side lines when walls are shown. The heads and the skirt start from these same end
// heights.
void draw_cylinder(cad::Block &model_space, double R, double H_Cylinder, const WallThicknesses &bhsj)
{
    // The choice hangs on the set being shown, not on its values: a shown wall of 0 still draws
    // both pairs of sides, one on the other.
    if (!bhsj.empty()) {
        // A wall: the end lines span the outer width.
        const double t = bhsj.cylinder_th();
        draw::line(model_space, Point3{-R - t, 0, 0}, Point3{R + t, 0, 0});
        draw::line(model_space, Point3{-R, 0, 0}, Point3{-R, -H_Cylinder, 0});
        draw::line(model_space, Point3{R, 0, 0}, Point3{R, -H_Cylinder, 0});
        draw::line(model_space, Point3{-R - t, -H_Cylinder, 0}, Point3{R + t, -H_Cylinder, 0});
        draw::line(model_space, Point3{-R - t, 0, 0}, Point3{-R - t, -H_Cylinder, 0});
        draw::line(model_space, Point3{R + t, 0, 0}, Point3{R + t, -H_Cylinder, 0});
        return;
    }
    // Single contour: the end lines stop at the inside radius.
    draw::line(model_space, Point3{-R, 0, 0}, Point3{R, 0, 0});
    draw::line(model_space, Point3{-R, 0, 0}, Point3{-R, -H_Cylinder, 0});
    draw::line(model_space, Point3{R, 0, 0}, Point3{R, -H_Cylinder, 0});
    draw::line(model_space, Point3{-R, -H_Cylinder, 0}, Point3{R, -H_Cylinder, 0});
}

} // namespace kolmira::condition
