// SPDX-License-Identifier: GPL-3.0-or-later
// Times the condition-diagram drawing job from its start to the saved file.
//
//   bench_condition_job [runs]
//   bench_condition_job --generated [options]   (generatedcensus.cpp)
//
// The default form is the condition page as it starts, with the fields a
// user must type filled in (20 trays, 3 manholes, davit, walls, tray
// sketches, sheet A1); the tall column has 200 trays at 300 mm on A1, the
// very tall ones 200 and 600 trays at 91 mm on A1, where the tray numbers
// find no free place and the label placement tries every place it has: the
// two rows at 91 mm show how its cost grows with the tray count. Each
// case runs the job thread as the page starts it and reports the first run
// and the median and fastest of the runs, from the thread's start to its end
// (the drawing is saved before the thread ends); then the label placement's
// phases of one drawing of each case, each timed alone; then the layout the
// data check asks of the job (nothing saved), in the thread's CPU time, for the
// default form, 60 trays at 400 mm on each sheet and left open, and the
// 200 trays at 91 mm on A1 and on A3.
#include "condition/job/cadthread.h"
#include "condition/job/conditionparams.h"
#include "condition/job/session.h"
#include "condition/page/conditionpage.h"
#include "condition/page/formreaders.h"

#include "common/log.h"

#include "generatedcensus.h"

#include "support/conditionform.h"
#include "support/traycolumn.h"

#include "UI/main_draw_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kolmira::condition;
using namespace Qt::StringLiterals;

