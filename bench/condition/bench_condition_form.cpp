// SPDX-License-Identifier: GPL-3.0-or-later
// One form of the condition page, as a user types it, laid out and drawn:
//
//   bench_condition_form [widget=value ...] [--out FILE.dxf] [--runs N]
//   bench_condition_form --generated FIRST COUNT SHEET DIR
//   bench_condition_form --sweep FIRST COUNT [--draw] [--attempts]
//   bench_condition_form --crowded FIRST COUNT [--draw] [--attempts]
//   bench_condition_form --dense FIRST COUNT [--spacings HT,HT] [--draw] [--attempts]
//   bench_condition_form --close FIRST COUNT [--draw] [--attempts]
//   bench_condition_form --wide FIRST COUNT [--draw] [--attempts]
//   bench_condition_form --forms FILE [--draw] [--attempts]
//
// The page starts as the program does, with the fields a user must type
// filled in as bench_condition_job's default form; every widget=value then
// sets that widget of the form by its object name, in the order given (a
// line edit's text, a spin box's value, a combo box's text or, as "#3", its
// index, a check box's "1" or "0", clicked), so that the page derives what it
// derives from each. Prints the data check's findings, the layout the check
// asks for (thread CPU and wall time, first and median of the runs), each of
// its attempts whose labels were placed (sheet, scale, the room given, what
// came of it and what it left crowded, its search's tests and time) and,
// with --out, the drawing saved there and what its label placement took.
// With --generated, the generated columns FIRST to FIRST + COUNT - 1
// (tests/support/generatedcolumns.h) on SHEET are drawn into DIR as
// "<index>-<sheet>.dxf", a line each with what came of it and the conflict
// tests of the drawing's label placement. With --sweep,
// the typed forms FIRST to FIRST + COUNT - 1 of a fixed set (any D of the
// list, spacings 150 to 800, up to the page's 200 trays, the feed anywhere,
// the automatic manholes or 1 to 30 typed ones, with or without the davit,
// each sheet or none chosen), each the same on every machine and in any
// range; those the page's data check lays out (its rules pass, or the form
// is too tall only for the sheet chosen) laid out as it lays them out: a
// line each with its fields, what came of it and its thread CPU, then the
// figures over them. With --crowded, the same for a fixed set of the most
// crowded forms the page takes: spacings of 150, 40 to 200 trays, a typed
// manhole every three trays from the second (further apart where 30 would
// not reach the bottom), the feed anywhere, with or without the davit. With
// --dense, the same for a grid of the forms the layout takes longest over
// (denseForm), 11 340 in all; with --spacings, its trays the two spacings
// given apart rather than 150 and 160 (140,145 or 100,120: the closer
// trays a sheet at 1:100 still draws). With --close, the same for a fixed
// set drawn round the dense grid (closeForm): spacings of 140 to 300, 40 to
// 200 trays, the feed anywhere, a manhole typed every second to fifth tray
// from any of the first few, 30 at most, the skirt 3500 mm, with or without
// the davit, each sheet or none chosen. With --wide, the same for a grid of
// the wide columns at 140 mm on A3 (wideForm), 1 680 in all. With --forms,
// the same for the forms of a file, a line each, its widget=value fields
// apart by tabs. With a set, --draw draws and saves each form the layout
// draws as well, and --attempts ends each line with the attempts of its
// layout and adds the forms by how many attempts they took to the figures.
#include "condition/check/checkrules.h"
#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/job/session.h"
#include "condition/page/conditionpage.h"
#include "condition/page/formreaders.h"
#include "condition/page/layoutcheck.h"

#include "common/error.h"
#include "common/log.h"

#include "support/cjkfonts.h"
#include "support/conditionform.h"
#include "support/generatedcolumns.h"
#include "support/threadclock.h"

#include "UI/main_draw_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace kolmira::condition;
using namespace Qt::StringLiterals;

