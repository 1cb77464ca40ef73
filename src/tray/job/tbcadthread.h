// SPDX-License-Identifier: GPL-3.0-or-later
// The tray layout's drawing job: one object per draw request, run once in
// its own thread. It reports through the three signals of DrawingThread; the
// number of holes drawn, a failure's reason and the saved path stay on the
// job for the page to read from the job that emitted, once the outcome
// signal has arrived.
#pragma once

#include "trayconf.h"

#include "common/drawingthread.h"

#include "cad/geometry.h"

#include <QString>

#include <atomic>

namespace kolmira::tray {

class tbCADThread : public DrawingThread
{
    Q_OBJECT

public:
    // Takes copies of the records, the output path, the sheet and the tray
    // centre; touches nothing and emits nothing.
    tbCADThread(TabanConf taban, HolesConf holes, QString outputPath,
                QString sheetsize = QStringLiteral("A1"), cad::Point3 center = {0, 0, 0},
                QObject *parent = nullptr);
    ~tbCADThread() override;

    const TabanConf &taban() const { return m_taban; }
    const HolesConf &holes() const { return m_holes; }
    const QString &outputPath() const { return m_outputPath; }
    const QString &sheetsize() const { return m_sheetsize; }
    const cad::Point3 &center() const { return m_center; }

    // Valid once an outcome signal has been emitted.
    int holes_total() const { return m_holesTotal; } // 0 until then; kept after a failure too

    // The drawing routine: emits start_signal, draws and saves the tray
    // layout from the template in the working folder; true when saved.
    bool draw_taban();

protected:
    bool drawJob() override { return draw_taban(); }

private:
    const TabanConf m_taban;
    const HolesConf m_holes;
    const QString m_outputPath;
    const QString m_sheetsize;
    const cad::Point3 m_center;
    std::atomic<int> m_holesTotal = 0;
};

} // namespace kolmira::tray
