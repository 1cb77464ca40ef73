// SPDX-License-Identifier: GPL-3.0-or-later
#include "scaling.h"

#include "drawingerror.h"

namespace kolmira::tray {

// Shrinks what model space holds at the moment of the call, so entities added afterwards must
// already be at sheet size.
void tb_cad_scaling(cad::Block &model_space, int SCfactor, const cad::Point3 &base_point)
{
    if (SCfactor < 1)
        throw DrawingError(QStringLiteral("绘图比例无效: 1:") + QString::number(SCfactor));
    // The 1.0 keeps this a floating-point division; in integers 1 / 6 would be 0.
    const double factor = 1.0 / SCfactor;
    for (cad::Entity *entity : model_space.entities()) {
        if (entity->objectId() != 0)
            entity->scaleEntity(base_point, factor);
    }
}

} // namespace kolmira::tray
