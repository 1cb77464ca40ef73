// SPDX-License-Identifier: GPL-3.0-or-later
#include "worker.h"

#include "updatelog.h"

#include "common/log.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace kolmira::update {

Worker::Worker(int threadTimeoutMs)
    : QThread(nullptr)
    , m_threadTimeoutMs(threadTimeoutMs)
{}

bool Worker::stop()
{
    m_cancel.cancel();
    quit();
    // Raising the time-out to at least 0 matters because QDeadlineTimer takes -1 as "forever",
    // which would block the GUI thread.
    return wait(QDeadlineTimer(std::max(0, m_threadTimeoutMs)));
}

void retire(Worker *worker)
{
    if (!worker)
        return;
    if (worker->stop()) {
        delete worker;
        return;
    }
    logger().error(QStringLiteral("更新检查线程未能在规定时间内结束，将在其结束后释放"));
    // Connected before isFinished() is asked: the other order could miss an end in between. If
    // both post a deletion, Qt still deletes once.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // It may have ended between the wait and the connection.
    if (worker->isFinished())
        worker->deleteLater();
}

} // namespace kolmira::update
