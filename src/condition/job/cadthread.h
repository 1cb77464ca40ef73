// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram drawing job: one object per draw request, run once
// in its own thread. It reports through the three signals of DrawingThread;
// a failure's reason and the saved path are kept for the page to read when
// the outcome signal arrives.
#pragma once

#include "conditionparams.h"

#include "common/drawingthread.h"

#include <QString>

namespace kolmira::condition {

class CADThread : public DrawingThread
{
    Q_OBJECT

public:
    // Takes the drawing's values and a copy of the output path; touches
    // nothing and emits nothing.
    CADThread(ConditionDiagramParams params, QString outputPath, QObject *parent = nullptr);
    ~CADThread() override;

    const ConditionDiagramParams &params() const { return m_params; }
    const QString &outputPath() const { return m_outputPath; }

    // The drawing routine: emits start_signal, draws and saves; true when
    // the drawing was saved.
    bool draw_conditiondiagram();

protected:
    bool drawJob() override { return draw_conditiondiagram(); }

private:
    const ConditionDiagramParams m_params;
    const QString m_outputPath;
};

} // namespace kolmira::condition
