// SPDX-License-Identifier: GPL-3.0-or-later
// The ticks of the Gilliland chart's logarithmic axes and the chart's texts.
//
// Both axes carry major ticks at eight fixed readings only, 0.01 to 1, so an
// engineer reads the chart as the printed correlation is read; minor ticks
// stand at every whole multiple 1 to 9 of each power of ten in view. Zooming
// changes only which of them are in view; once the view spans less than a
// decade the minor ticks are labelled too, so a zoomed view keeps numbers on
// its axes.
#pragma once

#include <QString>
#include <QVector>

#include <qcustomplot.h>

namespace kolmira::stages {

// The fixed major ticks of both axes.
inline const QVector<double> jllMajorTicks{0.01, 0.02, 0.04, 0.1, 0.2, 0.4, 0.6, 1.0};

// The most minor ticks one axis draws.
inline constexpr int jllMaxMinorTicks = 100;

// Tick label: three decimals below 0.1, one from 0.1 up (half-even on the
// exact value), trailing zeros and a trailing point removed: "0.02", "0.1", "1".
QString format_tick(double value);

// Cursor read-out "x=0.500, y=0.250" for positive coordinates, else "".
QString format_coord(double x, double y);

// A coordinate of the design point: exactly three decimals, half-even on the
// exact value ("0.250", "0.062").
QString fixed3Text(double value);

class JllLogTicker : public QCPAxisTicker
{
public:
    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks,
                  QVector<QString> *tickLabels) override;
};

} // namespace kolmira::stages
