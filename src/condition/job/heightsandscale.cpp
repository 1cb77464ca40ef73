// SPDX-License-Identifier: GPL-3.0-or-later
// Column heights, the sheet scale and the final reduction to the sheet.
#include "steps.h"

#include "condition/check/sheetscale.h"
#include "condition/drawing/drawingerror.h"

#include "cad/caderror.h"
#include "cad/dimensiontext.h"

#include "condition/drawing/entities.h"

#include <QSet>

#include <algorithm>

namespace kolmira::condition {

void setHeightsAndScale(DrawingContext &ctx)
{
    ctx.heights = columnHeights(ctx.p);
    const ScaleChoice choice = choose_scfactor(ctx.p.sheet_size, ctx.heights.H_TOTAL);
    if (!choice.ok())
        throw DrawingError(choice.problem);
    ctx.SCfactor = std::max(choice.factor, ctx.smallestFactor);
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
    for (cad::Entity *entity : ctx.model_space.entities())
        if (!before.contains(entity))
            frame << entity;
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

} // namespace

void arrangeDimensionTexts(DrawingContext &ctx)
{
    joinEqualRuns(ctx.heightChain);
    // The skirt's height reads from the shell's side of its line, away from
    // the call-outs beyond it.
    if (ctx.skirtHeight) {
        const cad::DimensionGeometry g = ctx.skirtHeight->geometry();
        const cad::Point3 mid = (g.foot1 + g.foot2) * 0.5;
        ctx.skirtHeight->setTextPosition(mid * 2.0 - g.textMiddle);
    }
    // Two rows beside the chain: the shell is close on its text side.
    cad::arrangeDimensionTexts(ctx.heightChain, 2, 0, cad::TextMeasure::reader);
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
