// SPDX-License-Identifier: GPL-3.0-or-later
// The tray layout's drawing job: one object per draw request, run once in
// its own thread. It reports through three signals without arguments; the
// number of holes drawn, a failure's reason and the saved path stay on the
// job for the page to read from the job that emitted, once the outcome
// signal has arrived.
#pragma once

#include "trayconf.h"

#include "cad/geometry.h"

#include <QMutex>
#include <QString>
#include <QThread>

namespace kolmira::tray {

class tbCADThread : public QThread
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
    int holes_total() const; // 0 until then; kept after a failure too
    QString failureReason() const;
    QString savedPath() const; // absolute; empty unless the drawing was saved
    // Milliseconds from the start of the drawing to the saved file.
    qint64 elapsedMsecs() const;

    // The drawing routine: emits start_signal, draws and saves the tray
    // layout from the template in the working folder; true when saved.
    bool draw_taban();

signals:
    void start_signal();
    void draw_successed_signal();
    void draw_failed_signal();

protected:
    void run() override;

private:
    const TabanConf m_taban;
    const HolesConf m_holes;
    const QString m_outputPath;
    const QString m_sheetsize;
    const cad::Point3 m_center;
    mutable QMutex m_mutex;
    int m_holesTotal = 0;
    QString m_failureReason;
    QString m_savedPath;
    qint64 m_elapsed = 0;
};

} // namespace kolmira::tray
