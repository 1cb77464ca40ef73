// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingview.h"

#include "document.h"
#include "render.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

namespace {
const QColor viewBackground(33, 40, 48);
}

DrawingView::DrawingView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

DrawingView::~DrawingView() = default;

void DrawingView::setDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    if (m_document)
        m_message.clear();
    fitToWindow();
}

void DrawingView::setMessage(const QString &text)
{
    m_message = text;
    invalidate();
}

double DrawingView::fitScale() const
{
    if (!m_document)
        return 1.0;
    const Extents e = m_document->extents();
    const double margin = 0.03 * std::min(width(), height());
    const double w = std::max(1.0, width() - 2 * margin), h = std::max(1.0, height() - 2 * margin);
    double k = 1.0;
    if (!e.isEmpty()) {
        const double ew = e.width(), eh = e.height();
        if (ew > 0.0 || eh > 0.0)
            k = std::min(ew > 0.0 ? w / ew : 1e300, eh > 0.0 ? h / eh : 1e300);
    }
    return std::isfinite(k) && k > 0.0 ? k : 1.0;
}

void DrawingView::fitToWindow()
{
    m_fitted = true;
    m_scale = fitScale();
    m_center = {};
    if (m_document) {
        const Extents e = m_document->extents();
        if (!e.isEmpty())
            m_center = e.center();
    }
    invalidate();
}

QTransform DrawingView::viewTransform() const
{
    QTransform t;
    t.translate(width() / 2.0, height() / 2.0);
    t.scale(m_scale, -m_scale);
    t.translate(-m_center.x, -m_center.y);
    return t;
}

Point3 DrawingView::modelPointAt(QPointF p) const
{
    return {m_center.x + (p.x() - width() / 2.0) / m_scale,
            m_center.y - (p.y() - height() / 2.0) / m_scale, 0.0};
}

void DrawingView::zoomAt(double factor, QPointF anchor)
{
    if (!std::isfinite(factor) || !(factor > 0.0))
        return;
    const double fit = fitScale();
    const double target = std::clamp(m_scale * factor, fit * 1e-3, fit * 1e7);
    if (target == m_scale)
        return;
    const Point3 fixed = modelPointAt(anchor);
    m_scale = target;
    // Keep `fixed` under the anchor.
    m_center.x = fixed.x - (anchor.x() - width() / 2.0) / m_scale;
    m_center.y = fixed.y + (anchor.y() - height() / 2.0) / m_scale;
    m_fitted = false;
    invalidate();
}

void DrawingView::panBy(QPointF delta)
{
    m_center.x -= delta.x() / m_scale;
    m_center.y += delta.y() / m_scale;
    m_fitted = false;
    invalidate();
}

void DrawingView::invalidate()
{
    m_cacheValid = false;
    update();
}

void DrawingView::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    if (!m_cacheValid || m_cache.size() != size() * dpr) {
        m_cache = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(dpr);
        m_cache.fill(viewBackground);
        if (m_document) {
            QPainter p(&m_cache);
            RenderOptions o;
            o.background = viewBackground;
            o.lineweights = true;
            o.pixelsPerMillimetre = logicalDpiX() / 25.4;
            renderDocument(p, *m_document, viewTransform(), o);
        }
        m_cacheValid = true;
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_cache);
    if (!m_message.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, m_message);
    }
}

void DrawingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fitted)
        fitToWindow();
    else
        invalidate();
}

void DrawingView::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0)
        zoomAt(std::pow(1.25, steps), event->position());
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        m_dragging = true;
        m_lastDrag = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DrawingView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPointF delta = event->position() - m_lastDrag;
        m_lastDrag = event->position();
        if (!delta.isNull())
            panBy(delta);
    }
    const Point3 p = modelPointAt(event->position());
    emit cursorMoved(p.x, p.y);
}

void DrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)) {
        m_dragging = false;
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)
        fitToWindow();
}

} // namespace kolmira::cad
