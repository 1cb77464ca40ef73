// SPDX-License-Identifier: GPL-3.0-or-later
// The dimension texts of the finished tray sheet, clear of the drawing.
//
// The outline's dimensions stand where the tray's geometry puts them, so
// their texts land where the geometry happens to be: the downcomer width
// sits across the shell, a narrow calming zone's text is wider than the zone,
// the dead-zone width reads over the centre line. A checker red-lines every
// text that a line, arc or circle runs through. Here each text that is not
// clear moves to the nearest clear place, in the order a draughtsman tries
// them: along its own line, to the other side of it, beyond an extension
// line on its line drawn on, and last away from the line, tied to it by a
// leader. No text leaves its line without a leader.
#pragma once

#include "cad/block.h"
#include "cad/entity.h"
#include "cad/geometry.h"

namespace kolmira::tray {

// The box a dimension text must keep clear, on the sheet: the engine's box
// of the text widened by a margin and by as much as a reader that lays the
// text out in a wider substitute font needs.
cad::Extents clearanceBox(const cad::Dimension &dimension);

// Moves the texts of the dimensions of model_space that a line, arc, circle,
// polyline, text or another dimension runs through (their boxes widened as
// clearanceBox does) to the nearest place where nothing does; a text that
// finds no such place takes the one where the fewest things cross it.
// Texts already clear keep their places. Runs on the finished sheet, holes
// and frame drawn.
void clearDimensionTexts(cad::Block &model_space);

} // namespace kolmira::tray
