// Column heights, the sheet scale and the final reduction to the sheet.
#include "drawjob.h"

#include "conditionscale.h"
#include "drawingerror.h"

#include "cad/caderror.h"

namespace kolmira::condition {

void set_heights_and_scale(DrawingContext &ctx)
{
    ctx.heights = column_heights(ctx.p);
    const ScaleChoice choice = choose_scfactor(ctx.p.sheet_size, ctx.heights.H_TOTAL);
    if (!choice.ok())
        throw DrawingError(choice.problem);
    ctx.SCfactor = choice.factor;
    // Before any dimension is drawn: every dimension takes the active style.
    ctx.doc.setActiveDimStyle(ctx.doc.dimStyles().item(dimension_style_name(ctx.SCfactor)));
    ctx.delta_y_mlead = delta_y_mlead(ctx.p.sheet_size);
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
