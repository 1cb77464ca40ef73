// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing jobs of the condition-diagram page: the starter of the drawing
// job and of the opening of a saved drawing, and the slots that write their
// outcome on the message board and switch the page's busy state.
#pragma once

#include "conditionparams.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include <QWidget>

namespace kolmira::cad {
class Document;
}

namespace kolmira::condition {

class CADThread;
class ConditionPage;
class OPENDRAWPIC;

// Shows a drawing read from path; answers the window (or nullptr). Runs in
// the GUI thread.
using DrawingViewer
    = std::function<QWidget *(std::unique_ptr<cad::Document> document, const QString &path)>;

// The engine's viewer window, a top-level window deleted when closed.
DrawingViewer standard_drawing_viewer();

// Board texts of the drawing job.
QString drawing_start_line();                        // "\n......⏳正在绘制......\n"
QString drawing_failure_line(const QString &reason); // "\n......❌绘制失败：" + reason + "......"

class ConditionJobs : public QObject
{
    Q_OBJECT

public:
    // Becomes a child of the page and takes the page's two job hooks.
    explicit ConditionJobs(ConditionPage &page);
    ~ConditionJobs() override;

    // The starters the page's draw and view buttons call.
    // Answers whether a job started.
    bool start_cad_thread();
    void start_opendrawpic();

    // The last drawing saved since the program started; "查看结果" opens it.
    const QString &lastSavedPath() const { return m_lastSaved; }

    void setDrawingViewer(DrawingViewer viewer) { m_viewer = std::move(viewer); }
    // The window of the last drawing shown, while it is open.
    QWidget *viewerWindow() const { return m_viewerWindow.data(); }

signals:
    // After the page has written the outcome line and enabled its controls.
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
    void set_busy(bool busy);

    ConditionPage &m_page;
    QString m_lastSaved;
    DrawingViewer m_viewer;
    QPointer<QWidget> m_viewerWindow;
};

// Creates the page's job starters (once per page) and answers them.
ConditionJobs *install_condition_jobs(ConditionPage &page);

} // namespace kolmira::condition
