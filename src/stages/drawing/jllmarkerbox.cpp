// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllmarkerbox.h"

namespace kolmira::stages {

JllCoordinateBox::JllCoordinateBox(QCustomPlot *plot, double cornerRadius)
    : QCPItemText(plot)
    , m_cornerRadius(cornerRadius)
{
    setClipToAxisRect(false);
}

bool JllCoordinateBox::anchorInView() const
{
    const QCPAxisRect *area = clipAxisRect();
    if (!area)
        return false;
    const QCPItemAnchor *anchor = position->parentAnchor();
    const QPointF point = anchor ? anchor->pixelPosition() : position->pixelPosition();
    return QRectF(area->rect()).contains(point);
}

// As the plain text item draws itself, with rounded corners and the anchor
// test.
void JllCoordinateBox::draw(QCPPainter *painter)
{
    if (!anchorInView())
        return;
    const QPointF pos(position->pixelPosition());
    QTransform transform = painter->transform();
    transform.translate(pos.x(), pos.y());
    if (!qFuzzyIsNull(mRotation))
        transform.rotate(mRotation);
    painter->setFont(mainFont());
    QRect textRect = painter->fontMetrics().boundingRect(0, 0, 0, 0,
                                                         Qt::TextDontClip | mTextAlignment, mText);
    QRect textBoxRect = textRect.adjusted(-mPadding.left(), -mPadding.top(), mPadding.right(),
                                          mPadding.bottom());
    const QPointF textPos = getTextDrawPoint(QPointF(0, 0), textBoxRect, mPositionAlignment);
    textRect.moveTopLeft(textPos.toPoint() + QPoint(mPadding.left(), mPadding.top()));
    textBoxRect.moveTopLeft(textPos.toPoint());
    painter->setTransform(transform);
    painter->setPen(mainPen());
    painter->setBrush(mainBrush());
    painter->drawRoundedRect(textBoxRect, m_cornerRadius, m_cornerRadius);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(mainColor()));
    painter->drawText(textRect, Qt::TextDontClip | mTextAlignment, mText);
}

} // namespace kolmira::stages
