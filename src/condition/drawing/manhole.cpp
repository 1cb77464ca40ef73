// SPDX-License-Identifier: GPL-3.0-or-later
#include "column.h"
#include "entities.h"

#include "drafting/annotations.h"

namespace kolmira::condition {

using cad::Point3;

// Marks a manhole on the column as a circle with a horizontal centre line, a diameter dimension
// and an M tag. The top manhole and the bottom and skirt pair both go through this helper, and
// each drawing function returns the next free number, which the caller must pass on to keep the
// tags consecutive.
TaggedPart manholeMark(cad::Block &model_space, double y, double R_RENKONG, int k,
                       bool centreLineLeftToRight, double x)
{
    TaggedPart part;
    cad::Circle *circle = model_space.addCircle(Point3{x, y, 0.0}, R_RENKONG);
    circle->setLayer(draw::outlineLayer());
    part.circle = circle;
    // The flag only swaps start and end; the segment is the same, 300 to each side whatever the
    // radius.
    if (centreLineLeftToRight)
        drafting::draw_centerline(model_space, Point3{x - 300.0, y, 0.0}, Point3{x + 300.0, y, 0.0});
    else
        drafting::draw_centerline(model_space, Point3{x + 300.0, y, 0.0}, Point3{x - 300.0, y, 0.0});
    // "<>" stands for the measured value, so a radius of 250 reads ∅500.
    cad::AlignedDimension *diameter = model_space.addDimAligned(Point3{x - R_RENKONG, y, 0.0},
                                                                Point3{x + R_RENKONG, y, 0.0},
                                                                Point3{x, y, 0.0});
    diameter->setLayer(draw::dimensionLayer());
    diameter->setTextOverride(QStringLiteral("∅<>"));
    part.diameter = diameter;
    part.tag = draw::text(model_space, Point3{x + 50.0, y, 0.0},
                          QStringLiteral("M") + QString::number(k));
    return part;
}

int draw_top_manhole(cad::Block &model_space, double HD, double R_RENKONG, int RK_bianhao,
                     TaggedPart *drawn)
{
    const TaggedPart part = manholeMark(model_space, -HD / 2, R_RENKONG, RK_bianhao, false);
    if (drawn)
        *drawn = part;
    return RK_bianhao + 1;
}

int draw_bottom_skirt_manhole(cad::Block &model_space, double H_Cylinder, double HW,
                              double R_RENKONG, double Ha, int RK_bianhao)
{
    // With H_Cylinder 10000, HW 2000 and Ha 3000 the centres lie at y = −9000 and −11500.
    manholeMark(model_space, -H_Cylinder + HW / 2, R_RENKONG, RK_bianhao, true);
    ++RK_bianhao;
    manholeMark(model_space, -H_Cylinder - Ha / 2, R_RENKONG, RK_bianhao, true);
    ++RK_bianhao;
    return RK_bianhao;
}

} // namespace kolmira::condition
