// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a saved drawing for viewing, as the drawing pages do it: one
// opening job per request, its four reports on the page's message board,
// and the drawing it read shown in the engine's viewer window, one window
// per page at a time. The request knows no form: board and busy switch are
// handed in as a JobReport.
#pragma once

#include "common/jobholder.h"
#include "common/log.h"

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

namespace kolmira::ui {

class OPENDRAWPIC;

// Shows a drawing read from path; answers the window (or nullptr). Runs in
// the GUI thread.
using DrawingViewer
    = std::function<QWidget *(std::unique_ptr<cad::Document> document, const QString &path)>;

// The engine's viewer window, a top-level window deleted when closed.
DrawingViewer standardDrawingViewer();

// Where the slots of a page's jobs report.
struct JobReport
{
    QPointer<QPlainTextEdit> board;         // the page's message board
    std::function<void(bool busy)> setBusy; // the page's busy switch
};

class DrawingViewRequest : public QObject
{
    Q_OBJECT

public:
    // holder: the page's place for its opening jobs, which must outlive this
    // object's requests. Errors are logged on logger, led by logPrefix
    // (the page's name and a colon).
    DrawingViewRequest(JobReport report, JobHolder &holder, const log::Logger &logger,
                       QString logPrefix, QObject *parent = nullptr);
    ~DrawingViewRequest() override;

    // Starts the job that opens path (empty when there is none); answers
    // false, changing nothing, while the previous opening job still runs
    // (one that has reported its outcome is waited for, briefly).
    bool start(const QString &path);

    void setDrawingViewer(DrawingViewer viewer) { m_viewer = std::move(viewer); }
    // The window of the last drawing shown, while it is open.
    QWidget *viewerWindow() const { return m_viewerWindow.data(); }

signals:
    // After the outcome line is on the board and the page is idle again.
    void openingFinished(bool shown);

private:
    void on_open_drawpic_start();
    void on_open_drawpic_open_drawpic_nofile();
    void on_open_drawpic_sucessed(OPENDRAWPIC *job);
    void on_open_drawpic_failed(OPENDRAWPIC *job);
    void append(const QString &text);
    void setBusy(bool busy);

    JobReport m_report;
    JobHolder &m_holder;
    const log::Logger &m_logger;
    QString m_logPrefix;
    DrawingViewer m_viewer;
    QPointer<QWidget> m_viewerWindow;
    bool m_lastReported = true; // the last job's outcome slot has run
};

} // namespace kolmira::ui
