// SPDX-License-Identifier: GPL-3.0-or-later
// Overall dimensions, anchor-bolt chairs, base ring, drain port and davit.
#include "steps.h"

#include "cad/dimensiontext.h"
#include "condition/drawing/column.h"
#include "condition/drawing/davit.h"
#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::condition {

using cad::Point3;

namespace {

void drawShellDiameter(DrawingContext &ctx)
{
    const ColumnHeights &h = ctx.heights;
    const double R = h.R;
    // Top space by default, below the top manhole's circle.
    double y = -ctx.p.HD / 2 - ctx.p.R_RENKONG - ctx.labelHeight() * 2;
    double best = -1;
    const double middle = -h.H_Cylinder / 2;
    for (std::size_t i = 0; i + 1 < h.trays.size(); ++i) {
        const TrayPass &tray = h.trays[i];
        if (tray.manholeBelow || tray.section == TraySection::FeedGap)
            continue;
        const double distance = std::abs(tray.middleBelow() - middle);
        if (best < 0 || distance < best) {
            best = distance;
            // Below the middle of the space, clear of the next tray's number.
            y = tray.level - tray.gap * 0.4;
        }
    }
    cad::AlignedDimension *dim = ctx.model_space.addDimAligned(Point3{-R, y, 0.0},
                                                               Point3{R, y, 0.0},
                                                               Point3{0.0, y, 0.0});
    dim->setLayer(QStringLiteral("标注"));
    dim->setTextOverride(QStringLiteral("∅<>"));
    ctx.shellDiameter = dim;
}

// The frame's inner border on the sheet, after the reduction; empty where
// the frame has none.
cad::Extents sheetDrawingArea(const DrawingContext &ctx)
{
    if (ctx.drawingArea.isEmpty())
        return {};
    const double SC = std::max(ctx.SCfactor, 1);
    return cad::Extents(ctx.drawingArea.min() * (1 / SC), ctx.drawingArea.max() * (1 / SC));
}

// On the sheet: the dimension line moves in towards what the dimension
// measures, as far as brings its lines a quarter millimetre inside the
// drawing area (no further: the texts of the davit's other dimensions stand
// beside it), keeping at least a few millimetres from the nearer measured
// point.
void keepInsideFrame(const DrawingContext &ctx, cad::Dimension &d)
{
    const cad::Extents area = sheetDrawingArea(ctx);
    if (area.isEmpty())
        return;
    constexpr double clearance = 0.25;
    constexpr double least = 3.0;
    const cad::DimensionGeometry g = d.geometry();
    cad::Extents lines;
    for (const Point3 &q : {g.foot1, g.foot2, g.ext1Start, g.ext1End, g.ext2Start, g.ext2End})
        lines.add(q);
    for (const Point3 *arrow : {g.arrow1, g.arrow2})
        for (int k = 0; k < 3; ++k)
            lines.add(arrow[k]);
    const auto inward = [&](double lo, double hi, double areaLo, double areaHi) {
        if (lo < areaLo + clearance)
            return areaLo + clearance - lo;
        if (hi > areaHi - clearance)
            return areaHi - clearance - hi;
        return 0.0;
    };
    const Point3 shift{inward(lines.min().x, lines.max().x, area.min().x, area.max().x),
                       inward(lines.min().y, lines.max().y, area.min().y, area.max().y), 0};
    double along = cad::dot2(shift, g.normal);
    if (std::abs(along) < 1e-9)
        return;
    // The dimension line's offset from the nearer measured point, along the
    // normal: it may shrink to least, never change its side.
    const double from1 = cad::dot2(g.foot1 - d.extLine1Point(), g.normal);
    const double from2 = cad::dot2(g.foot2 - d.extLine2Point(), g.normal);
    const double offset = std::abs(from1) < std::abs(from2) ? from1 : from2;
    if (offset * along < 0)
        along = std::copysign(std::min(std::abs(along), std::max(0.0, std::abs(offset) - least)),
                              along);
    d.setDimLinePoint(d.dimLinePoint() + g.normal * along);
}

// A dimension's line, and its text where it was given one, moved across
// by dx.
void moveAcross(cad::Dimension &d, double dx)
{
    if (dx == 0.0)
        return;
    const Point3 by{dx, 0.0, 0.0};
    d.setDimLinePoint(d.dimLinePoint() + by);
    if (const std::optional<Point3> at = d.textPosition())
        d.setTextPosition(*at + by);
}

// On the sheet, a band beside a part that labels at its levels going out on
// that side stand in, tied across nothing but the part, with the part's own
// dimensions beyond it; and the room a dimension line beside a part keeps
// from the frame's inner border, where the labels further up stand in
// columns that a dimension line among them would leave some no place.
constexpr double bandBesideDimensioned = 13.0;
constexpr double roomToInnerBorder = 20.0;

// On the sheet: the davit's two upright dimensions, of its support distance
// H and, beyond it, of its arm's height L, stand off the davit. As drawn
// they stand a millimetre or two beyond it at 1:100, and every label at
// the davit's levels that goes out on that side (the top trays' numbers,
// the top manhole's size and tag) stood beyond them, tied back across both
// lines; and L's line stood about 2 mm beyond H's, too near for H's figure
// between them, which stood beyond L's line, tied across it. H's line moves
// out to bandBesideDimensioned beyond the davit, leaving those labels a band
// between the two, and L's beyond H's figure by a gap. Over the generated
// columns the sheets with no leader across another dimension's line rose
// from 527 to 551 of 617, and none kept a label tied across the davit's
// lines. Not where that takes L's line nearer the frame's inner border than
// roomToInnerBorder (a wide column's top trays' numbers stand in columns out
// there): the band narrows as far as that keeps the room, to none.
void standDavitDimensionsOff(const DrawingContext &ctx, const QList<cad::Dimension *> &dimensions)
{
    constexpr double beyondFigure = 1.0;
    std::vector<cad::Dimension *> upright;
    for (cad::Dimension *d : dimensions) {
        const cad::DimensionGeometry g = d->geometry();
        if (std::abs(g.foot1.x - g.foot2.x) <= 1e-9 && std::abs(g.foot1.y - g.foot2.y) > 1e-9)
            upright.push_back(d);
    }
    const cad::Extents area = sheetDrawingArea(ctx);
    if (upright.size() != 2 || area.isEmpty())
        return;
    // The arm's height is the longer.
    const bool inOrder = upright[0]->measurement() < upright[1]->measurement();
    cad::Dimension &H = *upright[inOrder ? 0 : 1];
    cad::Dimension &L = *upright[inOrder ? 1 : 0];
    const double hLine = H.geometry().foot1.x;
    const double lLine = L.geometry().foot1.x;
    // The davit's outer end at H's measured points (its guide plate's, its
    // lower support's), and its dimensions beyond it.
    const double davit = std::min(H.extLine1Point().x, H.extLine2Point().x);
    if (!(lLine < hLine && hLine < davit))
        return;
    const cad::Extents figure = cad::readerDimensionTextBox(H);
    const double forFigure = figure.isEmpty()
                                 ? 0.0
                                 : std::max(0.0, lLine - (figure.min().x - beyondFigure));
    const double band = std::max(0.0,
                                 std::min(hLine - (davit - bandBesideDimensioned),
                                          lLine - forFigure - (area.min().x + roomToInnerBorder)));
    moveAcross(H, -band);
    moveAcross(L, -band - forFigure);
}

} // namespace

