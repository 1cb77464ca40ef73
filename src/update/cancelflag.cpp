// SPDX-License-Identifier: GPL-3.0-or-later
#include "cancelflag.h"

#include <QEventLoop>
#include <QTimer>

namespace kolmira::update {

namespace {
// Short enough that stopping a worker costs the user nothing noticeable.
constexpr int pollMs = 20;
} // namespace

void CancelFlag::cancel()
{
    {
        // Without the lock, a cancel between sleepFor's test and its wait would go unnoticed until
        // the pause ran out.
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
}

bool CancelFlag::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool CancelFlag::sleepFor(std::chrono::milliseconds duration) const
{
    std::unique_lock lock(m_mutex);
    // wait_for answers the predicate's value, true once cancelled, hence the negation. A flag
    // raised beforehand returns without waiting.
    return !m_wake.wait_for(lock, duration, [this] { return m_cancelled; });
}

void execCancellable(QEventLoop &loop, const CancelFlag *flag, const std::function<void()> &onCancel)
{
    if (!flag) {
        loop.exec();
        return;
    }
    // Quitting a loop that is not running yet has no effect on a later exec(), so a flag already
    // raised must skip exec() altogether.
    if (flag->isCancelled()) {
        onCancel();
        return;
    }
    QTimer poll;
    poll.setInterval(pollMs);
    bool fired = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The timer keeps ticking until the loop ends; fired holds onCancel to one call.
        if (!fired && flag->isCancelled()) {
            fired = true;
            onCancel();
        }
    });
    poll.start();
    loop.exec();
}

} // namespace kolmira::update
