// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include "drafting/annotations.h"

#include "condition/check/exhaustholes.h"

namespace kolmira::condition {

using cad::Point3;

// Draws the skirt from the shell's lower end down by Ha, either as a single contour or as a wall
// with an exhaust hole on each side. With walls, the inner faces begin on the lower head's outer
// ellipse, and that starting height also fixes where the holes lie.
void draw_skirt(cad::Block &model_space, double R, double H_Cylinder, double Ha, double h1,
                const WallThicknesses &bhsj)
{
    // Without walls there are no holes either, so the hole table is not consulted.
    if (bhsj.empty()) {
        draw::line(model_space, Point3{-R, -H_Cylinder, 0}, Point3{-R, -H_Cylinder - Ha, 0});
        draw::line(model_space, Point3{R, -H_Cylinder, 0}, Point3{R, -H_Cylinder - Ha, 0});
        draw::line(model_space, Point3{R, -H_Cylinder - Ha, 0}, Point3{-R, -H_Cylinder - Ha, 0});
        return;
    }

    const double skirt_th = bhsj.skirt_th();
    // Outer faces and the foot line.
    draw::line(model_space, Point3{-R - skirt_th, -H_Cylinder, 0},
               Point3{-R - skirt_th, -H_Cylinder - Ha, 0});
    draw::line(model_space, Point3{R + skirt_th, -H_Cylinder, 0},
               Point3{R + skirt_th, -H_Cylinder - Ha, 0});
    draw::line(model_space, Point3{R + skirt_th, -H_Cylinder - Ha, 0},
               Point3{-R - skirt_th, -H_Cylinder - Ha, 0});

    // The inner faces start where x = −R meets the lower head's outer
    // contour (its lower branch).
    const double head_th2 = bhsj.head_th2();
    const double xc = 0;
    // The ellipse is centred at the end of the head's straight flange, h1 below the shell.
    const double yc = -H_Cylinder - h1;
    const double a = R / 2 + head_th2;
    const double b = R + head_th2;
    const double x = -R;
    if (!(b != 0.0))
        throw DrawingError(QStringLiteral("下封头外轮廓的半轴为零，无法确定裙座内壁的起点"));
    // With R 1000 and head_th2 10, a is 510 and b 1010; the root of 20100 is about 141.8, so the
    // face starts about 71.6 below yc. The minus picks the lower branch, and by symmetry the
    // height serves both sides. A head_th2 of 0 gives exactly yc.
    const double y_top_sk = yc
                            - (a / b)
                                  * draw::root(b * b - (x - xc) * (x - xc),
                                               "裙座内壁与下封头外轮廓的交点");
    draw::line(model_space, Point3{-R, y_top_sk, 0}, Point3{-R, -H_Cylinder - Ha, 0});
    draw::line(model_space, Point3{R, y_top_sk, 0}, Point3{R, -H_Cylinder - Ha, 0});

    // The hole class by the diameter 2R; the labels are not the bounds.
    std::u16string_view key;
    // The bounds are inclusive: 1200 still takes the first class, 1300 already the second, and
    // anything above 2400 the last.
    if (2 * R <= 1200)
        key = u"600-1200";
    else if (2 * R <= 2400)
        key = u"1400-2400";
    else
        key = u"2500";
    const std::optional<ExhaustHoleSpec> hole = exhaustHole(key);
    // The skirt's outline is already drawn when this throws, and it stays in the drawing.
    if (!hole)
        throw DrawingError(QStringLiteral("排气孔表中没有 %1").arg(QStringView(key)));
    const ExhaustHoleSpec &spec = *hole;
    const double d = spec.d;
    const double H = spec.H;

    // The hole shows as two edges across the wall, its centre H below the inner face's start. With
    // H 140 and d 100 they lie 90 and 190 below it.
    draw::line(model_space, Point3{-R, y_top_sk - H + d / 2, 0},
               Point3{-R - skirt_th, y_top_sk - H + d / 2, 0});
    draw::line(model_space, Point3{-R, y_top_sk - H - d / 2, 0},
               Point3{-R - skirt_th, y_top_sk - H - d / 2, 0});
    // The centre line runs 50 past both faces of the wall.
    drafting::draw_centerline(model_space, Point3{-R + 50, y_top_sk - H, 0},
                              Point3{-R - skirt_th - 50, y_top_sk - H, 0});
    draw::line(model_space, Point3{R, y_top_sk - H + d / 2, 0},
               Point3{R + skirt_th, y_top_sk - H + d / 2, 0});
    draw::line(model_space, Point3{R, y_top_sk - H - d / 2, 0},
               Point3{R + skirt_th, y_top_sk - H - d / 2, 0});
    drafting::draw_centerline(model_space, Point3{R - 50, y_top_sk - H, 0},
                              Point3{R + skirt_th + 50, y_top_sk - H, 0});
}

} // namespace kolmira::condition
