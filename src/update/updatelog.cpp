// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatelog.h"

#include "common/log.h"

namespace kolmira::update {

namespace {
const QString loggerName = QStringLiteral("update_client");
}

const log::Logger &logger()
{
    // C++ initialises a function-local static once even when several threads arrive together, so
    // the GUI thread and a worker may both make the first call.
    static const log::Logger &updateClient = log::logger(loggerName);
    return updateClient;
}

void setup_logging()
{
    const log::SetupResult result = log::setupSeparateLog(loggerName, QStringLiteral("update.log"),
                                                          log::Layout::WithoutName);
    // The warning goes through logger(), so it reaches the console even though the file did not
    // open.
    if (!result.fileOpen)
        logger().warning(result.error + QStringLiteral("，更新日志只输出到控制台"));
}

} // namespace kolmira::update
