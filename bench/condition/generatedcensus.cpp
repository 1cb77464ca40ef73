// SPDX-License-Identifier: GPL-3.0-or-later
// The generated columns (tests/support/generatedcolumns.h) on every sheet:
// the time of the data check's layout and a census of what comes of each
// form, as bench_condition_job --generated prints it.
//
//   bench_condition_job --generated [--count N] [--first K] [--failing DIR]
//                       [--sheets DIR] [--examples N] [--no-ezdxf]
//
// For each column and sheet: the data check's rules on the form (every
// generated form passes them), the layout the check asks of the drawing (the
// page asks it beside the GUI thread), the first time for that form (thread CPU
// time and wall time), the drawing saved, and every rule of a legible sheet on
// the saved sheet by the engine's measure and, in batches, by ezdxf's. Prints
// the layout's median, p95 and worst; how many sheets are drawn and refused on
// each sheet size; the refusals grouped by their reason; whether the check
// agrees with the drawing; and for each rule how many drawn sheets break it by
// each measure, with example forms and their first findings; the refusals of
// forms whose height fits the sheet, by reason, apart for the columns with the
// page's automatic manholes; what a checker counts on the drawn sheets
// (crossings of leaders, and by the engine what the leaders across dimension
// lines tie; ties of tags and of the manholes' diameters) by each
// measure. With --failing, every sheet that breaks a rule (its .dxf and a .txt
// of its findings) is written to DIR; with --sheets, every drawn sheet (for
// other readers' counts).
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
#include <functional>
#include <vector>

using namespace kolmira;
using namespace kolmira::test;

namespace {

// Settings of one census run, as readOptions fills them in. The values here hold for each option
// the command line leaves out.
struct Options
{
    int count = generatedColumnCount;
    int first = 0;
    int examples = 3;
    // An empty path here or in sheets stands for an option not given; runGeneratedCensus then
    // skips that writing step.
    QString failing;
    QString sheets;
    bool ezdxf = true;
};

// Walks the arguments once. An option that takes a value counts only if a non-empty argument
// follows, and ++i then steps over that value so that it is not read as an option itself. Words
// that match no option are passed over in silence, and of a repeated option the last one holds.
Options readOptions(const QStringList &args)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Empty at the last argument, so the branches below can test next without a bounds check
        // of their own.
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        // The comma keeps the assignment and the step over the value in one branch. toInt gives 0
        // for text that is no number and max lifts a negative one to 0, so "--count abc" and
        // "--count -5" both survey no column.
        if (a == u"--count" && !next.isEmpty())
            o.count = std::max(0, next.toInt()), ++i;
        else if (a == u"--first" && !next.isEmpty())
            o.first = std::max(0, next.toInt()), ++i;
        else if (a == u"--examples" && !next.isEmpty())
            o.examples = std::max(0, next.toInt()), ++i;
        else if (a == u"--failing" && !next.isEmpty())
            o.failing = next, ++i;
        else if (a == u"--sheets" && !next.isEmpty())
            o.sheets = next, ++i;
        else if (a == u"--no-ezdxf")
            o.ezdxf = false;
    }
    return o;
}

// Nearest-rank percentile, with share between 0 and 1: the result is one of the values, not a mean
// of two. The vector comes by value because it is sorted here, which leaves the caller's order as
// it was.
double percentile(std::vector<double> v, double share)
{
    // Without this the upper bound of the clamp below would be taken from a size of zero.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Rank to index: of 10 values, share 0.5 gives ceil(5) - 1 = 4, the fifth smallest, and share
    // 0.95 gives ceil(9.5) - 1 = 9, the largest. The clamp is needed for share 0, which would give
    // -1.
    const auto i = std::size_t(
        std::clamp(std::ceil(share * double(v.size())) - 1, 0.0, double(v.size() - 1)));
    return v[i];
}

