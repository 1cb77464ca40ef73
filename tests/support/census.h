// SPDX-License-Identifier: GPL-3.0-or-later
// What a saved drawing holds, read back by the engine: counts by kind and
// by layer, the texts, call-out texts and dimension values in drawing order.
#pragma once

#include "cad/cad.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace kolmira::test {

struct DrawingCensus
{
    std::unique_ptr<cad::Document> doc;
    QMap<QString, int> byKind;  // entity name -> count
    QMap<QString, int> byLayer; // layer -> count
    QStringList texts;          // texts and multi-line texts
    QStringList calloutTexts;   // multileader texts
    QStringList dimensionTexts; // the values the dimensions show
    int circles = 0;

    int count(const QString &kind) const { return byKind.value(kind); }
};

// Reads the DXF file; cad::CadError when it cannot be read.
DrawingCensus census(const QString &path);

} // namespace kolmira::test
