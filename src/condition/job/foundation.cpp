// SPDX-License-Identifier: GPL-3.0-or-later
// Overall dimensions, anchor-bolt chairs, base ring, drain port and davit.
#include "steps.h"

#include "condition/drawing/column.h"
#include "condition/drawing/davit.h"
#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include <QSet>

#include <cmath>

namespace kolmira::condition {

using cad::Point3;

namespace {

void drawShellDiameter(DrawingContext &ctx)
{
    const ColumnHeights &h = ctx.heights;
    const double R = h.R;
    // Top space by default, below the top manhole's circle.
    double y = -ctx.p.HD / 2 - ctx.p.R_RENKONG - ctx.labelHeight() * 2;
    double best = -1;
    const double middle = -h.H_Cylinder / 2;
    for (std::size_t i = 0; i + 1 < h.trays.size(); ++i) {
        const TrayPass &tray = h.trays[i];
        if (tray.manholeBelow || tray.section == TraySection::FeedGap)
            continue;
        const double distance = std::abs(tray.middleBelow() - middle);
        if (best < 0 || distance < best) {
            best = distance;
            // Below the middle of the space, clear of the next tray's number.
            y = tray.level - tray.gap * 0.4;
        }
    }
    cad::AlignedDimension *dim = ctx.model_space.addDimAligned(Point3{-R, y, 0.0},
                                                               Point3{R, y, 0.0},
                                                               Point3{0.0, y, 0.0});
    dim->setLayer(QStringLiteral("标注"));
    dim->setTextOverride(QStringLiteral("∅<>"));
    ctx.shellDiameter = dim;
}

} // namespace

void drawOverallAndFoundation(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    cad::Block &ms = ctx.model_space;
    const double R = ctx.heights.R;
    const double Hc = ctx.heights.H_Cylinder;
    const double foot = -Hc - p.Ha;

    drawChainDimension(ctx, Point3{0.0, p.H1, 0.0}, Point3{0.0, 0.0, 0.0},
                       Point3{R + 1000.0, p.H1 / 2, 0.0});
    drawChainDimension(ctx, Point3{R, 0.0, 0.0}, Point3{R, -p.HD, 0.0},
                       Point3{R + 1000.0, -0.5 * p.HD, 0.0});
    drawChainDimension(ctx, Point3{R, -Hc, 0.0}, Point3{R, -Hc + p.HW, 0.0},
                       Point3{R + 1000.0, -Hc + p.HW / 2, 0.0});
    // One chain from the top of the upper head to the skirt foot: the lower
    // head's depth, then the skirt below the head, so that the chain adds up
    // to the overall height beside it.
    drawChainDimension(ctx, Point3{0.0, -Hc, 0.0}, Point3{0.0, -Hc - p.H1, 0.0},
                       Point3{R + 1000.0, -Hc - p.H1 / 2, 0.0});
    drawChainDimension(ctx, Point3{0.0, -Hc - p.H1, 0.0}, Point3{0.0, foot, 0.0},
                       Point3{R + 1000.0, (-Hc - p.H1 + foot) / 2, 0.0});
    // The skirt's own height on the other side, from the tangent line,
    // between the skirt and the call-outs of that side.
    ctx.skirtHeight = ms.addDimAligned(Point3{-R, -Hc, 0.0}, Point3{-R, foot, 0.0},
                                       Point3{-R - 400.0, -Hc - p.Ha / 2, 0.0});
    ctx.skirtHeight->setLayer(draw::dimensionLayer());
    ctx.overallHeight = ms.addDimAligned(Point3{0.0, p.H1, 0.0}, Point3{0.0, foot, 0.0},
                                         Point3{ctx.overallLineX(), p.H1 / 2, 0.0});
    ctx.overallHeight->setLayer(draw::dimensionLayer());
    // The column's diameter across the shell, in the tray space nearest the
    // middle that holds no manhole and no feed nozzle.
    drawShellDiameter(ctx);

    ctx.ts = p.bhsj.skirt_th();
    ctx.tb = baseRingThickness;
    ctx.bolt_size = get_anchor_bolt_size(p.anchor_bolt_spec);

    // The base ring lies on the skirt foot, where the overall height ends; the
    // chairs stand on the ring.
    const double ringTop = foot + ctx.tb;
    draw_anchor_bolt(ms, Point3{-R - ctx.ts, ringTop, 0.0}, QStringLiteral("left"), ctx.bolt_size,
                     ctx.ts, ctx.tb);
    draw_anchor_bolt(ms, Point3{R + ctx.ts, ringTop, 0.0}, QStringLiteral("right"), ctx.bolt_size,
                     ctx.ts, ctx.tb);
    draw_basic_ring_plate(ms, R, Hc, p.Ha - ctx.tb, ctx.bolt_size, ctx.ts, ctx.tb);
    draw_drain_port(ms, Hc, p.Ha);
}

void drawDavitStep(DrawingContext &ctx)
{
    if (ctx.p.checkBox_IF_noDZ_isChecked)
        return;
    QSet<const cad::Entity *> before;
    for (const cad::Entity *entity : ctx.model_space.entities())
        before.insert(entity);
    draw_david(ctx.doc, ctx.model_space, ctx.heights.R, ctx.p.david_size, ctx.p.bhsj);
    for (const cad::Entity *entity : ctx.model_space.entities())
        if (!before.contains(entity))
            ctx.davit.insert(entity);
}

} // namespace kolmira::condition
