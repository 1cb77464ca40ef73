// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for signs in the equation texts of the stage tools: an added
// term carries its sign as the operator and shows its magnitude, so a line
// reads "0.5x+0.45" or "0.5x-0.04", never "0.5x+-0.04".
#pragma once

#include <QString>
#include <QStringView>

namespace kolmira::stages {

// The operator and the magnitude of the term value, with gap on both sides
// of the operator: "+0.45", "-0.04" without a gap, " - 0.5" with a blank.
// Zero of either sign is added ("+0.0"): the sign of a zero means nothing
// to a reader.
QString addedTerm(double value, QStringView gap = {});

} // namespace kolmira::stages
