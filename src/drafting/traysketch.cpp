// SPDX-License-Identifier: GPL-3.0-or-later
#include "traysketch.h"

#include "common/numbertext.h"

#include <cmath>

namespace kolmira::drafting {

QString weirLengthText(const QString &downcomerWidth, double D)
{
    const auto Wd = toNumber(downcomerWidth);
    if (!Wd)
        return QString();
    const double R = D / 2;
    // Kept as a difference of two squares: an algebraically equal product can
    // differ in the last bit and so, after rounding, in the third decimal.
    const double radicand = R * R - (R - *Wd) * (R - *Wd);
    if (!(radicand >= 0))
        return noRealSolutionText;
    return roundedText(2 * std::sqrt(radicand), 3);
}

QString downcomerWidthText(const QString &weirLength, double D)
{
    const auto lw = toNumber(weirLength);
    if (!lw)
        return QString();
    const double R = D / 2;
    const double radicand = R * R - (*lw / 2) * (*lw / 2);
    if (!(radicand >= 0))
        return noRealSolutionText;
    return roundedText(R - std::sqrt(radicand), 3);
}

} // namespace kolmira::drafting
