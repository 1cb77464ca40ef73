// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewrequest.h"

#include "opendrawpic.h"

#include "common/error.h"
#include "common/messageboard.h"

#include "cad/document.h"
#include "cad/drawingwindow.h"

namespace kolmira::ui {

// Runs one drawing request from click to window: start() hands a job to the holder, the job's
// signals come back as queued slots, and the success slot passes the document to the viewer
// function. Each outcome slot writes its line on the board, ends the busy state and emits
// openingFinished. m_lastReported ties the slots to start(): it is false from the moment a job is
// created until its outcome slot runs. The viewer defined here opens a new top-level window per
// drawing.
DrawingViewer standardDrawingViewer()
{
    return [](std::unique_ptr<cad::Document> document, const QString &path) -> QWidget * {
        auto *window = new cad::DrawingWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setDrawing(std::shared_ptr<const cad::Document>(std::move(document)), path);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    };
}

// The holder and the logger are kept as references, so both must outlive this object. The standard
// viewer is in place from the start and can be replaced through setDrawingViewer.
DrawingViewRequest::DrawingViewRequest(JobReport report, JobHolder &holder,
                                       const log::Logger &logger, QString logPrefix,
                                       QObject *parent)
    : QObject(parent)
    , m_report(std::move(report))
    , m_holder(holder)
    , m_logger(logger)
    , m_logPrefix(std::move(logPrefix))
    , m_viewer(standardDrawingViewer())
{}

DrawingViewRequest::~DrawingViewRequest()
{
    // The job's connections end with this object; a job still running
    // finishes on its own and releases itself.
    if (m_viewerWindow)
        delete m_viewerWindow.data();
}

void DrawingViewRequest::append(const QString &text)
{
    if (m_report.board)
        m_report.board->appendPlainText(text);
}

void DrawingViewRequest::setBusy(bool busy)
{
    if (m_report.setBusy)
        m_report.setBusy(busy);
}

bool DrawingViewRequest::start(const QString &path)
{
    // The last job's outcome is on the board once its slot has run; its
    // thread may still be returning then, and a click that comes in just
    // then waits for it instead of being lost.
    if (!readyForNextJob(m_holder, m_lastReported))
        return false;
    m_lastReported = false;
    auto *job = new OPENDRAWPIC(path);
    // The queued slots may run after the job object is gone; the guard then gives them nullptr
    // instead of a dangling pointer.
    const QPointer<OPENDRAWPIC> guard(job);
    // All connections are made before the job starts, or an early report would be lost. Queued
    // delivery with this object as context runs the slots in its own thread, and drops them once
    // it is destroyed.
    connect(
        job, &OPENDRAWPIC::open_drawpic_start, this, [this] { on_open_drawpic_start(); },
        Qt::QueuedConnection);
    connect(
        job, &OPENDRAWPIC::open_drawpic_nofile, this,
        [this] { on_open_drawpic_open_drawpic_nofile(); }, Qt::QueuedConnection);
    connect(
        job, &OPENDRAWPIC::open_drawpic_sucessed, this,
        [this, guard] { on_open_drawpic_sucessed(guard.data()); }, Qt::QueuedConnection);
    connect(
        job, &OPENDRAWPIC::open_drawpic_failed, this,
        [this, guard] { on_open_drawpic_failed(guard.data()); }, Qt::QueuedConnection);
    return m_holder.start(job);
}

void DrawingViewRequest::on_open_drawpic_start()
{
    setBusy(true);
    // Replaces the board's whole text, while the outcome slots append, so the board ends up with
    // the waiting line followed by the result.
    if (m_report.board)
        m_report.board->setPlainText(board::stamped(
            board::statusLine(board::waiting,
                              QStringLiteral("正在打开绘图结果(请勿进行其他操作)"))));
}

void DrawingViewRequest::on_open_drawpic_open_drawpic_nofile()
{
    m_lastReported = true;
    append(
        board::stamped(board::statusLine(board::failure, QStringLiteral("打开失败:未找到该文件"))));
    setBusy(false);
    emit openingFinished(false);
}

void DrawingViewRequest::on_open_drawpic_sucessed(OPENDRAWPIC *job)
{
    // Set before anything else, so that a handler of openingFinished can already call start()
    // again.
    m_lastReported = true;
    // A job that is already gone gives no document, and the request then ends as a failure below.
    std::unique_ptr<cad::Document> document = job ? job->takeDocument() : nullptr;
    QWidget *window = nullptr;
    if (document && m_viewer) {
        // An exception from the viewer is logged here and leaves window null, so it cannot escape
        // into the event loop.
        try {
            window = m_viewer(std::move(document), job->path());
        } catch (...) {
            m_logger.error(m_logPrefix + QStringLiteral("显示绘图结果出错: ")
                           + current_error_text());
        }
    }
    if (!window) {
        // Passing nullptr skips the log entry for the job's failure reason, since the job itself
        // reported success; the board line, the idle state and openingFinished(false) still
        // follow.
        on_open_drawpic_failed(nullptr);
        return;
    }
    // The old window closes only once the new one exists, so a failed opening leaves the previous
    // drawing on screen. The comparison spares a viewer that returns the same window each time.
    if (m_viewerWindow && m_viewerWindow != window)
        m_viewerWindow->close();
    m_viewerWindow = window;
    append(board::stamped(board::statusLine(board::done, QStringLiteral("打开成功"))));
    setBusy(false);
    emit openingFinished(true);
}

void DrawingViewRequest::on_open_drawpic_failed(OPENDRAWPIC *job)
{
    m_lastReported = true;
    if (job)
        m_logger.error(m_logPrefix + QStringLiteral("打开绘图结果出错: ") + job->failureReason());
    append(board::stamped(
        board::statusLine(board::failure,
                          QStringLiteral(
                              "打开失败:可能有其他操作或文件不存在，请稍后或重启应用后再次绘制"))));
    setBusy(false);
    emit openingFinished(false);
}

} // namespace kolmira::ui
