// SPDX-License-Identifier: GPL-3.0-or-later
#include "traysketch.h"

#include "common/numbertext.h"

#include <cmath>

namespace kolmira::condition {

QString weir_length_text(const QString &downcomerWidth, double D)
{
    const auto Wd = to_number(downcomerWidth);
    if (!Wd)
        return QString();
    const double R = D / 2;
    // Kept as a difference of two squares: an algebraically equal product can
    // differ in the last bit and so, after rounding, in the third decimal.
    const double radicand = R * R - (R - *Wd) * (R - *Wd);
    if (!(radicand >= 0))
        return no_real_solution_text;
    return rounded_text(2 * std::sqrt(radicand), 3);
}

QString downcomer_width_text(const QString &weirLength, double D)
{
    const auto lw = to_number(weirLength);
    if (!lw)
        return QString();
    const double R = D / 2;
    const double radicand = R * R - (*lw / 2) * (*lw / 2);
    if (!(radicand >= 0))
        return no_real_solution_text;
    return rounded_text(R - std::sqrt(radicand), 3);
}

} // namespace kolmira::condition
