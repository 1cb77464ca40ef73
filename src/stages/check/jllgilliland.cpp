// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllgilliland.h"

#include <cmath>

namespace kolmira::stages {

double gillilandY(double x)
{
    return 12.31 * std::pow(x, 6) - 40.396 * std::pow(x, 5) + 51.411 * std::pow(x, 4)
           - 32.298 * std::pow(x, 3) + 10.881 * std::pow(x, 2) - 2.6166 * x + 0.7339;
}

QList<double> gillilandY(const QList<double> &x)
{
    // Keeps the order of x; an empty list gives an empty list.
    QList<double> y;
    y.reserve(x.size());
    for (const double value : x)
        y.append(gillilandY(value));
    return y;
}

} // namespace kolmira::stages
