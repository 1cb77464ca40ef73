// SPDX-License-Identifier: GPL-3.0-or-later
// The common ground of the update check's two worker threads.
//
// A worker runs its body once, with no event loop of its own beyond the
// local loops its network waits spin, and reports only through the signal
// it emits as the last act of its body. It is stopped by asking, never by
// terminate(): a thread killed in the middle of a TLS handshake or a log
// write leaves locks held and memory torn.
#pragma once

#include "cancelflag.h"

#include <QThread>

namespace kolmira::update {

class Worker : public QThread
{
    Q_OBJECT

public:
    explicit Worker(int threadTimeoutMs);

    // Asks the body to end, then waits up to the thread time-out for it;
    // answers whether the thread has ended. GUI thread.
    bool stop();

protected:
    const CancelFlag &cancelFlag() const { return m_cancel; }

private:
    CancelFlag m_cancel;
    int m_threadTimeoutMs;
};

// Stops the worker and deletes it. A worker that has not ended within its
// time-out is left to delete itself once its body returns, so that no
// thread object is ever destroyed while its thread runs. Null is ignored.
void retire(Worker *worker);

} // namespace kolmira::update
