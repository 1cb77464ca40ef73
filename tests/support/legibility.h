// SPDX-License-Identifier: GPL-3.0-or-later
// What a checking engineer red-lines on a reduced drawing, as findings: text
// boxes over each other, a text across a circle or across another text's
// leader, a text over an outline, a label not at its paper height, anything
// outside the drawing area (the frame's inner border less its tables). All
// measures are sheet millimetres; the drawing is read as it will be printed.
#pragma once

#include "cad/cad.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kolmira::test {

struct LegibilityRules
{
    // Entities that belong to the sheet frame and its tables: not checked.
    std::function<bool(const cad::Entity &)> isFrame = [](const cad::Entity &) { return false; };
    double labelHeight = 3.5;    // every text, call-out and dimension text
    double tolerance = 0.1;      // overlaps smaller than this do not count
    cad::Extents inner;          // empty: not checked
    QList<cad::Extents> keepOff; // tables and title block
    QSet<QString> outlineLayers; // lines no text may cross
};

// One text on the sheet: what it says and the box it takes.
struct SheetText
{
    const cad::Entity *entity = nullptr;
    QString text;
    cad::Extents box;
};

// The texts of the drawing outside the frame: texts, multi-line texts,
// call-out texts and dimension texts, each with its box.
QList<SheetText> sheetTexts(const cad::Block &space, const LegibilityRules &rules);

// Every finding, one line each, naming the texts and where they are; empty
// when a checker would sign the sheet.
QStringList legibilityFindings(const cad::Block &space, const LegibilityRules &rules);

// The lines that run through a dimension's text or a tray number (a
// multi-line text of digits), by the engine's measure of the texts, each box
// shrunk by the share shrink about its middle: outlines, centre and dashed
// lines, call-out leaders, texts' leaders and the lines of other dimensions
// (curves flattened). One finding a line each; empty when none does.
QStringList linesThroughFigures(const cad::Block &space, const LegibilityRules &rules,
                                double shrink = 0.05);

// The call-outs' tips (a number hung from another's landing left out): one
// finding for two tips closer than spacing, and one for a tip within
// offOthers of a line that another call-out's tip ends on and its own does
// not (the column's axis, which every part on it stands on, left out).
QStringList calloutTipFindings(const cad::Block &space, const LegibilityRules &rules,
                               double spacing, double offOthers);

} // namespace kolmira::test