namespace {

// What came of an attempt of a layout, as a line says it: "A2 1:100, 2 rows
// more, tray numbers to one side: crowded (160、650)".
QString attemptText(const AttemptWork &a)
{
    QString text = a.sheet + u" 1:"_s + QString::number(a.SCfactor);
    if (a.chainExtraRows != 0)
        text += u", "_s + QString::number(a.chainExtraRows) + u" rows more"_s;
    if (a.oneSide)
        text += u", tray numbers to one side"_s;
    if (a.chainFirst)
        text += u", chain's texts first"_s;
    text += u": "_s + a.outcome;
    if (!a.crowded.isEmpty())
        text += u" ("_s + a.crowded.join(u'、') + u')';
    return text;
}

// What came of a layout, as a line says it.
QString verdictOf(const SheetLayout &layout)
{
    if (layout.drawable())
        return u"drawn on %1 at 1:%2"_s.arg(layout.sheet).arg(layout.SCfactor);
    return layout.sheetRefusal.isEmpty() ? layout.failure : layout.sheetRefusal;
}

// The value a share q of the sorted values lies below.
template<typename T>
T atShare(const std::vector<T> &sorted, double q)
{
    return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
}

// A set's own generator (splitmix64) from its seed and the form's number,
// so that a form is the same on every machine and whatever range is run.
class FormDice
{
public:
    FormDice(std::uint64_t seed, int i)
        : m_state(seed + std::uint64_t(i))
    {}
    int below(int n) { return int(next() % std::uint64_t(std::max(n, 1))); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t m_state;
};

const int formDiameters[] = {600,  700,  800,  900,  1000, 1200, 1400, 1600, 1800,
                             2000, 2200, 2400, 2600, 2800, 3000, 3200, 3500, 4000};
const char *const formSheets[] = {"A1", "A2", "A3", "#-1"};

// The sweep's form number i: its fields as widget=value, in the order set.
QStringList sweepForm(int i)
{
    FormDice dice(0x4b6f6c6d69726100ULL, i);
    static const int spacings[] = {150, 200, 250, 300, 350, 400, 450, 500, 600, 700, 800};
    const int D = formDiameters[dice.below(int(std::size(formDiameters)))];
    const int HT1 = spacings[dice.below(int(std::size(spacings)))];
    const int HT2 = dice.below(10) < 7 ? HT1 : spacings[dice.below(int(std::size(spacings)))];
    const int range = dice.below(3);
    const int NP = range == 0   ? dice.between(10, 60)
                   : range == 1 ? dice.between(60, 140)
                                : dice.between(140, 200);
    QStringList f{u"comboBox_D=%1"_s.arg(D), u"lineEdit_HT_1=%1"_s.arg(HT1),
                  u"lineEdit_HT_2=%1"_s.arg(HT2), u"spinBox_NP=%1"_s.arg(NP),
                  u"spinBox_NF=%1"_s.arg(dice.between(1, NP))};
    if (dice.below(2) == 0) {
        f << u"checkBox_RKSK_NUMFBU=1"_s;
    } else {
        // Distinct trays, in order.
        std::vector<int> trays(static_cast<std::size_t>(NP));
        for (int t = 0; t < NP; ++t)
            trays[std::size_t(t)] = t + 1;
        const int n = dice.between(1, std::min(30, NP));
        for (int k = 0; k < n; ++k)
            std::swap(trays[std::size_t(k)], trays[std::size_t(k + dice.below(NP - k))]);
        std::sort(trays.begin(), trays.begin() + n);
        QStringList list;
        for (int k = 0; k < n; ++k)
            list << QString::number(trays[std::size_t(k)]);
        f << u"spinBox_NR=%1"_s.arg(n) << u"lineEdit_RK_FBU="_s + list.join(u',');
    }
    if (dice.below(4) == 0)
        f << u"checkBox_IF_noDZ=1"_s;
    f << u"comboBox_sheetsize="_s
             + QLatin1String(formSheets[dice.below(int(std::size(formSheets)))]);
    return f;
}

// The fields of a form with typed manholes at the trays listed, the skirt
// 3500 mm.
QStringList typedManholesForm(int D, int HT1, int HT2, int NP, int NF, const QStringList &manholes)
{
    return {u"comboBox_D=%1"_s.arg(D),
            u"lineEdit_HT_1=%1"_s.arg(HT1),
            u"lineEdit_HT_2=%1"_s.arg(HT2),
            u"spinBox_NP=%1"_s.arg(NP),
            u"spinBox_NF=%1"_s.arg(NF),
            u"lineEdit_H2=3500"_s,
            u"checkBox_RKSK_NUMFBU=0"_s,
            u"spinBox_NR=%1"_s.arg(manholes.size()),
            u"lineEdit_RK_FBU="_s + manholes.join(u',')};
}

// A crowded form's fields: trays HT apart, a manhole typed every step trays
// from the second, 30 at most.
QStringList manholesEvery(int D, int HT, int NP, int NF, int step)
{
    return typedManholesForm(D, HT, HT, NP, NF, kolmira::test::manholeTraysEvery(step, NP, 30));
}

// The crowded set's form number i, as sweepForm gives a sweep's.
QStringList crowdedForm(int i)
{
    FormDice dice(0x4b6f6c6d69726200ULL, i);
    const int D = formDiameters[dice.below(int(std::size(formDiameters)))];
    const int NP = dice.between(40, 200);
    const int NF = dice.between(2, NP - 1);
    // Every third tray from the second, or as far apart as 30 typed
    // manholes reach.
    QStringList f = manholesEvery(D, 150, NP, NF, std::max(3, (NP + 29) / 30));
    if (dice.below(2) == 0)
        f << u"checkBox_IF_noDZ=1"_s;
    f << u"comboBox_sheetsize="_s
             + QLatin1String(formSheets[dice.below(int(std::size(formSheets)))]);
    return f;
}

// The dense set: the bands where the layout takes longest, a grid rather
// than a draw. Trays 150 or 160 mm apart (denseSpacings) with a manhole
// typed every third from the second (30 at most), on A3 at 60 to 86 trays
// and on A2 at 110 to 158, every D of 600 to 4000 by 100, the feed at tray
// 20, 40 or 59, with and without the davit.
constexpr int denseA3Trays = 14; // 60, 62, …, 86
constexpr int denseA2Trays = 13; // 110, 114, …, 158
constexpr int denseDiameters = 35;
constexpr int denseForms = denseDiameters * (denseA3Trays + denseA2Trays) * 2 * 3 * 2;
std::array<int, 2> denseSpacings{150, 160};

// The dense set's form number i, as sweepForm gives a sweep's; none past
// the set's end.
QStringList denseForm(int i)
{
    if (i < 0 || i >= denseForms)
        return {};
    const int D = 600 + 100 * (i % denseDiameters);
    i /= denseDiameters;
    const bool noDavit = i % 2 == 1;
    i /= 2;
    const int NF = std::array{20, 40, 59}[std::size_t(i % 3)];
    i /= 3;
    const int HT = denseSpacings[std::size_t(i % 2)];
    i /= 2;
    const bool onA3 = i < denseA3Trays;
    const int NP = onA3 ? 60 + 2 * i : 110 + 4 * (i - denseA3Trays);
    QStringList f = manholesEvery(D, HT, NP, NF, 3);
    if (noDavit)
        f << u"checkBox_IF_noDZ=1"_s;
    f << (onA3 ? u"comboBox_sheetsize=A3"_s : u"comboBox_sheetsize=A2"_s);
    return f;
}

// The wide set: the columns at 140 mm on A3 whose layouts the chain's texts
// crowd longest, beside the dense grid. A manhole typed every third tray
// from the second (30 at most), D 2600 to 4000 by 100, 74 to 92 trays by
// two, the feed at tray 8, 20, 40, 59, 70 or 80 where the column has more
// trays, with and without the davit.
constexpr int wideDiameters = 15;
constexpr int wideFewestTrays = 74, wideMostTrays = 92;
constexpr std::array wideFeeds{8, 20, 40, 59, 70, 80};
constexpr int wideForms = [] {
    int n = 0;
    for (int NP = wideFewestTrays; NP <= wideMostTrays; NP += 2)
        for (const int NF : wideFeeds)
            n += NF < NP ? 2 * wideDiameters : 0;
    return n;
}();
static_assert(wideForms == 1680);

// The wide set's form number i, as sweepForm gives a sweep's; none past the
// set's end.
QStringList wideForm(int i)
{
    if (i < 0)
        return {};
    for (int NP = wideFewestTrays; NP <= wideMostTrays; NP += 2)
        for (const int NF : wideFeeds) {
            if (NF >= NP)
                continue;
            if (i >= 2 * wideDiameters) {
                i -= 2 * wideDiameters;
                continue;
            }
            QStringList f = manholesEvery(2600 + 100 * (i % wideDiameters), 140, NP, NF, 3);
            if (i >= wideDiameters)
                f << u"checkBox_IF_noDZ=1"_s;
            f << u"comboBox_sheetsize=A3"_s;
            return f;
        }
    return {};
}

// The close set's form number i, as sweepForm gives a sweep's: the dense
// grid's kind of column drawn at random, its manholes from any of the first
// trays and at other steps, the trays as close as a sheet at 1:100 still
// draws them and further apart.
QStringList closeForm(int i)
{
    FormDice dice(0x4b6f6c6d69726400ULL, i);
    static const int spacings[] = {140, 145, 150, 160, 170, 180, 190, 200, 220, 250, 300};
    static const int steps[] = {2, 3, 3, 3, 4, 5};
    const int D = 600 + 100 * dice.below(35);
    const int HT1 = spacings[dice.below(int(std::size(spacings)))];
    const int HT2 = dice.below(3) < 2 ? HT1 : spacings[dice.below(int(std::size(spacings)))];
    const int NP = dice.between(40, 200);
    const int NF = dice.between(1, NP);
    const int step = steps[dice.below(int(std::size(steps)))];
    QStringList manholes;
    for (int t = dice.between(1, step); t <= NP && manholes.size() < 30; t += step)
        manholes << QString::number(t);
    QStringList f = typedManholesForm(D, HT1, HT2, NP, NF, manholes);
    if (dice.below(2) == 0)
        f << u"checkBox_IF_noDZ=1"_s;
    f << u"comboBox_sheetsize="_s
             + QLatin1String(formSheets[dice.below(int(std::size(formSheets)))]);
    return f;
}

// The first of the rules' findings on a form the page's data check does
// not lay out (checkLaysOut), the form read as the page reads it.
std::optional<QString> notLaidOut(const Ui::MAIN_DRAW &ui)
{
    const CheckOutcome outcome = evaluateCheck(readFormValues(ui));
    std::optional<ConditionDiagramParams> params;
    try {
        params = readConditionParams(ui);
    } catch (...) {
        // The rules say why the form cannot be read.
    }
    if (checkLaysOut(outcome, params ? &*params : nullptr))
        return std::nullopt;
    return outcome.findings.value(0);
}

// Whether a refusal for the height passes over a sheet the height fits:
// the first larger sheet that holds the column at its scales, which the
// refusal would name, refused it for its crowded labels, and the refusal
// names a larger one still or none.
bool passesOverFittingSheet(const ConditionDiagramParams &params, const QString &verdict)
{
    static const QStringList sheets = {u"A3"_s, u"A2"_s, u"A1"_s};
    const double H = columnHeights(params).H_TOTAL;
    const qsizetype chosen = sheets.indexOf(params.sheet_size);
    if (chosen < 0)
        return false;
    for (qsizetype k = chosen + 1; k < sheets.size(); ++k)
        if (choose_scfactor(sheets[k], H).ok())
            return !verdict.endsWith(u"请改用"_s + sheets[k] + u"图纸"_s);
    return false;
}

// The figures over a sweep's forms: how many were drawn and refused, and
// the thread CPU their layouts took.
void printSweepFigures(std::vector<double> cpu, std::vector<long long> tests, int drawn,
                       int crowded, int tooTall, int passedOver, int other)
{
    if (cpu.empty() || tests.empty())
        return;
    std::sort(cpu.begin(), cpu.end());
    const auto over = [&](double ms) {
        return cpu.end() - std::upper_bound(cpu.begin(), cpu.end(), ms);
    };
    std::printf("forms %zu: drawn %d, refused for crowded labels %d, for the height %d (of "
                "them %d past a larger sheet the height fits, crowded there), otherwise %d\n",
                cpu.size(), drawn, crowded, tooTall, passedOver, other);
    std::printf("layout cpu: median %.1f ms, p95 %.1f ms, over 100 ms %td, over 300 ms %td, "
                "worst %.1f ms\n",
                atShare(cpu, 0.5), atShare(cpu, 0.95), over(100), over(300), cpu.back());
    // The same work on every machine: what the timings stand for.
    std::sort(tests.begin(), tests.end());
    long long total = 0;
    for (const long long t : tests)
        total += t;
    std::printf("label tests: median %lld, p95 %lld, most %lld, all %lld\n", atShare(tests, 0.5),
                atShare(tests, 0.95), tests.back(), total);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kolmira::log::setConsoleEnabled(false);
    // The program's fonts, as the tests and the census measure the texts.
    kolmira::test::useProgramFonts();
    QStringList args = QCoreApplication::arguments().mid(1);
    // With a set: each form the layout draws is drawn and saved too, as the
    // drawing job does after the data check, and the line says whether it
    // was ("✅数据合理" is never to be followed by a failed drawing).
    const bool draw = args.removeAll(u"--draw"_s) > 0;
    // And with --attempts, each attempt of its layout, and the forms by how
    // many attempts they took.
    const bool attempts = args.removeAll(u"--attempts"_s) > 0;
    // The dense set's two spacings.
    if (const qsizetype at = args.indexOf(u"--spacings"_s); at >= 0 && at + 1 < args.size()) {
        const QStringList two = args[at + 1].split(u',');
        for (std::size_t k = 0; k < denseSpacings.size() && k < std::size_t(two.size()); ++k)
            denseSpacings[k] = std::max(1, two[qsizetype(k)].toInt());
        args.remove(at, 2);
    }
    QString out;
    int runs = 1;
    QStringList fields;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--out"_s && i + 1 < args.size())
            out = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == u"--runs"_s && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            fields << args[i];
    }

