// SPDX-License-Identifier: GPL-3.0-or-later
#include "cadthread.h"

#include "session.h"

#include "common/error.h"
#include "common/log.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace kolmira::condition {

CADThread::CADThread(ConditionDiagramParams params, QString outputPath, QObject *parent)
    : QThread(parent)
    , m_params(std::move(params))
    , m_outputPath(std::move(outputPath))
{}

CADThread::~CADThread()
{
    // The holder releases a job only once its thread has finished; this
    // guards a misuse from destroying a running thread.
    wait();
}

QString CADThread::failureReason() const
{
    QMutexLocker lock(&m_mutex);
    return m_failureReason;
}

QString CADThread::savedPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_savedPath;
}

qint64 CADThread::elapsedMsecs() const
{
    QMutexLocker lock(&m_mutex);
    return m_elapsed;
}

bool CADThread::draw_conditiondiagram()
{
    emit start_signal();
    QElapsedTimer clock;
    clock.start();
    DrawOutcome outcome;
    try {
        outcome = drawConditionDiagram(m_params, conditionTemplatePath(), m_outputPath);
    } catch (...) {
        // drawConditionDiagram catches its own errors; this is the last
        // line that keeps an exception out of the thread.
        outcome.saved = false;
        outcome.reason = current_error_text();
        log::moduleLogger().error(QStringLiteral("工艺条件图：绘制过程出错: ") + outcome.reason);
    }
    QMutexLocker lock(&m_mutex);
    m_elapsed = clock.elapsed();
    if (outcome.saved)
        m_savedPath = outcome.outputPath;
    else
        m_failureReason = outcome.reason.isEmpty() ? QStringLiteral("未知错误") : outcome.reason;
    return outcome.saved;
}

void CADThread::run()
{
    const bool draw_is_success = draw_conditiondiagram();
    if (draw_is_success)
        emit draw_successed_signal();
    else
        emit draw_failed_signal();
}

} // namespace kolmira::condition
