// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing-engine benchmark: builds a large drawing, saves it as DXF, renders
// a PDF and reads the DXF back, printing each step's time and rate; then
// times hostile files (many layers, many blocks, deep nesting) against plain
// lines of the same size, and the viewer on 100 000 and 400 000 circles. With Debian's
// python3-ezdxf installed, ezdxf's times for the same file are printed
// beside the engine's.
#include "cad/cad.h"
#include "cad/drawingview.h"
#include "cad/dxf.h"
#include "cad/render.h"
#include "support/hostiledxf.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

using namespace kolmira::cad;

namespace {

// Runs the measurements one after another from main, on a single thread of control: fill builds
// the synthetic drawings, the engine saves, reads or renders them, and a line is printed for each
// result. The files saved in the first half stay in a temporary directory until the end, because
// the ezdxf comparison reads the same circles and mixed drawings. Viewer timings go through
// secondsToSettle, which spins a local event loop until the view reports that it has settled. When
// ezdxf cannot be imported, the run still ends with exit code 0, after the engine's own figures.
long residentKilobytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The second field of statm is the resident set in pages, counted here as 4 KiB each: 25 000
    // pages give 100 000 kB.
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// Takes nanoseconds and derives the rate: 2 000 000 000 ns for 100 000 entities prints 2.000 s and
// 50000 entities/s. A zero time prints a rate of 0 instead of dividing by it.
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
    // A missing interpreter, a run longer than ten minutes and a Python error with a non-zero exit
    // code all end here.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1.0;
    bool ok = false;
    const double v = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    // The flag tells unreadable output from a genuine 0, which the import probe in main prints, so
    // callers must test for a value below 0.
    return ok ? v : -1.0;
}

// Gives each kind of entity its own band of y so that the kinds do not overlap: circles from 0
// upwards, lines from -100 to -200, dimensions from -300 to -340, texts at -400. Circles go 1000
// to a row; number 1234 has its centre at (2340, 10). A radius of 4 on a pitch of 10 leaves
// neighbours 2 apart.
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

// Sorts its own copy, so the caller's samples keep their order. Seven samples give the fourth
// smallest, an even count the upper of the two middle ones, and none gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Seconds until the view shows its exact picture (a minute at most).
double secondsToSettle(DrawingView &view, const std::function<void()> &start)
{
    QEventLoop loop;
    const auto done = QObject::connect(&view, &DrawingView::settled, &loop, &QEventLoop::quit);
    // With the loop as its context, this timer dies with the loop and cannot fire into a later
    // measurement. A view that never settles therefore shows up as about 60 s, not as an error.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    start();
    // The view may settle inside start(). Its signal has then already passed, and a quit() sent
    // before exec() has no effect, so entering the loop would wait out the full minute.
    if (!view.isSettled())
        loop.exec();
    const double s = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(done);
    return s;
}