    // A file's forms, a line each, its fields apart by tabs (a field's text
    // may hold spaces): as a set's, from the first. Read before the working
    // folder changes.
    QList<QStringList> listed;
    if (args.size() == 2 && args[0] == u"--forms"_s) {
        QFile file(args[1]);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
            return 1;
        }
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (!line.trimmed().isEmpty())
                listed << line.split(u'\t', Qt::SkipEmptyParts);
        args = {args[0], u"0"_s, QString::number(listed.size())};
    }
    QTemporaryDir work;
    QDir(work.path()).mkpath(u"zelbo"_s);
    const QString source = QStringLiteral(KOLMIRA_RUN_DIR) + u"/zelbo/c - COPY.dxf"_s;
    if (!QFile::copy(source, work.filePath(u"zelbo/c - COPY.dxf"_s))) {
        std::fprintf(stderr, "template missing: %s\n", qPrintable(source));
        return 1;
    }
    QDir::setCurrent(work.path());

    if (args.size() == 5 && args[0] == u"--generated"_s) {
        const int first = args[1].toInt(), count = args[2].toInt();
        const QString sheet = args[3];
        const QDir dir(QFileInfo(args[4]).absoluteFilePath());
        for (int i = first; i < first + count; ++i) {
            const auto column = kolmira::test::onSheet(kolmira::test::generatedColumn(i), sheet);
            const QString file = dir.filePath(u"%1-%2.dxf"_s.arg(i).arg(sheet));
            const double c0 = kolmira::test::threadCpuMs();
            const DrawOutcome drawn = drawConditionDiagram(column.params, conditionTemplatePath(),
                                                           file);
            std::printf("%d %s %.1f ms %lld tests %s\n", i, qPrintable(sheet),
                        kolmira::test::threadCpuMs() - c0, drawn.labels.tests,
                        drawn.saved ? "saved" : qPrintable(drawn.reason));
        }
        return 0;
    }