Point3 anchorChairBase(const DrawingContext &ctx, double side)
{
    // The base ring lies on the skirt foot, where the overall height ends; the
    // chairs stand on the ring, against the skirt's outer surface.
    const double foot = -ctx.heights.H_Cylinder - ctx.p.Ha;
    return {side * (ctx.heights.R + ctx.ts), foot + ctx.tb, 0.0};
}

void drawOverallAndFoundation(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    cad::Block &ms = ctx.model_space;
    const double R = ctx.heights.R;
    const double Hc = ctx.heights.H_Cylinder;
    const double foot = -Hc - p.Ha;

    drawChainDimension(ctx, Point3{0.0, p.H1, 0.0}, Point3{0.0, 0.0, 0.0},
                       Point3{ctx.chainLineX(), p.H1 / 2, 0.0});
    drawChainDimension(ctx, Point3{R, 0.0, 0.0}, Point3{R, -p.HD, 0.0},
                       Point3{ctx.chainLineX(), -0.5 * p.HD, 0.0});
    drawChainDimension(ctx, Point3{R, -Hc, 0.0}, Point3{R, -Hc + p.HW, 0.0},
                       Point3{ctx.chainLineX(), -Hc + p.HW / 2, 0.0});
    // One chain from the top of the upper head to the skirt foot: the lower
    // head's depth, then the skirt below the head, so that the chain adds up
    // to the overall height beside it.
    drawChainDimension(ctx, Point3{0.0, -Hc, 0.0}, Point3{0.0, -Hc - p.H1, 0.0},
                       Point3{ctx.chainLineX(), -Hc - p.H1 / 2, 0.0});
    drawChainDimension(ctx, Point3{0.0, -Hc - p.H1, 0.0}, Point3{0.0, foot, 0.0},
                       Point3{ctx.chainLineX(), (-Hc - p.H1 + foot) / 2, 0.0});
    // The skirt's own height on the other side, from the tangent line,
    // between the skirt and the call-outs of that side.
    ctx.skirtHeight = ms.addDimAligned(Point3{-R, -Hc, 0.0}, Point3{-R, foot, 0.0},
                                       Point3{-R - 400.0, -Hc - p.Ha / 2, 0.0});
    ctx.skirtHeight->setLayer(draw::dimensionLayer());
    ctx.overallHeight = ms.addDimAligned(Point3{0.0, p.H1, 0.0}, Point3{0.0, foot, 0.0},
                                         Point3{ctx.overallLineX(), p.H1 / 2, 0.0});
    ctx.overallHeight->setLayer(draw::dimensionLayer());
    // The column's diameter across the shell, in the tray space nearest the
    // middle that holds no manhole and no feed nozzle.
    drawShellDiameter(ctx);

    ctx.ts = p.bhsj.skirt_th();
    ctx.tb = baseRingThickness;
    ctx.bolt_size = get_anchor_bolt_size(p.anchor_bolt_spec);

    draw_anchor_bolt(ms, anchorChairBase(ctx, -1.0), QStringLiteral("left"), ctx.bolt_size, ctx.ts,
                     ctx.tb);
    draw_anchor_bolt(ms, anchorChairBase(ctx, 1.0), QStringLiteral("right"), ctx.bolt_size, ctx.ts,
                     ctx.tb);
    draw_basic_ring_plate(ms, R, Hc, p.Ha - ctx.tb, ctx.bolt_size, ctx.ts, ctx.tb);
    draw_drain_port(ms, Hc, p.Ha);
}

