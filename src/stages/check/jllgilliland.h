// SPDX-License-Identifier: GPL-3.0-or-later
// The Gilliland correlation as the shortcut method reads it: a sixth-degree
// fit Y(X) of the stage ordinate Y = (N - Nmin)/(N + 1) against the reflux
// abscissa X = (R - Rmin)/(R + 1).
//
// The fit is summed term by term in the written order, so the chart's curve
// and the calculation read the same value to the last digit. It is returned
// for any X: on 0..1 it falls from 0.7339 to 0.0253, outside it rises again;
// range tests belong to the callers.
#pragma once

#include <QList>

namespace kolmira::stages {

double gillilandY(double x);
QList<double> gillilandY(const QList<double> &x);

} // namespace kolmira::stages