    if (args.size() == 3
        && (args[0] == u"--sweep"_s || args[0] == u"--crowded"_s || args[0] == u"--dense"_s
            || args[0] == u"--close"_s || args[0] == u"--wide"_s || args[0] == u"--forms"_s)) {
        std::function<QStringList(int)> formOf = [&listed](int i) { return listed.value(i); };
        if (args[0] == u"--sweep"_s)
            formOf = sweepForm;
        else if (args[0] == u"--crowded"_s)
            formOf = crowdedForm;
        else if (args[0] == u"--dense"_s)
            formOf = denseForm;
        else if (args[0] == u"--close"_s)
            formOf = closeForm;
        else if (args[0] == u"--wide"_s)
            formOf = wideForm;
        const int first = std::max(0, args[1].toInt());
        int count = std::max(0, args[2].toInt());
        if (args[0] == u"--dense"_s)
            count = std::clamp(denseForms - first, 0, count);
        else if (args[0] == u"--wide"_s)
            count = std::clamp(wideForms - first, 0, count);
        std::vector<double> cpu;
        std::vector<long long> tests;
        int drawn = 0, crowded = 0, tooTall = 0, passedOver = 0, other = 0, byRules = 0;
        int notSaved = 0;
        std::map<int, std::pair<int, int>> byAttempts; // forms, and those over 300 ms
        for (int i = first; i < first + count; ++i) {
            const QStringList form = formOf(i);
            ConditionPage page;
            if (!page.isReady())
                return 1;
            kolmira::test::fillValidForm(page.ui());
            kolmira::test::setFields(*page.widget(), form);
            // A form the page's data check does not lay out is not laid out
            // here either.
            if (const std::optional<QString> refused = notLaidOut(page.ui())) {
                ++byRules;
                std::printf("%d %s || data check: %s || 0.0 ms, 0 attempts, 0 tests\n", i,
                            qPrintable(form.join(u' ')), qPrintable(*refused));
                std::fflush(stdout);
                continue;
            }
            QString verdict;
            QString saved;
            double took = 0;
            SheetLayout layout;
            try {
                const ConditionDiagramParams params = readConditionParams(page.ui());
                const double c0 = kolmira::test::threadCpuMs();
                layout = layOutConditionDiagram(params, conditionTemplatePath());
                took = kolmira::test::threadCpuMs() - c0;
                cpu.push_back(took);
                tests.push_back(layout.work.tests);
                verdict = verdictOf(layout);
                if (layout.drawable()) {
                    ++drawn;
                } else {
                    if (verdict.contains(u"排不开"_s))
                        ++crowded;
                    else if (verdict.startsWith(u"塔总高"_s))
                        ++tooTall, passedOver += passesOverFittingSheet(params, verdict);
                    else
                        ++other;
                }
                if (draw && layout.drawable()) {
                    const DrawOutcome outcome
                        = drawConditionDiagram(params, conditionTemplatePath(),
                                               QDir(work.path()).filePath(u"drawn.dxf"_s));
                    saved = outcome.saved ? u" || saved"_s : u" || not saved: "_s + outcome.reason;
                    notSaved += outcome.saved ? 0 : 1;
                }
            } catch (...) {
                verdict = u"not read: "_s + kolmira::current_error_text();
            }
            QString each;
            if (attempts) {
                QStringList texts;
                for (const AttemptWork &a : std::as_const(layout.work.each))
                    texts << attemptText(a);
                each = u" || "_s + texts.join(u"; "_s);
                auto &[forms, slow] = byAttempts[layout.work.attempts];
                ++forms;
                slow += took > 300.0 ? 1 : 0;
            }
            std::printf("%d %s || %s || %.1f ms, %d attempts, %lld tests%s%s\n", i,
                        qPrintable(form.join(u' ')), qPrintable(verdict), took,
                        layout.work.attempts, layout.work.tests, qPrintable(saved),
                        qPrintable(each));
            std::fflush(stdout);
        }
        printSweepFigures(std::move(cpu), std::move(tests), drawn, crowded, tooTall, passedOver,
                          other);
        std::printf("forms the data check does not lay out: %d\n", byRules);
        if (draw)
            std::printf("drawn by the layout, then not saved by the drawing: %d\n", notSaved);
        for (const auto &[n, forms] : byAttempts)
            std::printf("%d attempts: %d forms, %d over 300 ms\n", n, forms.first, forms.second);
        return 0;
    }

