// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered call-outs beside the column.
#include "labelrules.h"
#include "steps.h"

#include "condition/check/flanges.h"
#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include "cad/textmetrics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <vector>

namespace kolmira::condition {

using cad::Point3;

namespace {

// Where the skirt's call-out meets its wall: a call-out step above the anchor
// bolts' (on a short skirt or a small sheet the two would meet at one spot of
// the skirt base and read as one part), never above the skirt's upper sixth,
// below the head; then the nearest level that keeps off the outlet N1 where
// it passes through the wall and lies the tips' spacing from every other
// call-out's tip, so that 4 never reads as pointing at the pipe.
double skirtArrowLevel(const DrawingContext &ctx, double aboveBolts, double outletAxis,
                       std::initializer_list<Point3> others)
{
    const ColumnHeights &h = ctx.heights;
    const ConditionDiagramParams &p = ctx.p;
    const double top = -h.H_Cylinder - p.Ha / 6.0;
    const double bottom = -h.H_Cylinder - 5.0 / 6.0 * p.Ha;
    const double preferred = std::min(std::max(bottom, aboveBolts), top);
    const double SC = std::max(ctx.SCfactor, 1);
    const double apart = calloutTipSpacing * SC;
    // Clear of the pipe's outer lines by a millimetre on the sheet.
    const double pipe = p.N(1).DO / 2 + SC;
    const auto clear = [&](double y) {
        if (std::abs(y - outletAxis) < pipe)
            return false;
        return std::all_of(others.begin(), others.end(), [&](const Point3 &o) {
            return std::hypot(o.x - h.R, o.y - y) >= apart;
        });
    };
    // Half-millimetre steps on the sheet, alternately above and below.
    const double stepY = 0.5 * SC;
    const int steps = std::isfinite(top - bottom) && top > bottom
                          ? static_cast<int>(std::min((top - bottom) / stepY, 4000.0))
                          : 0;
    for (int i = 0; i <= steps; ++i)
        for (const double side : {1.0, -1.0}) {
            const double y = preferred + side * i * stepY;
            if (y <= top && y >= bottom && clear(y))
                return y;
        }
    return preferred;
}

// Where the outlet's call-out meets its flange: on the flange's face at the
// outlet's axis, or, where that lies nearer another call-out's tip than the
// tips' spacing (the anchor bolts' on a short skirt at a small scale), up the
// face towards its rim, as far as needed.
Point3 outletArrow(const DrawingContext &ctx, double axis, std::initializer_list<Point3> others)
{
    const ConditionDiagramParams &p = ctx.p;
    const double face = ctx.heights.R + 150 + p.bhsj.skirt_th();
    const std::optional<FlangeSize> flange = falanSize(p.N(1).DN);
    const double rim = flange ? flange->do_f / 2 : 0.0;
    const double SC = std::max(ctx.SCfactor, 1);
    const double apart = calloutTipSpacing * SC;
    const double offLine = calloutOffOtherParts * SC;
    // The outlet's centre line runs through a tip at its axis, out past the
    // flange: no other tip may stand on it there.
    const double lineEnd = ctx.heights.R + 300;
    const auto clear = [&](const Point3 &tip) {
        const bool onAxis = std::abs(tip.y - axis) < 1e-9;
        return std::all_of(others.begin(), others.end(), [&](const Point3 &o) {
            return std::hypot(o.x - tip.x, o.y - tip.y) >= apart
                   && !(onAxis && o.x <= lineEnd + offLine && std::abs(o.y - axis) < offLine);
        });
    };
    const double step = 0.25 * SC;
    const int steps = std::isfinite(rim) && rim > 0 ? static_cast<int>(std::min(rim / step, 400.0))
                                                    : 0;
    for (int i = 0; i <= steps; ++i)
        if (const Point3 tip{face, axis + i * step, 0}; clear(tip))
            return tip;
    // Else on the pipe's upper line inside the skirt, from the wall inwards
    // to the middle of the radius: the pipe is the call-out's part.
    const double R = ctx.heights.R;
    const double top = axis + p.N(1).DO / 2;
    const int inward = R > 0 ? static_cast<int>(std::min(R / 2 / step, 400.0)) : 0;
    for (int i = 1; i <= inward; ++i)
        if (const Point3 tip{R - i * step, top, 0}; clear(tip))
            return tip;
    return {face, axis + (steps > 0 ? rim : 0.0), 0};
}

// Where the upper head's call-out meets it: at the head's tangent line, or,
// where that lies nearer another call-out's tip than the tips' spacing (N3's
// just below it on a small scale), up the head's contour as far as needed.
Point3 headArrow(const DrawingContext &ctx, const std::vector<Point3> &others)
{
    const double R = ctx.heights.R;
    const double h1 = ctx.p.h1;
    const double SC = std::max(ctx.SCfactor, 1);
    const double apart = calloutTipSpacing * SC;
    const auto clear = [&](const Point3 &tip) {
        return std::all_of(others.begin(), others.end(), [&](const Point3 &o) {
            return std::hypot(o.x - tip.x, o.y - tip.y) >= apart;
        });
    };
    // The head's contour, a half ellipse R wide and R/2 deep over the
    // tangent line, in steps of about a quarter millimetre on the sheet,
    // no further than half way to the top.
    const double b = R / 2;
    const double step = R > 0 ? 0.25 * SC / R : 0.0;
    const int steps = step > 0 ? static_cast<int>(std::min(std::numbers::pi / 4 / step, 400.0)) : 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = i * step;
        if (const Point3 tip{R * std::cos(t), h1 + b * std::sin(t), 0}; clear(tip))
            return tip;
    }
    return {R, h1, 0};
}

} // namespace

