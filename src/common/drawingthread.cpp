// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingthread.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace kolmira {

DrawingThread::DrawingThread(QObject *parent)
    : QThread(parent)
{}

DrawingThread::~DrawingThread()
{
    // The holder releases a job only once its thread has finished; this
    // guards a misuse from destroying a running thread.
    wait();
}

QString DrawingThread::failureReason() const
{
    QMutexLocker lock(&m_mutex);
    return m_failureReason;
}

QString DrawingThread::savedPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_savedPath;
}

qint64 DrawingThread::elapsedMsecs() const
{
    QMutexLocker lock(&m_mutex);
    return m_elapsed;
}

bool DrawingThread::hasReported(const QThread *job)
{
    // The cast gives null for a null pointer and for other kinds of thread, which therefore count
    // as not reported.
    const auto *drawing = qobject_cast<const DrawingThread *>(job);
    if (!drawing)
        return false;
    QMutexLocker lock(&drawing->m_mutex);
    return drawing->m_reported;
}

bool DrawingThread::drawTimed(const std::function<Result()> &draw)
{
    emit start_signal();
    QElapsedTimer clock;
    clock.start();
    // Runs without the mutex, so that the getters never block for the length of a drawing.
    const Result result = draw();
    QMutexLocker lock(&m_mutex);
    m_elapsed = clock.elapsed();
    if (result.saved)
        m_savedPath = result.savedPath;
    else
        m_failureReason = result.reason.isEmpty() ? QStringLiteral("未知错误") : result.reason;
    // Set under the same lock as the outcome: whoever sees it true also finds the path or reason
    // in place.
    m_reported = true;
    return result.saved;
}

void DrawingThread::run()
{
    // The signals go out after drawTimed() has released the mutex; a directly connected slot
    // calling a getter would otherwise deadlock.
    if (drawJob())
        emit draw_successed_signal();
    else
        emit draw_failed_signal();
}

} // namespace kolmira
