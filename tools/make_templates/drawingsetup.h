// SPDX-License-Identifier: GPL-3.0-or-later
// Table records shared by the templates: linetypes, layers and the
// dimension styles of the drawing scales.
#pragma once

#include "cad/cad.h"

#include <QList>
#include <QString>

namespace kolmira::templates {

// The CJK-capable text style every text of the templates uses.
cad::TextStyle &cjkStyle(cad::Document &document);

// Dash patterns in sheet millimetres, after GB/T 17450 for thin lines of
// 0.25 mm: centre lines 16 / 3 / 2 / 3, dashed lines 6 / 1.5.
void setSheetLinetypes(cad::Document &document);

cad::Layer &addLayer(cad::Document &document, const QString &name, int color,
                     const QString &linetype, int lineweight);

// One dimension style per drawing scale, named prefix + factor. The drawing
// is made at full size and reduced by 1/factor at the end, so the style's
// linear factor is the scale factor (a dimension keeps showing full-size
// millimetres) while text and arrow sizes are sheet millimetres: the text
// textHeight high.
void addScaleDimStyles(cad::Document &document, const QString &prefix, const QList<int> &factors,
                       double textHeight);

} // namespace kolmira::templates
