// SPDX-License-Identifier: GPL-3.0-or-later
// Times the graphical tool: the data check with the stepping, and the
// drawing job (the DXF alone, then the DXF with its PDF).
//
//   bench_fig [runs]
//
// Two cases: (a) the built-in benzene-toluene data (19 points) with
// ordinary lines (xd 0.95, xw 0.05, R 2, feed at 0.5 as saturated liquid);
// (b) 2000 points of a curve of relative volatility 1.017 with R 8 % above
// its minimum, about 900 stages. The job runs as the page runs it, in its
// own thread, from its start to its last signal. Each figure is the median
// of the runs, with the fastest and the slowest.
#include "stages/check/figcalsolution.h"
#include "stages/check/figcheck.h"
#include "stages/check/vledata.h"
#include "stages/job/figcadthread.h"

#include "common/log.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char *name;
    FigInputTexts fields;
    FigTableRows table;
};

QString text(double v)
{
    // Six significant digits keep neighbouring points of the 2000-point table apart: 1/1999
    // becomes 0.00050025, and the step stays near 0.0005 up to 1.
    return QString::number(v, 'g', 6);
}

Case benzeneToluene()
{
    // The table starts with two empty columns because the loop below appends to table[0] (x) and
    // table[1] (y) without creating them.
    Case c{"(a) 苯甲苯, 19 points, R 2", {}, {{}, {}}};
    // The order is xd, xw, then slope and intercept of the rectifying line and of the stripping
    // line. With R 2 the first is 2/3 and 0.95/3 = 0.3167, which gives y = 0.65 at the feed x 0.5.
    // The second runs from there to (0.05, 0.05): slope 0.6/0.45 = 1.3333, intercept 0.05 - 0.0667
    // = -0.0167.
    c.fields = {u"0.95"_s, u"0.05"_s, u"0.6667"_s, u"0.3167"_s, u"1.3333"_s, u"-0.0167"_s};
    for (const auto &[x, y] : findVleSystem(vle_data(), u"苯甲苯"_s)->equilibrium_data) {
        c.table[0] << text(x);
        c.table[1] << text(y);
    }
    return c;
}

Case nearPinch()
{
    Case c{"(b) 2000 points, alpha 1.017, R 1.08 Rmin", {}, {{}, {}}};
    const double alpha = 1.017;
    const double xd = 0.95;
    const double xw = 0.05;
    const double xf = 0.5;
    // Saturated liquid makes the feed line vertical, so the pinch lies on the curve at x = xf,
    // here yq = 0.50421. The minimum reflux is the slope ratio (0.95 - 0.50421) / (0.50421 - 0.5),
    // about 105.8, and R comes to about 114.2.
    const double yq = alpha * xf / (1 + (alpha - 1) * xf);
    const double R = 1.08 * (xd - yq) / (yq - xf);
    const double kd = R / (R + 1);
    const double bd = xd / (R + 1);
    // The stripping line joins the rectifying line's point at xf with (xw, xw). Changing R, xf or
    // xw therefore moves both lines together, and they still meet at the feed.
    const double ks = (kd * xf + bd - xw) / (xf - xw);
    const double bs = xw - ks * xw;
    // Seventeen digits bring the same doubles back from the text. At the feed the line runs only
    // about 0.0003 below the curve, so rounded coefficients would noticeably shift the steps
    // there.
    c.fields = {text(xd),
                text(xw),
                QString::number(kd, 'g', 17),
                QString::number(bd, 'g', 17),
                QString::number(ks, 'g', 17),
                QString::number(bs, 'g', 17)};
    // Dividing by 1999 puts the first point at 0 and the last at exactly 1, so the curve reaches
    // both corners.
    for (int i = 0; i < 2000; ++i) {
        const double x = i / 1999.0;
        c.table[0] << text(x);
        c.table[1] << text(alpha * x / (1 + (alpha - 1) * x));
    }
    return c;
}

struct Times
{
    std::vector<qint64> micros;
    QString line(const char *what) const
    {
        // Sorts a copy, so the recorded order stays. With an even count the median is the upper of
        // the middle two, the sixth of ten. At least one run must have been recorded.
        std::vector<qint64> v = micros;
        std::sort(v.begin(), v.end());
        return u"  %1: %2 ms (%3 … %4)"_s.arg(QString::fromUtf8(what))
            .arg(v[v.size() / 2] / 1000.0, 0, 'f', 2)
            .arg(v.front() / 1000.0, 0, 'f', 2)
            .arg(v.back() / 1000.0, 0, 'f', 2);
    }
};

