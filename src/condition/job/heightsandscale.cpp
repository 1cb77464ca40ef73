// SPDX-License-Identifier: GPL-3.0-or-later
// Column heights, the sheet scale and the final reduction to the sheet.
#include "steps.h"

#include "condition/check/sheetscale.h"
#include "condition/drawing/drawingerror.h"

#include "cad/caderror.h"

#include <QSet>

#include <algorithm>

namespace kolmira::condition {

void setHeightsAndScale(DrawingContext &ctx)
{
    ctx.heights = columnHeights(ctx.p);
    const ScaleChoice choice = choose_scfactor(ctx.p.sheet_size, ctx.heights.H_TOTAL);
    if (!choice.ok())
        throw DrawingError(choice.problem);
    ctx.SCfactor = std::max(choice.factor, ctx.smallestFactor);
    // Before any dimension is drawn: every dimension takes the active style.
    ctx.doc.setActiveDimStyle(ctx.doc.dimStyles().item(dimensionStyleName(ctx.SCfactor)));
    ctx.delta_y_mlead = delta_y_mlead(ctx.p.sheet_size);
}

QList<cad::Entity *> drawTitleBlock(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    QSet<const cad::Entity *> before;
    for (cad::Entity *entity : ctx.model_space.entities())
        before.insert(entity);
    set_tukuang_rep(ctx.model_space, ctx.doc,
                    {.SCfactor = ctx.SCfactor,
                     .sheet_size = p.sheet_size,
                     .H_Cylinder = h.H_Cylinder,
                     .Ha = p.Ha,
                     .H1 = p.H1,
                     .H_TOTAL = h.H_TOTAL,
                     .N_RENKONG = p.N_RENKONG,
                     .nozzles = p.nozzles,
                     .D = p.D});
    QList<cad::Entity *> frame;
    for (cad::Entity *entity : ctx.model_space.entities())
        if (!before.contains(entity))
            frame << entity;
    return frame;
}

void cad_scaling(cad::Block &model_space, int SCfactor, const cad::Point3 &base_point)
{
    if (SCfactor <= 0)
        throw DrawingError(QStringLiteral("绘图比例无效: 1:") + QString::number(SCfactor));
    const double factor = 1.0 / SCfactor;
    for (cad::Entity *entity : model_space.entities()) {
        if (entity->objectId() != 0)
            entity->scaleEntity(base_point, factor);
    }
}

} // namespace kolmira::condition
