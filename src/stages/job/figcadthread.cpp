// SPDX-License-Identifier: GPL-3.0-or-later
#include "figcadthread.h"

#include "figlog.h"

#include "stages/check/figcolormanager.h"
#include "stages/drawing/figprimitives.h"

#include "common/drawingpaths.h"
#include "common/error.h"

#include "cad/application.h"
#include "cad/document.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>

namespace kolmira::stages {

namespace {

// A failure the job met and has logged already: its text is the reason.
class FigJobError : public Error
{
public:
    using Error::Error;
};

} // namespace

QString figTemplatePath()
{
    return absoluteClean(QStringLiteral("zelbo//fig.dxf"));
}

QString figPdfPath(const QString &drawingPath)
{
    // Either index is -1 when its character is absent. "fig.dxf" has slash -1 and dot 3 and gives
    // "fig.pdf"; ".dxf" has dot 0, not above 0, and gives ".dxf.pdf"; in "a.b/fig" the dot lies
    // before the slash, so ".pdf" is appended.
    const qsizetype slash = std::max(drawingPath.lastIndexOf(u'/'), drawingPath.lastIndexOf(u'\\'));
    const qsizetype dot = drawingPath.lastIndexOf(u'.');
    // A dot that starts the file name (".dxf") begins no suffix.
    if (dot > slash + 1)
        return drawingPath.left(dot) + QStringLiteral(".pdf");
    return drawingPath + QStringLiteral(".pdf");
}

FigCADThread::FigCADThread(FigDrawing drawing, QString pdf_path, bool if_print, QObject *parent)
    : DrawingThread(parent)
    , m_drawing(std::move(drawing))
    , m_pdf_path(std::move(pdf_path))
    , m_if_print(if_print)
{
    // The base's signals under the page's names, emitted in the job's thread
    // as the base emits them.
    connect(this, &DrawingThread::start_signal, this, &FigCADThread::fig_start,
            Qt::DirectConnection);
    // An automatic connection would be queued instead: a QThread object belongs to the thread that
    // created it, not to the one it runs.
    connect(this, &DrawingThread::draw_successed_signal, this, &FigCADThread::fig_successed,
            Qt::DirectConnection);
    connect(this, &DrawingThread::draw_failed_signal, this, &FigCADThread::fig_failed,
            Qt::DirectConnection);
}

FigCADThread::~FigCADThread()
{
    // The thread reads this object's members, which go before the base's
    // destructor runs: a misuse that destroys a running job waits here.
    wait();
}

QString FigCADThread::pdfFile() const
{
    // exportPdf writes the member in the job's thread. The returned copy is made before the lock
    // is released.
    QMutexLocker lock(&m_mutex);
    return m_pdfFile;
}

QString FigCADThread::pdfFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_pdfFailure;
}

bool FigCADThread::fig_draw(const FigDrawing &fig_solution, const QString &fig_path, bool if_print)
{
    return drawTimed([&] { return drawConstruction(fig_solution, fig_path, if_print); });
}

// A failure met here comes back as a Result with its reason, not as an exception. Each is logged
// once: a FigJobError where it is thrown, anything else in the general handler.
FigCADThread::Result FigCADThread::drawConstruction(const FigDrawing &fig_solution,
                                                    const QString &fig_path, bool if_print)
{
    const log::Logger &logger = figLogger();
    QString savedPath;
    // Every document of this application is closed, unsaved, when it goes.
    cad::Application acad;
    try {
        // An empty path is handed on empty instead of being made absolute, so checkOutputPath gets
        // to judge it before the template is opened.
        const QString output = fig_path.isEmpty() ? QString() : absoluteClean(fig_path);
        checkOutputPath(output, figTemplatePath());
        acad.setVisible(true);

        const QString templatePath = figTemplatePath();
        if (!QFileInfo(templatePath).isFile()) {
            logger.error(QStringLiteral("错误: 模板文件不存在: ") + templatePath);
            throw FigJobError(QStringLiteral("模板文件不存在: ") + templatePath);
        }
        // A pointer, because open answers a reference and the document is needed after the inner
        // try block ends.
        cad::Document *doc = nullptr;
        try {
            doc = &acad.documents().open(templatePath);
        } catch (...) {
            // The text is fetched while the exception is still being handled, then thrown on as a
            // FigJobError so that the outer handler does not log it again.
            const QString why = current_error_text();
            logger.error(QStringLiteral("错误: 打开CAD文档失败: ") + why);
            throw FigJobError(QStringLiteral("打开CAD文档失败: ") + why);
        }

        drawFigConstruction(*doc, fig_solution, figColorManager());
        // Done before saveAs, so the view is set by the time the drawing is written.
        zoom_extents(acad, *doc);
        doc->saveAs(output);
        // Read while the document is still open, and kept outside the try block for the result at
        // the end.
        savedPath = doc->fullName();
        // The drawing is already on disk at this point. exportPdf keeps a plotting error to
        // itself, so a missing PDF still leaves the job successful.
        if (if_print)
            exportPdf(*doc, fig_path);
        doc->close();
    } catch (const FigJobError &) {
        // This handler has to stand before the general one, which the language requires to be
        // last.
        const QString reason = current_error_text();
        acad.quit();
        return Result{false, reason, {}};
    } catch (...) {
        const QString reason = current_error_text();
        logger.error(QStringLiteral("图解：绘制过程出错: ") + reason);
        acad.quit();
        return Result{false, reason, {}};
    }
    // The drawing is saved: closing what is left cannot make it a failure.
    try {
        for (cad::Document *document : acad.documents().list())
            document->close(true);
        acad.quit();
    } catch (...) {
        logger.error(QStringLiteral("图解：关闭图形时出错: ") + current_error_text());
    }
    return Result{true, {}, savedPath};
}

