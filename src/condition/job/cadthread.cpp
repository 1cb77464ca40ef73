// SPDX-License-Identifier: GPL-3.0-or-later
#include "cadthread.h"

#include "session.h"

#include "common/error.h"
#include "common/log.h"

namespace kolmira::condition {

CADThread::CADThread(ConditionDiagramParams params, QString outputPath, QObject *parent)
    : DrawingThread(parent)
    , m_params(std::move(params))
    , m_outputPath(std::move(outputPath))
{}

CADThread::~CADThread()
{
    // The thread reads this object's members, which go before the base's
    // destructor runs: a misuse that destroys a running job waits here.
    wait();
}

bool CADThread::draw_conditiondiagram()
{
    return drawTimed([this] {
        DrawOutcome outcome;
        try {
            outcome = drawConditionDiagram(m_params, conditionTemplatePath(), m_outputPath);
        } catch (...) {
            // drawConditionDiagram catches its own errors; this is the last
            // line that keeps an exception out of the thread.
            outcome.saved = false;
            outcome.reason = current_error_text();
            log::moduleLogger().error(QStringLiteral("工艺条件图：绘制过程出错: ") + outcome.reason);
        }
        return Result{outcome.saved, outcome.reason, outcome.outputPath};
    });
}

} // namespace kolmira::condition
