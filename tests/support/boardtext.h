// SPDX-License-Identifier: GPL-3.0-or-later
// The message board as the user reads it.
#pragma once

#include <QString>

namespace kolmira::test {

// Whether the board ends with the line, with the local time in asctime
// layout ("Mon Dec  1 09:05:07 2026") right in front of it.
bool endsWithStamped(const QString &boardText, const QString &line);

// The reason of the drawing's failure line, "\n......❌绘制失败：" + reason +
// "......", when that line ends the board with the time in front of it;
// a null text otherwise.
QString failureReasonAtEnd(const QString &boardText);

// The board's text with every local time in asctime layout replaced by
// "<time>", so that a whole board can be compared.
QString withTimesMarked(const QString &boardText);

} // namespace kolmira::test
