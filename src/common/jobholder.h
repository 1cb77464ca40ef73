// SPDX-License-Identifier: GPL-3.0-or-later
// One place per kind of worker job (a drawing, opening a drawing, ...).
//
// A holder keeps at most one running job: a new job is refused while the last
// one still runs, so a job is never replaced (and so never destroyed) while its
// thread is alive. A finished job releases itself through deleteLater.
// Every holder registers itself so the exit path can wait for all running jobs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

namespace kolmira {

// A job that has reported its outcome ends within moments; a new request
// that comes in just then waits this long for it rather than being refused.
inline constexpr int finishingJobWaitMsecs = 2000;

class JobHolder
{
public:
    JobHolder();
    ~JobHolder();
    JobHolder(const JobHolder &) = delete;
    JobHolder &operator=(const JobHolder &) = delete;

    // Takes ownership of a job that has not been started and starts it.
    // Answers false (and deletes the job, which never ran) when the previous
    // job is still running.
    bool start(QThread *job);

    bool isRunning() const;
    QThread *job() const { return m_job.data(); }

    // Waits up to msecs for the running job; answers whether none is running.
    bool wait(int msecs) const;

    // Waits for the jobs of every holder, sharing one time budget; answers
    // whether all have finished.
    static bool waitAll(int msecs);

private:
    QPointer<QThread> m_job;
};

// Whether a new job may start in the holder now. A running job that has
// reported its outcome (lastReported) has only its thread left to return:
// the request waits up to finishingJobWaitMsecs for it rather than being
// lost. A job still at work is not waited for: the request is refused at
// once, and the page stays responsive.
bool readyForNextJob(const JobHolder &holder, bool lastReported);

} // namespace kolmira
