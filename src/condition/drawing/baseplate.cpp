// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

namespace kolmira::condition {

using cad::Point3;

// Draws the base ring in section on both sides of the axis, from the skirt's foot down by tb, with
// seven separate lines. The outer ends lie (D - ts) / 2 beyond the skirt's outer face: R = 1000,
// ts = 10 and D = 160 give x = ±1085, which is where the foot line of an anchor chair placed at R
// + ts ends. No line is drawn along the upper face here.
void draw_basic_ring_plate(cad::Block &model_space, double R, double H_Cylinder, double Ha,
                           const AnchorBoltRecord &anchor_bolt_size, double ts, double tb)
{
    // The record's D, not the column's diameter.
    const double D = anchor_bolt_size.D;
    const double G = anchor_bolt_size.G;
    const double top = -H_Cylinder - Ha;
    const double bottom = -H_Cylinder - Ha - tb;

    draw::line(model_space, Point3{-R - (D - ts) / 2 - ts, top, 0},
               Point3{-R - (D - ts) / 2 - ts, bottom, 0});
    draw::line(model_space, Point3{R + (D - ts) / 2 + ts, top, 0},
               Point3{R + (D - ts) / 2 + ts, bottom, 0});
    // One line closes the underside across the full width, from outer edge to outer edge.
    draw::line(model_space, Point3{-R - (D - ts) / 2 - ts, bottom, 0},
               Point3{R + (D - ts) / 2 + ts, bottom, 0});
    draw::line(model_space, Point3{-R + (D - ts) / 2 + ts, top, 0},
               Point3{-R + (D - ts) / 2 + ts, bottom, 0});
    draw::line(model_space, Point3{R - (D - ts) / 2 - ts, top, 0},
               Point3{R - (D - ts) / 2 - ts, bottom, 0});
    // These last two lines lie G inward from the outer edges; with the numbers above and G = 70
    // they stand at x = ±1015.
    draw::line(model_space, Point3{-R - ts - (D - ts) / 2 + G, top, 0},
               Point3{-R - ts - (D - ts) / 2 + G, bottom, 0});
    draw::line(model_space, Point3{R + ts + (D - ts) / 2 - G, top, 0},
               Point3{R + ts + (D - ts) / 2 - G, bottom, 0});
}

} // namespace kolmira::condition
