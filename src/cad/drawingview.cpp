// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures are rendered one at a time in the view's own worker thread. The
// worker gets shared ownership of the document and its index, a transform
// and a size, and hands back an image tagged with the transform it shows;
// nothing else is shared. A picture the view no longer needs is told to
// stop, and the destructor waits for the worker before anything goes away,
// so a queued result never reaches a destroyed view.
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
    m_settle.setSingleShot(true);
    m_settle.setInterval(120);
    connect(&m_settle, &QTimer::timeout, this, &DrawingView::startRender);
    m_worker.setMaxThreadCount(1);
    m_worker.setObjectName(QStringLiteral("DrawingView worker"));
}

DrawingView::~DrawingView()
{
    stopRender();
    m_worker.waitForDone();
}

void DrawingView::setDocument(std::shared_ptr<const Document> document)
{
    stopRender();
    ++m_generation;
    m_picture = QImage();
    m_document = std::move(document);
    m_index = m_document ? std::make_shared<const RenderIndex>(*m_document) : nullptr;
    if (m_document)
        m_message.clear();
    fitToWindow(); // with no picture, drawn at once
}

void DrawingView::setMessage(const QString &text)
{
    m_message = text;
    update();
}

void DrawingView::setSettleDelay(int milliseconds)
{
    m_settle.setInterval(std::max(0, milliseconds)); // restarts a running timer
}

Extents DrawingView::extents() const
{
    return m_index ? m_index->extents() : Extents();
}

double DrawingView::fitScale() const
{
    const Extents e = extents();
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
    const Extents e = extents();
    if (!e.isEmpty())
        m_center = e.center();
    viewChanged();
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
    viewChanged();
}

void DrawingView::panBy(QPointF delta)
{
    if (!std::isfinite(delta.x()) || !std::isfinite(delta.y()))
        return;
    m_center.x -= delta.x() / m_scale;
    m_center.y += delta.y() / m_scale;
    m_fitted = false;
    viewChanged();
}

bool DrawingView::isSettled() const
{
    const qreal dpr = devicePixelRatioF();
    return !m_picture.isNull() && m_picture.size() == size() * dpr
           && m_picture.devicePixelRatio() == dpr && m_pictureTransform == viewTransform();
}

// Until the motion rests, paintEvent shows the last picture moved along;
// with no picture yet, there is nothing to wait for.
void DrawingView::viewChanged()
{
    if (m_picture.isNull())
        m_settle.stop();
    else
        m_settle.start();
    update();
}

void DrawingView::settle()
{
    m_settle.stop();
    if (!isSettled())
        startRender();
}

void DrawingView::stopRender()
{
    if (m_rendering)
        m_cancel->store(true);
    m_renderAgain = false;
}

void DrawingView::startRender()
{
    m_settle.stop();
    if (!m_document || isSettled() || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    const QTransform transform = viewTransform();
    if (m_rendering) {
        // One picture at a time; one for a view left behind is given up.
        if (m_job.generation != m_generation || m_job.pixels != pixels
            || m_job.transform != transform) {
            m_cancel->store(true);
            m_renderAgain = true;
        }
        return;
    }
    if (pixels.width() > 20000 || pixels.height() > 20000)
        return;
    m_rendering = true;
    m_job = {m_generation, pixels, transform};
    ++m_renders;
    m_cancel = std::make_shared<std::atomic_bool>(false);

    RenderOptions o = renderOptions();
    const QTransform toPixels = transform * QTransform::fromScale(dpr, dpr);
    m_worker.start([this, doc = m_document, index = m_index, cancel = m_cancel, o, transform,
                    toPixels, pixels, dpr, generation = m_generation]() mutable {
        o.cancel = cancel.get();
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        if (!picture.isNull()) {
            picture.fill(o.background);
            QPainter p(&picture);
            try {
                renderDocument(p, *doc, toPixels, o, index.get());
            } catch (...) {
                cancel->store(true); // a picture that failed is not shown
            }
            p.end();
            picture.setDevicePixelRatio(dpr);
        }
        if (cancel->load())
            picture = QImage();
        // The destructor waits for this thread, so the view is alive here;
        // the queued call goes away with the view if that goes first.
        QMetaObject::invokeMethod(
            this,
            [this, picture, transform, generation] {
                pictureRendered(picture, transform, generation);
            },
            Qt::QueuedConnection);
    });
}

RenderOptions DrawingView::renderOptions() const
{
    RenderOptions o;
    o.background = viewBackground;
    o.lineweights = true;
    o.pixelsPerMillimetre = logicalDpiX() * devicePixelRatioF() / 25.4;
    o.dotsBelowPixel = true;
    return o;
}

void DrawingView::pictureRendered(const QImage &picture, const QTransform &transform,
                                  quint64 generation)
{
    m_rendering = false;
    if (!picture.isNull() && generation == m_generation) {
        m_picture = picture;
        m_pictureTransform = transform;
        update();
    }
    if (m_renderAgain) {
        m_renderAgain = false;
        startRender();
    }
    if (isSettled())
        emit settled();
}

void DrawingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (isSettled()) {
        p.drawImage(QPointF(0, 0), m_picture);
    } else {
        p.fillRect(rect(), viewBackground);
        if (!m_picture.isNull() && m_pictureTransform.isInvertible()) {
            // The last picture, moved to where its drawing now is.
            p.setTransform(m_pictureTransform.inverted() * viewTransform());
            p.drawImage(QPointF(0, 0), m_picture);
            p.resetTransform();
        }
        // Not moving, yet no exact picture (a drawing just opened or
        // shown): one is drawn at once.
        if (m_document && !m_settle.isActive())
            QMetaObject::invokeMethod(this, &DrawingView::startRender, Qt::QueuedConnection);
    }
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
        viewChanged();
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
