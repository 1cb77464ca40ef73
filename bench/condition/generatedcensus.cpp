// SPDX-License-Identifier: GPL-3.0-or-later
// The generated columns (tests/support/generatedcolumns.h) on every sheet:
// the time of the data check's layout and a census of what comes of each
// form, as bench_condition_job --generated prints it.
//
//   bench_condition_job --generated [--count N] [--first K] [--failing DIR]
//                       [--examples N] [--no-ezdxf]
//
// For each column and sheet: the data check's rules on the form (every
// generated form passes them), the layout the check asks of the drawing on
// the GUI thread, the first time for that form (thread CPU time and wall
// time), the drawing saved, and every rule of a legible sheet on the saved
// sheet by the engine's measure and, in batches, by ezdxf's. Prints the
// layout's median, p95 and worst; how many sheets are drawn and refused on
// each sheet size; the refusals grouped by their reason; whether the check
// agrees with the drawing; and for each rule how many drawn sheets break it
// by each measure, with example forms and their first findings. With
// --failing, every sheet that breaks a rule (its .dxf and a .txt of its
// findings) is written to DIR.
#include "generatedcensus.h"

#include "support/columnsurvey.h"
#include "support/conditionsheet.h"
#include "support/ezdxf.h"
#include "support/generatedcolumns.h"

#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace kolmira;
using namespace kolmira::test;

namespace {

struct Options
{
    int count = generatedColumnCount;
    int first = 0;
    int examples = 3;
    QString failing;
    bool ezdxf = true;
};

Options readOptions(const QStringList &args)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == u"--count" && !next.isEmpty())
            o.count = std::max(0, next.toInt()), ++i;
        else if (a == u"--first" && !next.isEmpty())
            o.first = std::max(0, next.toInt()), ++i;
        else if (a == u"--examples" && !next.isEmpty())
            o.examples = std::max(0, next.toInt()), ++i;
        else if (a == u"--failing" && !next.isEmpty())
            o.failing = next, ++i;
        else if (a == u"--no-ezdxf")
            o.ezdxf = false;
    }
    return o;
}

double percentile(std::vector<double> v, double share)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = std::size_t(
        std::clamp(std::ceil(share * double(v.size())) - 1, 0.0, double(v.size() - 1)));
    return v[i];
}

// A refusal's reason without the names of its trays, texts and sheets.
QString reasonGroup(const QString &reason)
{
    QString r = reason;
    r.replace(QRegularExpression(QStringLiteral("（[^）]*）")), QStringLiteral("（…）"));
    r.replace(QRegularExpression(QStringLiteral("1:[0-9]+")), QStringLiteral("1:n"));
    r.replace(QRegularExpression(QStringLiteral("[0-9]+mm")), QStringLiteral("…mm"));
    r.replace(QRegularExpression(QStringLiteral("A[0-9]")), QStringLiteral("Ax"));
    return r;
}

QString fileName(const SheetOutcome &o)
{
    return QStringLiteral("%1-%2").arg(o.column.index, 3, 10, QLatin1Char('0')).arg(o.sheet());
}

void line(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
}

} // namespace

