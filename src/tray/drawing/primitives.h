// SPDX-License-Identifier: GPL-3.0-or-later
// The line and dimension primitives of the tray layout. Points are full-size
// millimetres in the tray's frame: the tray centre at the origin, x across
// the weirs, z = 0.
#pragma once

#include "drafting/annotations.h"

#include "cad/block.h"
#include "cad/entity.h"

namespace kolmira::tray {

// A line on the drawing's current layer; answers it, so that the caller can
// give it a layer of its own.
cad::Line *add_line(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end);

// An aligned dimension in the active dimension style, on the current layer,
// measuring point1–point2 with its line through dim_point; answers it.
cad::AlignedDimension *add_dim_aliged(cad::Block &model_space, const cad::Point3 &point1,
                                      const cad::Point3 &point2, const cad::Point3 &dim_point);

// The shared drafting primitives under the tray module's names: a centre
// line on "中心线", an aligned and a rotated dimension on "标注". deg is the
// rotated dimension line's angle in radians, passed on unchanged.
inline void tb_draw_centerline(cad::Block &model_space, const cad::Point3 &start,
                               const cad::Point3 &end)
{
    drafting::draw_centerline(model_space, start, end);
}

inline void tb_draw_annotation(cad::Block &model_space, const cad::Point3 &start,
                               const cad::Point3 &end, const cad::Point3 &text_pos)
{
    drafting::draw_annotation(model_space, start, end, text_pos);
}

inline void tb_draw_dimrotatedannotation(cad::Block &model_space, const cad::Point3 &start,
                                         const cad::Point3 &end, const cad::Point3 &text_pos,
                                         double deg)
{
    drafting::draw_dimrotatedannotation(model_space, start, end, text_pos, deg);
}

} // namespace kolmira::tray
