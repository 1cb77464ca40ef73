// SPDX-License-Identifier: GPL-3.0-or-later
// The shell, the top manhole and the trays from the top down.
#include "steps.h"

#include "condition/drawing/column.h"
#include "drafting/annotations.h"

#include <algorithm>

namespace kolmira::condition {

using cad::Point3;

namespace {

// N2 leaves the right-hand wall at y (the left-hand one where left), its
// centre line as the other side nozzles': clear of a manhole's circle.
void drawFeedNozzle(DrawingContext &ctx, double y, bool left = false)
{
    const ConditionDiagramParams &p = ctx.p;
    const double R = ctx.heights.R;
    const double out = left ? -1.0 : 1.0;
    ctx.parts << draw_tube_fl(ctx.model_space, p.N(2).DO, p.N(2).Th, p.N(2).DN,
                              Point3{out * R, y, 0.0},
                              left ? QStringLiteral("left") : QStringLiteral("right"),
                              QStringLiteral("N2"), p.bhsj.cylinder_th());
    const double inward = std::clamp(R - p.R_RENKONG - 50, 0.0, 150.0);
    drafting::draw_centerline(ctx.model_space, Point3{out * (R - inward), y, 0.0},
                              Point3{out * (R + 300), y, 0.0});
}

} // namespace

void drawColumnStack(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    cad::Block &model_space = ctx.model_space;
    const double R = h.R;

    draw_cylinder(model_space, R, h.H_Cylinder, p.bhsj);

    // The manhole of the top space is M1 whatever the list holds.
    TaggedPart top;
    ctx.RK_bianhao = draw_top_manhole(model_space, p.HD, p.R_RENKONG, 1, &top);
    ctx.parts << top;
    // Fed on tray 1, the feed enters the top space: no tray pass holds it.
    if (h.feedNozzle && !h.feedGapLevel)
        drawFeedNozzle(ctx, h.feedNozzle->y, h.feedNozzle->left);

    const QString evenTray = QStringLiteral("偶数板");
    const QString oddTray = QStringLiteral("奇数板");
    const int lastTray = static_cast<int>(h.trays.size());
    for (const TrayPass &tray : h.trays) {
        const double yc = tray.middleBelow();
        const bool even = tray.even();
        // Even trays start at the left wall, odd ones at the right.
        const Point3 trayBase{even ? -R : R, tray.level, 0.0};
        const bool lowNumber = even && !tray.manholeBelow && tray.section != TraySection::FeedGap;
        const Point3 numberPos{trayNumberInset, tray.level + (lowNumber ? 150.0 : 165.0), 0.0};
        const QString section = tray.section == TraySection::Stripping ? QStringLiteral("2")
                                                                       : QStringLiteral("1");
        ctx.trayNumbers << draw_tb_in_cond(model_space, R, tray.level, tray.N, tray.gap, p.D,
                                           trayBase, even ? evenTray : oddTray, numberPos, p.tbcc,
                                           section);

        if (tray.manholeBelow)
            ctx.parts << manholeMark(model_space, yc, p.R_RENKONG, ctx.RK_bianhao++, true);

        if (tray.section == TraySection::FeedGap)
            drawFeedNozzle(ctx, yc);

        if (tray.N != lastTray)
            drawChainDimension(ctx, Point3{R, tray.level, 0.0},
                               Point3{R, tray.level - tray.gap, 0.0},
                               Point3{ctx.chainLineX(), yc, 0.0});
    }
}

} // namespace kolmira::condition
