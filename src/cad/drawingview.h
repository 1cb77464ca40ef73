// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that shows a drawing: fit on open, wheel zoom about the cursor,
// drag (left or middle button) to pan, double click to fit again.
#pragma once

#include "geometry.h"

#include <QImage>
#include <QPointF>
#include <QTransform>
#include <QWidget>

#include <memory>

namespace kolmira::cad {

class Document;

class DrawingView : public QWidget
{
    Q_OBJECT

public:
    explicit DrawingView(QWidget *parent = nullptr);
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

    QSize sizeHint() const override { return {900, 640}; }

public slots:
    void fitToWindow();
    // Zooms by factor keeping the model point under anchor (widget coordinates) in place.
    void zoomAt(double factor, QPointF anchor);
    void panBy(QPointF widgetDelta);

signals:
    void cursorMoved(double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void invalidate();
    double fitScale() const;

    std::shared_ptr<const Document> m_document;
    QString m_message;
    Point3 m_center;      // model point at the widget's centre
    double m_scale = 1.0; // widget pixels per drawing unit
    bool m_fitted = true; // keep fitting on resize until the user zooms or pans
    bool m_dragging = false;
    QPointF m_lastDrag;
    QImage m_cache;
    bool m_cacheValid = false;
};

} // namespace kolmira::cad
