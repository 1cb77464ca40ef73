// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinate box of the design point on the Gilliland chart: a text in a
// box with rounded corners, placed at a fixed screen offset from the point it
// is anchored to (the anchor's position follows the point through zooming).
//
// The box sits to the right of and above its point; where it would reach out
// of the plot area it goes to the left of the point or below it instead, so
// that it is read whole at every zoom, also for a point at the chart's right
// or upper edge. It is drawn only while its point lies inside the plot area:
// a box floating next to an invisible point would mislabel whatever is shown
// there.
#pragma once

#include <qcustomplot.h>

namespace kolmira::stages {

class JllCoordinateBox : public QCPItemText
{
    Q_OBJECT
public:
    // cornerRadius in pixels.
    JllCoordinateBox(QCustomPlot *plot, double cornerRadius);

    // Whether the box would be drawn now: its anchor lies in the plot area.
    bool anchorInView() const;

    // Where the box is drawn in the chart's pixels, its frame included.
    QRectF boxRect() const;

protected:
    void draw(QCPPainter *painter) override;

private:
    QRectF placedBox(const QFontMetricsF &metrics) const;

    double m_cornerRadius;
};

// A box of the given size beside anchor: at anchor + offset, extending to the
// right and upwards (offset: right and up, in pixels); mirrored to the left
// of the anchor where it would pass area's right edge and below it where it
// would pass area's top, then moved into bounds where it still sticks out.
QRectF placeBesideAnchor(QSizeF size, QPointF anchor, QPointF offset, const QRectF &area,
                         const QRectF &bounds);

} // namespace kolmira::stages
