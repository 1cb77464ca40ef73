// SPDX-License-Identifier: GPL-3.0-or-later
#include "davit.h"

#include "entities.h"

#include "drafting/annotations.h"

#include <numbers>

namespace kolmira::condition {

using cad::Point3;

// Draws the davit on the column's left side in elevation, working from the guide support down to
// the foot, then up over the bend to the arm, and ending with the small fittings. All parts hang
// on three coordinates: x0 on the shell's contour, y0 at the reference level and xa on the davit's
// axis, with x growing towards the column. The blocks recompute shared levels for themselves, so a
// changed formula has to be changed in each block that uses it. Their order matters for C: the
// lifting eye sets it, the dimension of L reads it, and the side loop and the pin then overwrite
// it.
void draw_david(cad::Document & /*doc*/, cad::Block &model_space, double R,
                const DavitRecord &david, const WallThicknesses &bhsj)
{
    constexpr double pi = std::numbers::pi;
    const DavitRecord &d = david;
    cad::Block &ms = model_space;
    // Wraps draw::line so that the blocks below can work in plain x and y; lines go to the outline
    // layer unless another is named.
    const auto line = [&ms](double x1, double y1, double x2, double y2,
                            const QString &layer = draw::outlineLayer()) {
        draw::line(ms, Point3{x1, y1, 0}, Point3{x2, y2, 0}, layer);
    };

    // Frame: how far the guide plate reaches beyond the collar's far side,
    // and the reference point on the shell's outer contour, l below the
    // upper tangent line.
    const double left_len_daoxiangban = d.A17 - d.e - d.A5 / 2;
    // Without wall thicknesses the shell is a single contour at -R; with them the davit has to
    // start from the outer face, or its pads would lie inside the wall.
    const double x0 = bhsj.empty() ? -R : -R - bhsj.cylinder_th();
    const double y0 = -d.l;
    const double xa = x0 - d.e; // the davit's axis

    // Upper guide support: wall pad, gusset, guide plate, dimension of H.
    {
        // A4 cancels out: the collar's lower end is 50 - A6 below the guide plate's upper face,
        // whatever the plate's thickness. With A6 = 20 the collar stands 20 above that face and
        // reaches 30 below it, 50 in all.
        const double y_collar_bottom = y0 - d.A3 - d.A4 - ((50 - d.A6) - d.A4);
        // Works out as x0 - A17, so the guide plate ends as far from the shell as the support
        // plate at the foot. With A17 = 500, e = 300 and A5 = 200 the overhang is 100, and 300 +
        // 100 + 100 gives 500 again.
        const double xg = xa - d.A5 / 2 - left_len_daoxiangban;
        line(x0, y0, x0 - d.A1, y0);
        line(x0, y0 - d.A2, x0 - d.A1, y0 - d.A2);
        line(x0 - d.A1, y0, x0 - d.A1, y0 - d.A2);
        // The gusset's sloping edge, from the collar's lower corner on the column side to a point
        // A12 above the pad's lower end.
        line(xa + d.A5 / 2, y_collar_bottom, x0 - d.A1, y0 - d.A2 + d.A12);
        line(x0 - d.A1, y0 - d.A3, xg, y0 - d.A3);
        // H is measured from the guide plate's upper face down to the support level, which is why
        // the second point lies exactly H lower.
        drafting::draw_dimrotatedannotation(ms, Point3{xg, y0 - d.A3, 0},
                                            Point3{xg, y0 - d.A3 - d.H, 0},
                                            Point3{xg - 0.8 * d.OD, y0 - d.A3 - d.H / 2, 0},
                                            pi / 2);
        line(x0 - d.A1, y0 - d.A3 - d.A4, xg, y0 - d.A3 - d.A4);
        line(xg, y0 - d.A3, xg, y0 - d.A3 - d.A4);
    }

    // Collar, pipe below it, stop ring.
    {
        const double y_collar = y0 - d.A3 + d.A6;
        const double y_collar_bottom = y0 - d.A3 - d.A4 - (50 - d.A6 - d.A4);
        // The lower end of the full-width pipe, A10 above the support level. The next block
        // computes the same height for the closing line, and the two must agree.
        const double yp = y0 - d.A3 - d.H + d.A10;
        // The collar's sides are drawn in two pieces that leave out the height of the guide plate,
        // where the plate hides them.
        line(xa + d.A5 / 2, y0 - d.A3, xa + d.A5 / 2, y_collar);
        line(xa - d.A5 / 2, y0 - d.A3, xa - d.A5 / 2, y_collar);
        line(xa + d.A5 / 2, y_collar, xa - d.A5 / 2, y_collar);
        line(xa + d.A5 / 2, y0 - d.A3 - d.A4, xa + d.A5 / 2, y_collar_bottom);
        line(xa - d.A5 / 2, y0 - d.A3 - d.A4, xa - d.A5 / 2, y_collar_bottom);
        line(xa + d.A5 / 2, y_collar_bottom, xa - d.A5 / 2, y_collar_bottom);
        line(xa + d.OD / 2, y_collar_bottom, xa + d.OD / 2, yp);
        line(xa - d.OD / 2, y_collar_bottom, xa - d.OD / 2, yp);
        // The stop ring starts 10 below the collar, is 10 thick and projects 15 from the pipe;
        // these sizes are fixed and do not follow the record.
        line(xa + d.OD / 2, y_collar_bottom - 10, xa + d.OD / 2 + 15, y_collar_bottom - 10);
        line(xa + d.OD / 2, y_collar_bottom - 10 - 10, xa + d.OD / 2 + 15,
             y_collar_bottom - 10 - 10);
        line(xa + d.OD / 2 + 15, y_collar_bottom - 10, xa + d.OD / 2 + 15,
             y_collar_bottom - 10 - 10);
        line(xa - d.OD / 2, y_collar_bottom - 10, xa - d.OD / 2 - 15, y_collar_bottom - 10);
        line(xa - d.OD / 2, y_collar_bottom - 10 - 10, xa - d.OD / 2 - 15,
             y_collar_bottom - 10 - 10);
        line(xa - d.OD / 2 - 15, y_collar_bottom - 10, xa - d.OD / 2 - 15,
             y_collar_bottom - 10 - 10);
    }

    // Pipe foot, neck and the lower support.
    {
        const double y_support = y0 - d.A3 - d.H;
        const double yp = y_support + d.A10;
        // A8 is the whole length below the pipe's end and A9 the neck's share of it, so the taper
        // takes up A8 - A9.
        const double y_shoulder = yp - (d.A8 - d.A9);
        const double y_foot = yp - d.A8;
        line(xa - d.OD / 2, yp, xa + d.OD / 2, yp);
        line(xa - d.OD / 2, yp, xa - d.A7 / 2, y_shoulder);
        line(xa + d.OD / 2, yp, xa + d.A7 / 2, y_shoulder);
        line(xa - d.A7 / 2, y_shoulder, xa + d.A7 / 2, y_shoulder);
        line(xa - d.A7 / 2, y_shoulder, xa - d.A7 / 2, y_foot);
        line(xa + d.A7 / 2, y_shoulder, xa + d.A7 / 2, y_foot);
        line(xa - d.A7 / 2, y_foot, xa + d.A7 / 2, y_foot);
        line(xa - d.OD / 2 - d.A11, y_foot, xa - d.OD / 2 - d.A11, y_support);
        line(xa + d.OD / 2 + d.A11, y_foot, xa + d.OD / 2 + d.A11, y_support);
        // The wall pad starts A15 above the support level and is A14 high, so most of the
        // following heights are reckoned from y_support and not from the pad.
        line(x0, y_support + d.A15, x0 - d.A13, y_support + d.A15);
        line(x0, y_support + d.A15 - d.A14, x0 - d.A13, y_support + d.A15 - d.A14);
        line(x0 - d.A13, y_support + d.A15, x0 - d.A13, y_support + d.A15 - d.A14);
        line(x0 - d.A13, y_support, x0 - d.A17, y_support);
        line(x0 - d.A13, y_support - d.A16, x0 - d.A17, y_support - d.A16);
        line(x0 - d.A17, y_support, x0 - d.A17, y_support - d.A16);
        // Puts the lower plate's underside A19 above the pad's lower end. With A14 = 300, A15 = 50
        // and A19 = 30 the pad ends 250 below the support level and the plate 220 below it.
        const double h_xiadianban = d.A14 - d.A15 - d.A19;
        line(x0 - d.A13, y_support - h_xiadianban + d.A16, x0 - d.A18,
             y_support - h_xiadianban + d.A16);
        line(x0 - d.A13, y_support - h_xiadianban, x0 - d.A18, y_support - h_xiadianban);
        line(x0 - d.A18, y_support - h_xiadianban + d.A16, x0 - d.A18, y_support - h_xiadianban);
        // The rib between the two plates: 50 straight down from the support plate's outer end,
        // then sloping to the outer end of the lower plate.
        line(x0 - d.A17, y_support - d.A16, x0 - d.A17, y_support - d.A16 - 50);
        line(x0 - d.A17, y_support - d.A16 - 50, x0 - d.A18, y_support - h_xiadianban + d.A16);
    }

    // Upper pipe, bend and arm with its end plate.
    {
        const double y_collar = y0 - d.A3 + d.A6;
        // A6 cancels out, which leaves the arm's axis exactly L above the support level; the
        // dimension of L further down relies on this.
        const double y_arm = y_collar + (d.L - d.H - d.A6);
        // d.R is the bend's radius; the parameter R is the shell's.
        const double y_bend = y_collar + (d.L - d.H - d.A6 - d.R);
        // The arm passes the lifting eye by l, the same field that sets the reference point's
        // depth below the tangent line.
        const double x_tip = xa + d.S + d.l;
        const double y_plate = y_arm - d.OD / 2 - d.A21;
        line(xa + d.OD / 2, y_collar, xa + d.OD / 2, y_bend);
        line(xa - d.OD / 2, y_collar, xa - d.OD / 2, y_bend);
        drafting::draw_centerline(ms, Point3{xa, y_bend, 0}, Point3{xa, y0 - d.H - 60, 0});
        const Point3 center_variant{xa + d.R, y_bend, 0};
        // Both walls and the axis share one centre. At angle pi they meet the vertical pipe, at pi
        // / 2 the level arm, so the end points match the lines drawn around them.
        draw::arc(ms, center_variant, d.R - d.OD / 2, pi / 2, pi);
        draw::arc(ms, center_variant, d.R + d.OD / 2, pi / 2, pi);
        draw::arc(ms, center_variant, d.R, pi / 2, pi, draw::centreLayer());
        line(xa + d.R, y_arm + d.OD / 2, x_tip, y_arm + d.OD / 2);
        line(xa + d.R, y_arm - d.OD / 2, x_tip, y_arm - d.OD / 2);
        // The end plate closes the arm: it starts A21 below the arm's underside, is A20 high and
        // A22 thick.
        line(x_tip, y_plate, x_tip, y_plate + d.A20);
        line(x_tip + d.A22, y_plate, x_tip + d.A22, y_plate + d.A20);
        line(x_tip + d.A22, y_plate, x_tip, y_plate);
        line(x_tip, y_plate + d.A20, x_tip + d.A22, y_plate + d.A20);
    }

    // Lifting eye under the arm, S apart from the davit axis, and the
    // dimension of S. The legs are hidden (dashed) inside the arm.
    Point3 C{xa + d.S, (y0 - d.A3 + d.A6) + (d.L - d.H - d.A6 - d.OD / 2 - d.A26), 0};
    {
        const double y_bend = (y0 - d.A3 + d.A6) + (d.L - d.H - d.A6 - d.R);
        const Point3 center_variant = C;
        // The rod, A25 thick, turns through the lower half circle at the mean radius A23; its two
        // legs go up from the arc's ends.
        draw::arc(ms, center_variant, d.A23 + d.A25 / 2, pi, 2 * pi);
        draw::arc(ms, center_variant, d.A23 - d.A25 / 2, pi, 2 * pi);
        line(C.x - d.A23 - d.A25 / 2, C.y, C.x - d.A23 - d.A25 / 2, C.y + d.A26);
        line(C.x - d.A23 + d.A25 / 2, C.y, C.x - d.A23 + d.A25 / 2, C.y + d.A26);
        line(C.x + d.A23 + d.A25 / 2, C.y, C.x + d.A23 + d.A25 / 2, C.y + d.A26);
        line(C.x + d.A23 - d.A25 / 2, C.y, C.x + d.A23 - d.A25 / 2, C.y + d.A26);
        line(C.x - d.A23 - d.A25 / 2, C.y + d.A26, C.x - d.A23 - d.A25 / 2, C.y + d.A26 + d.OD,
             draw::dashedLayer());
        line(C.x - d.A23 + d.A25 / 2, C.y + d.A26, C.x - d.A23 + d.A25 / 2, C.y + d.A26 + d.OD,
             draw::dashedLayer());
        // Above the arm the legs are visible again and go on to A24 over the eye's centre, where a
        // short line closes each.
        line(C.x - d.A23 - d.A25 / 2, C.y + d.A26 + d.OD, C.x - d.A23 - d.A25 / 2, C.y + d.A24);
        line(C.x - d.A23 + d.A25 / 2, C.y + d.A26 + d.OD, C.x - d.A23 + d.A25 / 2, C.y + d.A24);
        line(C.x - d.A23 - d.A25 / 2, C.y + d.A24, C.x - d.A23 + d.A25 / 2, C.y + d.A24);
        line(C.x + d.A23 + d.A25 / 2, C.y + d.A26, C.x + d.A23 + d.A25 / 2, C.y + d.A26 + d.OD,
             draw::dashedLayer());
        line(C.x + d.A23 - d.A25 / 2, C.y + d.A26, C.x + d.A23 - d.A25 / 2, C.y + d.A26 + d.OD,
             draw::dashedLayer());
        line(C.x + d.A23 + d.A25 / 2, C.y + d.A26 + d.OD, C.x + d.A23 + d.A25 / 2, C.y + d.A24);
        line(C.x + d.A23 - d.A25 / 2, C.y + d.A26 + d.OD, C.x + d.A23 - d.A25 / 2, C.y + d.A24);
        line(C.x + d.A23 + d.A25 / 2, C.y + d.A24, C.x + d.A23 - d.A25 / 2, C.y + d.A24);
        drafting::draw_centerline(ms, Point3{C.x, C.y - 80, 0}, Point3{C.x, C.y + d.A24, 0});
        // Both measured points lie at different heights, so the angle 0 is needed to measure only
        // the horizontal distance S. The dimension line stands two pipe diameters above the arm's
        // axis.
        drafting::draw_dimrotatedannotation(ms, Point3{C.x, C.y + d.A26 + d.OD / 2, 0},
                                            Point3{xa, y_bend, 0},
                                            Point3{C.x, C.y + d.A26 + 5 * d.OD / 2, 0}, 0);
    }

    // Dimension of L, from the support level to the arm's axis; its line
    // stands 3·OD beyond the davit, reckoned from the shell radius itself.
    // Then the side loop on the pipe's column side.
    {
        const double y_support = y0 - d.A3 - d.H;
        // Reads C as the lifting eye left it: C.y + A26 + OD / 2 is the arm's axis. This call
        // therefore has to stay before C is set anew.
        drafting::draw_dimrotatedannotation(ms, Point3{xa - d.OD / 2, y_support, 0},
                                            Point3{C.x, C.y + d.A26 + d.OD / 2, 0},
                                            Point3{-R - d.e - 3 * d.OD, C.y + d.A26 + d.OD / 2, 0},
                                            pi / 2);
        // From here C is the centre of the side loop: A28 off the pipe's wall and A29 below the
        // start of the bend.
        C = Point3{xa + d.OD / 2 + d.A28, y0 - d.A3 - d.H + d.L - d.R - d.A29, 0};
        const Point3 center_variant = C;
        // Going from 1.5 pi to 0.5 pi passes through 0, which gives the half facing the column;
        // the four lines then lead A28 back to the pipe's wall.
        draw::arc(ms, center_variant, d.A27 + d.A30 / 2, 1.5 * pi, 0.5 * pi);
        draw::arc(ms, center_variant, d.A27 - d.A30 / 2, 1.5 * pi, 0.5 * pi);
        line(C.x, C.y + d.A27 + d.A30 / 2, C.x - d.A28, C.y + d.A27 + d.A30 / 2);
        line(C.x, C.y + d.A27 - d.A30 / 2, C.x - d.A28, C.y + d.A27 - d.A30 / 2);
        line(C.x, C.y - d.A27 + d.A30 / 2, C.x - d.A28, C.y - d.A27 + d.A30 / 2);
        line(C.x, C.y - d.A27 - d.A30 / 2, C.x - d.A28, C.y - d.A27 - d.A30 / 2);
    }

    // Handle: two bars on both sides of the pipe, 800 above the reference
    // point, each projecting 70 beyond the pipe.
    {
        const double h_shouba = 800;
        const double len_waishen = 70;
        // x0 - e equals xa, so the same lengths to the left and right give bars that are
        // symmetrical about the pipe.
        const Point3 base_point{x0 - d.e, y0 + h_shouba, 0};
        const double xb = base_point.x;
        const double yb = base_point.y;
        line(xb + d.OD / 2, yb + d.A31 / 2, xb + d.OD / 2 + len_waishen, yb + d.A31 / 2);
        line(xb + d.OD / 2, yb - d.A31 / 2, xb + d.OD / 2 + len_waishen, yb - d.A31 / 2);
        line(xb + d.OD / 2 + len_waishen, yb + d.A31 / 2, xb + d.OD / 2 + len_waishen,
             yb - d.A31 / 2);
        // The second bar repeats the first, lowered by A32, so A32 is the distance between the
        // bars' axes and not the gap between them.
        line(xb + d.OD / 2, yb + d.A31 / 2 - d.A32, xb + d.OD / 2 + len_waishen,
             yb + d.A31 / 2 - d.A32);
        line(xb + d.OD / 2, yb - d.A31 / 2 - d.A32, xb + d.OD / 2 + len_waishen,
             yb - d.A31 / 2 - d.A32);
        line(xb + d.OD / 2 + len_waishen, yb + d.A31 / 2 - d.A32, xb + d.OD / 2 + len_waishen,
             yb - d.A31 / 2 - d.A32);
        line(xb - d.OD / 2, yb + d.A31 / 2, xb - d.OD / 2 - len_waishen, yb + d.A31 / 2);
        line(xb - d.OD / 2, yb - d.A31 / 2, xb - d.OD / 2 - len_waishen, yb - d.A31 / 2);
        line(xb - d.OD / 2 - len_waishen, yb + d.A31 / 2, xb - d.OD / 2 - len_waishen,
             yb - d.A31 / 2);
        line(xb - d.OD / 2, yb + d.A31 / 2 - d.A32, xb - d.OD / 2 - len_waishen,
             yb + d.A31 / 2 - d.A32);
        line(xb - d.OD / 2, yb - d.A31 / 2 - d.A32, xb - d.OD / 2 - len_waishen,
             yb - d.A31 / 2 - d.A32);
        line(xb - d.OD / 2 - len_waishen, yb + d.A31 / 2 - d.A32, xb - d.OD / 2 - len_waishen,
             yb - d.A31 / 2 - d.A32);
    }

    // Locking pin through the guide plate and two lugs on the pipe, bent
    // away from the column at the top.
    {
        const double R_shangwantou = 40;
        const double R_xiawantou = 10;
        const double th_erban = 10;
        const double len3 = 90;
        const double len2 = 50;
        // Makes the lugs end flush with the guide plate: measured from the pipe's wall, this
        // length leads to the same x as the plate's outer end.
        const double len_erban = left_len_daoxiangban + d.A5 / 2 - d.OD / 2;
        // The second lug's upper face is 200 above the pin's base point, and the bend adds 40, so
        // the level rod's axis comes to A34 above that point. With A34 = 600, len4 is 360 and 200
        // + 360 + 40 gives 600.
        const double len4 = d.A34 - 200 - R_shangwantou;
        // Makes the pin end 100 below the first lug: with A4 = 16, len1 is 24, and 10 + 24 + 16 +
        // 50 gives 100.
        const double len1 = 100 - d.A4 - len2 - R_xiawantou;
        // The bend already covers 40 of the reach, so the rod's free end lies A35 from the pin's
        // axis.
        const double len_shuipingguan = d.A35 - R_shangwantou;
        // The pin stands in the middle of the guide plate's overhang beyond the collar; its base
        // point lies len1 below the plate's underside.
        const Point3 base_point{xa - d.A5 / 2 - left_len_daoxiangban / 2, y0 - d.A3 - d.A4 - len1,
                                0};
        const double bx = base_point.x;
        const double by = base_point.y;

        // The 10 here, the 20 in the upper stretch and the 40 in the bend's arcs repeat
        // R_xiawantou, twice th_erban and R_shangwantou as plain numbers; change them together.
        draw::arc(ms, base_point, 10, pi, 2 * pi);
        line(bx - d.A33 / 2, by, bx - d.A33 / 2, by + len1);
        line(bx + d.A33 / 2, by, bx + d.A33 / 2, by + len1);
        // The pin's sides are interrupted where the guide plate and the lugs cover them, so each
        // stretch starts at the upper face of the part below it.
        line(bx - d.A33 / 2, by + len1 + d.A4, bx - d.A33 / 2, by + len1 + len2 + d.A4);
        line(bx + d.A33 / 2, by + len1 + d.A4, bx + d.A33 / 2, by + len1 + len2 + d.A4);
        Point3 b_p{xa - d.OD / 2, by + len1 + d.A4 + len2, 0};
        line(b_p.x, b_p.y, b_p.x - len_erban, b_p.y);
        line(b_p.x, b_p.y + th_erban, b_p.x - len_erban, b_p.y + th_erban);
        line(b_p.x - len_erban, b_p.y, b_p.x - len_erban, b_p.y + th_erban);
        line(bx - d.A33 / 2, by + len1 + len2 + d.A4 + th_erban, bx - d.A33 / 2,
             by + len1 + len2 + d.A4 + th_erban + len3);
        line(bx + d.A33 / 2, by + len1 + len2 + d.A4 + th_erban, bx + d.A33 / 2,
             by + len1 + len2 + d.A4 + th_erban + len3);
        // b_p moves to the second lug, len3 above the upper face of the first; its length and
        // thickness are the same.
        b_p = Point3{xa - d.OD / 2, by + len1 + d.A4 + len2 + th_erban + len3, 0};
        line(b_p.x, b_p.y, b_p.x - len_erban, b_p.y);
        line(b_p.x, b_p.y + th_erban, b_p.x - len_erban, b_p.y + th_erban);
        line(b_p.x - len_erban, b_p.y, b_p.x - len_erban, b_p.y + th_erban);
        line(bx - d.A33 / 2, by + len1 + len2 + d.A4 + 20 + len3, bx - d.A33 / 2,
             by + len1 + len2 + d.A4 + 20 + len3 + len4);
        line(bx + d.A33 / 2, by + len1 + len2 + d.A4 + 20 + len3, bx + d.A33 / 2,
             by + len1 + len2 + d.A4 + 20 + len3 + len4);
        // C is reused once more, as the bend's centre: level with the top of the straight pin and
        // 40 to its left, so the quarter circle from 0 to pi / 2 turns away from the column.
        C = Point3{bx - R_shangwantou, by + len1 + len2 + d.A4 + 20 + len3 + len4, 0};
        draw::arc(ms, C, 40 + d.A33 / 2, 0, pi / 2);
        draw::arc(ms, C, 40 - d.A33 / 2, 0, pi / 2);
        // The top of the bend on the rod's axis, where the level part begins.
        const Point3 CC{C.x, C.y + R_shangwantou, 0};
        line(CC.x, CC.y + d.A33 / 2, CC.x - len_shuipingguan, CC.y + d.A33 / 2);
        line(CC.x, CC.y - d.A33 / 2, CC.x - len_shuipingguan, CC.y - d.A33 / 2);
        line(CC.x - len_shuipingguan, CC.y + d.A33 / 2, CC.x - len_shuipingguan, CC.y - d.A33 / 2);
    }
}

} // namespace kolmira::condition
