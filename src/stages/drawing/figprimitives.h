// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical construction's few operations on a drawing: points as the
// engine takes them, a polyline and a coloured line in model space, scaling
// every entity about a point, and zooming to the drawing's extents.
//
// Coordinates reach the engine exactly as given (mole fractions as drawing
// units, z = 0). Apart from the colour nothing is set on a new entity, so it
// lands on the drawing's current layer. An absent colour and 0 both leave
// the entity's colour as the engine made it.
#pragma once

#include "stages/check/figtabledata.h"

#include "cad/application.h"
#include "cad/geometry.h"

#include <QList>

#include <optional>

namespace kolmira::stages {

cad::Point3 fig_to_point_variant(const FigPoint &pt, double z = 0.0);
QList<cad::Point3> fig_to_points_variant(const EquilData &points, double z = 0.0);

// One polyline through the points in their order (CadError for fewer than two).
cad::Polyline *fig_draw_polyline(cad::Document &doc, const EquilData &points,
                                 std::optional<int> color = std::nullopt);
cad::Line *fig_draw_line(cad::Document &doc, const FigPoint &pt1, const FigPoint &pt2,
                         std::optional<int> color = std::nullopt);

// Scales every entity of model space by SCfactor about base_point.
void cad_scaling(cad::Block &model_space, double SCfactor, const cad::Point3 &base_point);

// Zooms to the drawing's extents, through the zoom command when the
// application's zoom fails.
void zoom_extents(cad::Application &acad, cad::Document &doc);

} // namespace kolmira::stages