// Leaves either m_pdfFile or m_pdfFailure set, never both; the page learns of a failed plot from
// pdfFailure() and not from a signal of its own.
void FigCADThread::exportPdf(cad::Document &doc, const QString &fig_path)
{
    emit pdf_start();
    const log::Logger &logger = figLogger();
    const QString pdf = absoluteClean(figPdfPath(fig_path));
    try {
        cad::Layout &layout = doc.activeLayout();
        layout.setConfigName(QStringLiteral("DWG To PDF.pc3"));
        layout.setStyleSheet(QStringLiteral("monochrome.ctb"));
        layout.setPlotWithLineweights(true);
        layout.setPlotRotation(0);
        // A failure in either call falls back to plot type 2 and the plot goes on. Should that
        // call throw too, the outer handler records it as the PDF's failure.
        try {
            layout.setPlotType(1);
            layout.setCenterPlot(true);
        } catch (...) {
            logger.error(QStringLiteral("设置打印范围失败: ") + current_error_text());
            layout.setPlotType(2);
        }
        doc.plot().plotToFile(pdf);
        // Locked only once the plot is done, so pdfFile() and pdfFailure() do not block while it
        // runs. The lock ends with the try block, before the handler takes the same non-recursive
        // mutex.
        QMutexLocker lock(&m_mutex);
        m_pdfFile = pdf;
    } catch (...) {
        const QString reason = current_error_text();
        logger.error(QStringLiteral("PDF导出错误: ") + reason);
        QMutexLocker lock(&m_mutex);
        // Never left empty, since an empty pdfFailure means that nothing went wrong with the PDF.
        m_pdfFailure = reason.isEmpty() ? QStringLiteral("未知错误") : reason;
    }
}

bool start_figcadthread(JobHolder &figCADthread, QObject *context, FigDrawing drawing,
                        const QString &pdf_path, bool if_print, FigJobSlots receiver)
{
    auto *job = new FigCADThread(std::move(drawing), pdf_path, if_print);
    // The slots run later from context's event loop, when the job may already be gone; the guard
    // is then null and the lambdas below use a substitute text.
    const QPointer<FigCADThread> guard(job);
    auto forward = [&](auto signal, std::function<void()> slot) {
        QObject::connect(
            job, signal, context,
            [slot = std::move(slot)] {
                // A slot the page left unset is skipped: calling an empty std::function would
                // throw.
                if (slot)
                    slot();
            },
            Qt::QueuedConnection);
    };
    forward(&FigCADThread::fig_start, receiver.on_fig_start);
    forward(&FigCADThread::pdf_start, receiver.on_pdf_start);
    forward(&FigCADThread::pdf_timeout, receiver.on_pdf_timeout);
    // The failure text is read when the slot runs, not when it is connected, so it holds what the
    // finished job recorded.
    forward(&FigCADThread::fig_successed, [guard, slot = receiver.on_figcad_success] {
        if (slot)
            slot(guard ? guard->pdfFailure() : QString());
    });
    forward(&FigCADThread::fig_failed, [guard, slot = receiver.on_figcad_failed] {
        if (slot)
            slot(guard ? guard->failureReason() : QStringLiteral("未知错误"));
    });
    // Started only after all connections are made; otherwise an early fig_start could be missed.
    return figCADthread.start(job);
}

} // namespace kolmira::stages
