// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that shows a drawing: fit on open, wheel zoom about the cursor,
// drag (left or middle button) to pan, double click to fit again.
//
// It keeps up with drawings of hundreds of thousands of entities: while the
// view moves, the last picture is shown shifted and scaled (a copy of an
// image, whatever the drawing holds), and once the motion has rested for
// settleDelay() the exact picture is rendered in a worker thread and
// replaces it. The document must not change while it is shown.
#pragma once

#include "geometry.h"
#include "render.h"

#include <QImage>
#include <QPointF>
#include <QThreadPool>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <atomic>
#include <memory>

namespace kolmira::cad {

class Document;

class DrawingView : public QWidget
{
    Q_OBJECT

public:
    explicit DrawingView(QWidget *parent = nullptr);
    // Waits for a picture under way (told to stop first).
    ~DrawingView() override;

    // Shows a drawing (nullptr clears) and fits it into the window.
    void setDocument(std::shared_ptr<const Document> document);
    const Document *document() const { return m_document.get(); }
    // A line shown in place of a drawing (loading, or why it failed).
    void setMessage(const QString &text);
    QString message() const { return m_message; }

    // Model → widget coordinates of the current view.
    QTransform viewTransform() const;
    Point3 modelPointAt(QPointF widgetPoint) const;
    double pixelsPerUnit() const { return m_scale; }

    // Milliseconds without motion before the exact picture is rendered.
    int settleDelay() const { return m_settle.interval(); }
    void setSettleDelay(int milliseconds);
    // True when what is shown is the exact picture of the current view.
    bool isSettled() const;
    // Full renders of the drawing started so far.
    int renderCount() const { return m_renders; }
    // How the picture is rendered (through viewTransform(), in device pixels).
    RenderOptions renderOptions() const;

    QSize sizeHint() const override { return {900, 640}; }

public slots:
    void fitToWindow();
    // Zooms by factor keeping the model point under anchor (widget coordinates) in place.
    void zoomAt(double factor, QPointF anchor);
    void panBy(QPointF widgetDelta);
    // Renders the exact picture now rather than when the motion rests.
    void settle();

signals:
    void cursorMoved(double x, double y);
    // The exact picture of the current view is on screen.
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void viewChanged();
    void startRender();
    void pictureRendered(const QImage &picture, const QTransform &transform, quint64 generation);
    void stopRender();
    double fitScale() const;
    Extents extents() const;

    std::shared_ptr<const Document> m_document;
    std::shared_ptr<const RenderIndex> m_index;
    quint64 m_generation = 0; // of the document shown: older pictures are dropped
    QString m_message;
    Point3 m_center;      // model point at the widget's centre
    double m_scale = 1.0; // widget pixels per drawing unit
    bool m_fitted = true; // keep fitting on resize until the user zooms or pans
    bool m_dragging = false;
    QPointF m_lastDrag;

    // The last picture and the view transform it was rendered for.
    QImage m_picture;
    QTransform m_pictureTransform;
    QTimer m_settle;
    int m_renders = 0;
    bool m_rendering = false; // a picture is under way in m_worker, for m_job
    struct Job
    {
        quint64 generation = 0;
        QSize pixels;
        QTransform transform;
    } m_job;
    bool m_renderAgain = false; // the view moved on meanwhile
    std::shared_ptr<std::atomic_bool> m_cancel;
    QThreadPool m_worker; // one thread; its destructor waits for the picture
};

} // namespace kolmira::cad
