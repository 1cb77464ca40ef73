// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "steps.h"

#include "condition/check/sheetscale.h"
#include "condition/drawing/drawingerror.h"
#include "drafting/annotations.h"

#include "common/drawingpaths.h"
#include "common/log.h"

#include "cad/application.h"
#include "cad/drawingrun.h"

#include <QSet>

#include <algorithm>

namespace kolmira::condition {

QString conditionTemplatePath()
{
    return absoluteClean(QStringLiteral("zelbo//c - COPY.dxf"));
}

SheetAreas sheetAreas(const QList<cad::Entity *> &frameParts, const QString &sheet_size)
{
    SheetAreas areas;
    cad::Extents sheet;
    for (const cad::Entity *entity : frameParts) {
        const cad::Extents box = entity->extents();
        sheet.add(box);
        // The tables' rules and outlines, and every text of the frame: the
        // border and the centring marks are drawn with the border's pen.
        if (entity->as<cad::TextEntity>() || entity->lineweight() == tableRuleWeight
            || entity->lineweight() == tableOutlineWeight)
            areas.tables.add(box);
    }
    if (sheet.isEmpty())
        return areas;
    const SheetMargins m = sheetMargins(sheet_size);
    areas.inner = cad::Extents({sheet.min().x + m.binding, sheet.min().y + m.other, 0},
                               {sheet.max().x - m.other, sheet.max().y - m.other, 0});
    return areas;
}

bool insideDrawingArea(const cad::Extents &box, const SheetAreas &areas, double slack)
{
    if (box.isEmpty() || areas.inner.isEmpty())
        return true;
    const bool inside = box.min().x >= areas.inner.min().x - slack
                        && box.max().x <= areas.inner.max().x + slack
                        && box.min().y >= areas.inner.min().y - slack
                        && box.max().y <= areas.inner.max().y + slack;
    const bool onTables = !areas.tables.isEmpty() && box.max().x > areas.tables.min().x + slack
                          && box.min().x < areas.tables.max().x - slack
                          && box.max().y > areas.tables.min().y + slack
                          && box.min().y < areas.tables.max().y - slack;
    return inside && !onTables;
}

namespace {

// Every entity of the drawing inside the frame's inner border and off its
// tables, after the reduction.
bool drawingInsideFrame(cad::Block &model_space, const QList<cad::Entity *> &frameParts,
                        const QString &sheet_size)
{
    const QSet<const cad::Entity *> frameSet(frameParts.begin(), frameParts.end());
    const SheetAreas areas = sheetAreas(frameParts, sheet_size);
    // Half a millimetre on the sheet for the rounding of text metrics.
    constexpr double slack = 0.5;
    for (cad::Entity *entity : model_space.entities()) {
        if (!frameSet.contains(entity) && !insideDrawingArea(entity->extents(), areas, slack))
            return false;
    }
    return true;
}

// One attempt at one scale: true when saved, false when the drawing does not
// fit the frame at that scale (nothing saved then). Errors throw.
bool drawAtScale(cad::Application &acad, const ConditionDiagramParams &p,
                 const QString &templatePath, const QString &outputPath, int smallestFactor,
                 int &SCfactor)
{
    cad::Document &doc = acad.documents().open(templatePath);
    DrawingContext ctx{.acad = acad,
                       .doc = doc,
                       .model_space = doc.modelSpace(),
                       .p = p,
                       .smallestFactor = smallestFactor};

    setHeightsAndScale(ctx);
    SCfactor = ctx.SCfactor;
    const QList<cad::Entity *> frame = drawTitleBlock(ctx);
    drawColumnStack(ctx);
    drawBottomSection(ctx);
    drawOverallAndFoundation(ctx);
    drawDavitStep(ctx);
    drawCallouts(ctx);
    setLabelHeights(ctx, frame);
    cad_scaling(ctx.model_space, ctx.SCfactor, p.center);
    arrangeDimensionTexts(ctx);
    placeLabels(ctx, frame);
    if (!drawingInsideFrame(ctx.model_space, frame, p.sheet_size)) {
        doc.close(false);
        return false;
    }
    drafting::zoom_extents(acad, doc);
    doc.saveAs(outputPath);
    return true;
}

} // namespace

DrawOutcome drawConditionDiagram(const ConditionDiagramParams &p, const QString &templatePath,
                                 const QString &outputPath)
{
    DrawOutcome outcome;
    outcome.outputPath = outputPath.isEmpty() ? QString() : absoluteClean(outputPath);
    const auto draw = [&](cad::Application &acad) {
        checkOutputPath(outcome.outputPath, templatePath);
        acad.setVisible(true);

        // The scale follows from the column's height; the call-outs above a
        // deep head or the outlet below a wide column can still reach past
        // the frame, and then the next smaller scale is taken.
        const QList<int> &factors = conditionScaleFactors();
        int smallest = 0;
        int SCfactor = 0;
        while (!drawAtScale(acad, p, absoluteClean(templatePath), outcome.outputPath, smallest,
                            SCfactor)) {
            const auto next = std::upper_bound(factors.begin(), factors.end(), SCfactor);
            if (next == factors.end())
                throw DrawingError(
                    QStringLiteral("按最小比例1:") + QString::number(SCfactor)
                    + QStringLiteral("图面仍超出") + p.sheet_size + QStringLiteral("图纸的图框")
                    + (p.sheet_size == u"A1" ? QStringLiteral("，可选的图纸都放不下")
                                             : QStringLiteral("，请改用更大的图纸")));
            smallest = *next;
        }
        outcome.saved = true;
    };
    outcome.reason = cad::runDrawing(draw,
                                     {.logger = log::moduleLogger(),
                                      .failed = QStringLiteral("工艺条件图：绘制过程出错: "),
                                      .closing = QStringLiteral("工艺条件图：关闭cad时出错: ")});
    return outcome;
}

} // namespace kolmira::condition
