// SPDX-License-Identifier: GPL-3.0-or-later
#include "census.h"

#include "cad/dxf.h"

namespace kolmira::test {

// Loads the drawing and tallies its model space in one pass, keeping the document in the result so
// callers can go on to query its entities.
DrawingCensus census(const QString &path)
{
    DrawingCensus c;
    c.doc = cad::dxf::load(path);
    for (cad::Entity *e : c.doc->modelSpace().entities()) {
        ++c.byKind[e->entityName()];
        ++c.byLayer[e->layer()];
        // Other kinds match no branch but are already counted by kind and layer.
        if (auto *t = e->as<cad::TextEntity>())
            c.texts << t->textString();
        else if (auto *m = e->as<cad::MLeader>())
            c.calloutTexts << m->textString();
        else if (auto *d = e->as<cad::Dimension>())
            c.dimensionTexts << d->measurementText();
        else if (e->as<cad::Circle>())
            ++c.circles;
    }
    return c;
}

} // namespace kolmira::test
