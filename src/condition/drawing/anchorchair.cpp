// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include "drafting/annotations.h"

namespace kolmira::condition {

using cad::Point3;

// Computes the side view of one anchor-bolt chair as plain point pairs, which draw_anchor_bolt
// then puts into the model space. Each x is given as a distance u outward from the skirt and
// mirrored by X, so one set of formulas serves both sides. Heights start at the ring's upper face,
// by, but A counts from its underside, tb lower: with A = 300, tb = 20 and tc = 30 the top plate
// lies between by + 250 and by + 280.
AnchorChairLines anchor_chair_lines(const Point3 &base_pt, const QString &direction,
                                    const AnchorBoltRecord &anchor_bolt_size, double Ts, double tb)
{
    const double direction_factor = direction == u"left" ? 1 : -1;
    const double bx = base_pt.x;
    const double by = base_pt.y;
    // The x of a point u outward from the skirt's outer surface.
    const auto X = [&](double u) { return bx - direction_factor * u; };

    const double A = anchor_bolt_size.A;
    const double B = anchor_bolt_size.B;
    const double C = anchor_bolt_size.C;
    const double D = anchor_bolt_size.D;
    const double tc = anchor_bolt_size.tc;
    const double tz = anchor_bolt_size.tz;
    const double d2 = anchor_bolt_size.d2;
    const double d3 = anchor_bolt_size.d3;
    const double l4 = anchor_bolt_size.l4;

    AnchorChairLines lines;
    const auto line = [&](Point3 a, Point3 b) { lines.outline.emplace_back(a, b); };
    line(Point3{bx, by, 0}, Point3{X((D - Ts) / 2), by, 0});
    line(Point3{bx, by + A - tb - tc, 0}, Point3{X(B + C), by + A - tb - tc, 0});
    // The sloping outer edge, from the end of the foot line up to the lower outer corner of the
    // top plate.
    line(Point3{X((D - Ts) / 2), by, 0}, Point3{X(B + C), by + A - tb - tc, 0});
    line(Point3{bx, by + A - tb, 0}, Point3{X(B + C), by + A - tb, 0});
    line(Point3{X(B + C), by + A - tb - tc, 0}, Point3{X(B + C), by + A - tb, 0});
    // The hole in the top plate, d3 wide around the bolt axis at u = B; the smaller plate above it
    // is centred on the same axis.
    line(Point3{X(B - d3 / 2), by + A - tb - tc, 0}, Point3{X(B - d3 / 2), by + A - tb, 0});
    line(Point3{X(B + d3 / 2), by + A - tb - tc, 0}, Point3{X(B + d3 / 2), by + A - tb, 0});
    line(Point3{X(B - l4 / 2), by + A - tb, 0}, Point3{X(B - l4 / 2), by + A - tb + tz, 0});
    line(Point3{X(B - l4 / 2), by + A - tb + tz, 0}, Point3{X(B + l4 / 2), by + A - tb + tz, 0});
    line(Point3{X(B + l4 / 2), by + A - tb + tz, 0}, Point3{X(B + l4 / 2), by + A - tb, 0});
    line(Point3{X(B - d2 / 2), by + A - tb, 0}, Point3{X(B - d2 / 2), by + A - tb + tz, 0});
    line(Point3{X(B + d2 / 2), by + A - tb, 0}, Point3{X(B + d2 / 2), by + A - tb + tz, 0});
    // Runs 50 past the upper plate and 50 past the ring's underside, so it crosses the whole
    // joint.
    lines.centre = {Point3{X(B), by + A - tb + tz + 50, 0}, Point3{X(B), by - tb - 50, 0}};
    return lines;
}

// Takes its geometry from anchor_chair_lines alone, so other users of those lines see what is
// drawn. Ts and tb should be the values given to draw_basic_ring_plate, or chair and ring do not
// meet.
void draw_anchor_bolt(cad::Block &model_space, const Point3 &base_pt, const QString &direction,
                      const AnchorBoltRecord &anchor_bolt_size, double Ts, double tb)
{
    const AnchorChairLines lines = anchor_chair_lines(base_pt, direction, anchor_bolt_size, Ts, tb);
    for (const auto &[a, b] : lines.outline)
        draw::line(model_space, a, b);
    drafting::draw_centerline(model_space, lines.centre.first, lines.centre.second);
}

} // namespace kolmira::condition
