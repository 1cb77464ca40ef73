// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllmarkerbox.h"

#include <algorithm>

namespace kolmira::stages {

// Places and paints a text box next to a chart point. Both boxRect and draw go through placedBox,
// which measures the padded text and leaves the side to this function, so the reported and painted
// boxes follow the same rules. Screen y grows downwards, so "above" means a smaller y. For
// example, a box 80 wide at anchor x = 100 with offset 10 would end at 190; if the area ends at
// 150, it starts at 10 instead.
QRectF placeBesideAnchor(QSizeF size, QPointF anchor, QPointF offset, const QRectF &area,
                         const QRectF &bounds)
{
    const double dx = std::abs(offset.x());
    const double dy = std::abs(offset.y());
    double left = anchor.x() + dx;
    if (left + size.width() > area.right())
        left = anchor.x() - dx - size.width();
    double top = anchor.y() - dy - size.height();
    if (top < area.top())
        top = anchor.y() + dy;
    // A chart too small for the box on either side: as much of it inside as
    // fits, its upper left corner first.
    left = std::max(std::min(left, bounds.right() - size.width()), bounds.left());
    top = std::max(std::min(top, bounds.bottom() - size.height()), bounds.top());
    return {QPointF(left, top), size};
}

JllCoordinateBox::JllCoordinateBox(QCustomPlot *plot, double cornerRadius)
    : QCPItemText(plot)
    , m_cornerRadius(cornerRadius)
{
    // The box may be moved outside the plot area, where clipping would cut it off.
    setClipToAxisRect(false);
}

bool JllCoordinateBox::anchorInView() const
{
    const QCPAxisRect *area = clipAxisRect();
    if (!area)
        return false;
    const QCPItemAnchor *anchor = position->parentAnchor();
    // With a parent anchor the position's own pixel point is the offset one, so the anchor is
    // asked for the point itself.
    const QPointF point = anchor ? anchor->pixelPosition() : position->pixelPosition();
    return QRectF(area->rect()).contains(point);
}

QRectF JllCoordinateBox::boxRect() const
{
    return placedBox(QFontMetricsF(mainFont(), parentPlot()));
}

QRectF JllCoordinateBox::placedBox(const QFontMetricsF &metrics) const
{
    const QRectF text = metrics.boundingRect(QRectF(), Qt::TextDontClip | mTextAlignment, mText);
    const QSizeF size(text.width() + mPadding.left() + mPadding.right(),
                      text.height() + mPadding.top() + mPadding.bottom());
    const QCPItemAnchor *parent = position->parentAnchor();
    const QPointF anchor = parent ? parent->pixelPosition() : position->pixelPosition();
    // The coordinates are taken as pixels from the anchor with y downwards, hence the sign change
    // to "up". A box without a parent sits directly at its position.
    const QPointF offset = parent ? QPointF(position->coords().x(), -position->coords().y())
                                  : QPointF();
    const QCPAxisRect *axes = clipAxisRect();
    const QRectF bounds(parentPlot()->viewport());
    return placeBesideAnchor(size, anchor, offset, axes ? QRectF(axes->rect()) : bounds, bounds);
}

// As the plain text item draws itself, with rounded corners, the anchor
// test and the placement that keeps the box whole.
void JllCoordinateBox::draw(QCPPainter *painter)
{
    if (!anchorInView())
        return;
    // The font has to be set before the painter's metrics are read, or the box would be sized for
    // another font.
    painter->setFont(mainFont());
    const QRectF box = placedBox(QFontMetricsF(painter->fontMetrics()));
    painter->setPen(mainPen());
    painter->setBrush(mainBrush());
    painter->drawRoundedRect(box, m_cornerRadius, m_cornerRadius);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(mainColor()));
    // Taking the padding off again gives back the rectangle measured for the text.
    painter->drawText(box.adjusted(mPadding.left(), mPadding.top(), -mPadding.right(),
                                   -mPadding.bottom()),
                      Qt::TextDontClip | mTextAlignment, mText);
}

} // namespace kolmira::stages
