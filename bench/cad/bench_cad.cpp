// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing-engine benchmark: builds a large drawing, saves it as DXF, renders
// a PDF and reads the DXF back, printing each step's time and rate. With
// Debian's python3-ezdxf installed, ezdxf's times for the same file are
// printed beside the engine's.
#include "cad/cad.h"
#include "cad/dxf.h"
#include "cad/render.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <numbers>

using namespace kolmira::cad;

namespace {

long residentKilobytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

void report(const char *step, qint64 ns, long entities)
{
    const double s = double(ns) / 1e9;
    std::printf("%-34s %8.3f s  %12.0f entities/s\n", step, s, s > 0 ? double(entities) / s : 0.0);
}

// Runs a Python snippet under Debian's interpreter; answers its seconds or -1.
double ezdxfSeconds(const QString &script)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1.0;
    bool ok = false;
    const double v = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? v : -1.0;
}

void fill(Document &doc, int circles, int lines, int dims, int texts)
{
    Block &ms = doc.modelSpace();
    for (int i = 0; i < circles; ++i)
        ms.addCircle({double(i % 1000) * 10.0, double(i / 1000) * 10.0, 0.0}, 4.0);
    for (int i = 0; i < lines; ++i)
        ms.addLine({double(i), -100.0, 0.0}, {double(i) + 5.0, -200.0, 0.0});
    for (int i = 0; i < dims; ++i)
        ms.addDimAligned({double(i) * 20.0, -300.0, 0.0}, {double(i) * 20.0 + 15.0, -320.0, 0.0},
                         {double(i) * 20.0 + 5.0, -340.0, 0.0});
    for (int i = 0; i < texts; ++i)
        ms.addMText({double(i) * 20.0, -400.0, 0.0}, 0.0, QStringLiteral("塔板 %1").arg(i))
            ->setHeight(3.5);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString circlesPath = dir.filePath(QStringLiteral("circles.dxf"));
    const QString mixedPath = dir.filePath(QStringLiteral("mixed.dxf"));
    const QString pdfPath = dir.filePath(QStringLiteral("mixed.pdf"));
    QElapsedTimer timer;

    std::printf("== 100 000 circles\n");
    const long before = residentKilobytes();
    timer.start();
    auto circles = std::make_unique<Document>();
    fill(*circles, 100000, 0, 0, 0);
    report("build", timer.nsecsElapsed(), 100000);
    const long after = residentKilobytes();
    std::printf("%-34s %8.0f bytes/entity\n", "memory", double(after - before) * 1024.0 / 100000.0);
    timer.start();
    dxf::save(*circles, circlesPath);
    report("save DXF", timer.nsecsElapsed(), 100000);
    timer.start();
    auto back = dxf::load(circlesPath);
    report("read DXF", timer.nsecsElapsed(), 100000);
    std::printf("%-34s %8.1f MB\n", "file size", double(QFileInfo(circlesPath).size()) / 1e6);

    std::printf("\n== linearity: 200 000 circles\n");
    {
        Document big;
        fill(big, 200000, 0, 0, 0);
        const QString p = dir.filePath(QStringLiteral("big.dxf"));
        timer.start();
        dxf::save(big, p);
        report("save DXF", timer.nsecsElapsed(), 200000);
        timer.start();
        auto r = dxf::load(p);
        report("read DXF", timer.nsecsElapsed(), 200000);
    }

    std::printf("\n== 100 000 circles, 10 000 lines, 1 000 aligned dimensions, 1 000 texts\n");
    const long mixedCount = 112000;
    timer.start();
    Document mixed;
    fill(mixed, 100000, 10000, 1000, 1000);
    report("build", timer.nsecsElapsed(), mixedCount);
    timer.start();
    dxf::save(mixed, mixedPath);
    report("save DXF", timer.nsecsElapsed(), mixedCount);
    timer.start();
    QString error;
    const bool pdf = writePdf(mixed, pdfPath, true, &error);
    if (pdf)
        report("render PDF", timer.nsecsElapsed(), mixedCount);
    else
        std::printf("%-34s not written: %s\n", "render PDF", qPrintable(error));
    timer.start();
    auto mixedBack = dxf::load(mixedPath);
    report("read DXF", timer.nsecsElapsed(), mixedCount);

    const QString probe = QStringLiteral("import ezdxf; print(0)");
    if (ezdxfSeconds(probe) < 0) {
        std::printf("\nezdxf: not installed (/usr/bin/python3 -c 'import ezdxf' failed)\n");
        return 0;
    }
    std::printf("\n== ezdxf (Debian python3-ezdxf) on the same work\n");
    const QString savePy
        = QStringLiteral(
              "import ezdxf, time\n"
              "doc = ezdxf.new('R2013'); msp = doc.modelspace()\n"
              "for i in range(100000): msp.add_circle((i % 1000 * 10.0, i // 1000 * 10.0), 4.0)\n"
              "t = time.perf_counter(); doc.saveas(%1); print(time.perf_counter() - t)\n")
              .arg(QStringLiteral("'%1'").arg(dir.filePath(QStringLiteral("ez.dxf"))));
    const double ezSave = ezdxfSeconds(savePy);
    const double ezRead = ezdxfSeconds(
        QStringLiteral(
            "import ezdxf, time\nt = time.perf_counter(); ezdxf.readfile('%1'); print(time.perf_counter() - t)\n")
            .arg(circlesPath));
    const double ezReadMixed = ezdxfSeconds(
        QStringLiteral(
            "import ezdxf, time\nt = time.perf_counter(); ezdxf.readfile('%1'); print(time.perf_counter() - t)\n")
            .arg(mixedPath));
    std::printf("%-34s %8.3f s\n", "ezdxf save 100 000 circles", ezSave);
    std::printf("%-34s %8.3f s\n", "ezdxf read 100 000 circles", ezRead);
    std::printf("%-34s %8.3f s\n", "ezdxf read mixed drawing", ezReadMixed);
    return 0;
}
