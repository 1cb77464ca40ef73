// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered call-outs beside the column.
#include "steps.h"

#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include <algorithm>

namespace kolmira::condition {

using cad::Point3;

void drawCallouts(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    const double R = h.R;
    const double Hc = h.H_Cylinder;
    const double H1 = p.H1;
    const double Ha = p.Ha;
    const double rk = p.R_RENKONG;
    // Two numbers of one nozzle stand delta_y_mlead sheet millimetres apart,
    // and at least a label's box and a gap, so that the two never touch.
    const double step = std::max(static_cast<double>(ctx.delta_y_mlead), 6.0) * ctx.SCfactor;
    // 150 beyond the overall height's dimension line.
    const double right = ctx.overallLineX() + 150;
    const double left = -R - 150 - 500;

    const auto callout = [&](Point3 arrow, Point3 text, int number) {
        drafting::create_mleader(ctx.doc, ctx.model_space, arrow, text, QString::number(number));
    };

    callout({25, -Hc - Ha + 50, 0}, {R / 2, -Hc - Ha + 50 + Ha / 6, 0}, 1);
    const double y2 = -Hc - Ha + ctx.bolt_size.A + ctx.bolt_size.tz;
    callout({R + ctx.bolt_size.B, y2, 0}, {right, -Hc - Ha + 300 + 2 * H1, 0}, 2);
    // On the skirt manhole's circle, wherever it stands.
    const cad::Point3 m = ctx.skirtManhole;
    const double y3 = draw::root(rk * rk - (rk / 2) * (rk / 2), "人孔") + m.y;
    callout({m.x - rk / 2, y3, 0}, {left, y3 + 300 + 2 * H1, 0}, 3);
    // The skirt's arrow stands a call-out step above the anchor bolts' on the
    // chair: on a short skirt or a small sheet the two would meet at one spot
    // of the skirt base and read as one part. Never above the skirt's upper
    // sixth, below the head.
    const double y4 = std::min(std::max(-Hc - 5.0 / 6.0 * Ha, y2 + step), -Hc - Ha / 6.0);
    callout({R, y4, 0}, {right, y4 + 2 * H1, 0}, 4);
    callout({R, p.h1, 0}, {right, 2.8 * H1, 0}, 5);

    const double y6 = -Hc + p.HW / 2;
    callout({-R - 150, y6, 0}, {left, y6 + 2 * H1, 0}, 6);
    callout({left, y6 + 2 * H1, 0}, {left, y6 + 2 * H1 + step, 0}, 7);

    if (!p.checkBox_IF_noDZ_isChecked)
        callout({-R - p.david_size.e + p.david_size.OD / 2, 2.25 * H1, 0}, {0, 3 * H1, 0}, 8);

    const double y9 = H1 + 150 + 3 * H1;
    callout({0, H1 + 150, 0}, {right, y9, 0}, 9);
    callout({right, y9, 0}, {right, y9 - step, 0}, 10);

    callout({R + 150, -p.HD / 2, 0}, {right, -p.HD / 4, 0}, 11);
    callout({right, -p.HD / 4, 0}, {right, -p.HD / 4 - step, 0}, 12);

    // A quarter of its space above the feed nozzle; in the top space, where
    // N3's pair stands above, no higher than a step below N3's second number.
    if (h.feedNozzle) {
        const double y = h.feedNozzle->y;
        double y13 = y + h.feedNozzle->space / 4;
        if (!h.feedGapLevel)
            y13 = std::min(y13, -p.HD / 4 - 2 * step);
        callout({R + 150, y, 0}, {right, y13, 0}, 13);
        callout({right, y13, 0}, {right, y13 - step, 0}, 14);
    }

    const double yN1 = -Hc - p.h1
                       - 0.5 * draw::root(R * R - (p.N(1).DO / 2) * (p.N(1).DO / 2), "接管N1") - R;
    const double y15 = -Hc - (3 * H1) / 2;
    callout({R + 150, yN1, 0}, {right, y15, 0}, 15);
    callout({right, y15, 0}, {right, y15 - step, 0}, 16);
}

} // namespace kolmira::condition
