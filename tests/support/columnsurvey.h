// SPDX-License-Identifier: GPL-3.0-or-later
// A generated column on one sheet as a user meets it: the data check's rules
// on its form, the layout the check asks of the drawing (timed on the
// calling thread), the drawing saved, and the saved sheet judged by the
// rules of a legible sheet by the engine's measure; ezdxf's measure follows
// for many sheets in one batch. Shared by the generated-column test and the
// condition benchmark's census.
#pragma once

#include "generatedcolumns.h"
#include "legibility.h"

#include "condition/job/session.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kolmira::test {

struct SheetOutcome
{
    GeneratedColumn column;    // on its sheet
    QStringList checkFindings; // the data check's own rules (none expected)
    condition::SheetLayout layout;
    double layoutCpuMs = 0;  // the check's layout: thread CPU time
    double layoutWallMs = 0; // and wall time
    condition::DrawOutcome drawing;
    int SCfactor = 0; // as drawn
    QMap<QString, QStringList> engine;
    QMap<QString, QStringList> ezdxf; // after measureWithEzdxf
    // What the checker counts (crossings, ties) by each measure.
    SheetMeasures engineMeasures;
    SheetMeasures ezdxfMeasures; // after measureWithEzdxf
    QString ezdxfError;
    bool measuredByEzdxf = false;

    const QString &sheet() const { return column.params.sheet_size; }
    // As the page's check reads: its rules first, then the layout's refusal.
    bool checkPasses() const { return checkFindings.isEmpty() && layout.sheetRefusal.isEmpty(); }
    QString refusal() const
    {
        return checkFindings.isEmpty() ? layout.sheetRefusal
                                       : checkFindings.join(QLatin1Char('\n'));
    }
    bool drawn() const { return drawing.saved; }
    // Whether the drawn sheet keeps every rule by both measures.
    bool legible() const;
};

// The column on the sheet, its drawing saved as file (kept).
SheetOutcome surveySheet(const GeneratedColumn &column, const QString &sheet,
                         const QString &templatePath, const QString &file);

// ezdxf's measure of every drawn sheet among outcomes, in batches of at most
// batch sheets (one reader request each).
void measureWithEzdxf(QList<SheetOutcome> &outcomes, int batch = 96);

// The sheet a refusal sends the user to ("请改用A2图纸"), or "" when it names
// none.
QString sheetNamedBy(const QString &refusal);

// Whether a refusal says that no sheet holds the column.
bool refusesEverySheet(const QString &refusal);

} // namespace kolmira::test
