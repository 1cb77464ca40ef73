// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram drawing job: one object per draw request, run once
// in its own thread. It reports through three signals without arguments; a
// failure's reason and the saved path are kept for the page to read when the
// outcome signal arrives.
#pragma once

#include "conditionparams.h"

#include <QMutex>
#include <QString>
#include <QThread>

namespace kolmira::condition {

class CADThread : public QThread
{
    Q_OBJECT

public:
    // Takes the drawing's values and a copy of the output path; touches
    // nothing and emits nothing.
    CADThread(ConditionDiagramParams params, QString outputPath, QObject *parent = nullptr);
    ~CADThread() override;

    const ConditionDiagramParams &params() const { return m_params; }
    const QString &outputPath() const { return m_outputPath; }

    // Valid once an outcome signal has been emitted.
    QString failureReason() const;
    QString savedPath() const; // absolute; empty unless the drawing was saved
    // Milliseconds from the start of the drawing to the saved file.
    qint64 elapsedMsecs() const;

    // The drawing routine: emits start_signal, draws and saves; true when
    // the drawing was saved.
    bool draw_conditiondiagram();

signals:
    void start_signal();
    void draw_successed_signal();
    void draw_failed_signal();

protected:
    void run() override;

private:
    const ConditionDiagramParams m_params;
    const QString m_outputPath;
    mutable QMutex m_mutex;
    QString m_failureReason;
    QString m_savedPath;
    qint64 m_elapsed = 0;
};

} // namespace kolmira::condition