namespace {

struct Run
{
    qint64 callerUs = 0; // thread start to thread end
    bool saved = false;
    QString refusal; // why the job refused the drawing
};

Run runOnce(const ConditionDiagramParams &params, const QString &out)
{
    QFile::remove(out);
    CADThread job(params, out);
    bool saved = false;
    QObject::connect(
        &job, &CADThread::draw_successed_signal, &job, [&] { saved = true; }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    job.start();
    job.wait();
    Run run;
    run.callerUs = clock.nsecsElapsed() / 1000;
    run.saved = saved && QFileInfo::exists(out);
    if (!run.saved)
        run.refusal = job.failureReason();
    return run;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool report(const char *name, const ConditionDiagramParams &params, const QString &out, int runs)
{
    std::vector<qint64> caller;
    Run first;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(params, out);
        // A sheet refused as unreadable is timed all the same: the labels
        // were placed before the refusal.
        if (!run.saved && !run.refusal.startsWith(u"【绘图设置】"_s)) {
            std::fprintf(stderr, "drawing failed: %s\n", qPrintable(run.refusal));
            return false;
        }
        if (i == 0)
            first = run;
        caller.push_back(run.callerUs);
    }
    const qint64 fastest = *std::min_element(caller.begin(), caller.end());
    std::printf(
        "%-34s first %8.1f ms   median %8.1f ms   fastest %8.1f ms   (%d runs, file %lld bytes)\n",
        name, double(first.callerUs) / 1000.0, double(median(caller)) / 1000.0,
        double(fastest) / 1000.0, runs, first.saved ? QFileInfo(out).size() : 0);
    if (!first.saved)
        std::printf("%-34s refused: %s\n", "", qPrintable(first.refusal));
    return true;
}

// The label placement of one drawing: its candidates, its search, its placing.
bool reportLabelPhases(const char *name, const ConditionDiagramParams &params, const QString &out)
{
    const DrawOutcome outcome = drawConditionDiagram(params, conditionTemplatePath(), out);
    if (!outcome.saved && !outcome.reason.startsWith(u"【绘图设置】"_s)) {
        std::fprintf(stderr, "drawing failed: %s\n", qPrintable(outcome.reason));
        return false;
    }
    const LabelTimings &t = outcome.labels;
    const auto ms = [](qint64 us) { return double(us) / 1000.0; };
    std::printf("%-34s candidates %7.1f  search %7.1f  placing %7.1f ms  (%lld conflict tests)\n",
                name, ms(t.sceneUs), ms(t.searchUs), ms(t.applyUs), t.tests);
    return true;
}

// The layout the data check asks for, in thread CPU time: the median and
// slowest of the runs, each of a form the check did not lay out last (so
// laid out anew), then the same form asked again, as "绘制cad" asks it right
// after "检查数据"; and what it found.
void reportCheckLayout(const char *name, const ConditionDiagramParams &params, int runs)
{
    std::vector<qint64> times;
    SheetLayout layout;
    ConditionDiagramParams other = params;
    other.HD += 1;
    for (int i = 0; i < runs; ++i) {
        layOutConditionDiagram(other, conditionTemplatePath());
        QElapsedTimer clock;
        clock.start();
        layout = layOutConditionDiagram(params, conditionTemplatePath());
        times.push_back(clock.nsecsElapsed() / 1000);
    }
    const qsizetype made = conditionLayoutsMade();
    QElapsedTimer clock;
    clock.start();
    layOutConditionDiagram(params, conditionTemplatePath());
    const qint64 again = clock.nsecsElapsed() / 1000;
    const bool keptAgain = conditionLayoutsMade() == made;
    const qint64 slowest = *std::max_element(times.begin(), times.end());
    std::printf("%-34s median %8.1f ms   slowest %8.1f ms   again %6.2f ms%s   (%d runs) %s\n",
                name, double(median(times)) / 1000.0, double(slowest) / 1000.0,
                double(again) / 1000.0, keptAgain ? " (kept)" : " (laid out again)", runs,
                layout.drawable()                ? qPrintable(u"drawn on "_s + layout.sheet)
                : !layout.sheetRefusal.isEmpty() ? qPrintable(layout.sheetRefusal)
                                                 : qPrintable(layout.failure));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kolmira::log::setConsoleEnabled(false);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const bool generated = !args.isEmpty() && args.first() == u"--generated"_s;
    const int runs = argc > 1 && !generated ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt())
                                            : 20;

    // The job opens "zelbo//c - COPY.dxf" in its working folder.
    QTemporaryDir work;
    QDir(work.path()).mkpath(u"zelbo"_s);
    const QString source = QStringLiteral(KOLMIRA_RUN_DIR) + u"/zelbo/c - COPY.dxf"_s;
    if (!QFile::copy(source, work.filePath(u"zelbo/c - COPY.dxf"_s))) {
        std::fprintf(stderr, "template missing: %s\n", qPrintable(source));
        return 1;
    }
    QDir::setCurrent(work.path());
    if (generated)
        return runGeneratedCensus(args.mid(1));

    ConditionPage page;
    if (!page.isReady())
        return 1;
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    const ConditionDiagramParams defaults = readConditionParams(ui);

    ConditionDiagramParams tall = defaults;
    tall.NP = 200;
    tall.N_FEED = 100;
    tall.HT1 = tall.HT2 = 300;
    tall.HF = tall.HR = 400;
    tall.N_RENKONG.clear();
    for (int tray = 20; tray <= 180; tray += 20)
        tall.N_RENKONG << QString::number(tray);
    tall.N_RENKONG << u"190"_s;
    tall.SR = int(tall.N_RENKONG.size());

    ConditionDiagramParams dense = tall;
    dense.HT1 = dense.HT2 = 91;
    dense.N_RENKONG.clear();
    for (int tray = 50; tray <= 150; tray += 50)
        dense.N_RENKONG << QString::number(tray);
    dense.SR = int(dense.N_RENKONG.size());

    ConditionDiagramParams veryTall = tall;
    veryTall.NP = 600;
    veryTall.N_FEED = 300;
    veryTall.HT1 = veryTall.HT2 = 91;
    veryTall.N_RENKONG.clear();
    for (int tray = 50; tray <= 550; tray += 50)
        veryTall.N_RENKONG << QString::number(tray);
    veryTall.SR = int(veryTall.N_RENKONG.size());

    std::printf("condition-diagram job, start to saved file (target: default form under 200 ms)\n");
    const bool ok = report("default form (20 trays, A1)", defaults, work.filePath(u"default.dxf"_s),
                           runs)
                    && report("200 trays at 300 mm (A1)", tall, work.filePath(u"tall.dxf"_s),
                              std::max(1, runs / 4))
                    && report("200 trays at 91 mm (A1)", dense, work.filePath(u"dense.dxf"_s),
                              std::max(1, runs / 4))
                    && report("600 trays at 91 mm (A1)", veryTall, work.filePath(u"verytall.dxf"_s),
                              std::max(1, runs / 4));
    if (!ok)
        return 1;
    std::printf("\nlabel placement, phase by phase (one drawing each)\n");
    const bool phases = reportLabelPhases("default form (20 trays, A1)", defaults,
                                          work.filePath(u"default.dxf"_s))
                        && reportLabelPhases("60 trays at 400 mm (A2)",
                                             kolmira::test::withTrays(defaults, 60, u"A2"_s),
                                             work.filePath(u"sixty.dxf"_s))
                        && reportLabelPhases("120 trays at 450 mm (A1)",
                                             kolmira::test::withTrays(defaults, 120, u"A1"_s, 450),
                                             work.filePath(u"long.dxf"_s))
                        && reportLabelPhases("200 trays at 91 mm (A1)", dense,
                                             work.filePath(u"dense.dxf"_s))
                        && reportLabelPhases("600 trays at 91 mm (A1)", veryTall,
                                             work.filePath(u"verytall.dxf"_s));
    if (!phases)
        return 1;
    std::printf("\nthe data check's layout of the drawing, nothing saved (thread CPU)\n");
    const int checkRuns = std::max(1, runs / 4);
    reportCheckLayout("default form (20 trays, A1)", defaults, checkRuns);
    for (const QString &sheet : {u"A1"_s, u"A2"_s, u"A3"_s, QString()}) {
        const QString name = u"60 trays at 400 mm ("_s + (sheet.isEmpty() ? u"sheet open"_s : sheet)
                             + u")"_s;
        reportCheckLayout(qPrintable(name), kolmira::test::withTrays(defaults, 60, sheet),
                          checkRuns);
    }
    // The page's D1600 column of 120 trays at 450 mm.
    ConditionDiagramParams long120 = kolmira::test::withTrays(defaults, 120, u"A1"_s, 450);
    reportCheckLayout("120 trays at 450 mm (A1)", long120, checkRuns);
    reportCheckLayout("200 trays at 91 mm (A1)", dense, checkRuns);
    // Crowded on the sheet chosen and on both larger ones: the most the
    // check lays out.
    ConditionDiagramParams denseA3 = dense;
    denseA3.sheet_size = u"A3"_s;
    reportCheckLayout("200 trays at 91 mm (A3)", denseA3, checkRuns);
    return 0;
}