int runGeneratedCensus(const QStringList &args)
{
    const Options options = readOptions(args);
    QTemporaryDir work;
    const QString templatePath = condition::conditionTemplatePath();
    if (!QFileInfo::exists(templatePath)) {
        std::fprintf(stderr, "template missing: %s\n", qPrintable(templatePath));
        return 1;
    }
    if (options.ezdxf && !ezdxfAvailable()) {
        std::fprintf(stderr, "ezdxf is missing: run with --no-ezdxf\n");
        return 1;
    }

    QList<SheetOutcome> outcomes;
    for (int i = options.first; i < options.first + options.count; ++i) {
        const GeneratedColumn column = generatedColumn(i);
        for (const QString &sheet : generatedSheets) {
            const QString file = work.filePath(QStringLiteral("%1-%2.dxf").arg(i).arg(sheet));
            outcomes << surveySheet(column, sheet, templatePath, file);
        }
        if ((i - options.first + 1) % 25 == 0)
            std::fprintf(stderr, "%d columns\n", i - options.first + 1);
    }
    if (options.ezdxf)
        measureWithEzdxf(outcomes);

    line(QStringLiteral("generated columns %1 to %2 on A1, A2, A3: %3 forms")
             .arg(options.first)
             .arg(options.first + options.count - 1)
             .arg(outcomes.size()));
    int checkFails = 0, tooTall = 0;
    for (const SheetOutcome &o : std::as_const(outcomes)) {
        if (o.checkFindings.isEmpty())
            continue;
        if (o.sheet() != u"A1" && onlySheetSizeFindings(o.checkFindings)) {
            ++tooTall;
            continue;
        }
        if (++checkFails <= options.examples)
            line(QStringLiteral("  the data check refuses %1: %2")
                     .arg(columnName(o.column), o.checkFindings.join(QStringLiteral(" / "))));
    }
    line(QStringLiteral("forms the data check's rules refuse: %1 (expected 0); too tall for A2 or "
                        "A3 by the check's height rule: %2")
             .arg(checkFails)
             .arg(tooTall));

    // The layout's time.
    std::vector<double> cpu, wall;
    const SheetOutcome *slowest = nullptr;
    for (const SheetOutcome &o : std::as_const(outcomes)) {
        // The page lays out only a form that its rules pass.
        if (!o.checkFindings.isEmpty())
            continue;
        cpu.push_back(o.layoutCpuMs);
        wall.push_back(o.layoutWallMs);
        if (!slowest || o.layoutCpuMs > slowest->layoutCpuMs)
            slowest = &o;
    }
    line(QStringLiteral("\nthe data check's layout, first call per form, GUI thread (target: p95 "
                        "< 100 ms, worst < 300 ms)"));
    line(QStringLiteral("  thread CPU: median %1 ms  p95 %2 ms  worst %3 ms")
             .arg(percentile(cpu, 0.5), 0, 'f', 1)
             .arg(percentile(cpu, 0.95), 0, 'f', 1)
             .arg(percentile(cpu, 1.0), 0, 'f', 1));
    line(QStringLiteral("  wall:       median %1 ms  p95 %2 ms  worst %3 ms")
             .arg(percentile(wall, 0.5), 0, 'f', 1)
             .arg(percentile(wall, 0.95), 0, 'f', 1)
             .arg(percentile(wall, 1.0), 0, 'f', 1));
    if (slowest)
        line(QStringLiteral("  slowest: %1 (%2)")
                 .arg(columnName(slowest->column), describeColumn(slowest->column.params)));

    // Drawn and refused, per sheet; the refusals by reason.
    line(QStringLiteral("\ndrawn and refused"));
    QMap<QString, QMap<QString, int>> reasons; // group -> sheet -> count
    QMap<QString, const SheetOutcome *> reasonExample;
    for (const QString &sheet : generatedSheets) {
        int drawn = 0, refused = 0, fitting = 0, fittingRefused = 0;
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            if (o.sheet() != sheet)
                continue;
            (o.drawn() ? drawn : refused) += 1;
            const bool fits
                = condition::choose_scfactor(sheet,
                                             condition::columnHeights(o.column.params).H_TOTAL)
                      .ok();
            fitting += fits;
            fittingRefused += fits && !o.drawn();
            if (!o.drawn()) {
                const QString group = reasonGroup(o.drawing.reason);
                reasons[group][sheet] += 1;
                if (!reasonExample.contains(group))
                    reasonExample[group] = &o;
            }
        }
        line(QStringLiteral("  %1: drawn %2, refused %3; the column's height fits %1 at its "
                            "scales in %4 forms, %5 of them refused")
                 .arg(sheet)
                 .arg(drawn)
                 .arg(refused)
                 .arg(fitting)
                 .arg(fittingRefused));
    }
    line(QStringLiteral("refusals by reason (A1 / A2 / A3), one example each"));
    for (auto it = reasons.begin(); it != reasons.end(); ++it) {
        line(QStringLiteral("  %1 / %2 / %3  %4")
                 .arg(it.value().value(QStringLiteral("A1")), 3)
                 .arg(it.value().value(QStringLiteral("A2")), 3)
                 .arg(it.value().value(QStringLiteral("A3")), 3)
                 .arg(it.key()));
        const SheetOutcome *e = reasonExample.value(it.key());
        line(QStringLiteral("      e.g. %1: %2").arg(columnName(e->column), e->drawing.reason));
    }

    // The check against the drawing.
    line(QStringLiteral("\nthe check and the drawing"));
    int passThenFail = 0, refusedThenDrawn = 0, namedFails = 0, everyButDrawn = 0;
    QStringList disagreements;
    const auto outcomeOf = [&](int index, const QString &sheet) -> const SheetOutcome * {
        for (const SheetOutcome &o : std::as_const(outcomes))
            if (o.column.index == index && o.sheet() == sheet)
                return &o;
        return nullptr;
    };
    for (const SheetOutcome &o : std::as_const(outcomes)) {
        const bool checkPasses = o.checkPasses();
        if (checkPasses && !o.drawn()) {
            ++passThenFail;
            disagreements << QStringLiteral("  passes, then fails: %1: %2")
                                 .arg(columnName(o.column), o.drawing.reason);
        } else if (!checkPasses && o.drawn()) {
            ++refusedThenDrawn;
            disagreements << QStringLiteral("  refused, yet drawn: %1: %2")
                                 .arg(columnName(o.column), o.refusal());
        }
        if (checkPasses)
            continue;
        const QString named = sheetNamedBy(o.refusal());
        if (!named.isEmpty()) {
            const SheetOutcome *there = outcomeOf(o.column.index, named);
            if (there && !there->drawn()) {
                ++namedFails;
                disagreements << QStringLiteral("  names %1, which refuses it: %2: %3 → %4")
                                     .arg(named, columnName(o.column), o.refusal(),
                                          there->drawing.reason);
            }
        } else if (refusesEverySheet(o.refusal())) {
            for (const QString &sheet : generatedSheets)
                if (const SheetOutcome *other = outcomeOf(o.column.index, sheet);
                    other && other->drawn()) {
                    ++everyButDrawn;
                    disagreements << QStringLiteral("  says no sheet holds it, %1 does: %2")
                                         .arg(sheet, columnName(o.column));
                    break;
                }
        }
    }
    line(QStringLiteral("  \"✅数据合理\" then a failed drawing: %1; refused by the check, yet "
                        "drawn: %2; a refusal naming a sheet that refuses too: %3; \"no sheet\" "
                        "while one draws it: %4")
             .arg(passThenFail)
             .arg(refusedThenDrawn)
             .arg(namedFails)
             .arg(everyButDrawn));
    for (const QString &d : disagreements.mid(0, std::max(options.examples * 3, 0)))
        line(d);

    // The rules on the drawn sheets.
    int drawnCount = 0;
    for (const SheetOutcome &o : std::as_const(outcomes))
        drawnCount += o.drawn();
    line(QStringLiteral("\nthe rules of a legible sheet on the %1 drawn sheets: sheets breaking "
                        "each (engine / ezdxf)")
             .arg(drawnCount));
    for (const QString &rule : sheetrule::all) {
        int byEngine = 0, byEzdxf = 0;
        QStringList examples;
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            if (!o.drawn())
                continue;
            const QStringList e = o.engine.value(rule), z = o.ezdxf.value(rule);
            byEngine += !e.isEmpty();
            byEzdxf += !z.isEmpty();
            if ((!e.isEmpty() || !z.isEmpty()) && examples.size() < options.examples)
                examples << QStringLiteral("      %1 [%2]: %3")
                                .arg(columnName(o.column), describeColumn(o.column.params),
                                     !e.isEmpty() ? QStringLiteral("engine: ") + e.first()
                                                  : QStringLiteral("ezdxf: ") + z.first());
        }
        line(QStringLiteral("  %1  %2 / %3").arg(rule, -8).arg(byEngine, 4).arg(byEzdxf, 4));
        for (const QString &e : std::as_const(examples))
            line(e);
    }
    int errors = 0;
    for (const SheetOutcome &o : std::as_const(outcomes))
        if (!o.ezdxfError.isEmpty() && ++errors <= 3)
            line(QStringLiteral("  ezdxf could not check %1: %2")
                     .arg(columnName(o.column), o.ezdxfError.left(300)));
    int legible = 0;
    for (const SheetOutcome &o : std::as_const(outcomes))
        legible += o.drawn() && o.legible();
    line(QStringLiteral("  drawn sheets keeping every rule by both measures: %1 of %2")
             .arg(legible)
             .arg(drawnCount));

    if (!options.failing.isEmpty()) {
        QDir out(options.failing);
        out.mkpath(QStringLiteral("."));
        int written = 0;
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            if (!o.drawn() || o.legible())
                continue;
            const QString base = out.filePath(fileName(o));
            QFile::remove(base + QStringLiteral(".dxf"));
            QFile::copy(o.drawing.outputPath, base + QStringLiteral(".dxf"));
            QFile text(base + QStringLiteral(".txt"));
            if (text.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                QStringList lines{describeColumn(o.column.params)};
                lines << QStringLiteral("engine:") << findingLines(o.engine)
                      << QStringLiteral("ezdxf:") << findingLines(o.ezdxf);
                if (!o.ezdxfError.isEmpty())
                    lines << o.ezdxfError;
                text.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            }
            ++written;
        }
        line(
            QStringLiteral("\n%1 failing sheets written to %2").arg(written).arg(out.absolutePath()));
    }
    return 0;
}
