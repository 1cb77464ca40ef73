// SPDX-License-Identifier: GPL-3.0-or-later
// The column's axis and the nozzles' and manholes' centre lines broken where
// they would run through a dimension's figure or a tray number: no line may
// pass through a figure a checker reads, and a centre line is the one a
// drawing may break.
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
        if (const auto *d = e->as<cad::Dimension>()) {
            figures.push_back(cad::readerDimensionTextBox(*d));
            continue;
        }
        const auto *t = e->as<cad::MText>();
        if (!t || t->layer() != draw::textLayer())
            continue;
        const QString s = t->textString();
        if (!s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }))
            figures.push_back(labels::readerBox(*t));
    }
    // The labels' gap on the sheet, half of it either side of the figure.
    drafting::break_centerlines(ctx.model_space, figures, labels::labelGap / 2);
}

} // namespace kolmira::condition