    ConditionPage page;
    if (!page.isReady())
        return 1;
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    if (const std::optional<QString> bad = kolmira::test::setFields(*page.widget(), fields)) {
        std::fprintf(stderr, "no such field: %s\n", qPrintable(*bad));
        return 2;
    }
    // A form the data check refuses to read is not laid out: the page
    // reports its findings and stops there too.
    const ConditionFormValues values = readFormValues(ui);
    const auto printFindings = [&] {
        for (const QString &finding : evaluateCheck(values).findings)
            std::printf("  rule: %s\n", qPrintable(finding));
    };
    ConditionDiagramParams params;
    try {
        params = readConditionParams(ui);
    } catch (...) {
        const QString error = kolmira::current_error_text();
        printFindings();
        std::printf("form: not read: %s\n", qPrintable(error));
        return 2;
    }
    // A manhole list with no tray number in it has no height: its rules say why.
    QString height;
    try {
        height = QString::number(columnHeights(params).H_TOTAL);
    } catch (...) {
        height = u"not worked out: "_s + kolmira::current_error_text();
    }
    std::printf("form: D%g, %d trays HT %g/%g, NF %d, manholes %s, sheet %s%s, H %s\n", params.D,
                params.NP, params.HT1, params.HT2, params.N_FEED,
                qPrintable(params.N_RENKONG.join(u',')),
                params.sheet_size.isEmpty() ? "open" : qPrintable(params.sheet_size),
                params.checkBox_IF_noDZ_isChecked ? ", no davit" : "", qPrintable(height));
    printFindings();

