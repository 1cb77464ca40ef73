// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two jobs: drawing the condition diagram and opening the last
// saved drawing. The starters take what the page has read and chosen; the
// slots write each outcome on the page's message board and switch the page's
// busy state, both handed in as a JobReport, so that the jobs know no form.
#pragma once

#include "conditionparams.h"

#include "common/jobholder.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace kolmira::cad {
class Document;
}

namespace kolmira::condition {

class CADThread;
class OPENDRAWPIC;

// Shows a drawing read from path; answers the window (or nullptr). Runs in
// the GUI thread.
using DrawingViewer
    = std::function<QWidget *(std::unique_ptr<cad::Document> document, const QString &path)>;

// The engine's viewer window, a top-level window deleted when closed.
DrawingViewer standardDrawingViewer();

// Board texts of the drawing job.
QString drawingStartLine();                        // "\n......⏳正在绘制......\n"
QString drawingFailureLine(const QString &reason); // "\n......❌绘制失败：" + reason + "......"

// Where the slots report.
struct JobReport
{
    QPointer<QPlainTextEdit> board;         // the page's message board
    std::function<void(bool busy)> setBusy; // the page's busy switch
};

class ConditionJobs : public QObject
{
    Q_OBJECT

public:
    ConditionJobs(JobReport report, QObject *parent = nullptr);
    ~ConditionJobs() override;

    // Starts the drawing of params into outputPath; answers whether a job
    // started. A refusal (the previous drawing still runs) is on the board.
    bool startDrawing(ConditionDiagramParams params, const QString &outputPath);
    // Starts the job that opens the last saved drawing.
    void start_opendrawpic();

    // The last drawing saved since the program started; "查看结果" opens it.
    const QString &lastSavedPath() const { return m_lastSaved; }

    void setDrawingViewer(DrawingViewer viewer) { m_viewer = std::move(viewer); }
    // The window of the last drawing shown, while it is open.
    QWidget *viewerWindow() const { return m_viewerWindow.data(); }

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
    void on_open_drawpic_start();
    void on_open_drawpic_open_drawpic_nofile();
    void on_open_drawpic_sucessed(OPENDRAWPIC *job);
    void on_open_drawpic_failed(OPENDRAWPIC *job);
    void append(const QString &text);
    void setBusy(bool busy);

    JobReport m_report;
    QString m_lastSaved;
    DrawingViewer m_viewer;
    QPointer<QWidget> m_viewerWindow;
};

} // namespace kolmira::condition