// A refusal's reason without the names of its trays, texts and sheets.
QString reasonGroup(const QString &reason)
{
    // The result is used as a map key, so refusals that differ only in these parts fall in one
    // row: "A2 … 1:50" and "A3 … 1:75" both become "Ax … 1:n".
    QString r = reason;
    r.replace(QRegularExpression(QStringLiteral("（[^）]*）")), QStringLiteral("（…）"));
    r.replace(QRegularExpression(QStringLiteral("1:[0-9]+")), QStringLiteral("1:n"));
    r.replace(QRegularExpression(QStringLiteral("[0-9]+mm")), QStringLiteral("…mm"));
    r.replace(QRegularExpression(QStringLiteral("A[0-9]")), QStringLiteral("Ax"));
    return r;
}

QString fileName(const SheetOutcome &o)
{
    // Column 7 on A2 gives "007-A2": the zeros keep a folder listing in column order, and index
    // and sheet together keep the copies from overwriting one another. The callers add the
    // extension.
    return QStringLiteral("%1-%2").arg(o.column.index, 3, 10, QLatin1Char('0')).arg(o.sheet());
}

// Prints one line of the report to stdout; progress and errors go to stderr, so the report can be
// redirected alone. The text is passed as an argument and not as the format, since the report
// holds percent signs.
void line(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
}

// Whether the sheet holds the column's height at one of its scales (1:100
// at the most).
bool heightFits(const SheetOutcome &o)
{
    // Height is all that is judged here. A form that passes can still be refused by the drawing
    // for another reason, and those are the refusals the later section sets apart.
    return condition::choose_scfactor(o.sheet(), condition::columnHeights(o.column.params).H_TOTAL)
        .ok();
}

// "N5 17, L1 3": each name with its count, the most first.
QString countsMostFirst(const QMap<QString, int> &counts)
{
    QList<QString> names = counts.keys();
    // keys() comes in ascending order and the sort is stable, so names with equal counts stay in
    // name order and two runs print the same line.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return counts[a] > counts[b]; });
    QStringList out;
    for (const QString &name : std::as_const(names))
        out << QStringLiteral("%1 %2").arg(name).arg(counts[name]);
    return out.join(QStringLiteral(", "));
}

// The crossings of the drawn sheets by one measure: how many sheets have 0,
// 1, 2 and more, and the share with none.
QString crossingSpread(const QList<const SheetOutcome *> &sheets,
                       const std::function<int(const SheetOutcome &)> &count)
{
    // The last slot gathers every sheet with three crossings or more.
    int spread[4] = {0, 0, 0, 0};
    int most = 0;
    const SheetOutcome *worst = nullptr;
    for (const SheetOutcome *o : sheets) {
        const int n = count(*o);
        spread[std::clamp(n, 0, 3)] += 1;
        // Testing for a null worst takes the first sheet even if it has no crossing, so a column
        // is named whenever there is a sheet at all. Of sheets with equal counts the earliest is
        // kept.
        if (n > most || !worst)
            most = n, worst = o;
    }
    // An empty list would divide by zero. With 40 sheets of which 38 have no crossing the share is
    // 95.0.
    const double none = sheets.isEmpty() ? 0.0 : 100.0 * spread[0] / double(sheets.size());
    return QStringLiteral("0: %1, 1: %2, 2: %3, more: %4; none on %5 %, the most %6 (%7)")
        .arg(spread[0])
        .arg(spread[1])
        .arg(spread[2])
        .arg(spread[3])
        .arg(none, 0, 'f', 1)
        .arg(most)
        .arg(worst ? columnName(worst->column) : QString());
}

// Ties by one measure: how many, the longest, how many longer than 15 and
// 20 mm.
QString tieSpread(const QList<const SheetOutcome *> &sheets,
                  const std::function<QList<double>(const SheetOutcome &)> &ties)
{
    // Two of these count ties and one counts sheets: a sheet with ties of 8, 16 and 22 mm adds 3
    // to count, 2 to over15, 1 to over20 and 1 to sheetsOver15.
    int count = 0, over15 = 0, over20 = 0, sheetsOver15 = 0;
    double longest = 0;
    const SheetOutcome *worst = nullptr;
    for (const SheetOutcome *o : sheets) {
        bool over = false;
        for (const double t : ties(*o)) {
            ++count;
            // The comparison is strict, so a tie of exactly 15 mm is not counted as over; the bool
            // adds as 0 or 1.
            over15 += t > 15;
            over20 += t > 20;
            over = over || t > 15;
            // longest starts at 0, so worst stays null when there are no ties, and the report then
            // leaves the column's name empty.
            if (t > longest)
                longest = t, worst = o;
        }
        sheetsOver15 += over;
    }
    return QStringLiteral("%1 ties, longest %2 mm (%3); over 15 mm: %4 (on %5 sheets), over 20 "
                          "mm: %6")
        .arg(count)
        .arg(longest, 0, 'f', 1)
        .arg(worst ? columnName(worst->column) : QString())
        .arg(over15)
        .arg(sheetsOver15)
        .arg(over20);
}

} // namespace

