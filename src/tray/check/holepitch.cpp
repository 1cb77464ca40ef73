// SPDX-License-Identifier: GPL-3.0-or-later
#include "holepitch.h"

#include "UI/main_draw_tb_choices.h"

namespace kolmira::tray {

// Matches the text exactly against the box's choices, then turns the resulting enumerator into
// lattice pitches; unmatched text becomes None, which yields no pitches, so a caller must test the
// optional.
HoleArrangement hole_arrangement(const QString &text)
{
    namespace choices = ui::main_draw_tb;
    if (text == QStringView(choices::equilateral_inline))
        return HoleArrangement::EquilateralInline;
    if (text == QStringView(choices::equilateral_staggered))
        return HoleArrangement::EquilateralStaggered;
    if (text == QStringView(choices::isosceles_staggered))
        return HoleArrangement::IsoscelesStaggered;
    return HoleArrangement::None;
}

std::optional<HolePitch> hole_pitch(HoleArrangement arrangement, double t, double tBase,
                                    double hHeight)
{
    switch (arrangement) {
    case HoleArrangement::EquilateralStaggered:
        // With t = 10 the column is 17.32 and the row 5; the half-column shift of 8.66 leaves
        // neighbours sqrt(8.66² + 5²) = 10 apart.
        return HolePitch{t * sqrt3, t / 2};
    case HoleArrangement::EquilateralInline:
        return HolePitch{t, t * sqrt3 / 2};
    case HoleArrangement::IsoscelesStaggered:
        // The half-column shift is then h', and two rows span t'.
        return HolePitch{2 * hHeight, tBase / 2};
    case HoleArrangement::None:
        break;
    }
    return std::nullopt;
}

} // namespace kolmira::tray
