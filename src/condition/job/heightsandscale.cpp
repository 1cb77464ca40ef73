// SPDX-License-Identifier: GPL-3.0-or-later
// Column heights, the sheet scale and the final reduction to the sheet.
#include "steps.h"

#include "condition/check/sheetscale.h"
#include "condition/drawing/drawingerror.h"

#include "cad/caderror.h"
#include "cad/dimensiontext.h"

#include "condition/drawing/entities.h"
#include "labelfeatures.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kolmira::condition {

void setHeightsAndScale(DrawingContext &ctx)
{
    ctx.heights = columnHeights(ctx.p);
    const ScaleChoice choice = choose_scfactor(ctx.p.sheet_size, ctx.heights.H_TOTAL);
    if (!choice.ok())
        throw DrawingError(choice.problem);
    ctx.SCfactor = std::max(choice.factor, ctx.smallestFactor);
    placeTopFeed(ctx.heights, ctx.p, ctx.SCfactor);
    // Before any dimension is drawn: every dimension takes the active style.
    ctx.doc.setActiveDimStyle(ctx.doc.dimStyles().item(dimensionStyleName(ctx.SCfactor)));
    ctx.delta_y_mlead = delta_y_mlead(ctx.p.sheet_size);
}

QList<cad::Entity *> drawTitleBlock(DrawingContext &ctx)
{
    const ConditionDiagramParams &p = ctx.p;
    const ColumnHeights &h = ctx.heights;
    QSet<const cad::Entity *> before;
    for (cad::Entity *entity : ctx.model_space.entities())
        before.insert(entity);
    set_tukuang_rep(ctx.model_space, ctx.doc,
                    {.SCfactor = ctx.SCfactor,
                     .sheet_size = p.sheet_size,
                     .H_Cylinder = h.H_Cylinder,
                     .Ha = p.Ha,
                     .H1 = p.H1,
                     .H_TOTAL = h.H_TOTAL,
                     .N_RENKONG = p.N_RENKONG,
                     .nozzles = p.nozzles,
                     .D = p.D,
                     .anchor_bolt_spec = p.anchor_bolt_spec,
                     .davit = p.checkBox_IF_noDZ_isChecked ? std::nullopt
                                                           : std::optional(p.david_size)});
    QList<cad::Entity *> frame;
    cad::Extents sheet;
    for (cad::Entity *entity : ctx.model_space.entities())
        if (!before.contains(entity)) {
            frame << entity;
            sheet.add(entity->extents());
        }
    // As sheetAreas finds it on the reduced sheet, at full size.
    if (!sheet.isEmpty()) {
        const SheetMargins m = sheetMargins(p.sheet_size);
        const double SC = ctx.SCfactor;
        ctx.drawingArea = cad::Extents({sheet.min().x + m.binding * SC,
                                        sheet.min().y + m.other * SC, 0},
                                       {sheet.max().x - m.other * SC, sheet.max().y - m.other * SC,
                                        0});
    }
    return frame;
}

void setLabelHeights(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    const double height = ctx.labelHeight();
    for (cad::Entity *entity : ctx.model_space.entities()) {
        if (frameSet.contains(entity))
            continue;
        if (auto *text = entity->as<cad::MText>())
            text->setHeight(height);
        else if (auto *leader = entity->as<cad::MLeader>())
            leader->setTextHeight(height);
    }
}

void drawChainDimension(DrawingContext &ctx, const cad::Point3 &start, const cad::Point3 &end,
                        const cad::Point3 &text_pos)
{
    // As draw_annotation draws it.
    cad::AlignedDimension *dim = ctx.model_space.addDimAligned(start, end, text_pos);
    dim->setLayer(draw::dimensionLayer());
    ctx.heightChain << dim;
}

