// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionjobs.h"

#include "cadthread.h"
#include "opendrawpic.h"

#include "common/error.h"
#include "common/log.h"
#include "common/messageboard.h"

#include "cad/document.h"
#include "cad/drawingwindow.h"

#include <QMetaObject>

namespace kolmira::condition {

namespace {

// A job that has reported its outcome ends within moments; a new request
// that comes in just then waits for it rather than being refused.
constexpr int finishingJobWaitMsecs = 2000;

} // namespace

QString drawingStartLine()
{
    return board::statusLine(board::waiting, QStringLiteral("正在绘制")) + QLatin1Char('\n');
}

QString drawingFailureLine(const QString &reason)
{
    return board::statusLine(board::failure, QStringLiteral("绘制失败：") + reason);
}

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

ConditionJobs::ConditionJobs(JobReport report, QObject *parent)
    : QObject(parent)
    , m_report(std::move(report))
    , m_viewer(standardDrawingViewer())
{}

ConditionJobs::~ConditionJobs()
{
    // The jobs' connections end with this object; a job still running
    // finishes on its own and releases itself.
    if (m_viewerWindow)
        delete m_viewerWindow.data();
}

void ConditionJobs::append(const QString &text)
{
    if (m_report.board)
        m_report.board->appendPlainText(text);
}

void ConditionJobs::setBusy(bool busy)
{
    if (m_report.setBusy)
        m_report.setBusy(busy);
}

bool ConditionJobs::startDrawing(ConditionDiagramParams params, const QString &outputPath)
{
    if (cad_thread.isRunning()) {
        auto *previous = qobject_cast<CADThread *>(cad_thread.job());
        const bool reported = previous
                              && (!previous->savedPath().isEmpty()
                                  || !previous->failureReason().isEmpty());
        if (!reported || !cad_thread.wait(finishingJobWaitMsecs)) {
            append(board::stamped(
                drawingFailureLine(QStringLiteral("上一次绘制尚未结束，请稍后再试"))));
            return false;
        }
    }

    auto *job = new CADThread(std::move(params), outputPath);
    const QPointer<CADThread> guard(job);
    connect(
        job, &CADThread::start_signal, this, [this] { on_cad_thread_start(); },
        Qt::QueuedConnection);
    connect(
        job, &CADThread::draw_successed_signal, this,
        [this, guard] { on_cad_thread_draw_successed_signal(guard.data()); }, Qt::QueuedConnection);
    connect(
        job, &CADThread::draw_failed_signal, this,
        [this, guard] { on_cad_thread_draw_failed_signal(guard.data()); }, Qt::QueuedConnection);

    // The page stays busy from the request until the job's end signal.
    setBusy(true);
    if (!cad_thread.start(job)) {
        append(board::stamped(drawingFailureLine(QStringLiteral("上一次绘制尚未结束，请稍后再试"))));
        return false;
    }
    return true;
}

void ConditionJobs::on_cad_thread_start()
{
    setBusy(true);
    append(drawingStartLine());
}

void ConditionJobs::on_cad_thread_draw_successed_signal(CADThread *job)
{
    if (job && !job->savedPath().isEmpty())
        m_lastSaved = job->savedPath();
    append(board::stamped(board::statusLine(board::done, QStringLiteral("绘制完成"))));
    setBusy(false);
    emit drawingFinished(true);
}

void ConditionJobs::on_cad_thread_draw_failed_signal(CADThread *job)
{
    QString reason = job ? job->failureReason() : QString();
    if (reason.isEmpty())
        reason = QStringLiteral("未知错误");
    append(board::stamped(drawingFailureLine(reason)));
    setBusy(false);
    emit drawingFinished(false);
}

void ConditionJobs::start_opendrawpic()
{
    if (opendrawpic.isRunning())
        return;
    auto *job = new OPENDRAWPIC(m_lastSaved);
    const QPointer<OPENDRAWPIC> guard(job);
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
    opendrawpic.start(job);
}

void ConditionJobs::on_open_drawpic_start()
{
    setBusy(true);
    if (m_report.board)
        m_report.board->setPlainText(board::stamped(
            board::statusLine(board::waiting,
                              QStringLiteral("正在打开绘图结果(请勿进行其他操作)"))));
}

void ConditionJobs::on_open_drawpic_open_drawpic_nofile()
{
    append(
        board::stamped(board::statusLine(board::failure, QStringLiteral("打开失败:未找到该文件"))));
    setBusy(false);
    emit openingFinished(false);
}

void ConditionJobs::on_open_drawpic_sucessed(OPENDRAWPIC *job)
{
    std::unique_ptr<cad::Document> document = job ? job->takeDocument() : nullptr;
    QWidget *window = nullptr;
    if (document && m_viewer) {
        try {
            window = m_viewer(std::move(document), job->path());
        } catch (...) {
            log::moduleLogger().error(QStringLiteral("工艺条件图：显示绘图结果出错: ")
                                      + current_error_text());
        }
    }
    if (!window) {
        on_open_drawpic_failed(nullptr);
        return;
    }
    if (m_viewerWindow && m_viewerWindow != window)
        m_viewerWindow->close();
    m_viewerWindow = window;
    append(board::stamped(board::statusLine(board::done, QStringLiteral("打开成功"))));
    setBusy(false);
    emit openingFinished(true);
}

void ConditionJobs::on_open_drawpic_failed(OPENDRAWPIC *job)
{
    if (job)
        log::moduleLogger().error(QStringLiteral("工艺条件图：打开绘图结果出错: ")
                                  + job->failureReason());
    append(board::stamped(
        board::statusLine(board::failure,
                          QStringLiteral(
                              "打开失败:可能有其他操作或文件不存在，请稍后或重启应用后再次绘制"))));
    setBusy(false);
    emit openingFinished(false);
}

} // namespace kolmira::condition
