// SPDX-License-Identifier: GPL-3.0-or-later
// The davit's elevation beside the column top of the condition diagram.
#pragma once

#include "wallandtraysizes.h"

#include "condition/check/davitcatalogue.h"

#include "cad/block.h"
#include "cad/document.h"

namespace kolmira::condition {

// Draws the davit of record david on the left of a column of inside radius R
// (the shell radius; the record's own R is its bend radius): upper guide
// support, collar and lower pipe, foot and lower support, upper pipe with
// bend and arm, lifting eye, the dimensions of H, S and L, side loop, handle
// and locking pin — 96 lines, 10 arcs, 2 centre lines and 3 rotated
// dimensions. It stands on the shell's outer contour: x = −R − cylinder_th
// when walls are shown, −R otherwise. doc is accepted and not used. Errors
// of the engine (cad::CadError) end it; what was drawn stays.
void draw_david(cad::Document &doc, cad::Block &model_space, double R, const DavitRecord &david,
                const WallThicknesses &bhsj);

} // namespace kolmira::condition
