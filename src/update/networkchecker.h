// SPDX-License-Identifier: GPL-3.0-or-later
// The connectivity test's worker thread: up to three passes of
// check_network, a pause between them, one answer.
#pragma once

#include "settings.h"
#include "worker.h"

#include <functional>

namespace kolmira::update {

class NetworkChecker : public Worker
{
    Q_OBJECT

public:
    // One pass of the test; check_network with the settings unless given.
    using Probe = std::function<bool(const CancelFlag &cancel)>;

    static constexpr int attempts = 3;

    explicit NetworkChecker(const UpdateSettings &settings, Probe probe = {});

signals:
    // Emitted once, as the last act of the thread: whether the network answered.
    void network_result(bool network_ok);

protected:
    void run() override;

private:
    Probe m_probe;
    int m_pauseMs;
};

} // namespace kolmira::update
