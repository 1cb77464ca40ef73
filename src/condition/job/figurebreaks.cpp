// SPDX-License-Identifier: GPL-3.0-or-later
// The column's axis and the nozzles' and manholes' centre lines broken where
// they would run through a dimension's figure, a tray number or a tag (the
// top outlet's standing on the axis): no line may pass through a figure or
// a tag a checker reads, and a centre line is the one a drawing may break.
#include "labelfeatures.h"
#include "steps.h"

#include "condition/drawing/entities.h"
#include "drafting/annotations.h"

#include "cad/dimensiontext.h"

#include <QSet>

#include <vector>

namespace kolmira::condition {

void breakCentreLinesAtFigures(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    const QSet<const cad::Entity *> frameSet(frame.begin(), frame.end());
    std::vector<cad::Extents> figures;
    for (cad::Entity *e : ctx.model_space.entities()) {
        if (frameSet.contains(e))
            continue;
        if (const auto *d = e->as<cad::Dimension>())
            figures.push_back(cad::readerDimensionTextBox(*d));
    }
    for (const cad::MText *number : std::as_const(ctx.trayNumbers))
        figures.push_back(labels::readerBox(*number));
    for (const TaggedPart &part : std::as_const(ctx.parts))
        if (part.tag)
            figures.push_back(labels::readerBox(*part.tag));
    // The labels' gap on the sheet, half of it either side of the figure.
    drafting::break_centerlines(ctx.model_space, figures, labels::labelGap / 2);
}

} // namespace kolmira::condition
