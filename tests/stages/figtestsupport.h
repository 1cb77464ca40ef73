// SPDX-License-Identifier: GPL-3.0-or-later
// What the graphical tool's job and page tests share: the worked example as
// a drawing, a run of the drawing job with the signals it gave, and what an
// independent reader (poppler) says of a PDF.
#pragma once

#include "stages/check/figcalsolution.h"
#include "stages/job/figcadthread.h"

#include <QEventLoop>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTimer>

namespace kolmira::stages::figtest {

// Curve, compositions and lines of the worked example: 5 rectifying and 5
// stripping stages, 11 steps with the reboiler.
inline FigPars examplePars()
{
    return FigPars{0.9,  0.1,  {{0, 0}, {0.2, 0.4}, {0.4, 0.62}, {0.6, 0.78}, {0.8, 0.9}, {1, 1}},
                   0.6,  0.36, 1.5,
                   -0.05};
}

inline FigDrawing drawingOf(FigPars pars)
{
    FigCalSolution s(std::move(pars));
    s.fig_cal();
    return FigDrawing{s.xd, s.xw, s.equil_data, s.xe, s.ye, s.theoretical_steps};
}

// One run of the job to its end, in its own thread.
struct JobRun
{
    QStringList signalNames; // in the order the page would receive them
    QString failureReason;
    QString savedPath;
    QString pdfFile;
    QString pdfFailure;
    bool ended = false;
};

inline JobRun runJob(const FigDrawing &drawing, const QString &path, bool pdf)
{
    JobRun run;
    auto *job = new FigCADThread(drawing, path, pdf);
    QEventLoop loop;
    QObject context;
    auto record = [&](auto signal, const char *name, bool last) {
        QObject::connect(
            job, signal, &context,
            [&run, &loop, name, last] {
                run.signalNames << QString::fromLatin1(name);
                if (last) {
                    run.ended = true;
                    loop.quit();
                }
            },
            Qt::QueuedConnection);
    };
    record(&FigCADThread::fig_start, "fig_start", false);
    record(&FigCADThread::pdf_start, "pdf_start", false);
    record(&FigCADThread::pdf_timeout, "pdf_timeout", false);
    record(&FigCADThread::fig_successed, "fig_successed", true);
    record(&FigCADThread::fig_failed, "fig_failed", true);
    QTimer::singleShot(50000, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
    job->wait();
    run.failureReason = job->failureReason();
    run.savedPath = job->savedPath();
    run.pdfFile = job->pdfFile();
    run.pdfFailure = job->pdfFailure();
    delete job;
    return run;
}

// pdfinfo's "Key: value" lines; empty when poppler-utils is not there.
inline QMap<QString, QString> pdfInfo(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    QMap<QString, QString> info;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return info;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

// The first page rendered by pdftoppm at 50 dpi; null when it is not there.
inline QImage pdfPage(const QString &pdf, const QString &scratchPng)
{
    QProcess p;
    QString base = scratchPng;
    base.chop(4);
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, base});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(scratchPng);
}

// Pixels that are not white.
inline int inkedPixels(const QImage &image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++inked;
    return inked;
}

} // namespace kolmira::stages::figtest
