// SPDX-License-Identifier: GPL-3.0-or-later
// Text measurement without a font database: advance widths of the drawing
// font (Noto Sans CJK / Source Han Sans, whose Latin and CJK glyphs the
// renderer draws) per character. A text's height is the height of its capital
// letters, as in CAD programs, so the em square is height / capHeightRatio.
// Pure arithmetic: usable in any thread without a QGuiApplication.
#pragma once

#include <QString>
#include <QStringView>

namespace kolmira::cad::textmetrics {

constexpr double capHeightRatio = 0.733; // cap height / em
constexpr double ascentRatio = 0.88;     // top of CJK glyphs / em
constexpr double descentRatio = 0.2;     // below the baseline / em
// MTEXT line pitch for spacing factor 1, in text heights.
constexpr double lineSpacing = 5.0 / 3.0;

// Advance of one character in em units.
double advance(char32_t c);
// Width of a single line of text of the given height.
double lineWidth(QStringView line, double height, double widthFactor = 1.0);
inline double emSize(double height)
{
    return height / capHeightRatio;
}

} // namespace kolmira::cad::textmetrics