Point3 boltCalloutTip(const DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const AnchorBoltRecord bolt = get_anchor_bolt_size(p.anchor_bolt_spec);
    const double y = -ctx.heights.H_Cylinder - p.Ha + bolt.A + bolt.tz;
    // The skirt's outer surface plus B.
    const double skirtFace = ctx.heights.R + p.bhsj.skirt_th();
    const double axis = skirtFace + bolt.B;
    const bool nearWall = axis - skirtFace < calloutOffOtherParts * std::max(ctx.SCfactor, 1);
    return {nearWall ? axis + bolt.l4 / 2 : axis, y, 0};
}

Point3 drainCalloutTip(const DrawingContext &ctx)
{
    // The opening's sides stand 25 off the axis, 50 high.
    const Point3 right{25, -ctx.heights.H_Cylinder - ctx.p.Ha + 50, 0};
    const double apart = calloutTipSpacing * std::max(ctx.SCfactor, 1);
    return cad::distance2(right, boltCalloutTip(ctx)) >= apart ? right : Point3{-25, right.y, 0};
}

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
    // and at least a label's box and the texts' gap, so that the two never
    // read as one.
    const double box = cad::textmetrics::emSize(labelPaperHeight)
                       * (cad::textmetrics::ascentRatio + cad::textmetrics::descentRatio);
    const double step = std::max(static_cast<double>(ctx.delta_y_mlead),
                                 box + labels::clearances.textGap + labels::tolerance)
                        * ctx.SCfactor;
    // 150 beyond the overall height's dimension line.
    const double right = ctx.overallLineX() + 150;
    const double left = -R - 150 - 500;

    const auto callout = [&](Point3 arrow, Point3 text, int number) {
        drafting::create_mleader(ctx.doc, ctx.model_space, arrow, text, QString::number(number));
    };

    // The arrows at the skirt base are worked out first: the skirt's own
    // keeps clear of them and of the outlet through its wall.
    const Point3 arrow1 = drainCalloutTip(ctx);
    const Point3 arrow2 = boltCalloutTip(ctx);
    const double y2 = arrow2.y;
    // On the skirt manhole's circle, wherever it stands.
    const cad::Point3 m = ctx.skirtManhole;
    const double y3 = draw::root(rk * rk - (rk / 2) * (rk / 2), "人孔") + m.y;
    const Point3 arrow3{m.x - rk / 2, y3, 0};
    // On the outlet's axis, where it leaves the skirt.
    const double yN1 = -Hc - p.h1
                       - 0.5 * draw::root(R * R - (p.N(1).DO / 2) * (p.N(1).DO / 2), "接管N1") - R
                       - p.bhsj.head_th2();
    const Point3 arrow15 = outletArrow(ctx, yN1, {arrow1, arrow2, arrow3});
    const double y4 = skirtArrowLevel(ctx, y2 + step, yN1, {arrow1, arrow2, arrow3, arrow15});

    callout(arrow1, {R / 2, -Hc - Ha + 50 + Ha / 6, 0}, 1);
    callout(arrow2, {right, -Hc - Ha + 300 + 2 * H1, 0}, 2);
    callout(arrow3, {left, y3 + 300 + 2 * H1, 0}, 3);
    callout({R, y4, 0}, {right, y4 + 2 * H1, 0}, 4);
    const double apartOnSheet = calloutTipSpacing * std::max(ctx.SCfactor, 1);
    // N3's and N2's on their flanges at their axes; where the feed enters
    // the top space close under N3, N2's at its flange's lower end and N3's
    // at its upper end, as far apart as the flanges let them.
    Point3 arrow11{R + 150, -p.HD / 2, 0};
    std::optional<Point3> arrow13;
    if (h.feedNozzle) {
        arrow13 = Point3{R + 150, h.feedNozzle->y, 0};
        if (cad::distance2(arrow11, *arrow13) < apartOnSheet) {
            const std::optional<FlangeSize> f2 = falanSize(p.N(2).DN);
            const std::optional<FlangeSize> f3 = falanSize(p.N(3).DN);
            const bool below = arrow13->y < arrow11.y;
            if (f2)
                arrow13->y += (below ? -1 : 1) * (f2->do_f / 2 - 10);
            if (f3 && cad::distance2(arrow11, *arrow13) < apartOnSheet)
                arrow11.y += (below ? 1 : -1) * (f3->do_f / 2 - 10);
        }
    }
    // The top outlet's call-out on its flange's top face, at the axis; where
    // that lies nearer the head's than the tips' spacing (a narrow column on
    // a small scale), at the face's far end from the head's.
    const Point3 top{0, H1 + 150, 0};
    std::vector<Point3> nearHead{arrow11, top};
    if (arrow13)
        nearHead.push_back(*arrow13);
    const Point3 arrow5 = headArrow(ctx, nearHead);
    callout(arrow5, {right, 2.8 * H1, 0}, 5);
    const std::optional<FlangeSize> topFlange = falanSize(p.N(4).DN);
    const double apart = apartOnSheet;
    const Point3 arrow9 = cad::distance2(top, arrow5) >= apart || !topFlange
                              ? top
                              : Point3{-topFlange->do_f / 2, top.y, 0};

    const double y6 = -Hc + p.HW / 2;
    callout({-R - 150, y6, 0}, {left, y6 + 2 * H1, 0}, 6);
    callout({left, y6 + 2 * H1, 0}, {left, y6 + 2 * H1 + step, 0}, 7);

    // The davit's on its pipe, up it where the top outlet's or the head's
    // tip stands nearer than the tips' spacing.
    if (!p.checkBox_IF_noDZ_isChecked) {
        Point3 arrow8{-R - p.david_size.e + p.david_size.OD / 2, 2.25 * H1, 0};
        const double step8 = 0.25 * std::max(ctx.SCfactor, 1);
        for (int i = 0; i < 400 && (cad::distance2(arrow8, arrow9) < apart
                                    || cad::distance2(arrow8, arrow5) < apart);
             ++i)
            arrow8.y += step8;
        callout(arrow8, {0, 3 * H1, 0}, 8);
    }

    const double y9 = H1 + 150 + 3 * H1;
    callout(arrow9, {right, y9, 0}, 9);
    callout({right, y9, 0}, {right, y9 - step, 0}, 10);

    callout(arrow11, {right, -p.HD / 4, 0}, 11);
    callout({right, -p.HD / 4, 0}, {right, -p.HD / 4 - step, 0}, 12);

    // A quarter of its space above the feed nozzle; in the top space, where
    // N3's pair stands above, no higher than a step below N3's second number.
    if (h.feedNozzle) {
        const double y = h.feedNozzle->y;
        double y13 = y + h.feedNozzle->space / 4;
        if (!h.feedGapLevel)
            y13 = std::min(y13, -p.HD / 4 - 2 * step);
        callout(*arrow13, {right, y13, 0}, 13);
        callout({right, y13, 0}, {right, y13 - step, 0}, 14);
    }

    const double y15 = -Hc - (3 * H1) / 2;
    callout(arrow15, {right, y15, 0}, 15);
    callout({right, y15, 0}, {right, y15 - step, 0}, 16);
}

} // namespace kolmira::condition
