// SPDX-License-Identifier: GPL-3.0-or-later
#include "tbcadthread.h"

#include "traydrawing.h"

#include "tray/drawing/drawingerror.h"

#include "common/log.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace kolmira::tray {

tbCADThread::tbCADThread(TabanConf taban, HolesConf holes, QString outputPath, QString sheetsize,
                         cad::Point3 center, QObject *parent)
    : QThread(parent)
    , m_taban(std::move(taban))
    , m_holes(std::move(holes))
    , m_outputPath(std::move(outputPath))
    , m_sheetsize(std::move(sheetsize))
    , m_center(center)
{}

tbCADThread::~tbCADThread()
{
    // The holder releases a job only once its thread has finished; this
    // guards a misuse from destroying a running thread.
    wait();
}

int tbCADThread::holes_total() const
{
    QMutexLocker lock(&m_mutex);
    return m_holesTotal;
}

QString tbCADThread::failureReason() const
{
    QMutexLocker lock(&m_mutex);
    return m_failureReason;
}

QString tbCADThread::savedPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_savedPath;
}

qint64 tbCADThread::elapsedMsecs() const
{
    QMutexLocker lock(&m_mutex);
    return m_elapsed;
}

bool tbCADThread::draw_taban()
{
    emit start_signal();
    QElapsedTimer clock;
    clock.start();
    TrayDrawOutcome outcome;
    try {
        outcome = drawTrayLayout(m_taban, m_holes, m_sheetsize, m_center, trayTemplatePath(),
                                 m_outputPath);
    } catch (...) {
        // drawTrayLayout catches its own errors; this is the last line
        // that keeps an exception out of the thread.
        outcome.saved = false;
        outcome.reason = current_error_text();
        log::logger(QStringLiteral("module_tb"))
            .error(QStringLiteral("绘制塔板时出错: ") + outcome.reason);
    }
    QMutexLocker lock(&m_mutex);
    m_elapsed = clock.elapsed();
    m_holesTotal = outcome.holes_total;
    if (outcome.saved)
        m_savedPath = outcome.outputPath;
    else
        m_failureReason = outcome.reason.isEmpty() ? QStringLiteral("未知错误") : outcome.reason;
    return outcome.saved;
}

void tbCADThread::run()
{
    const bool draw_is_success = draw_taban();
    if (draw_is_success)
        emit draw_successed_signal();
    else
        emit draw_failed_signal();
}

} // namespace kolmira::tray
