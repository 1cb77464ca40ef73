// SPDX-License-Identifier: GPL-3.0-or-later
// The template of the graphical construction ("fig.dxf").
//
// The job draws the equilibrium curve, the operating lines and the stage
// staircase with mole fractions as drawing units, unscaled, into the unit
// square of model space, and plots the model-space extents to PDF. The
// template holds what every such diagram needs besides: the axes with their
// scales and titles, the closing sides of the square, and the diagonal y = x
// on which the operating lines start and end.

#include "drawingsetup.h"
#include "sheetframe.h"
#include "templates.h"

namespace kolmira::templates {

namespace {

const QString axisLayer = QStringLiteral("坐标轴");
const QString diagonalLayer = QStringLiteral("对角线");
const QString textLayer = QStringLiteral("文本");

} // namespace

QString figureTemplateFileName()
{
    return QStringLiteral("fig.dxf");
}

std::unique_ptr<cad::Document> buildFigureTemplate()
{
    auto doc = std::make_unique<cad::Document>();
    addLayer(*doc, axisLayer, cad::aci::White, QStringLiteral("Continuous"), 35);
    addLayer(*doc, diagonalLayer, cad::aci::White, QStringLiteral("Continuous"), 18);
    addLayer(*doc, textLayer, cad::aci::White, QStringLiteral("Continuous"), 18);
    // The curve, the lines and the staircase come without a layer.
    cad::Layer &construction = addLayer(*doc, QStringLiteral("作图"), cad::aci::White,
                                        QStringLiteral("Continuous"), 25);
    doc->setActiveLayer(construction);
    doc->setActiveTextStyle(cjkStyle(*doc));

    cad::Block &ms = doc->modelSpace();
    constexpr int byLayer = cad::lineweight::ByLayer;
    Sketch axes(ms, {}, axisLayer, textLayer);
    // The axes first, then the two closing sides of the unit square.
    axes.line(0.0, 0.0, 1.0, 0.0, byLayer);
    axes.line(0.0, 0.0, 0.0, 1.0, byLayer);
    axes.line(1.0, 0.0, 1.0, 1.0, byLayer);
    axes.line(0.0, 1.0, 1.0, 1.0, byLayer);

    // Scales every 0.1, ticks outside the square so the staircase stays clear.
    constexpr double tick = 0.015;
    constexpr double label = 0.022;
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        const QString text = i == 0    ? QStringLiteral("0")
                             : i == 10 ? QStringLiteral("1.0")
                                       : QStringLiteral("0.%1").arg(i);
        axes.line(t, 0.0, t, -tick, byLayer);
        axes.text(text, t, -0.04, label, Align::Centre, 1.0);
        if (i > 0) {
            axes.line(0.0, t, -tick, t, byLayer);
            axes.text(text, -0.05, t, label, Align::Centre, 1.0);
        }
    }
    axes.text(QStringLiteral("液相组成 x"), 0.5, -0.1, 0.03, Align::Centre, 1.0);
    axes.text(QStringLiteral("气相组成 y"), -0.11, 0.5, 0.03, Align::Centre, 1.0,
              std::numbers::pi / 2.0);

    Sketch diagonal(ms, {}, diagonalLayer, textLayer);
    diagonal.line(0.0, 0.0, 1.0, 1.0, byLayer);

    // What the PDF export sets, so the drawing opens ready to plot.
    cad::Layout &layout = doc->activeLayout();
    layout.setConfigName(QStringLiteral("DWG To PDF.pc3"));
    layout.setStyleSheet(QStringLiteral("monochrome.ctb"));
    layout.setPlotWithLineweights(true);
    layout.setPlotRotation(0);
    layout.setPlotType(1);
    layout.setCenterPlot(true);

    doc->zoomExtents();
    return doc;
}

} // namespace kolmira::templates
