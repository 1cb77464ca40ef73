// SPDX-License-Identifier: GPL-3.0-or-later
#include "primitives.h"

namespace kolmira::tray {

// Thin pass-throughs to the block's own factories: points go on unscaled, and the entity made is
// handed back so that the caller can restyle it.
cad::Line *add_line(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end)
{
    return model_space.addLine(start, end);
}

cad::AlignedDimension *add_dim_aliged(cad::Block &model_space, const cad::Point3 &point1,
                                      const cad::Point3 &point2, const cad::Point3 &dim_point)
{
    return model_space.addDimAligned(point1, point2, dim_point);
}

} // namespace kolmira::tray
