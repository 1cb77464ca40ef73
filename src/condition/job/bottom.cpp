// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom section: its manholes, the heads, the skirt, the nozzles and
// the column's centre line.
#include "steps.h"

#include "condition/drawing/column.h"
#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include <algorithm>
#include <cmath>

namespace kolmira::condition {

using cad::Point3;

namespace {

// Below the bent outlet when the skirt has room for the manhole there,
// else beside the outlet's vertical leg, on the other side of the axis.
Point3 skirtManholeCentre(const DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const double R = ctx.heights.R;
    const double Hc = ctx.heights.H_Cylinder;
    const double rm = p.R_RENKONG;
    const double r = p.N(1).DO / 2;
    const double th2 = p.bhsj.head_th2();
    constexpr double clearance = 50;
    const double foot = -Hc - p.Ha;
    const double ringTop = foot + baseRingThickness;
    const double outletAxis = -Hc - p.h1 - 0.5 * draw::root(R * R - r * r, "接管N1") - R - th2;
    const double outletBottom = outletAxis - r;
    const Point3 middle{0.0, -Hc - p.Ha / 2, 0.0};
    // Below the outlet, the manhole's call-out meets its circle up on the
    // left; on a small scale that may lie nearer the drain's (on the axis
    // at the foot) than the call-outs' tips stand apart, and the manhole
    // goes beside the leg instead where it can.
    const Point3 drainTip = drainCalloutTip(ctx);
    const double SC = std::max(ctx.SCfactor, 1);
    const double apart = calloutTipSpacing * SC;
    // Nor may the drain's tip touch the manhole's circle, on which it would
    // read as pointing at the manhole.
    const double offLine = calloutOffOtherParts * SC;
    const auto tipClear = [&](const Point3 &c) {
        return std::hypot(c.x - rm / 2 - drainTip.x, c.y + rm * std::sqrt(3.0) / 2 - drainTip.y)
                   >= apart
               && std::abs(std::hypot(c.x - drainTip.x, c.y - drainTip.y) - rm) >= offLine;
    };
    const bool below = outletBottom - ringTop >= 2 * (rm + clearance);
    const Point3 underOutlet{0.0, std::min(middle.y, (outletBottom + ringTop) / 2), 0.0};
    if (below && tipClear(underOutlet))
        return underOutlet;
    const Point3 fallback = below ? underOutlet : middle;
    // Left of the leg: as far from the axis as the skirt allows.
    const double x = -std::max(r + clearance + rm, (R + r) / 2);
    if (-x + rm > R - clearance)
        return fallback;
    // The lower head's outer contour above the circle's inner edge.
    const double inner = std::max(0.0, -x - rm);
    const double b = R / 2 + th2;
    const double a = R + th2;
    const double headBottom = -Hc - p.h1
                              - b * std::sqrt(std::max(0.0, 1 - (inner / a) * (inner / a)));
    const double top = headBottom - clearance;
    const double bottom = ringTop + clearance;
    if (top - bottom < 2 * rm)
        return fallback;
    return {x, (top + bottom) / 2, 0.0};
}

} // namespace

void drawBottomSection(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    cad::Block &model_space = ctx.model_space;
    const double R = h.R;
    const double H_Cylinder = h.H_Cylinder;
    // Walls that are not shown read as 0.
    const double cylinder_th = p.bhsj.cylinder_th();
    const double head_th1 = p.bhsj.head_th1();
    const double head_th2 = p.bhsj.head_th2();
    const double skirt_th = p.bhsj.skirt_th();

    // The bottom space's manhole, then the skirt's, clear of the bent outlet.
    ctx.parts << manholeMark(model_space, -H_Cylinder + p.HW / 2, p.R_RENKONG, ctx.RK_bianhao++,
                             true);
    ctx.skirtManhole = skirtManholeCentre(ctx);
    ctx.parts << manholeMark(model_space, ctx.skirtManhole.y, p.R_RENKONG, ctx.RK_bianhao++, true,
                             ctx.skirtManhole.x);
    draw_head(model_space, R, p.h1, H_Cylinder, p.bhsj);
    draw_skirt(model_space, R, H_Cylinder, p.Ha, p.h1, p.bhsj);

    // Where the bent bottom outlet ends and N1 begins, and where the top
    // outlet's outer wall meets the upper head.
    const double yN1 = -H_Cylinder - p.h1
                       - 0.5 * draw::root(R * R - (p.N(1).DO / 2) * (p.N(1).DO / 2), "接管N1") - R
                       - head_th2;
    const double yN4 = p.h1 + 0.5 * draw::root(R * R - (p.N(4).DO / 2) * (p.N(4).DO / 2), "接管N4");

    // 150 into the vessel, 300 out of it, on the nozzle's side; on a narrow
    // column no further in than 50 short of a manhole's circle.
    const double inward = std::clamp(R - p.R_RENKONG - 50, 0.0, 150.0);
    const auto sideNozzle = [&](double DO, double Th, double DN, double x, double y,
                                const QString &direction, const QString &tag) {
        ctx.parts << draw_tube_fl(model_space, DO, Th, DN, Point3{x, y, 0.0}, direction, tag,
                                  cylinder_th);
        const double out = x < 0 ? -1.0 : 1.0;
        drafting::draw_centerline(model_space, Point3{x - out * inward, y, 0.0},
                                  Point3{x + out * 300, y, 0.0});
    };
    const QString right = QStringLiteral("right");
    sideNozzle(p.N(3).DO, p.N(3).Th, p.N(3).DN, R, -p.HD / 2, right, QStringLiteral("N3"));
    sideNozzle(p.N(5).DO, p.N(5).Th, p.N(5).DN, -R, -H_Cylinder + p.HW / 2, QStringLiteral("left"),
               QStringLiteral("N5"));
    ctx.parts << draw_tube_fl(model_space, p.N(4).DO, p.N(4).Th, p.N(4).DN, Point3{0.0, yN4, 0.0},
                              QStringLiteral("up"), QStringLiteral("N4"), head_th1,
                              cal_offset(p.h1, R, head_th1, p.N(4).DO, p.N(4).Th));
    // The small connections have fixed sizes.
    sideNozzle(18, 2, 10, R, -p.HD / 4, right, QStringLiteral("T2"));
    sideNozzle(18, 2, 10, R, -H_Cylinder + 0.25 * p.HW, right, QStringLiteral("T1"));
    sideNozzle(34, 4, 25, R, -H_Cylinder + 0.5 * p.HW, right, QStringLiteral("L1"));

    draw_bottom_circ_pipe(p.N(1).DO, model_space, R, H_Cylinder, p.h1, skirt_th, head_th2);
    // N1 continues the bent pipe through the skirt wall.
    ctx.parts << draw_tube_fl(model_space, p.N(1).DO, p.N(1).Th, p.N(1).DN, Point3{R, yN1, 0.0},
                              right, QStringLiteral("N1"), skirt_th);
    drafting::draw_centerline(model_space, Point3{R - 150, yN1, 0.0}, Point3{R + 300, yN1, 0.0});

    drafting::draw_centerline(model_space, Point3{0.0, 1.4 * (p.H1 + 150), 0.0},
                              Point3{0.0, -h.H_TOTAL, 0.0});
}

} // namespace kolmira::condition