// Surveys every column on every sheet first, then derives each section of the report from that one
// list without drawing again. Returns 1 only when the template or ezdxf is missing; broken rules
// and disagreements show in the report and leave the exit status at 0.
int runGeneratedCensus(const QStringList &args)
{
    const Options options = readOptions(args);
    // The drawings are made in this folder, which is deleted when the function returns. Whatever
    // must outlast the run has to be copied out before that, as the --sheets and --failing steps
    // at the end do.
    QTemporaryDir work;
    const QString templatePath = condition::conditionTemplatePath();
    if (!QFileInfo::exists(templatePath)) {
        std::fprintf(stderr, "template missing: %s\n", qPrintable(templatePath));
        return 1;
    }
    // Asked before the survey, so that a missing ezdxf ends the run before any column is drawn.
    if (options.ezdxf && !ezdxfAvailable()) {
        std::fprintf(stderr, "ezdxf is missing: run with --no-ezdxf\n");
        return 1;
    }

    // The sections below keep pointers to elements of this list, so it must not grow, be sorted or
    // be detached once the first pointer is taken. That is why the loops go through std::as_const:
    // a plain range-for over a shared QList could copy its elements elsewhere.
    QList<SheetOutcome> outcomes;
    for (int i = options.first; i < options.first + options.count; ++i) {
        const GeneratedColumn column = generatedColumn(i);
        for (const QString &sheet : generatedSheets) {
            // Each column and sheet has a file of its own, because the drawings are read again
            // after the loop, by ezdxf and by the copying at the end.
            const QString file = work.filePath(QStringLiteral("%1-%2.dxf").arg(i).arg(sheet));
            outcomes << surveySheet(column, sheet, templatePath, file);
        }
        // Counts the columns done and not the column's index: with --first 50, finishing column 74
        // prints 25.
        if ((i - options.first + 1) % 25 == 0)
            std::fprintf(stderr, "%d columns\n", i - options.first + 1);
    }
    // Runs over the whole list at once and has to come before the report, which reads its findings
    // and measures and takes pointers into the list.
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
        // A2 and A3 get the same columns as A1, so a finding about the sheet's size alone is
        // expected there and counted apart. The same finding on A1, or any other finding on any
        // sheet, counts as a failure.
        if (o.sheet() != u"A1" && onlySheetSizeFindings(o.checkFindings)) {
            ++tooTall;
            continue;
        }
        // The increment sits in the condition, so each failure is counted while only the first few
        // are printed; --examples 0 prints none and the total stays right.
        if (++checkFails <= options.examples)
            line(QStringLiteral("  the data check refuses %1: %2")
                     .arg(columnName(o.column), o.checkFindings.join(QStringLiteral(" / "))));
    }
    line(QStringLiteral("forms the data check's rules refuse: %1 (expected 0); too tall for A2 or "
                        "A3 by the check's height rule: %2")
             .arg(checkFails)
             .arg(tooTall));

    // The layout's time.
    std::vector<double> cpu, wall, tests;
    // Holds the same forms as the three vectors above, but its order changes with the sort below.
    // After that an index into laidOut no longer matches one into cpu, wall or tests.
    std::vector<const SheetOutcome *> laidOut;
    for (const SheetOutcome &o : std::as_const(outcomes)) {
        // The page lays out only a form that its rules pass.
        if (!o.checkFindings.isEmpty())
            continue;
        cpu.push_back(o.layoutCpuMs);
        wall.push_back(o.layoutWallMs);
        tests.push_back(double(o.layout.work.tests));
        laidOut.push_back(&o);
    }
    // Slowest first, so that front() is the worst form and the first entries are the slow tail
    // printed below.
    std::sort(laidOut.begin(), laidOut.end(), [](const SheetOutcome *a, const SheetOutcome *b) {
        return a->layoutCpuMs > b->layoutCpuMs;
    });
    line(QStringLiteral("\nthe data check's layout, first call per form, thread CPU (target: p95 "
                        "< 100 ms, worst < 300 ms)"));
    line(QStringLiteral("  thread CPU: median %1 ms  p95 %2 ms  worst %3 ms")
             .arg(percentile(cpu, 0.5), 0, 'f', 1)
             .arg(percentile(cpu, 0.95), 0, 'f', 1)
             .arg(percentile(cpu, 1.0), 0, 'f', 1));
    line(QStringLiteral("  wall:       median %1 ms  p95 %2 ms  worst %3 ms")
             .arg(percentile(wall, 0.5), 0, 'f', 1)
             .arg(percentile(wall, 0.95), 0, 'f', 1)
             .arg(percentile(wall, 1.0), 0, 'f', 1));
    // The work behind the times, the same on every machine and run.
    line(QStringLiteral("  label tests: median %1  p95 %2  most %3")
             .arg(percentile(tests, 0.5), 0, 'f', 0)
             .arg(percentile(tests, 0.95), 0, 'f', 0)
             .arg(percentile(tests, 1.0), 0, 'f', 0));
    // Empty when no form passed the rules; the percentiles above then print zeros, and front()
    // would have no element to return.
    if (!laidOut.empty())
        line(QStringLiteral("  slowest: %1 (%2)")
                 .arg(columnName(laidOut.front()->column),
                      describeColumn(laidOut.front()->column.params)));
    // The forms p95 hangs on, slowest first, with whether each was drawn.
    const std::size_t tail = std::min<std::size_t>(laidOut.size(), 12);
    for (std::size_t i = 0; i < tail; ++i)
        line(QStringLiteral("    %1 ms  %2%3")
                 .arg(laidOut[i]->layoutCpuMs, 6, 'f', 1)
                 .arg(columnName(laidOut[i]->column),
                      laidOut[i]->drawn() ? QString() : QStringLiteral("  (refused)")));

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
            // Separates refusals that height explains from the rest: a form too tall for the sheet
            // counts in refused only, while one that fits and is still refused counts in refused
            // and in fittingRefused.
            const bool fits
                = condition::choose_scfactor(sheet,
                                             condition::columnHeights(o.column.params).H_TOTAL)
                      .ok();
            fitting += fits;
            fittingRefused += fits && !o.drawn();
            if (!o.drawn()) {
                // The drawing's own reason is grouped here, not the check's refusal; the two are
                // compared in a later section.
                const QString group = reasonGroup(o.drawing.reason);
                reasons[group][sheet] += 1;
                if (!reasonExample.contains(group))
                    reasonExample[group] = &o;
            }
        }
        // One arg(sheet) fills both places of %1, since arg replaces every occurrence of the
        // lowest marker; the remaining values follow in the order of their numbers.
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
        // Never null: the branch that first counts a group also stores its example.
        const SheetOutcome *e = reasonExample.value(it.key());
        line(QStringLiteral("      e.g. %1: %2").arg(columnName(e->column), e->drawing.reason));
    }

    // The refusals of forms whose height fits the sheet, by reason, the
    // columns with the page's automatic manholes apart.
    for (const bool automatic : {false, true}) {
        line(QStringLiteral("\nrefused though the height fits the sheet, %1 (A1 / A2 / A3)")
                 .arg(automatic ? QStringLiteral("automatic manholes")
                                : QStringLiteral("1 to 8 typed manholes")));
        // Declared inside the loop so that the second pass starts from zero and does not carry
        // over the forms with typed manholes.
        QMap<QString, QMap<QString, int>> fitting; // group -> sheet -> count
        QMap<QString, const SheetOutcome *> example;
        QMap<QString, int> forms, refused;
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            if (o.column.automaticManholes != automatic || !heightFits(o))
                continue;
            // Counted before the test for a drawing, so forms is the total that refused is set
            // against in "A2 4 of 30".
            forms[o.sheet()] += 1;
            if (o.drawn())
                continue;
            refused[o.sheet()] += 1;
            const QString group = reasonGroup(o.drawing.reason);
            fitting[group][o.sheet()] += 1;
            if (!example.contains(group))
                example[group] = &o;
        }
        QStringList perSheet;
        // value() gives 0 for a sheet without an entry, so a sheet that no form fits still prints,
        // as "0 of 0".
        for (const QString &sheet : generatedSheets)
            perSheet << QStringLiteral("%1 %2 of %3")
                            .arg(sheet)
                            .arg(refused.value(sheet))
                            .arg(forms.value(sheet));
        line(QStringLiteral("  refused: ") + perSheet.join(QStringLiteral(", ")));
        for (auto it = fitting.begin(); it != fitting.end(); ++it) {
            line(QStringLiteral("  %1 / %2 / %3  %4")
                     .arg(it.value().value(QStringLiteral("A1")), 3)
                     .arg(it.value().value(QStringLiteral("A2")), 3)
                     .arg(it.value().value(QStringLiteral("A3")), 3)
                     .arg(it.key()));
            const SheetOutcome *e = example.value(it.key());
            line(QStringLiteral("      e.g. %1 [%2]: %3")
                     .arg(columnName(e->column), describeColumn(e->column.params),
                          e->drawing.reason));
        }
    }

    // The check against the drawing.
    line(QStringLiteral("\nthe check and the drawing"));
    // Four ways the check can mislead a user: it passes a form that then fails, it refuses one
    // that is drawn, it names a sheet that refuses the form too, or it says no sheet will do while
    // one does. One form can count under several of them.
    int passThenFail = 0, refusedThenDrawn = 0, namedFails = 0, everyButDrawn = 0;
    QStringList disagreements;
    // Finds the same column's outcome on another sheet by a linear search. The result is null when
    // that pair was not surveyed, so callers test it.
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
        // What follows reads the wording of a refusal, which only a form the check refused has. A
        // form counted just above as refused yet drawn goes on to these tests as well.
        if (checkPasses)
            continue;
        // Puts the advice in the refusal to the test: if it names A1 for a form refused on A2, the
        // same column's drawing on A1 must have succeeded.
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
                    // One sheet that draws the form is enough to contradict the refusal; going on
                    // would count the same form again for each further sheet.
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
    // The limit covers the four kinds together, in the order they were found: with 3 examples at
    // most nine lines appear, while the totals above count them all.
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
        // These count sheets and not findings: a sheet with five findings under one rule adds 1.
        int byEngine = 0, byEzdxf = 0;
        QStringList examples;
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            if (!o.drawn())
                continue;
            const QStringList e = o.engine.value(rule), z = o.ezdxf.value(rule);
            byEngine += !e.isEmpty();
            byEzdxf += !z.isEmpty();
            // The engine's finding is quoted when both measures have one. An example marked ezdxf
            // is therefore a sheet on which the engine found nothing under this rule.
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
    // The labels that read as another part's: which part, and by how much
    // nearer it they stand than their own (engine).
    static const QRegularExpression nearer(
        QStringLiteral("离(\\S+?) \\(([0-9.]+)mm\\) 比离自己的\\S+? \\(([0-9.]+)mm\\) 近"));
    // The figures are read back from the text of the findings, so they depend on its wording: the
    // pattern above must follow any change to it.
    for (const QString &rule : {sheetrule::tie, sheetrule::diameter}) {
        QMap<QString, int> byPart;
        int within[4] = {0, 0, 0, 0}; // under 1 mm, 1–3, 3–6, more
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            if (!o.drawn())
                continue;
            for (const QString &finding : o.engine.value(rule)) {
                const QRegularExpressionMatch m = nearer.match(finding);
                // A finding under these rules that is worded otherwise is left out, so the parts
                // listed can add up to fewer than all findings.
                if (!m.hasMatch())
                    continue;
                byPart[m.captured(1)] += 1;
                // Capture 2 is the distance to the other part and capture 3 the distance to the
                // label's own. With 3.0 mm and 7.5 mm the label stands 4.5 mm nearer the other
                // part, which falls in the 3-6 mm slot.
                const double by = m.captured(3).toDouble() - m.captured(2).toDouble();
                // A difference on a boundary goes to the higher slot: exactly 1 mm counts under
                // 1-3 and exactly 6 mm under more.
                ++within[by < 1 ? 0 : by < 3 ? 1 : by < 6 ? 2 : 3];
            }
        }
        if (byPart.isEmpty())
            continue;
        line(QStringLiteral("  %1, nearer another part (engine), by that part: %2; nearer by "
                            "under 1 mm %3, 1-3 mm %4, 3-6 mm %5, more %6")
                 .arg(rule, countsMostFirst(byPart))
                 .arg(within[0])
                 .arg(within[1])
                 .arg(within[2])
                 .arg(within[3]));
    }

    // What a checker counts on the drawn sheets.
    QList<const SheetOutcome *> drawnSheets, measured;
    for (const SheetOutcome &o : std::as_const(outcomes))
        if (o.drawn()) {
            drawnSheets << &o;
            // Sheets ezdxf did not measure, or failed on, stay out, so that its shares are taken
            // of the sheets it really read and a failure does not pass for a sheet without
            // crossings.
            if (o.measuredByEzdxf && o.ezdxfError.isEmpty())
                measured << &o;
        }
    line(QStringLiteral("\nwhat a checker counts on the %1 drawn sheets (target: no crossing on "
                        "95 %, none with more than 2; no tag tied over 15 mm)")
             .arg(drawnSheets.size()));
    line(QStringLiteral("  crossings, leaders and dimension lines (engine): ")
         + crossingSpread(drawnSheets,
                          [](const SheetOutcome &o) { return o.engineMeasures.crossings(); }));
    line(QStringLiteral("  crossings of leaders only (engine):              ")
         + crossingSpread(drawnSheets,
                          [](const SheetOutcome &o) { return o.engineMeasures.leaderCrossings; }));
    line(QStringLiteral("  crossings, leaders and dimension lines proper (engine): ")
         + crossingSpread(drawnSheets, [](const SheetOutcome &o) {
               return o.engineMeasures.crossingsProper();
           }));
    // With nothing measured the ezdxf rows are left out instead of being printed as zeros.
    if (!measured.isEmpty()) {
        line(QStringLiteral("  crossings, leaders and dimension lines (ezdxf):  ")
             + crossingSpread(measured,
                              [](const SheetOutcome &o) { return o.ezdxfMeasures.crossings(); }));
        line(QStringLiteral("  crossings of leaders only (ezdxf):               ")
             + crossingSpread(measured, [](const SheetOutcome &o) {
                   return o.ezdxfMeasures.leaderCrossings;
               }));
        int differ = 0;
        // Leader and dimension crossings are compared each on their own: 1 and 2 by the engine
        // against 2 and 1 by ezdxf counts as a difference although both add up to 3.
        for (const SheetOutcome *o : std::as_const(measured))
            differ += o->engineMeasures.leaderCrossings != o->ezdxfMeasures.leaderCrossings
                      || o->engineMeasures.dimensionCrossings
                             != o->ezdxfMeasures.dimensionCrossings;
        line(QStringLiteral("  sheets whose crossings the two measures count differently: %1 of %2")
                 .arg(differ)
                 .arg(measured.size()));
    }
    // What the leaders across dimension lines tie, and which lines they
    // cross, most first.
    QMap<QString, std::pair<int, int>> by; // crossings, sheets
    for (const SheetOutcome *o : std::as_const(drawnSheets))
        for (auto c = o->engineMeasures.dimensionCrossingsBy.cbegin();
             c != o->engineMeasures.dimensionCrossingsBy.cend(); ++c) {
            by[c.key()].first += c.value();
            by[c.key()].second += 1;
        }
    QList<QString> kinds = by.keys();
    std::stable_sort(kinds.begin(), kinds.end(),
                     [&](const QString &a, const QString &b) { return by[a].first > by[b].first; });
    QStringList parts;
    for (const QString &k : std::as_const(kinds))
        parts << QStringLiteral("%1 %2 (on %3)").arg(k).arg(by[k].first).arg(by[k].second);
    line(QStringLiteral("  leaders across dimension lines (engine), by what they tie: ")
         + (parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "))));
    // The sheets crossed by one kind alone: those that kind, mended, would
    // leave with none.
    QMap<QString, int> alone;
    // A sheet on which leaders also cross each other is left out, since it would keep those
    // crossings. The size test also guarantees the entry that firstKey() needs; how often the one
    // kind crosses does not matter.
    for (const SheetOutcome *o : std::as_const(drawnSheets))
        if (o->engineMeasures.leaderCrossings == 0
            && o->engineMeasures.dimensionCrossingsBy.size() == 1)
            alone[o->engineMeasures.dimensionCrossingsBy.firstKey()] += 1;
    line(QStringLiteral("  sheets crossed by one kind alone (engine): ")
         + (alone.isEmpty() ? QStringLiteral("none") : countsMostFirst(alone)));
    line(QStringLiteral("  tag ties (engine): ")
         + tieSpread(drawnSheets, [](const SheetOutcome &o) { return o.engineMeasures.tagTies; }));
    if (!measured.isEmpty())
        line(QStringLiteral("  tag ties (ezdxf):  ")
             + tieSpread(measured, [](const SheetOutcome &o) { return o.ezdxfMeasures.tagTies; }));
    line(QStringLiteral("  diameter ties (engine): ")
         + tieSpread(drawnSheets,
                     [](const SheetOutcome &o) { return o.engineMeasures.diameterTies; }));
    if (!measured.isEmpty())
        line(QStringLiteral("  diameter ties (ezdxf):  ")
             + tieSpread(measured,
                         [](const SheetOutcome &o) { return o.ezdxfMeasures.diameterTies; }));

    if (!options.sheets.isEmpty()) {
        QDir out(options.sheets);
        // Creates the folder itself along with any missing parents.
        out.mkpath(QStringLiteral("."));
        for (const SheetOutcome *o : std::as_const(drawnSheets)) {
            const QString copy = out.filePath(fileName(*o) + QStringLiteral(".dxf"));
            // QFile::copy does not overwrite, so a sheet left by an earlier run would otherwise
            // stay in place of the new one.
            QFile::remove(copy);
            QFile::copy(o->drawing.outputPath, copy);
        }
        line(QStringLiteral("\n%1 drawn sheets written to %2")
                 .arg(drawnSheets.size())
                 .arg(out.absolutePath()));
    }

    if (!options.failing.isEmpty()) {
        QDir out(options.failing);
        out.mkpath(QStringLiteral("."));
        int written = 0;
        for (const SheetOutcome &o : std::as_const(outcomes)) {
            // A refused form has no sheet to judge, and a legible one has no findings to hand on.
            if (!o.drawn() || o.legible())
                continue;
            // Shared by the drawing and its findings so that they lie side by side, as
            // "012-A1.dxf" and "012-A1.txt".
            const QString base = out.filePath(fileName(o));
            QFile::remove(base + QStringLiteral(".dxf"));
            QFile::copy(o.drawing.outputPath, base + QStringLiteral(".dxf"));
            QFile text(base + QStringLiteral(".txt"));
            if (text.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                QStringList lines{describeColumn(o.column.params)};
                // Both headings are written even if one measure found nothing, which shows at once
                // which of the two objects.
                lines << QStringLiteral("engine:") << findingLines(o.engine)
                      << QStringLiteral("ezdxf:") << findingLines(o.ezdxf);
                if (!o.ezdxfError.isEmpty())
                    lines << o.ezdxfError;
                // Written as UTF-8 whatever the locale, because the findings hold Chinese text;
                // line() converts to the local encoding instead.
                text.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            }
            ++written;
        }
        line(
            QStringLiteral("\n%1 failing sheets written to %2").arg(written).arg(out.absolutePath()));
    }
    return 0;
}
