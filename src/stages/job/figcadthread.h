// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical construction's drawing job: one object per calculation, run
// once in its own thread on the CAD engine. It opens the template
// "zelbo//fig.dxf", draws the construction it was given, zooms, saves the
// drawing under the chosen path and, when asked, plots it to a PDF beside
// it; the engine writes each file completely (through QSaveFile) before it
// returns, so there is nothing to wait for.
//
// It reports through five signals without arguments, fig_start first and
// exactly one of fig_successed and fig_failed last: DrawingThread's three,
// under the names the page knows, and pdf_start. A failure's reason, the
// saved path, the time taken and a PDF's failure stay on the job for the
// page to read when the signal comes. pdf_timeout is never emitted: a plot
// either has written its file or has failed by the time it returns. The job
// never touches the page.
#pragma once

#include "stages/drawing/figconstruction.h"

#include "common/drawingthread.h"
#include "common/jobholder.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

namespace kolmira::cad {
class Document;
}

namespace kolmira::stages {

// "zelbo//fig.dxf" made absolute against the working directory.
QString figTemplatePath();

// The PDF beside a drawing: the path with its file name's last suffix,
// whatever its case, replaced by ".pdf", or ".pdf" appended when the name
// has none.
QString figPdfPath(const QString &drawingPath);

class FigCADThread : public DrawingThread
{
    Q_OBJECT

public:
    // Takes the construction, the drawing path and whether to plot a PDF;
    // touches nothing and emits nothing.
    FigCADThread(FigDrawing drawing, QString pdf_path, bool if_print, QObject *parent = nullptr);
    ~FigCADThread() override;

    const FigDrawing &drawing() const { return m_drawing; }
    // Despite its name the drawing's path, from which the PDF's is derived.
    const QString &pdf_path() const { return m_pdf_path; }
    bool if_print() const { return m_if_print; }

    // Valid once the last signal has been emitted; failureReason() (why
    // fig_failed), savedPath() and elapsedMsecs() come from DrawingThread.
    QString pdfFile() const;    // the PDF's absolute path once written
    QString pdfFailure() const; // why a PDF asked for was not written

    // The drawing routine: emits fig_start, draws, saves and plots, emitting
    // pdf_start before the plot; true when saved. run() then emits
    // fig_successed or fig_failed.
    bool fig_draw(const FigDrawing &fig_solution, const QString &fig_path, bool if_print);

signals:
    void fig_start();
    void pdf_start();
    void pdf_timeout();
    void fig_successed();
    void fig_failed();

protected:
    bool drawJob() override { return fig_draw(m_drawing, m_pdf_path, m_if_print); }

private:
    // What fig_draw times: the drawing, its file and the PDF.
    Result drawConstruction(const FigDrawing &fig_solution, const QString &fig_path, bool if_print);
    void exportPdf(cad::Document &doc, const QString &fig_path);

    const FigDrawing m_drawing;
    const QString m_pdf_path;
    const bool m_if_print;
    mutable QMutex m_mutex;
    QString m_pdfFile;
    QString m_pdfFailure;
};

// The page's answers to the job's five signals, run in the page's thread.
struct FigJobSlots
{
    std::function<void()> on_fig_start;
    std::function<void()> on_pdf_start;
    std::function<void()> on_pdf_timeout;
    std::function<void(const QString &pdfFailure)> on_figcad_success;
    std::function<void(const QString &reason)> on_figcad_failed;
};

// Makes the job, connects its signals, in their order, to the slots (queued
// to context's thread, ending with context) and starts it in the holder.
// False when the previous job is still running: the new one then never ran.
bool start_figcadthread(JobHolder &figCADthread, QObject *context, FigDrawing drawing,
                        const QString &pdf_path, bool if_print, FigJobSlots receiver);

} // namespace kolmira::stages
