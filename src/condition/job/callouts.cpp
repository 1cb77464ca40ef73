// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered call-outs beside the column.
#include "labelrules.h"
#include "steps.h"

#include "condition/check/flanges.h"
#include "condition/drawing/column.h"
#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include "cad/textmetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace kolmira::condition {

using cad::Point3;

namespace {

// The tips' rules at the context's scale, in model millimetres.
struct TipRules
{
    explicit TipRules(const DrawingContext &ctx)
        : SC(std::max(ctx.SCfactor, 1))
        , apart(calloutTipSpacing * SC)
        , offLine(calloutOffOtherParts * SC)
    {}
    // Whether tip stands the tips' spacing from every other.
    bool spaced(const Point3 &tip, const std::vector<Point3> &others) const
    {
        return std::all_of(others.begin(), others.end(),
                           [&](const Point3 &o) { return cad::distance2(o, tip) >= apart; });
    }
    // Whether no other tip stands on the line a–b.
    bool offSegment(const Point3 &a, const Point3 &b, const std::vector<Point3> &others) const
    {
        return std::all_of(others.begin(), others.end(), [&](const Point3 &o) {
            return cad::distanceToSegment(o, a, b) >= offLine;
        });
    }
    double SC;
    double apart;   // between two tips
    double offLine; // between a tip and a line another tip ends on
};

// The distance from q to the half ellipse about centre with the semi-axes
// a across and b upright, below the centre (lower) or above it; its chords
// stray from it by a ten-thousandth of its size.
double distanceToHalfEllipse(const Point3 &q, const Point3 &centre, double a, double b, bool lower)
{
    constexpr int chords = 180;
    const double up = lower ? -1.0 : 1.0;
    double best = std::numeric_limits<double>::infinity();
    Point3 last{centre.x + a, centre.y, 0};
    for (int i = 1; i <= chords; ++i) {
        const double t = std::numbers::pi * i / chords;
        const Point3 next{centre.x + a * std::cos(t), centre.y + up * b * std::sin(t), 0};
        best = std::min(best, cad::distanceToSegment(q, last, next));
        last = next;
    }
    return best;
}

// The outlet N1's axis, where the bent bottom outlet leaves the skirt.
double outletAxisN1(const DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const double R = ctx.heights.R;
    const double r = p.N(1).DO / 2;
    return -ctx.heights.H_Cylinder - p.h1 - 0.5 * std::sqrt(std::max(0.0, R * R - r * r)) - R
           - p.bhsj.head_th2();
}

// The lower head as drawn: its inner contour (the half ellipse below the
// centre, R by R/2, and the straight flanges up to the tangent line) and,
// with walls, its outer one.
double distanceToLowerHead(const DrawingContext &ctx, const Point3 &q)
{
    const double R = ctx.heights.R;
    const double Hc = ctx.heights.H_Cylinder;
    const double h1 = ctx.p.h1;
    const Point3 centre{0, -Hc - h1, 0};
    double d = std::numeric_limits<double>::infinity();
    for (const double t : {0.0, ctx.p.bhsj.head_th2()}) {
        d = std::min(d, distanceToHalfEllipse(q, centre, R + t, R / 2 + t, true));
        for (const double side : {-1.0, 1.0})
            d = std::min(d, cad::distanceToSegment(q, {side * (R + t), -Hc, 0},
                                                   {side * (R + t), -Hc - h1, 0}));
    }
    return d;
}

// The point of the skirt manhole's circle at the angle (degrees from the
// right, anticlockwise).
Point3 onSkirtManhole(const DrawingContext &ctx, double degrees)
{
    const double t = degrees * std::numbers::pi / 180;
    const double rk = ctx.p.R_RENKONG;
    const Point3 &m = ctx.skirtManhole;
    return {m.x + rk * std::cos(t), m.y + rk * std::sin(t), 0};
}

// Where the skirt's call-out meets its wall, and whether that keeps the
// tips' rules: a call-out step above the anchor bolts' (on a short skirt or
// a small sheet the two would meet at one spot of the skirt base and read
// as one part), never above the skirt's upper sixth, below the head; then
// the nearest level that keeps off the outlet N1 where it passes through
// the wall and lies the tips' spacing from every other call-out's tip, so
// that 4 never reads as pointing at the pipe. Where no such level is left
// there (a narrow column on a small sheet), the nearest one further up, as
// close under the lower head as keeps off its contour. side is the wall's
// (+1 right, where the outlet passes, -1 left). The levels that do, in that
// order, as many as enough, and the preferred one.
struct SkirtLevels
{
    double preferred;
    std::vector<double> clear;
};
SkirtLevels skirtArrowLevels(const DrawingContext &ctx, double aboveBolts, double outletAxis,
                             const std::vector<Point3> &others, double side, std::size_t enough)
{
    const ColumnHeights &h = ctx.heights;
    const ConditionDiagramParams &p = ctx.p;
    const TipRules rules(ctx);
    const double top = -h.H_Cylinder - p.Ha / 6.0;
    const double bottom = -h.H_Cylinder - 5.0 / 6.0 * p.Ha;
    const double preferred = std::min(std::max(bottom, aboveBolts), top);
    const double highest = -h.H_Cylinder - p.h1 - rules.offLine;
    const double pipe = p.N(1).DO / 2 + rules.offLine;
    // The head's contour lies above its lowest point.
    const double headBottom = -h.H_Cylinder - p.h1 - h.R / 2 - p.bhsj.head_th2();
    const auto clear = [&](double y) {
        const Point3 tip{side * h.R, y, 0};
        return (side < 0 || std::abs(y - outletAxis) >= pipe) && rules.spaced(tip, others)
               && (y <= headBottom - rules.offLine
                   || distanceToLowerHead(ctx, tip) >= rules.offLine);
    };
    // Half-millimetre steps on the sheet, alternately above and below.
    const double stepY = 0.5 * rules.SC;
    const auto stepsOver = [&](double span) {
        return std::isfinite(span) && span > 0 ? static_cast<int>(std::min(span / stepY, 4000.0))
                                               : 0;
    };
    std::vector<double> levels;
    const int steps = stepsOver(top - bottom);
    for (int i = 0; i <= steps && levels.size() < enough; ++i)
        for (const double way : {1.0, -1.0}) {
            const double y = preferred + way * i * stepY;
            if (y <= top && y >= bottom && clear(y) && (levels.empty() || y != levels.back()))
                levels.push_back(y);
        }
    const int further = stepsOver(highest - top);
    for (int i = 1; i <= further && levels.size() < enough; ++i)
        if (const double y = top + i * stepY; clear(y))
            levels.push_back(y);
    if (levels.size() > enough)
        levels.resize(enough);
    return {preferred, std::move(levels)};
}

// The first of them, found; where there is none, the preferred level.
std::pair<double, bool> skirtArrowLevel(const DrawingContext &ctx, double aboveBolts,
                                        double outletAxis, const std::vector<Point3> &others,
                                        double side = 1.0)
{
    const SkirtLevels levels = skirtArrowLevels(ctx, aboveBolts, outletAxis, others, side, 1);
    if (!levels.clear.empty())
        return {levels.clear.front(), true};
    return {levels.preferred, false};
}

// The lines of the right-hand anchor-bolt chair as the foundation draws
// them, its bolt's centre line with them.
std::vector<std::pair<Point3, Point3>> anchorChairLines(const DrawingContext &ctx)
{
    const AnchorChairLines chair = anchor_chair_lines(anchorChairBase(ctx, 1.0),
                                                      QStringLiteral("right"), ctx.bolt_size,
                                                      ctx.ts, ctx.tb);
    std::vector<std::pair<Point3, Point3>> lines = chair.outline;
    lines.push_back(chair.centre);
    return lines;
}

// Where the outlet's call-out meets its flange: on the flange's face at the
// outlet's axis, or, where that lies nearer another call-out's tip than the
// tips' spacing (the anchor bolts' on a short skirt at a small scale), up the
// face towards its rim, as far as needed.
Point3 outletArrow(const DrawingContext &ctx, double axis, const std::vector<Point3> &others)
{
    const ConditionDiagramParams &p = ctx.p;
    const TipRules rules(ctx);
    const double face = ctx.heights.R + 150 + p.bhsj.skirt_th();
    const std::optional<FlangeSize> flange = falanSize(p.N(1).DN);
    const double rim = flange ? flange->do_f / 2 : 0.0;
    // The outlet's centre line runs through a tip at its axis, out past the
    // flange: no other tip may stand on it there.
    const double lineEnd = ctx.heights.R + 300;
    // On a short skirt the outlet passes the right-hand chair, whose bolt
    // the bolts' call-out points at: a tip on the chair's lines or its
    // bolt's centre line would read as pointing at the chair.
    const std::vector<std::pair<Point3, Point3>> chair = anchorChairLines(ctx);
    const auto clear = [&](const Point3 &tip) {
        const bool onAxis = std::abs(tip.y - axis) < 1e-9;
        return std::all_of(others.begin(), others.end(),
                           [&](const Point3 &o) {
                               return cad::distance2(o, tip) >= rules.apart
                                      && !(onAxis && o.x <= lineEnd + rules.offLine
                                           && std::abs(o.y - axis) < rules.offLine);
                           })
               && std::all_of(chair.begin(), chair.end(), [&](const auto &line) {
                      return cad::distanceToSegment(tip, line.first, line.second) >= rules.offLine;
                  });
    };
    const double step = 0.25 * rules.SC;
    const int steps = std::isfinite(rim) && rim > 0 ? static_cast<int>(std::min(rim / step, 400.0))
                                                    : 0;
    if (rules.offSegment({face, axis - rim, 0}, {face, axis + rim, 0}, others))
        for (int i = 0; i <= steps; ++i)
            if (const Point3 tip{face, axis + i * step, 0}; clear(tip))
                return tip;
    // Else on the pipe's upper line inside the skirt, from a line's spacing
    // off the skirt's wall (the skirt's call-out's part) inwards to the
    // middle of the radius: the pipe is the call-out's part.
    const double R = ctx.heights.R;
    const double top = axis + p.N(1).DO / 2;
    const double from = R - rules.offLine;
    const int inward = from > R / 2 ? static_cast<int>(std::min((from - R / 2) / step, 400.0)) : 0;
    if (rules.offSegment({R / 2, top, 0}, {R + p.bhsj.skirt_th(), top, 0}, others))
        for (int i = 0; i <= inward; ++i)
            if (const Point3 tip{from - i * step, top, 0}; clear(tip))
                return tip;
    return {face, axis + (steps > 0 ? rim : 0.0), 0};
}

// Of the contour's points, every fourth is another place of the heads'
// arrow, and of the skirt wall's levels every second is the skirt's: about a
// millimetre apart on the sheet. The skirt's stand no further than this off
// its first (sheet mm).
constexpr std::size_t headTipStride = 4;
constexpr std::size_t skirtLevelStride = 2;
constexpr double skirtTipReach = 15.0;

// The right half of the upper head's contour, a half ellipse R wide and
// R/2 deep over the tangent line, from the tangent line up in steps of about
// a quarter millimetre on the sheet, no further than half way to the top:
// where the heads' call-out may point.
std::vector<Point3> upperHeadContour(const DrawingContext &ctx)
{
    const double R = ctx.heights.R;
    const double step = R > 0 ? 0.25 * TipRules(ctx).SC / R : 0.0;
    const int steps = step > 0 ? static_cast<int>(std::min(std::numbers::pi / 4 / step, 400.0)) : 0;
    std::vector<Point3> contour;
    for (int i = 0; i <= steps; ++i) {
        const double t = i * step;
        contour.push_back({R * std::cos(t), ctx.p.h1 + R / 2 * std::sin(t), 0});
    }
    return contour;
}

// The tips of the heads' call-out 5 and of the top outlet's 9, and where
// 5's landing goes.
struct HeadTips
{
    Point3 head;
    Point3 outlet;
    bool lowerHead = false;
};

// The heads' call-out at the upper head's tangent line, or, where that lies
// nearer another call-out's tip than the tips' spacing (N3's just below it
// on a small scale), up the head's contour as far as needed; the top
// outlet's on its flange's top face at the axis, or at the face's end away
// from the head's where they stand nearer. Where the upper head has no such
// place (a narrow column on a small scale, N4's flange close over it), 5
// points at the lower head, one of the two heads it names, on the left
// half of its contour near the middle, clear of the call-outs below.
HeadTips headTips(const DrawingContext &ctx, const std::vector<Point3> &top,
                  const std::vector<Point3> &below)
{
    const double R = ctx.heights.R;
    const double h1 = ctx.p.h1;
    const double H1 = ctx.p.H1;
    const TipRules rules(ctx);
    const Point3 outlet{0, H1 + 150, 0};
    const std::optional<FlangeSize> topFlange = falanSize(ctx.p.N(4).DN);
    const auto outletEnd = [&](const Point3 &head) {
        return Point3{(head.x > 0 ? -1.0 : 1.0) * topFlange->do_f / 2, outlet.y, 0};
    };
    const double b = R / 2;
    const std::vector<Point3> contour = upperHeadContour(ctx);
    std::vector<Point3> others = top;
    others.push_back(outlet);
    for (const Point3 &tip : contour)
        if (rules.spaced(tip, others))
            return {tip, outlet};
    if (topFlange)
        for (const Point3 &tip : contour) {
            std::vector<Point3> apart = top;
            apart.push_back(outletEnd(tip));
            if (rules.spaced(tip, apart))
                return {tip, apart.back()};
        }
    // The lower head's inner contour, from 45° below the centre alternately
    // steeper and flatter, to 15° and 75°, on the left half, then on the
    // right.
    const Point3 centre{0, -ctx.heights.H_Cylinder - h1, 0};
    const double degree = std::numbers::pi / 180;
    const cad::Point3 &m = ctx.skirtManhole;
    const double rk = ctx.p.R_RENKONG;
    std::vector<Point3> all = below;
    all.insert(all.end(), top.begin(), top.end());
    const bool othersOffHead = std::all_of(below.begin(), below.end(), [&](const Point3 &o) {
        return distanceToHalfEllipse(o, centre, R, b, true) >= rules.offLine;
    });
    if (R > 0 && othersOffHead)
        for (const double side : {-1.0, 1.0})
            for (int i = 0; i <= 60; ++i) {
                const double t = (45 + (i % 2 ? 1 : -1) * ((i + 1) / 2)) * degree;
                const Point3 tip{side * R * std::cos(t), centre.y - b * std::sin(t), 0};
                if (rules.spaced(tip, all) && std::abs(cad::distance2(tip, m) - rk) >= rules.offLine)
                    return {tip, outlet, true};
            }
    const Point3 tip = contour.front();
    return {tip, cad::distance2(outlet, tip) >= rules.apart || !topFlange ? outlet : outletEnd(tip)};
}

} // namespace

