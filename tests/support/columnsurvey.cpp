// SPDX-License-Identifier: GPL-3.0-or-later
#include "columnsurvey.h"

#include "census.h"
#include "conditionsheet.h"
#include "ezdxf.h"
#include "threadclock.h"

#include "condition/check/checkrules.h"
#include "condition/page/layoutcheck.h"

#include "common/error.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

namespace kolmira::test {

// Draws generated columns on a sheet and gathers what two independent measures say about the
// result. surveySheet handles one sheet: layout, rule findings, drawing, then the engine's
// findings on the saved file. measureWithEzdxf later adds the second measure to the same outcomes,
// and it needs the saved files and the SCfactor that surveySheet stored. legible() joins both, and
// a measure that has not run counts as having no findings.
bool SheetOutcome::legible() const
{
    for (const QStringList &f : engine)
        if (!f.isEmpty())
            return false;
    for (const QStringList &f : ezdxf)
        if (!f.isEmpty())
            return false;
    return ezdxfError.isEmpty();
}

SheetOutcome surveySheet(const GeneratedColumn &column, const QString &sheet,
                         const QString &templatePath, const QString &file)
{
    SheetOutcome o;
    o.column = onSheet(column, sheet);
    // The check as the page gives it; the layout first, on its own, for its
    // time (the check then finds it kept).
    const double cpu = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    o.layout = condition::layOutConditionDiagram(o.column.params, templatePath);
    // Nanoseconds to milliseconds: 2500000 becomes 2.5.
    o.layoutWallMs = double(wall.nsecsElapsed()) / 1e6;
    o.layoutCpuMs = threadCpuMs() - cpu;
    // The rules' own findings, a too tall column's naming the larger sheet
    // the layout takes, as the page gives them.
    if (!condition::evaluateCheck(o.column.values).dataRight)
        o.checkFindings
            = condition::checkWithLayout(o.column.values, &o.column.params, templatePath).findings;

    o.drawing = condition::drawConditionDiagram(o.column.params, templatePath, file);
    // An undrawn sheet returns with empty findings, which legible() reads as true, so ask drawn()
    // first.
    if (!o.drawing.saved)
        return o;
    try {
        const DrawingCensus c = census(file);
        const cad::Block &space = c.doc->modelSpace();
        // The scale comes from the saved drawing, and the rules below are built with it.
        o.SCfactor = drawnScaleFactor(space);
        o.engine = conditionEngineFindings(o.column.params, o.SCfactor, sheet, space);
        o.engineMeasures = sheetMeasures(space, conditionSheetRules(o.column.params, o.SCfactor,
                                                                    sheet, space));
    } catch (...) {
        // A failed read becomes a finding of its own, so legible() turns false instead of the
        // survey stopping.
        o.engine[QStringLiteral("read")] = {QStringLiteral("the engine could not read it back: ")
                                            + current_error_text()};
    }
    return o;
}

void measureWithEzdxf(QList<SheetOutcome> &outcomes, int batch)
{
    QList<qsizetype> drawn;
    // Positions are kept so that the answers can be written back into outcomes.
    for (qsizetype i = 0; i < outcomes.size(); ++i)
        if (outcomes[i].drawn())
            drawn << i;
    // The floor of 1 keeps the loop advancing for a batch of 0 or less. With 200 drawn sheets and
    // a batch of 96 the parts hold 96, 96 and 8.
    for (qsizetype start = 0; start < drawn.size(); start += std::max(1, batch)) {
        const QList<qsizetype> part = drawn.mid(start, std::max(1, batch));
        QList<SheetCheck> checks;
        for (qsizetype i : part) {
            const SheetOutcome &o = outcomes[i];
            try {
                const DrawingCensus c = census(o.drawing.outputPath);
                checks << conditionEzdxfCheck(o.drawing.outputPath, o.column.params, o.SCfactor,
                                              o.sheet(), c.doc->modelSpace());
            } catch (...) {
                // An entry without rules holds the place, so that answer k still belongs to
                // part[k].
                checks << SheetCheck{o.drawing.outputPath, {}, {}};
            }
        }
        const QList<SheetAnswer> answers = ezdxfCheckSheets(checks);
        for (qsizetype k = 0; k < part.size(); ++k) {
            SheetOutcome &o = outcomes[part[k]];
            o.measuredByEzdxf = true;
            o.ezdxf = answers.value(k).findings;
            o.ezdxfError = answers.value(k).error;
            o.ezdxfMeasures = sheetMeasures(answers.value(k).measures);
        }
    }
}

QString sheetNamedBy(const QString &refusal)
{
    static const QRegularExpression named(QStringLiteral("请改用(A[0-9])图纸"));
    return named.match(refusal).captured(1);
}

bool refusesEverySheet(const QString &refusal)
{
    return refusal.contains(QStringLiteral("可选的图纸都放不下"));
}

} // namespace kolmira::test
