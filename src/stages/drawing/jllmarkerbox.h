// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinate box of the design point on the Gilliland chart: a text in a
// box with rounded corners, placed at a fixed screen offset from the point it
// is anchored to (the anchor's position follows the point through zooming).
//
// The box is drawn whole, also where it reaches beyond the plot area, but
// only while its point lies inside the plot area: a box floating next to an
// invisible point would mislabel whatever is shown there.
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

protected:
    void draw(QCPPainter *painter) override;

private:
    double m_cornerRadius;
};

} // namespace kolmira::stages
