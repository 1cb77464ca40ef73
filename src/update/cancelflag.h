// SPDX-License-Identifier: GPL-3.0-or-later
// The request to stop that the GUI thread hands a worker of the update
// check. Workers never get terminated: they look at the flag between steps,
// their network waits abort their reply or socket as soon as it is raised,
// and their pauses wake up at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class QEventLoop;

namespace kolmira::update {

class CancelFlag
{
public:
    void cancel();
    bool isCancelled() const;

    // Sleeps for the given time unless cancelled first; answers false when
    // cancelled.
    bool sleepFor(std::chrono::milliseconds duration) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    bool m_cancelled = false;
};

// Runs loop until it is quit, calling onCancel (which must end the wait, for
// instance by aborting the reply the loop waits for) once the flag is raised.
// The flag is looked at every few milliseconds; a missing flag never cancels.
void execCancellable(QEventLoop &loop, const CancelFlag *flag,
                     const std::function<void()> &onCancel);

} // namespace kolmira::update
