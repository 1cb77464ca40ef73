// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two jobs: drawing the condition diagram and opening the last
// saved drawing. The starters take what the page has read and chosen; the
// slots write each outcome on the page's message board and switch the page's
// busy state, both handed in as a JobReport, so that the jobs know no form.
#pragma once

#include "UI/viewrequest.h"
#include "conditionparams.h"

#include "common/jobholder.h"

#include <QObject>
#include <QString>
#include <QWidget>

namespace kolmira::condition {

class CADThread;

class ConditionJobs : public QObject
{
    Q_OBJECT

public:
    ConditionJobs(ui::JobReport report, QObject *parent = nullptr);
    ~ConditionJobs() override;

    // Starts the drawing of params into outputPath; answers whether a job
    // started. A refusal (the previous drawing still runs) is on the board.
    bool startDrawing(ConditionDiagramParams params, const QString &outputPath);
    // Starts the job that opens the last saved drawing.
    void start_opendrawpic();

    // The last drawing saved since the program started; "查看结果" opens it.
    const QString &lastSavedPath() const { return m_lastSaved; }

    void setDrawingViewer(ui::DrawingViewer viewer)
    {
        m_viewing->setDrawingViewer(std::move(viewer));
    }
    // The window of the last drawing shown, while it is open.
    QWidget *viewerWindow() const { return m_viewing->viewerWindow(); }

    // One job of each kind at a time.
    JobHolder cad_thread;
    JobHolder opendrawpic;

signals:
    // After the outcome line is on the board and the page is idle again.
    void drawingFinished(bool saved);
    void openingFinished(bool shown);

private:
    void on_cad_thread_start();
    void on_cad_thread_draw_successed_signal(CADThread *job);
    void on_cad_thread_draw_failed_signal(CADThread *job);
    void append(const QString &text);
    void setBusy(bool busy);

    ui::JobReport m_report;
    QString m_lastSaved;
    ui::DrawingViewRequest *m_viewing; // a child of this object
};

} // namespace kolmira::condition