Point3 boltCalloutTip(const DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const TipRules rules(ctx);
    const double R = ctx.heights.R;
    const AnchorBoltRecord bolt = get_anchor_bolt_size(p.anchor_bolt_spec);
    const double foot = -ctx.heights.H_Cylinder - p.Ha;
    // Out from the skirt's outer surface: the bolt's axis on its pad, the
    // pad's outer corner, the cover plate's outer corner; on the right-hand
    // chair, then on the left-hand one.
    const double skirtFace = R + p.bhsj.skirt_th();
    const double pad = foot + bolt.A + bolt.tz;
    std::vector<Point3> places;
    for (const double side : {1.0, -1.0})
        for (const Point3 &q :
             {Point3{skirtFace + bolt.B, pad, 0}, Point3{skirtFace + bolt.B + bolt.l4 / 2, pad, 0},
              Point3{skirtFace + bolt.B + bolt.C, foot + bolt.A, 0}})
            places.push_back({side * q.x, q.y, 0});
    // The outlet N1 leaves the skirt through the right-hand wall, on a wide
    // column as low as the chair: its pipe and flange outside the wall.
    const double r = p.N(1).DO / 2;
    const double yN1 = outletAxisN1(ctx);
    const std::optional<FlangeSize> flange = falanSize(p.N(1).DN);
    const double rim = std::max(r, flange ? flange->do_f / 2 : 0.0);
    const cad::Extents outlet({skirtFace, yN1 - rim, 0}, {skirtFace + 150, yN1 + rim, 0});
    const auto offOutlet = [&](const Point3 &q) {
        const double dx = std::max({0.0, outlet.min().x - q.x, q.x - outlet.max().x});
        const double dy = std::max({0.0, outlet.min().y - q.y, q.y - outlet.max().y});
        return std::hypot(dx, dy) >= rules.offLine;
    };
    const auto fromWall = [&](const Point3 &q) { return std::abs(q.x) - skirtFace; };
    // The drain's tip at the opening's corner away from the bolts'.
    const auto spaced = [&](const Point3 &q) {
        return cad::distance2(q, {q.x > 0 ? -drainHalfWidth : drainHalfWidth,
                                  foot + drainSideHeight, 0})
               >= rules.apart;
    };
    for (const Point3 &q : places)
        if (offOutlet(q) && fromWall(q) >= rules.offLine && spaced(q))
            return q;
    for (const Point3 &q : places)
        if (offOutlet(q) && fromWall(q) >= rules.offLine)
            return q;
    // No place is a line's spacing off the wall (small bolts on a small
    // scale): the one furthest off it.
    const Point3 *best = nullptr;
    for (const Point3 &q : places)
        if (offOutlet(q) && (!best || fromWall(q) > fromWall(*best)))
            best = &q;
    return best ? *best : places.front();
}

