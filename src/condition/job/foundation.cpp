// SPDX-License-Identifier: GPL-3.0-or-later
// Overall dimensions, anchor-bolt chairs, base ring, drain port and davit.
#include "steps.h"

#include "condition/drawing/annotations.h"
#include "condition/drawing/column.h"
#include "condition/drawing/davit.h"

namespace kolmira::condition {

using cad::Point3;

void drawOverallAndFoundation(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    cad::Block &ms = ctx.model_space;
    const double R = ctx.heights.R;
    const double Hc = ctx.heights.H_Cylinder;
    const double foot = -Hc - p.Ha;

    draw_annotation(ms, Point3{0.0, p.H1, 0.0}, Point3{0.0, 0.0, 0.0},
                    Point3{R + 1000.0, p.H1 / 2, 0.0});
    draw_annotation(ms, Point3{R, 0.0, 0.0}, Point3{R, -p.HD, 0.0},
                    Point3{R + 1000.0, -0.5 * p.HD, 0.0});
    draw_annotation(ms, Point3{R, -Hc, 0.0}, Point3{R, -Hc + p.HW, 0.0},
                    Point3{R + 1000.0, -Hc + p.HW / 2, 0.0});
    draw_annotation(ms, Point3{0.0, -Hc, 0.0}, Point3{0.0, -Hc - p.H1, 0.0},
                    Point3{R + 1000.0, -Hc - p.H1 / 2, 0.0});
    draw_annotation(ms, Point3{0.0, -Hc, 0.0}, Point3{0.0, foot, 0.0},
                    Point3{R + 1000.0, -Hc - p.Ha / 2, 0.0});
    draw_annotation(ms, Point3{-R, foot, 0.0}, Point3{R, foot, 0.0}, Point3{0.0, foot - 300, 0.0});
    draw_annotation(ms, Point3{0.0, p.H1, 0.0}, Point3{0.0, foot, 0.0},
                    Point3{R + 1350.0, p.H1 / 2, 0.0});

    ctx.ts = p.bhsj.skirt_th();
    ctx.tb = 50;
    ctx.bolt_size = get_anchor_bolt_size(p.anchor_bolt_spec);

    draw_anchor_bolt(ms, Point3{-R - ctx.ts, foot, 0.0}, QStringLiteral("left"), ctx.bolt_size,
                     ctx.ts, ctx.tb);
    draw_anchor_bolt(ms, Point3{R + ctx.ts, foot, 0.0}, QStringLiteral("right"), ctx.bolt_size,
                     ctx.ts, ctx.tb);
    draw_basic_ring_plate(ms, R, Hc, p.Ha, ctx.bolt_size, ctx.ts, ctx.tb);
    draw_drain_port(ms, Hc, p.Ha);
}

void drawDavitStep(DrawingContext &ctx)
{
    if (ctx.p.checkBox_IF_noDZ_isChecked)
        return;
    draw_david(ctx.doc, ctx.model_space, ctx.heights.R, ctx.p.david_size, ctx.p.bhsj);
}

} // namespace kolmira::condition
