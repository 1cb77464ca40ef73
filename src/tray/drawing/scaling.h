// SPDX-License-Identifier: GPL-3.0-or-later
// The reduction of the full-size tray drawing to its sheet.
#pragma once

#include "cad/block.h"

namespace kolmira::tray {

// Reduces every entity of model_space by 1/SCfactor about base_point (the
// factor a full double: one sixth for 6). Throws DrawingError for an SCfactor
// below 1.
void tb_cad_scaling(cad::Block &model_space, int SCfactor, const cad::Point3 &base_point);

} // namespace kolmira::tray
