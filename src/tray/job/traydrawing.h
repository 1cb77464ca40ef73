// SPDX-License-Identifier: GPL-3.0-or-later
// One tray layout from start to saved file, on the CAD engine: open the
// template, choose the scale and its dimension style, draw the outline,
// reduce it to the sheet, fill the title block, lay out the holes and save.
// The job thread runs it; the benchmark and the tests may call it directly.
#pragma once

#include "trayconf.h"

#include "cad/geometry.h"

#include <QString>

namespace kolmira::tray {

// The tray layout's template, "zelbo//c-tb.dxf" relative to the working
// directory, made absolute and normalised.
QString trayTemplatePath();

struct TrayDrawOutcome
{
    bool saved = false;  // the drawing was written to the output path
    int holes_total = 0; // holes drawn, also when a later step failed
    QString reason;      // why not saved, as the user reads it
    QString outputPath;  // absolute
};

// Draws the tray of taban and holes on sheetsize about center and saves it
// as outputPath (through QSaveFile: a failure leaves an older file there
// intact). Catches every error: a failure before the save writes nothing and
// is logged under "module_tb" as "绘制塔板时出错: " + reason. An output
// path naming a template is refused. Geometry that gives no drawing (a
// calming line that misses the dead-zone circle, a band or radius that holds
// no hole, more than maxHolePositions positions, numbers that are not
// finite) fails with its reason before any hole is drawn. An arrangement
// text that names none of the three draws no hole and is still a drawing.
TrayDrawOutcome drawTrayLayout(const TabanConf &taban, const HolesConf &holes,
                               const QString &sheetsize, const cad::Point3 &center,
                               const QString &templatePath, const QString &outputPath);

} // namespace kolmira::tray
