// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a drawing's dimension texts read the same in every CAD program:
// each drawn at the height its own dimension style gives (a reader that
// rebuilds dimensions from their styles draws them at that height), and none
// under the smallest height that reads in print. The drawings are reduced to
// the sheet, so drawing units are sheet millimetres.
#pragma once

#include "cad/cad.h"

#include <QString>
#include <QStringList>

namespace kolmira::test {

// The smallest text height on a sheet, mm.
inline constexpr double smallestSheetText = 2.5;

// By the engine's measure: one finding per dimension of space that carries a
// height of its own, is drawn at another height than its style's (DIMTXT ×
// DIMSCALE) or under minimum; empty when none.
QStringList dimensionHeightFindings(const cad::Block &space, double minimum = smallestSheetText);

// The same read by ezdxf from the saved file: the text of each dimension's
// block (or the text written apart beside it, naming the dimension in the
// engine's data) against its named style, and any DIMTXT override in the
// dimension's extended data. "" when every dimension passes, else one line
// per finding; a null string when ezdxf could not read the file (*error
// says why).
QString ezdxfDimensionHeightProblems(const QString &file, double minimum = smallestSheetText,
                                     QString *error = nullptr);

} // namespace kolmira::test
