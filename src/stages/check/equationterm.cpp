// SPDX-License-Identifier: GPL-3.0-or-later
#include "equationterm.h"

#include "common/numbertext.h"

#include <cmath>

namespace kolmira::stages {

// Writes a signed term as operator and magnitude; -0.0 is not below zero, so it gets a plus, and
// fabs drops its sign.
QString addedTerm(double value, QStringView gap)
{
    QString text;
    text += gap;
    text += value < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += gap;
    text += shortestText(std::fabs(value));
    return text;
}

} // namespace kolmira::stages
