// SPDX-License-Identifier: GPL-3.0-or-later
// Centre lines, dimensions, leader call-outs and the final zoom, as the
// drawing pages put them on their templates (the condition diagram and the
// tray layout share the layers below). Points are full-size millimetres in
// the caller's frame.
#pragma once

#include "cad/application.h"
#include "cad/block.h"
#include "cad/document.h"

#include <QString>

#include <vector>

namespace kolmira::drafting {

// The layers of centre lines and dimensions in every drawing template.
inline QString centreLayer()
{
    return QStringLiteral("中心线");
}
inline QString dimensionLayer()
{
    return QStringLiteral("标注");
}

// Height of tags, numbers and call-out texts, full-size millimetres.
constexpr double textHeight = 130.0;

// One line on "中心线".
void draw_centerline(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end);

// Breaks every line on "中心线" where it runs through one of the boxes (the
// figures no line may pass through), gap clear of the box on either side;
// pieces shorter than gap are left out. Sheet or model units alike.
void break_centerlines(cad::Block &model_space, const std::vector<cad::Extents> &figures,
                       double gap);

// An aligned dimension on "标注" in the active dimension style; its line runs
// through text_pos, parallel to start–end.
void draw_annotation(cad::Block &model_space, const cad::Point3 &start, const cad::Point3 &end,
                     const cad::Point3 &text_pos);

// A rotated dimension on "标注"; deg is the dimension line's angle in radians
// (0 horizontal, π/2 vertical), passed on unchanged.
void draw_dimrotatedannotation(cad::Block &model_space, const cad::Point3 &start,
                               const cad::Point3 &end, const cad::Point3 &text_pos, double deg);

// A call-out from the arrow at arrow_pos to the landing at base_endpt_pos
// carrying text at height 130, on the current layer and multileader style.
// A failure throws cad::CadError: a drawing without its call-outs is not a
// finished drawing. Answers the call-out drawn.
cad::MLeader *create_mleader(cad::Document &doc, cad::Block &model_space,
                             const cad::Point3 &arrow_pos, const cad::Point3 &base_endpt_pos,
                             const QString &text);

// Zooms to the drawing's extents; when that fails, through the ZOOM command.
// An error of the command reaches the caller.
void zoom_extents(cad::Application &acad, cad::Document &doc);

} // namespace kolmira::drafting