Point3 drainCalloutTip(const DrawingContext &ctx)
{
    const Point3 right{drainHalfWidth, -ctx.heights.H_Cylinder - ctx.p.Ha + drainSideHeight, 0};
    const Point3 left{-right.x, right.y, 0};
    const Point3 bolts = boltCalloutTip(ctx);
    const double apart = calloutTipSpacing * std::max(ctx.SCfactor, 1);
    if (cad::distance2(right, bolts) >= apart)
        return right;
    return cad::distance2(left, bolts) > cad::distance2(right, bolts) ? left : right;
}

void drawCallouts(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    const TipRules rules(ctx);
    const double R = h.R;
    const double Hc = h.H_Cylinder;
    const double H1 = p.H1;
    const double Ha = p.Ha;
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
    // A number starts below the frame's centring marks at the top of the
    // sheet, which reach 5 mm into the drawing area, with room for its box:
    // a number placed against the border would stand on a mark or its
    // leader run across one. raise is how far the pair's other number
    // stands above it.
    const double underMarks = 10.0 * rules.SC;
    const auto onSheet = [&](Point3 text, double raise = 0) {
        const cad::Extents &area = ctx.drawingArea;
        if (!area.isEmpty() && area.height() > 2 * underMarks + raise)
            text.y = std::min(text.y, area.max().y - underMarks - raise);
        return text;
    };

    // The tips at the skirt base are worked out first: the skirt's own keeps
    // clear of them and of the outlet through its wall.
    const Point3 arrow1 = drainCalloutTip(ctx);
    const Point3 arrow2 = boltCalloutTip(ctx);
    // On the outlet's axis, where it leaves the skirt (the bottom section,
    // drawn before, refused an outlet wider than the column).
    const double yN1 = outletAxisN1(ctx);
    // The skirt manhole's on its circle up on the left (120°); where that
    // leaves the skirt's call-out no level on the wall (a narrow skirt on a
    // small scale), round the circle's left side, away from the wall, as
    // little as does.
    Point3 arrow3 = onSkirtManhole(ctx, 120);
    Point3 arrow15 = outletArrow(ctx, yN1, {arrow1, arrow2, arrow3});
    auto [y4, found4] = skirtArrowLevel(ctx, arrow2.y + step, yN1,
                                        {arrow1, arrow2, arrow3, arrow15});
    for (int degrees = 125; !found4 && degrees <= 240; degrees += 5) {
        const Point3 tip = onSkirtManhole(ctx, degrees);
        if (!rules.spaced(tip, {arrow1, arrow2}))
            continue;
        const Point3 outlet = outletArrow(ctx, yN1, {arrow1, arrow2, tip});
        const auto [y, found] = skirtArrowLevel(ctx, arrow2.y + step, yN1,
                                                {arrow1, arrow2, tip, outlet});
        if (found) {
            arrow3 = tip;
            arrow15 = outlet;
            y4 = y;
            found4 = true;
        }
    }
    // Where the right-hand wall keeps no level clear of the bolts' and the
    // outlet's tips (a short skirt at a small scale), the left-hand one,
    // its number in the left-hand column.
    double side4 = 1.0;
    if (!found4) {
        const auto [y, found] = skirtArrowLevel(ctx, arrow2.y + step, yN1,
                                                {arrow1, arrow2, arrow3, arrow15}, -1.0);
        if (found) {
            y4 = y;
            side4 = -1.0;
        }
    }
    const Point3 arrow4{side4 * R, y4, 0};
    const double y6 = -Hc + p.HW / 2;
    const Point3 arrow6{-R - 150, y6, 0};

    // N3's and N2's on their flanges at their axes; where the feed enters
    // the top space close under N3, N2's at its flange's lower end and N3's
    // at its upper end, as far apart as the flanges let them.
    Point3 arrow11{R + 150, -p.HD / 2, 0};
    std::optional<Point3> arrow13;
    const bool feedLeft = h.feedNozzle && h.feedNozzle->left;
    if (h.feedNozzle) {
        arrow13 = Point3{(feedLeft ? -1.0 : 1.0) * (R + 150), h.feedNozzle->y, 0};
        if (cad::distance2(arrow11, *arrow13) < rules.apart) {
            const bool below = arrow13->y < arrow11.y;
            arrow13->y += (below ? -1 : 1) * flangeEndReach(p.N(2).DN, p.N(2).DO);
            if (cad::distance2(arrow11, *arrow13) < rules.apart)
                arrow11.y += (below ? 1 : -1) * flangeEndReach(p.N(3).DN, p.N(3).DO);
        }
    }
    std::vector<Point3> nearTop{arrow11};
    if (arrow13)
        nearTop.push_back(*arrow13);
    const HeadTips heads = headTips(ctx, nearTop, {arrow1, arrow2, arrow3, arrow4, arrow15, arrow6});
    const Point3 arrow5 = heads.head;
    const Point3 arrow9 = heads.outlet;

    const auto callout = [&](Point3 arrow, Point3 text, int number) {
        return drafting::create_mleader(ctx.doc, ctx.model_space, arrow, text,
                                        QString::number(number));
    };
    callout(arrow1, onSheet({R / 2, -Hc - Ha + 50 + Ha / 6, 0}), 1);
    callout(arrow2, onSheet({arrow2.x < 0 ? left : right, -Hc - Ha + 300 + 2 * H1, 0}), 2);
    callout(arrow3, onSheet({left, arrow3.y + 300 + 2 * H1, 0}), 3);
    cad::MLeader *skirt4 = callout(arrow4, onSheet({side4 < 0 ? left : right, y4 + 2 * H1, 0}), 4);
    // On the lower head, the number on the head's side of the column.
    cad::MLeader *heads5 = callout(arrow5,
                                   onSheet(heads.lowerHead ? Point3{arrow5.x < 0 ? left : right,
                                                                    arrow5.y + 2 * H1, 0}
                                                           : Point3{right, 2.8 * H1, 0}),
                                   5);

    const Point3 text6 = onSheet({left, y6 + 2 * H1, 0}, step);
    // A nozzle's two numbers, the second hung from the first one's landing,
    // made in their order.
    const auto pair = [&](Point3 arrow, Point3 text, int number, Point3 second) {
        cad::MLeader *first = callout(arrow, text, number);
        ctx.calloutFollowers.insert(first, callout(text, second, number + 1));
    };
    pair(arrow6, text6, 6, text6 + Point3{0, step, 0});

    // The davit's on its pipe, up it where the top outlet's or the head's
    // tip stands nearer than the tips' spacing.
    std::optional<Point3> davitTip;
    if (!p.checkBox_IF_noDZ_isChecked) {
        Point3 arrow8{-R - p.david_size.e + p.david_size.OD / 2, 2.25 * H1, 0};
        const double step8 = 0.25 * rules.SC;
        for (int i = 0; i < 400 && !rules.spaced(arrow8, {arrow9, arrow5}); ++i)
            arrow8.y += step8;
        callout(arrow8, onSheet({0, 3 * H1, 0}), 8);
        davitTip = arrow8;
    }

    const Point3 text9 = onSheet({right, H1 + 150 + 3 * H1, 0});
    pair(arrow9, text9, 9, text9 - Point3{0, step, 0});

    const Point3 text11 = onSheet({right, -p.HD / 4, 0});
    pair(arrow11, text11, 11, text11 - Point3{0, step, 0});

    // A quarter of its space above the feed nozzle; in the top space, where
    // N3's pair stands above, no higher than a step below N3's second number.
    // Entering from the left, in the numbers' column of that side, the second
    // number above the first, as N5's, clear of the first one's leader.
    if (h.feedNozzle) {
        const double y = h.feedNozzle->y;
        double y13 = y + h.feedNozzle->space / 4;
        if (!h.feedGapLevel && !feedLeft)
            y13 = std::min(y13, text11.y - 2 * step);
        const Point3 text13 = onSheet({feedLeft ? left : right, y13, 0}, feedLeft ? step : 0);
        pair(*arrow13, text13, 13, text13 + Point3{0, feedLeft ? step : -step, 0});
    }

    const Point3 text15 = onSheet({right, -Hc - (3 * H1) / 2, 0});
    pair(arrow15, text15, 15, text15 - Point3{0, step, 0});

    // The other places of the heads' and the skirt's arrows, where their
    // leaders would cross another label's: the labels' search chooses.
    std::vector<Point3> tips{arrow1, arrow2, arrow3,  arrow4, arrow5,
                             arrow6, arrow9, arrow11, arrow15};
    if (arrow13)
        tips.push_back(*arrow13);
    if (davitTip)
        tips.push_back(*davitTip);
    const auto othersThan = [&](const Point3 &tip) {
        std::vector<Point3> others;
        for (const Point3 &t : tips)
            if (cad::distance2(t, tip) > 0)
                others.push_back(t);
        return others;
    };
    const auto nearestFirst = [](std::vector<Point3> &places) {
        std::stable_sort(places.begin(), places.end(), [](const Point3 &a, const Point3 &b) {
            return cad::distance2(Point3{}, a) < cad::distance2(Point3{}, b);
        });
    };
    // The skirt's at the other levels of its wall that keep its rules, no
    // further than the skirt's call-out reach, about a millimetre apart on
    // the sheet.
    if (found4) {
        std::vector<Point3> places;
        const std::vector<double> levels
            = skirtArrowLevels(ctx, arrow2.y + step, yN1, othersThan(arrow4), side4, 400).clear;
        for (std::size_t i = 0; i < levels.size(); i += skirtLevelStride)
            if (const double dy = levels[i] - y4;
                std::abs(dy) > rules.SC * 0.5 && std::abs(dy) <= skirtTipReach * rules.SC)
                places.push_back({0, dy, 0});
        nearestFirst(places);
        if (!places.empty())
            ctx.calloutTipPlaces.insert(skirt4, std::move(places));
    }
    // The heads' anywhere on the upper head's contour that keeps the tips'
    // spacing from every other arrow: up the head where its leader would
    // cross a tag's just under the tangent line beside it.
    if (!heads.lowerHead) {
        const std::vector<Point3> others = othersThan(arrow5);
        std::vector<Point3> places;
        const std::vector<Point3> contour = upperHeadContour(ctx);
        for (std::size_t i = 0; i < contour.size(); i += headTipStride)
            if (cad::distance2(contour[i], arrow5) > rules.SC * 0.5
                && rules.spaced(contour[i], others))
                places.push_back(contour[i] - arrow5);
        nearestFirst(places);
        if (!places.empty())
            ctx.calloutTipPlaces.insert(heads5, std::move(places));
    }
}

} // namespace kolmira::condition
