// SPDX-License-Identifier: GPL-3.0-or-later
#include "conditionjobs.h"

#include "cadthread.h"

#include "common/drawingthread.h"
#include "common/error.h"
#include "common/log.h"
#include "common/messageboard.h"

#include <QMetaObject>

namespace kolmira::condition {

// Members are initialised in the order they are declared, m_report before m_viewing, so the copy
// is taken before std::move hands report on. Declared the other way round, m_report would be
// copied from a moved-from report.
ConditionJobs::ConditionJobs(ui::JobReport report, QObject *parent)
    : QObject(parent)
    , m_report(report)
    , m_viewing(new ui::DrawingViewRequest(std::move(report), opendrawpic, log::moduleLogger(),
                                           QStringLiteral("工艺条件图："), this))
{
    connect(m_viewing, &ui::DrawingViewRequest::openingFinished, this,
            &ConditionJobs::openingFinished);
}

// The jobs' connections end with this object; a job still running finishes
// on its own and releases itself.
ConditionJobs::~ConditionJobs() = default;

void ConditionJobs::append(const QString &text)
{
    // With no board the line is dropped, and the jobs run on without it.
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
    // Asked before anything is changed: a refusal here builds no job and leaves the busy state as
    // it was.
    if (!readyForNextJob(cad_thread, DrawingThread::hasReported(cad_thread.job()))) {
        append(board::stamped(
            board::drawingFailureLine(QStringLiteral("上一次绘制尚未结束，请稍后再试"))));
        return false;
    }

    auto *job = new CADThread(std::move(params), outputPath);
    // The end signals are queued, so the job may be gone by the time their slots run; guard then
    // reads null, which both slots accept.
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
        append(board::stamped(
            board::drawingFailureLine(QStringLiteral("上一次绘制尚未结束，请稍后再试"))));
        return false;
    }
    return true;
}

void ConditionJobs::on_cad_thread_start()
{
    setBusy(true);
    append(board::drawingStartLine());
}

void ConditionJobs::on_cad_thread_draw_successed_signal(CADThread *job)
{
    // With the job gone or its path empty, the path saved before stays, and start_opendrawpic goes
    // on using it.
    if (job && !job->savedPath().isEmpty())
        m_lastSaved = job->savedPath();
    append(board::stamped(board::statusLine(board::done, QStringLiteral("绘制完成"))));
    // Idle before the signal: a directly connected slot may start the next drawing at once, and a
    // later setBusy(false) would clear that job's busy state.
    setBusy(false);
    emit drawingFinished(true);
}

void ConditionJobs::on_cad_thread_draw_failed_signal(CADThread *job)
{
    // A job already gone and a job that gave no reason both end in the fallback text below.
    QString reason = job ? job->failureReason() : QString();
    if (reason.isEmpty())
        reason = QStringLiteral("未知错误");
    append(board::stamped(board::drawingFailureLine(reason)));
    setBusy(false);
    emit drawingFinished(false);
}

void ConditionJobs::start_opendrawpic()
{
    // Empty until a drawing has been saved; a failed drawing leaves it unchanged.
    m_viewing->start(m_lastSaved);
}

} // namespace kolmira::condition
