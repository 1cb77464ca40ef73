// SPDX-License-Identifier: GPL-3.0-or-later
// The hole arrangements of the tray and the pitches of their lattices.
//
// Every arrangement is laid out as lines of holes parallel to the weirs:
// holes within a line lie `column` apart, neighbouring lines `row` apart, and
// every other line is shifted by half a column pitch.
#pragma once

#include <QString>

#include <optional>

namespace kolmira::tray {

enum class HoleArrangement {
    EquilateralInline,    // "正三角顺排": one side of each triangle along a line
    EquilateralStaggered, // "正三角叉排": one side across the lines
    IsoscelesStaggered,   // "等腰三角叉排": the base t' across, the height h' along the lines
    None,                 // any other text: no holes
};

// The arrangement named by the hole-arrangement box's text.
HoleArrangement hole_arrangement(const QString &text);

// The double nearest to the square root of 3, as the drawing uses it.
inline constexpr double sqrt3 = 1.7320508075688772;

struct HolePitch
{
    double column = 0; // between the holes of a line
    double row = 0;    // between neighbouring lines
};

// The pitches of an arrangement from the hole pitch t (equilateral) or the
// isosceles triangle's base t' and height h'; nothing for HoleArrangement::None.
std::optional<HolePitch> hole_pitch(HoleArrangement arrangement, double t, double tBase,
                                    double hHeight);

} // namespace kolmira::tray