namespace {

bool sameSpan(const cad::Dimension &a, const cad::Dimension &b)
{
    return a.measurementText() == b.measurementText()
           && cad::distance2(a.extLine2Point(), b.extLine1Point()) < 1e-9;
}

// Runs of three or more equal spacings whose texts do not fit become one
// dimension "n×HT=total", as a drawing states a run of equal steps: texts in
// rows beside such a run would close the way to the shell for every leader.
void joinEqualRuns(QList<cad::Dimension *> &chain)
{
    QList<cad::Dimension *> joined;
    for (qsizetype i = 0; i < chain.size();) {
        qsizetype j = i + 1;
        while (j < chain.size() && sameSpan(*chain[j - 1], *chain[j]))
            ++j;
        const qsizetype n = j - i;
        cad::Dimension *first = chain[i];
        if (n >= 3 && !cad::textFits(*first, cad::TextMeasure::reader)) {
            const QString step = first->measurementText();
            first->setExtLine2Point(chain[j - 1]->extLine2Point());
            first->setTextOverride(QString::number(n) + QStringLiteral("×") + step
                                   + QStringLiteral("=<>"));
            for (qsizetype k = i + 1; k < j; ++k)
                chain[k]->erase();
        }
        joined << first;
        if (n < 3 || first->textOverride().isEmpty())
            for (qsizetype k = i + 1; k < j; ++k)
                joined << chain[k];
        i = j;
    }
    chain = joined;
}

// The overall height's line and the call-outs beyond it moved out by dx, on
// the sheet: room for the chain's rows.
void moveOverallSide(DrawingContext &ctx, double dx)
{
    cad::Dimension *overall = ctx.overallHeight;
    if (!overall || !(dx > 0.0))
        return;
    const double line = overall->geometry().foot1.x;
    const cad::Point3 by{dx, 0.0, 0.0};
    overall->setDimLinePoint(overall->dimLinePoint() + by);
    if (const std::optional<cad::Point3> at = overall->textPosition())
        overall->setTextPosition(*at + by);
    for (cad::Entity *entity : ctx.model_space.entities()) {
        auto *m = entity->as<cad::MLeader>();
        if (!m)
            continue;
        std::vector<cad::Point3> vs = m->vertices();
        bool moved = false;
        for (cad::Point3 &v : vs)
            if (v.x > line - 1e-6) {
                v = v + by;
                moved = true;
            }
        if (moved)
            m->setVertices(std::move(vs));
    }
}

// The rows beyond the height chain's line that its texts and the manholes'
// tags too wide for the room beside the shell will take, on the sheet,
// beyond the one the overall height's line always leaves.
double chainRowsReach(const DrawingContext &ctx)
{
    double rowStep = 0;
    int rows = labels::chainRowsNeeded(ctx.heightChain, rowStep);
    const double SC = std::max(ctx.SCfactor, 1);
    const double room = (ctx.chainLineX() - ctx.heights.R - ctx.p.bhsj.cylinder_th()) / SC
                        - 2 * labels::labelGap;
    double widest = 0;
    for (const TaggedPart &part : std::as_const(ctx.parts))
        if (part.isManhole() && part.tag)
            if (const double width = labels::readerBox(*part.tag).width(); width > room)
                widest = std::max(widest, width);
    if (!(rowStep > 0) || !std::isfinite(rowStep))
        return 0.0;
    if (widest > 0)
        rows += int(std::ceil(std::min((widest + labels::labelGap) / rowStep, 10.0)));
    return std::clamp(rows - 1, 0, labels::overallRows) * rowStep;
}

} // namespace

void arrangeDimensionTexts(DrawingContext &ctx)
{
    joinEqualRuns(ctx.heightChain);
    moveOverallSide(ctx, chainRowsReach(ctx));
    // The skirt's height reads from the shell's side of its line, away from
    // the call-outs beyond it.
    if (ctx.skirtHeight) {
        const cad::DimensionGeometry g = ctx.skirtHeight->geometry();
        const cad::Point3 mid = (g.foot1 + g.foot2) * 0.5;
        ctx.skirtHeight->setTextPosition(mid * 2.0 - g.textMiddle);
    }
    // A diameter's line is the manhole's centre line: a text wider than the
    // circle goes one row up, off the line.
    for (cad::Entity *entity : ctx.model_space.entities()) {
        auto *diameter = entity->as<cad::AlignedDimension>();
        if (diameter && diameter->textOverride().startsWith(QStringLiteral("∅"))
            && !diameter->textFits())
            cad::arrangeDimensionTexts({diameter}, 1, 1);
    }
}

void cad_scaling(cad::Block &model_space, int SCfactor, const cad::Point3 &base_point)
{
    if (SCfactor <= 0)
        throw DrawingError(QStringLiteral("绘图比例无效: 1:") + QString::number(SCfactor));
    const double factor = 1.0 / SCfactor;
    for (cad::Entity *entity : model_space.entities()) {
        if (entity->objectId() != 0)
            entity->scaleEntity(base_point, factor);
    }
}

} // namespace kolmira::condition