// The viewer as a user meets it, in a 1200 × 800 window: opening, the exact
// picture at fit and zoomed in, and the picture shown while the view moves
// (medians of seven).
// Reads data once; answers the seconds, and says whether it was refused.
double readSeconds(const QByteArray &data, bool &refused)
{
    QElapsedTimer timer;
    timer.start();
    refused = false;
    try {
        // The extents are part of the measured time, and doc goes out of scope before the clock is
        // read.
        auto doc = dxf::read(data, QStringLiteral("bench.dxf"));
        (void) doc->extents();
    } catch (const CadError &) {
        // A refusal is a valid result here: the time up to it is still returned. Other exceptions
        // pass through to the caller.
        refused = true;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// Files whose records or nesting once made reading quadratic, each beside a
// file of plain lines of the same size.
void benchHostileFiles()
{
    namespace h = kolmira::test::hostiledxf;
    std::printf("\n== hostile files beside plain lines of the same size (read and measure)\n");
    const struct
    {
        const char *title;
        QByteArray data;
    } files[] = {{"20 000 layers", h::manyLayers(20000)},
                 {"20 000 blocks", h::manyBlocks(20000)},
                 {"20 000-deep chain of references", h::referenceChain(20000)}};
    for (const auto &f : files) {
        bool refused = false;
        // Each call resets the flag, so the plain file has to be read first for the flag printed
        // below to belong to the hostile one.
        const double plain = readSeconds(h::plainLines(f.data.size()), refused);
        const double hostile = readSeconds(f.data, refused);
        std::printf("%-34s %8.3f s  %5.1f MB%s\n", f.title, hostile, double(f.data.size()) / 1e6,
                    refused ? "  (refused)" : "");
        // The ratio takes file size out of the comparison: 0.30 s against 0.20 s prints 1.50, and
        // a value that climbs with the record count points to worse than linear reading.
        std::printf("%-34s %8.3f s  ratio %.2f\n", "  plain lines, same size", plain,
                    plain > 0 ? hostile / plain : 0.0);
    }
}

void benchViewer(int circles, const char *title)
{
    std::printf("\n== viewer: %s circles\n", title);
    auto doc = std::make_shared<Document>();
    fill(*doc, circles, 0, 0, 0);
    DrawingView view;
    view.resize(1200, 800);
    view.setSettleDelay(600000); // settled by hand below
    const QPointF centre(600, 400);
    auto line = [](const char *step, double s) { std::printf("%-34s %8.4f s\n", step, s); };
    line("viewer open", secondsToSettle(view, [&] {
             view.setDocument(doc);
             view.settle();
         }));
    std::vector<double> fit, drag, zoomed;
    for (int i = 0; i < 7; ++i) // a pixel off the fit, so that each is drawn afresh
        fit.push_back(secondsToSettle(view, [&] {
            view.fitToWindow();
            // The shift alternates between -1 and +1 from a fresh fit, so no two consecutive
            // frames share a position.
            view.panBy({i % 2 ? 1.0 : -1.0, 0.0});
            view.settle();
        }));
    line("viewer frame fit", median(fit));
    QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int i = 0; i < 7; ++i) {
        view.panBy({7, 3});
        // Started after the pan, so that only the painting counts. Nothing calls settle() here,
        // since this measures the picture shown during movement.
        timer.start();
        view.render(&screen);
        drag.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    line("viewer frame drag", median(drag));
    // Drops the offset the drag loop built up (49, 21), so that the zoom starts from the fitted
    // picture.
    view.fitToWindow();
    view.zoomAt(20, centre);
    for (int i = 0; i < 7; ++i) {
        // These pans add up, giving every frame a new position, and lie outside the timed
        // callback, which covers settle() alone.
        view.panBy({40, 0});
        zoomed.push_back(secondsToSettle(view, [&] { view.settle(); }));
    }
    line("viewer frame zoomed 20x", median(zoomed));
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, whose constructor picks the platform plugin. A platform set
    // by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString circlesPath = dir.filePath(QStringLiteral("circles.dxf"));
    const QString mixedPath = dir.filePath(QStringLiteral("mixed.dxf"));
    const QString pdfPath = dir.filePath(QStringLiteral("mixed.pdf"));
    QElapsedTimer timer;

    std::printf("== 100 000 circles\n");
    // Taken before the document exists, and compared while it is still alive; growth of 40 000 kB
    // over 100 000 circles prints 410 bytes per entity.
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
    // The result is held until main returns, so freeing it does not count as reading time.
    auto back = dxf::load(circlesPath);
    report("read DXF", timer.nsecsElapsed(), 100000);
    std::printf("%-34s %8.1f MB\n", "file size", double(QFileInfo(circlesPath).size()) / 1e6);

    // Twice the circles of the first part: with linear cost the entities/s stay about the same as
    // above while the seconds double.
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
    // The sum of the counts passed to fill below (100 000 + 10 000 + 1 000 + 1 000); change both
    // together or the rates are wrong.
    const long mixedCount = 112000;
    timer.start();
    Document mixed;
    fill(mixed, 100000, 10000, 1000, 1000);
    report("build", timer.nsecsElapsed(), mixedCount);
    timer.start();
    dxf::save(mixed, mixedPath);
    report("save DXF", timer.nsecsElapsed(), mixedCount);
    timer.start();
    try {
        writePdf(mixed, pdfPath, true);
        report("render PDF", timer.nsecsElapsed(), mixedCount);
        std::printf("%-34s %8.1f MB\n", "PDF size", double(QFileInfo(pdfPath).size()) / 1e6);
    } catch (const CadError &e) {
        // A drawing that cannot be rendered costs only this figure; the remaining steps still run.
        std::printf("%-34s not written: %s\n", "render PDF", qPrintable(e.message()));
    }
    timer.start();
    auto mixedBack = dxf::load(mixedPath);
    report("read DXF", timer.nsecsElapsed(), mixedCount);

    benchHostileFiles();

    benchViewer(100000, "100 000");
    benchViewer(400000, "400 000");

    const QString probe = QStringLiteral("import ezdxf; print(0)");
    if (ezdxfSeconds(probe) < 0) {
        std::printf("\nezdxf: not installed (/usr/bin/python3 -c 'import ezdxf' failed)\n");
        return 0;
    }
    std::printf("\n== ezdxf (Debian python3-ezdxf) on the same work\n");
    // The clock starts inside the script, after the import and the building, so only saveas is
    // timed. Of the percent signs only the %1 in saveas is a placeholder for arg(): the space in
    // "i % 1000" keeps that one as Python's modulo. The inner arg() adds the quotes Python needs
    // round the path.
    const QString savePy
        = QStringLiteral(
              "import ezdxf, time\n"
              "doc = ezdxf.new('R2013'); msp = doc.modelspace()\n"
              "for i in range(100000): msp.add_circle((i % 1000 * 10.0, i // 1000 * 10.0), 4.0)\n"
              "t = time.perf_counter(); doc.saveas(%1); print(time.perf_counter() - t)\n")
              .arg(QStringLiteral("'%1'").arg(dir.filePath(QStringLiteral("ez.dxf"))));
    const double ezSave = ezdxfSeconds(savePy);
    // Reads the very file the engine saved, so both readers face the same bytes.
    const double ezRead = ezdxfSeconds(
        QStringLiteral(
            "import ezdxf, time\nt = time.perf_counter(); ezdxf.readfile('%1'); print(time.perf_counter() - t)\n")
            .arg(circlesPath));
    const double ezReadMixed = ezdxfSeconds(
        QStringLiteral(
            "import ezdxf, time\nt = time.perf_counter(); ezdxf.readfile('%1'); print(time.perf_counter() - t)\n")
            .arg(mixedPath));
    // A script that failed prints -1.000 in these lines.
    std::printf("%-34s %8.3f s\n", "ezdxf save 100 000 circles", ezSave);
    std::printf("%-34s %8.3f s\n", "ezdxf read 100 000 circles", ezRead);
    std::printf("%-34s %8.3f s\n", "ezdxf read mixed drawing", ezReadMixed);
    return 0;
}
