// SPDX-License-Identifier: GPL-3.0-or-later
// The McCabe-Thiele construction of one solution, drawn into a document's
// model space: the equilibrium curve through the table's points, the two
// operating lines from the diagonal to their crossing, and the staircase.
//
// Mole fractions are the drawing units: everything lies in the unit square
// where the template has its axes and diagonal.
#pragma once

#include "stages/check/figtabledata.h"

namespace kolmira::cad {
class Document;
}

namespace kolmira::stages {

class FigColorManager;

// What the drawing job draws: a copy taken from the solution when the job
// is asked for, so that the job never reads the page.
struct FigDrawing
{
    double xd = 0.0;
    double xw = 0.0;
    EquilData equil_data;
    double xe = 0.0;
    double ye = 0.0;
    EquilData theoretical_steps;
};

// The staircase's vertices for n steps: 2n + 1 of them, from (xd, xd)
// across to the first step's x at the height xd, then down to each step's
// y and across to its x, the last drop ending on the diagonal. Just (xd, xd)
// when there is no step.
EquilData jieti_points(const EquilData &theoretical_steps, double xd);

// Draws the construction with the manager's colours ("strip_line",
// "distill_line", and "step_lines" asked once per staircase line); the curve
// gets no colour. CadError from the engine; a solution without a step is no
// construction (kolmira::Error).
void drawFigConstruction(cad::Document &doc, const FigDrawing &drawing, FigColorManager &colors);

} // namespace kolmira::stages