void drawDavitStep(DrawingContext &ctx)
{
    if (ctx.p.checkBox_IF_noDZ_isChecked)
        return;
    QSet<const cad::Entity *> before;
    for (const cad::Entity *entity : ctx.model_space.entities())
        before.insert(entity);
    draw_david(ctx.doc, ctx.model_space, ctx.heights.R, ctx.p.david_size, ctx.p.bhsj);
    for (const cad::Entity *entity : ctx.model_space.entities())
        if (!before.contains(entity))
            ctx.davit.insert(entity);
}

void standSkirtHeightOff(DrawingContext &ctx)
{
    if (!ctx.skirtHeight)
        return;
    // Over the generated columns the sheets with no leader across another
    // dimension's line rose from 551 to 563 of 617 (559 with a band of 11 mm,
    // 563 with one of 13 to 18 mm), and no size crossed the skirt's height.
    cad::Dimension &d = *ctx.skirtHeight;
    const double skirt = std::min(d.extLine1Point().x, d.extLine2Point().x);
    const double line = d.geometry().foot1.x;
    double dx = std::min(0.0, skirt - bandBesideDimensioned - line);
    if (const cad::Extents area = sheetDrawingArea(ctx); !area.isEmpty())
        dx = std::max(dx, std::min(0.0, area.min().x + roomToInnerBorder - line));
    moveAcross(d, dx);
}

void placeDavitDimensions(DrawingContext &ctx)
{
    QList<cad::Dimension *> dimensions;
    for (cad::Entity *entity : ctx.model_space.entities())
        if (auto *d = entity->as<cad::Dimension>(); d && ctx.davit.contains(entity))
            dimensions << d;
    standDavitDimensionsOff(ctx, dimensions);
    for (cad::Dimension *d : std::as_const(dimensions))
        keepInsideFrame(ctx, *d);
}

} // namespace kolmira::condition
