// SPDX-License-Identifier: GPL-3.0-or-later
// A drawn condition diagram judged by the rules of a legible sheet
// (sheetrule in legibility.h), by the engine's measure and by ezdxf's: where
// its frame, tables and marks are, where each tag's part and each tray's
// line lies on the sheet (from the column's own sizes, not from the labels),
// and the findings of every rule. Sheet millimetres; the drawing is reduced
// about the origin by its scale.
#pragma once

#include "ezdxf.h"
#include "legibility.h"
#include "traynumberrule.h"

#include "condition/job/conditionparams.h"

#include "cad/cad.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace kolmira::test {

// The frame's lines are on its layer, its fields single-line texts; the
// column's labels are multi-line texts.
bool isConditionFrame(const cad::Entity &e);

// The scale the sheet is drawn at, read from its dimensions' style
// ("jl1-<factor>"); 0 when none names one.
int drawnScaleFactor(const cad::Block &space);

// Where the trays of the column lie on its sheet at 1:SCfactor.
TrayNumberRules conditionTrayRules(const condition::ConditionDiagramParams &p, int SCfactor);

// The parts the tags name, from the column's sizes: M1 the top space's
// manhole, then the manholes between trays from the top down, the bottom
// space's and the skirt's (the skirt's as drawn: the lowest circle of the
// manholes' size); N1 to N5, T1, T2, L1 the faces of their flanges (N2 only
// where the feed enters).
QList<TagPart> conditionTagParts(const condition::ConditionDiagramParams &p, int SCfactor,
                                 const cad::Block &space);

// Every parameter of the rules for the column drawn on sheet (the sheet's
// areas from the frame in space).
SheetRules conditionSheetRules(const condition::ConditionDiagramParams &p, int SCfactor,
                               const QString &sheet, const cad::Block &space);

// Every rule of sheetrule::all but the audit, by the engine's measure: the
// findings by rule (a rule kept: an empty list).
QMap<QString, QStringList> conditionEngineFindings(const condition::ConditionDiagramParams &p,
                                                   int SCfactor, const QString &sheet,
                                                   const cad::Block &space);

// The request for ezdxf's measure of the same sheet saved as file: the
// audit, gap, figure, circle, frame, tag, tie, crossing, diameter, tray and
// height rules, and the checker's counts (SheetMeasures).
SheetCheck conditionEzdxfCheck(const QString &file, const condition::ConditionDiagramParams &p,
                               int SCfactor, const QString &sheet, const cad::Block &space);

// The findings as lines "rule: finding", the first `most` of each rule.
QStringList findingLines(const QMap<QString, QStringList> &findings, int most = 1000);

// The rules of a legible sheet that the condition labels do not keep on
// every sheet yet: leaders crossing, tags' ties, the manholes' diameters
// and tray numbers against circles. The tests measure them on every sheet
// and report a sheet breaking them as an expected failure, apart from the
// rules that hold on every sheet.
const QStringList &rulesNotYetKept();
// The findings of the rules given (with among false: of all the others).
QMap<QString, QStringList> findingsAmong(const QMap<QString, QStringList> &findings,
                                         const QStringList &rules, bool among = true);
// In a test function: the findings of rulesNotYetKept, the first `most` of
// each, verified absent, an expected failure naming them where there are
// some (the test function's last check: it ends there).
void verifyRulesNotYetKept(const QMap<QString, QStringList> &findings, int most);

} // namespace kolmira::test
