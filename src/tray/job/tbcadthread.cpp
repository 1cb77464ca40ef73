// SPDX-License-Identifier: GPL-3.0-or-later
#include "tbcadthread.h"

#include "traydrawing.h"

#include "tray/drawing/drawingerror.h"

#include "common/log.h"

namespace kolmira::tray {

tbCADThread::tbCADThread(TabanConf taban, HolesConf holes, QString outputPath, QString sheetsize,
                         cad::Point3 center, QObject *parent)
    : DrawingThread(parent)
    , m_taban(std::move(taban))
    , m_holes(std::move(holes))
    , m_outputPath(std::move(outputPath))
    , m_sheetsize(std::move(sheetsize))
    , m_center(center)
{}

tbCADThread::~tbCADThread()
{
    // The thread reads this object's members, which go before the base's
    // destructor runs: a misuse that destroys a running job waits here.
    wait();
}

bool tbCADThread::draw_taban()
{
    return drawTimed([this] {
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
        m_holesTotal = outcome.holes_total;
        return Result{outcome.saved, outcome.reason, outcome.outputPath};
    });
}

} // namespace kolmira::tray
