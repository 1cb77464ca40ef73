// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobholder.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kolmira {

namespace {

// Holders live in the GUI thread; the registry is only touched there, but a
// lock costs nothing and keeps a misuse from corrupting it.
std::mutex registryMutex;
std::vector<JobHolder *> &registry()
{
    // Built on first use, so a holder created during static initialisation finds it ready.
    static std::vector<JobHolder *> holders;
    return holders;
}

} // namespace

JobHolder::JobHolder()
{
    std::lock_guard lock(registryMutex);
    registry().push_back(this);
}

JobHolder::~JobHolder()
{
    std::lock_guard lock(registryMutex);
    auto &holders = registry();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

bool JobHolder::start(QThread *job)
{
    if (!job)
        return false;
    if (isRunning()) {
        delete job;
        return false;
    }
    // A QPointer, which turns null once deleteLater has destroyed the job; hence the null tests in
    // the other methods.
    m_job = job;
    // Connected before the start, so that even a job that ends at once is released.
    QObject::connect(job, &QThread::finished, job, &QObject::deleteLater);
    job->start();
    return true;
}

bool JobHolder::isRunning() const
{
    return m_job && m_job->isRunning();
}

bool JobHolder::wait(int msecs) const
{
    if (!m_job)
        return true;
    // Clamped because QDeadlineTimer takes -1 as "wait forever".
    return m_job->wait(QDeadlineTimer(std::max(0, msecs)));
}

bool JobHolder::waitAll(int msecs)
{
    std::vector<JobHolder *> holders;
    {
        std::lock_guard lock(registryMutex);
        holders = registry();
    }
    // A fixed point in time, not a wait per job: of 15000 ms, a first job needing 10000 leaves
    // 5000 for the others.
    const QDeadlineTimer deadline(std::max(0, msecs));
    bool allDone = true;
    for (const JobHolder *holder : holders) {
        if (holder->m_job && !holder->m_job->wait(deadline))
            allDone = false;
    }
    return allDone;
}

bool readyForNextJob(const JobHolder &holder, bool lastReported)
{
    return !holder.isRunning() || (lastReported && holder.wait(finishingJobWaitMsecs));
}

} // namespace kolmira
