// SPDX-License-Identifier: GPL-3.0-or-later
// The three drawing templates the drawing jobs open, built in code.
#pragma once

#include "cad/document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kolmira::templates {

// File names inside the template folder "zelbo".
QString conditionTemplateFileName(); // "c - COPY.dxf"
QString trayTemplateFileName();      // "c-tb.dxf"
QString figureTemplateFileName();    // "fig.dxf"

// The condition diagram: outline, centre-line, dimension, text and dashed
// layers; the tray symbols "偶数板" and "奇数板"; the portrait sheet frames
// "c1" (A1), "c2" (A2) and "c3" (A3) with their placeholder fields and the
// mark "kmr"; one dimension style "jl1-<factor>" per drawing scale.
std::unique_ptr<cad::Document> buildConditionTemplate();

// The tray layout: layers "点划线", "中心线" and "标注"; the landscape frames
// "TBC1" to "TBC4" (A1 to A4) with the fields "factor" and "XX"; one
// dimension style "tb1-<factor>" per drawing scale.
std::unique_ptr<cad::Document> buildTrayTemplate();

// The graphical construction: the unit square with its scales and the
// diagonal y = x, drawn in mole-fraction units, and the PDF plot settings.
std::unique_ptr<cad::Document> buildFigureTemplate();

// The placeholder texts of the condition diagram's frames, in the order the
// job fills them.
QStringList conditionPlaceholders();

} // namespace kolmira::templates
