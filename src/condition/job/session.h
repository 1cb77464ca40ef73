// SPDX-License-Identifier: GPL-3.0-or-later
// One condition-diagram drawing from start to saved file, on the CAD engine:
// open the template, draw every step, reduce to the sheet, zoom, save. The
// job thread runs it; the benchmark and the tests may call it directly.
#pragma once

#include "conditionparams.h"

#include "cad/entity.h"
#include "cad/geometry.h"

#include <QString>
#include <QStringList>

namespace kolmira::condition {

// The condition diagram's template, "zelbo//c - COPY.dxf" relative to the
// working directory, made absolute and normalised.
QString conditionTemplatePath();

// Where a reduced drawing may lie on its sheet: inside the inner border and
// off the tables (parts list, nozzle table, title block), sheet millimetres.
struct SheetAreas
{
    cad::Extents inner;
    cad::Extents tables;
};

// The frame's table rules and outlines are drawn with these pens (1/100 mm);
// its border and trim lines with others.
inline constexpr int tableRuleWeight = 25;
inline constexpr int tableOutlineWeight = 50;

// The areas of an exploded, reduced frame of sheet_size.
SheetAreas sheetAreas(const QList<cad::Entity *> &frameParts, const QString &sheet_size);

// Whether a box reaches more than slack into the tables.
bool onTables(const cad::Extents &box, const SheetAreas &areas, double slack);
// Whether a box lies inside the inner border (within slack) and off the tables.
bool insideDrawingArea(const cad::Extents &box, const SheetAreas &areas, double slack);
// The slack a text, a dimension or a call-out has against the frame, sheet
// mm: the rounding of text metrics.
inline constexpr double frameTextSlack = 0.5;
// And a line, which is exact, beyond rounding.
inline constexpr double frameLineSlack = 0.05;
// Whether an entity lies inside the inner border and off the tables: by its
// box, with frameTextSlack for a text, a dimension or a call-out; where the
// box of a call-out or a dimension reaches onto the tables, by its lines
// (with frameLineSlack) and texts each.
bool entityInsideDrawingArea(const cad::Entity &entity, const SheetAreas &areas);

// What the placement of the labels took, microseconds.
struct LabelTimings
{
    qint64 sceneUs = 0;  // sorting the drawing and making the labels' candidates
    qint64 searchUs = 0; // the search
    qint64 applyUs = 0;  // putting the labels where it placed them
    long long tests = 0; // the conflict tests the search made
};

// One attempt of a layout whose labels were placed: its sheet and scale,
// the room it gave, what came of it and what its search took.
struct AttemptWork
{
    QString sheet;
    int SCfactor = 0;
    int chainExtraRows = 0;  // rows beyond the chain's line given over its own
    bool oneSide = false;    // the tray numbers kept to one side
    bool chainFirst = false; // the chain's texts placed before the tags
    QString outcome;         // "drawn", "crowded" or "past the frame"
    QStringList crowded;     // what found no legible place
    long long tests = 0;     // the conflict tests of its search
    qint64 searchUs = 0;     // and its time
};

// The work of the labels' placement over a layout's attempts, the same on
// every machine (but for the times): the attempts at a sheet and scale
// whose labels were placed, in turn, and the conflict tests of all their
// searches.
struct LabelWork
{
    int attempts = 0;
    long long tests = 0;
    QList<AttemptWork> each;
    void add(const LabelTimings &search, AttemptWork attempt)
    {
        ++attempts;
        tests += search.tests;
        attempt.tests = search.tests;
        attempt.searchUs = search.searchUs;
        each.append(std::move(attempt));
    }
};

struct DrawOutcome
{
    bool saved = false;    // the drawing was written to the output path
    QString reason;        // why not, as the user reads it
    QString outputPath;    // absolute
    LabelTimings labels{}; // of the drawing saved
};

// How the drawing of a column comes out on its sheet.
struct SheetLayout
{
    QString sheet;        // the sheet chosen, or with the choice left open the
                          // smallest that holds the column legibly
    int SCfactor = 0;     // its scale, 1:SCfactor
    QString sheetRefusal; // the sheet cannot show the column legibly: why,
                          // naming the sheet that would ("【绘图设置】…")
    QString failure;      // the layout failed otherwise, as the drawing reports it
    LabelWork work;       // what placing its labels took, a refusal's too
    bool drawable() const { return sheetRefusal.isEmpty() && failure.isEmpty(); }
};

// Lays the column of p out in memory on the template at templatePath exactly
// as drawConditionDiagram does, and saves nothing: the data check asks it
// whether the drawing would be legible. Catches every error and logs none.
// The answer for the form laid out last is kept while neither the form nor
// the template file changed: the check of "绘制cad" right after "检查数据"
// does not lay the same form out again.
SheetLayout layOutConditionDiagram(const ConditionDiagramParams &p, const QString &templatePath);

// How many layouts layOutConditionDiagram has laid out in this process (a
// kept answer is not counted).
qsizetype conditionLayoutsMade();

// Opens templatePath, draws the column of p and saves it as outputPath
// (through QSaveFile: a failure leaves an older file there intact). Catches
// every error: a failure before the save writes nothing. Logs the failure
// as "工艺条件图：绘制过程出错: " + reason.
DrawOutcome drawConditionDiagram(const ConditionDiagramParams &p, const QString &templatePath,
                                 const QString &outputPath);

} // namespace kolmira::condition
