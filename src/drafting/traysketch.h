// SPDX-License-Identifier: GPL-3.0-or-later
// Weir length and downcomer width of a segmental downcomer: the outlet weir is
// a chord of the tray circle, the downcomer width the depth of the segment it
// cuts off. One of the two is typed, the other follows.
#pragma once

#include <QString>

namespace kolmira::drafting {

// Shown in the partner field when the circle has no chord of the typed size.
inline const QString noRealSolutionText = QStringLiteral("无实数解");

// lw = 2·sqrt(R² - (R - Wd)²) with R = D/2, as the partner text: the length to
// three places ("663.325", "600.0"), noRealSolutionText, or "" when the
// downcomer width is not a number.
QString weirLengthText(const QString &downcomerWidth, double D);

// Wd = R - sqrt(R² - (lw/2)²), texts as for weirLengthText.
QString downcomerWidthText(const QString &weirLength, double D);

} // namespace kolmira::drafting
