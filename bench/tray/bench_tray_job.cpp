// SPDX-License-Identifier: GPL-3.0-or-later
// Times the tray drawing job from its start to the saved file.
//
//   bench_tray_job [runs]
//
// Three trays: (a) the tray page's start form with the fields a user must
// type filled in (D 1000, Wd 150, Wc 50, Ws 70, d0 5, t 15, in line, A4);
// (b) more than 100 000 holes (D 4000, Wc 70, Wd 600, Ws 100, d0 5, t 10,
// in line, one piece, A1); (c) the largest lattice the data check lets
// through, just under a million positions (D 4000, Wc 50, Wd 400, Ws 60,
// d0 1, t 3.75, in line, A1). Each case runs in a process of its own, so
// that its peak memory is its own; each run starts the job thread as the
// page does and times the drawing from the job's start to its saved file.
#include "tray/check/holegrid.h"
#include "tray/job/tbcadthread.h"

#include "common/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kolmira::tray;
using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char *key;
    const char *name;
    TabanConf taban;
    double d0;
    double t;
    QString sheet;
};

HolesConf inLine(double d0, double t)
{
    HolesConf holes;
    holes.arrangement = u"正三角顺排"_s;
    holes.staggered = {t, d0, u"A"_s};
    holes.inLine = holes.staggered;
    holes.isosceles = {d0, 0, 0, u"A"_s};
    return holes;
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"a", "(a) start form, D 1000, A4", {1000, 50, 150, 70, 70, 1}, 5, 15, u"A4"_s},
        {"b", "(b) D 4000, t 10, A1", {4000, 70, 600, 100, 100, 1}, 5, 10, u"A1"_s},
        {"c", "(c) D 4000, d0 1, t 3.75, A1", {4000, 50, 400, 60, 60, 1}, 1, 3.75, u"A1"_s},
    };
    return all;
}

// Peak resident memory of this process, in MiB.
double peakMib()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int runCase(const Case &c, int runs)
{
    // The job opens "zelbo//c-tb.dxf" in its working folder.
    QTemporaryDir work;
    QDir(work.path()).mkpath(u"zelbo"_s);
    const QString source = QStringLiteral(KOLMIRA_RUN_DIR) + u"/zelbo/c-tb.dxf"_s;
    if (!QFile::copy(source, work.filePath(u"zelbo/c-tb.dxf"_s))) {
        std::fprintf(stderr, "template missing: %s\n", qPrintable(source));
        return 1;
    }
    QDir::setCurrent(work.path());
    const QString out = work.filePath(u"塔板布置图.dxf"_s);
    const HolesConf holes = inLine(c.d0, c.t);
    const LatticeOutcome lattice = holeLattice(Arrangement::InLineEquilateral, c.taban.D,
                                               c.taban.Wc, c.taban.Wd, c.taban.Ws1, c.taban.Ws2,
                                               c.d0, c.t, 0, 0);

    std::vector<qint64> drawing;
    std::vector<qint64> thread;
    int holesTotal = 0;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(out);
        tbCADThread job(c.taban, holes, out, c.sheet);
        QElapsedTimer clock;
        clock.start();
        job.start();
        job.wait();
        thread.push_back(clock.elapsed());
        if (job.savedPath().isEmpty()) {
            std::fprintf(stderr, "%s: drawing failed: %s\n", c.name,
                         qPrintable(job.failureReason()));
            return 1;
        }
        drawing.push_back(job.elapsedMsecs());
        holesTotal = job.holes_total();
    }
    std::printf("%-30s %8d holes %9lld positions   start to saved: first %7lld ms, median %7lld ms"
                "   (thread %7lld ms, %d runs)   file %6.1f MiB   peak %6.1f MiB\n",
                c.name, holesTotal, lattice.ok() ? lattice.lattice.positions() : -1LL,
                drawing.front(), median(drawing), median(thread), runs,
                double(QFileInfo(out).size()) / (1024.0 * 1024.0), peakMib());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kolmira::log::setConsoleEnabled(false);
    QStringList args = QCoreApplication::arguments().mid(1);
    const qsizetype at = args.indexOf(u"--case"_s);
    if (at >= 0) {
        const QString key = args.value(at + 1);
        const int runs = std::max(1, args.value(at + 2).toInt());
        for (const Case &c : cases())
            if (key == QLatin1String(c.key))
                return runCase(c, runs);
        return 2;
    }

    const int runs = args.isEmpty() ? 5 : std::max(1, args.front().toInt());
    std::printf(
        "tray drawing job, start to saved file (target: (b) under 1 s, (c) linear in (b))\n");
    std::fflush(stdout);
    bool ok = true;
    for (const Case &c : cases()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The largest lattice runs fewer times.
        const int caseRuns = QLatin1String(c.key) == u"c" ? std::max(1, runs / 5) : runs;
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--case"_s, QString::fromLatin1(c.key), QString::number(caseRuns)});
        ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit
             && child.exitCode() == 0 && ok;
    }
    return ok ? 0 : 1;
}