// One job from its start to its last signal; false when it failed.
bool runJob(const FigDrawing &drawing, const QString &path, bool pdf, qint64 &micros)
{
    auto *job = new FigCADThread(drawing, path, pdf);
    QEventLoop loop;
    bool saved = false;
    // With the loop as context, a signal from the job's thread is queued to this one. The lambda
    // thus sets saved here without a lock, and a signal sent before exec() starts still waits in
    // the queue. One of the two signals must arrive for exec() to return.
    QObject::connect(job, &FigCADThread::fig_successed, &loop, [&] {
        saved = true;
        loop.quit();
    });
    QObject::connect(job, &FigCADThread::fig_failed, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    job->start();
    loop.exec();
    // Read before wait(), so the figure stops at the last signal and leaves out the thread's
    // winding down.
    micros = clock.nsecsElapsed() / 1000;
    // The signal can arrive while run() is still returning, and destroying a running QThread
    // aborts the program. The failure text is read between this wait and the delete.
    job->wait();
    if (!saved)
        std::fprintf(stderr, "job failed: %s\n", qPrintable(job->failureReason()));
    delete job;
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is built, so this has to come first. A value already
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kolmira::log::setConsoleEnabled(false);
    // Text that is not a number converts to 0 and is raised to 1, which keeps the medians and the
    // solution below from being empty.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;

    QTemporaryDir dir;
    // QFile::copy does not create folders, so zelbo has to exist before the template goes in. The
    // working folder then moves there, and relative paths resolve against the scratch copy.
    if (!dir.isValid() || !QDir(dir.path()).mkpath(u"zelbo"_s)
        || !QFile::copy(QStringLiteral(KOLMIRA_RUN_DIR) + u"/zelbo/fig.dxf"_s,
                        dir.filePath(u"zelbo/fig.dxf"_s))) {
        std::fprintf(stderr, "cannot prepare the template in a scratch folder\n");
        return 1;
    }
    QDir::setCurrent(dir.path());

    for (const Case &c : {benzeneToluene(), nearPinch()}) {
        Times check;
        Times stepping;
        std::optional<FigCalSolution> solution;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer clock;
            clock.start();
            const FigCheckResult checked = checkFigData(c.fields, c.table);
            check.micros.push_back(clock.nsecsElapsed() / 1000);
            if (!checked.passed()) {
                std::fprintf(stderr, "%s: the check refuses: %s\n", c.name,
                             qPrintable(checked.findings.join(u"; "_s)));
                return 1;
            }
            // Restarted so that the check is not counted again; turning the field texts into
            // numbers does fall within the stepping time.
            clock.restart();
            FigCalSolution s(FigPars{c.fields.xd.toDouble(), c.fields.xw.toDouble(),
                                     *checked.equalibru_data, c.fields.distill_k.toDouble(),
                                     c.fields.distill_b.toDouble(), c.fields.stripping_k.toDouble(),
                                     c.fields.stripping_b.toDouble()});
            if (!s.fig_cal()) {
                std::fprintf(stderr, "%s: the stepping fails: %s\n", c.name,
                             qPrintable(s.failure()));
                return 1;
            }
            stepping.micros.push_back(clock.nsecsElapsed() / 1000);
            // Moved only after the time is taken. The last run's solution is the one drawn and
            // reported below.
            solution = std::move(s);
        }
        const FigDrawing drawing{solution->xd, solution->xw, solution->equil_data,
                                 solution->xe, solution->ye, solution->theoretical_steps};
        Times dxf;
        Times pdf;
        // The two kinds of job alternate within each run, so a drift in the machine's speed
        // touches both figures alike.
        for (int r = 0; r < runs; ++r) {
            qint64 micros = 0;
            if (!runJob(drawing, dir.filePath(u"a.dxf"_s), false, micros))
                return 1;
            dxf.micros.push_back(micros);
            if (!runJob(drawing, dir.filePath(u"b.dxf"_s), true, micros))
                return 1;
            pdf.micros.push_back(micros);
        }
        std::printf("%s: %d points, %d stages (%d + %d), %d runs\n", c.name,
                    int(solution->equil_data.size()),
                    solution->distill_stages + solution->strip_stages, solution->distill_stages,
                    solution->strip_stages, runs);
        std::printf("%s\n%s\n%s\n%s\n", qPrintable(check.line("data check")),
                    qPrintable(stepping.line("stepping")), qPrintable(dxf.line("job, DXF")),
                    qPrintable(pdf.line("job, DXF and PDF")));
        std::printf("  files: DXF %lld bytes, PDF %lld bytes\n",
                    QFileInfo(dir.filePath(u"b.dxf"_s)).size(),
                    QFileInfo(dir.filePath(u"b.pdf"_s)).size());
    }
    return 0;
}
