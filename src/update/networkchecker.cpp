// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkchecker.h"

#include "networkprobe.h"
#include "updatelog.h"

#include "common/error.h"
#include "common/log.h"

#include <algorithm>

namespace kolmira::update {

// Repeats the probe in the worker thread until one pass succeeds, the attempts run out or the
// cancel flag is raised, then logs and emits a single result. Only a successful pass makes it
// true. A default probe holds its own copy of the settings, so the thread does not depend on the
// caller's object.
NetworkChecker::NetworkChecker(const UpdateSettings &settings, Probe probe)
    : Worker(settings.threadTimeoutMs)
    , m_probe(std::move(probe))
    , m_pauseMs(settings.attemptPauseMs)
{
    if (!m_probe) {
        m_probe = [settings](const CancelFlag &cancel) { return check_network(settings, &cancel); };
    }
}

void NetworkChecker::run()
{
    bool result = false;
    for (int attempt = 1; attempt <= attempts && !cancelFlag().isCancelled(); ++attempt) {
        try {
            if (m_probe(cancelFlag())) {
                result = true;
                break;
            }
        } catch (...) {
            // An exception counts as a failed pass, and the next attempt still follows.
            logger().error(QStringLiteral("网络检查异常 (第") + QString::number(attempt)
                           + QStringLiteral("次): ") + current_error_text());
        }
        // No pause follows the last pass: three failures cost two pauses, 2 x 1000 ms by default.
        if (attempt < attempts
            && !cancelFlag().sleepFor(std::chrono::milliseconds(std::max(0, m_pauseMs))))
            break;
    }
    logger().info(QStringLiteral("网络检查完成，结果: ")
                  + (result ? QStringLiteral("True") : QStringLiteral("False")));
    emit network_result(result);
}

} // namespace kolmira::update
