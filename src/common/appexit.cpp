// SPDX-License-Identifier: GPL-3.0-or-later
#include "appexit.h"

#include "jobholder.h"
#include "log.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace kolmira {

void quitProgram(int waitMsecs)
{
    if (!JobHolder::waitAll(waitMsecs)) {
        log::moduleLogger().warning(QStringLiteral("退出时仍有后台任务未结束，程序直接退出"));
        // _Exit runs no destructors or exit handlers and need not flush C streams, so their
        // buffers are written out first.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    QCoreApplication::exit(0);
}

} // namespace kolmira
