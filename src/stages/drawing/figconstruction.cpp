// SPDX-License-Identifier: GPL-3.0-or-later
#include "figconstruction.h"

#include "figprimitives.h"

#include "stages/check/figcolormanager.h"

#include "common/error.h"

namespace kolmira::stages {

// Turns a solved set of steps into line work. jieti_points expands the steps into staircase
// corners, and drawFigConstruction draws the curve, the two operating lines and then one line per
// pair of neighbouring corners. With xd = 0.9 and steps (0.8, 0.9), (0.6, 0.8) the corners are
// (0.9, 0.9), (0.8, 0.9), (0.8, 0.8), (0.6, 0.8), (0.6, 0.6).
EquilData jieti_points(const EquilData &theoretical_steps, double xd)
{
    EquilData vertices{{xd, xd}};
    if (theoretical_steps.isEmpty())
        return vertices;
    vertices.reserve(2 * theoretical_steps.size() + 1);
    // The first horizontal runs at the height xd, not at the first step's y.
    vertices.append({theoretical_steps.first().x, xd});
    for (qsizetype i = 1; i < theoretical_steps.size(); ++i) {
        const FigPoint &step = theoretical_steps.at(i);
        // The drop keeps the previous corner's x, so each riser is exactly vertical.
        vertices.append({vertices.last().x, step.y});
        vertices.append(step);
    }
    const double last = theoretical_steps.last().x;
    vertices.append({last, last});
    return vertices;
}

void drawFigConstruction(cad::Document &doc, const FigDrawing &drawing, FigColorManager &colors)
{
    // Checked before the first drawing call, so this failure leaves the document untouched.
    if (drawing.theoretical_steps.isEmpty())
        throw Error(QStringLiteral("没有可以绘制的阶梯"));
    fig_draw_polyline(doc, drawing.equil_data);
    const FigPoint crossing{drawing.xe, drawing.ye};
    fig_draw_line(doc, {drawing.xw, drawing.xw}, crossing,
                  colors.get_color(QStringLiteral("strip_line")));
    fig_draw_line(doc, {drawing.xd, drawing.xd}, crossing,
                  colors.get_color(QStringLiteral("distill_line")));
    const EquilData vertices = jieti_points(drawing.theoretical_steps, drawing.xd);
    for (qsizetype k = 0; k + 1 < vertices.size(); ++k)
        fig_draw_line(doc, vertices.at(k), vertices.at(k + 1),
                      colors.get_color(QStringLiteral("step_lines")));
}

} // namespace kolmira::stages