    std::vector<double> cpu, wall;
    SheetLayout layout;
    for (int i = 0; i < runs; ++i) {
        ConditionDiagramParams other = params;
        other.HD += 1 + i; // never the form kept from the run before
        if (i > 0)
            layOutConditionDiagram(other, conditionTemplatePath());
        const double c0 = kolmira::test::threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        layout = layOutConditionDiagram(params, conditionTemplatePath());
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(kolmira::test::threadCpuMs() - c0);
    }
    const double firstCpu = cpu.front();
    std::sort(cpu.begin(), cpu.end());
    std::printf("layout: cpu first %.1f ms median %.1f ms, wall first %.1f ms, %d attempts, %lld "
                "tests; %s\n",
                firstCpu, cpu[cpu.size() / 2], wall.front(), layout.work.attempts,
                layout.work.tests, qPrintable(verdictOf(layout)));
    for (qsizetype k = 0; k < layout.work.each.size(); ++k) {
        const AttemptWork &a = layout.work.each[k];
        std::printf("  attempt %d: %s, %lld tests, search %.1f ms\n", int(k + 1),
                    qPrintable(attemptText(a)), a.tests, double(a.searchUs) / 1e3);
    }
    if (out.isEmpty())
        return 0;
    const DrawOutcome drawn = drawConditionDiagram(params, conditionTemplatePath(), out);
    const LabelTimings &t = drawn.labels;
    std::printf("drawing: %s; candidates %.1f search %.1f placing %.1f ms (%lld tests)\n",
                drawn.saved ? qPrintable(u"saved "_s + out) : qPrintable(drawn.reason),
                double(t.sceneUs) / 1000, double(t.searchUs) / 1000, double(t.applyUs) / 1000,
                t.tests);
    return drawn.saved ? 0 : 3;
}
