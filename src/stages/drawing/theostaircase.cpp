// SPDX-License-Identifier: GPL-3.0-or-later
#include "theostaircase.h"

#include "stages/check/calsolution.h"

#include <QColorSpace>

#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kolmira::stages {

namespace {

// Lines of 1.5 pt and markers of 6 pt, in logical pixels at 96 per inch.
// The pens have a width, so they are not cosmetic and scale with the figure.
constexpr double lineWidth = 1.5 * 96.0 / 72.0;
constexpr double markerSize = 6.0 * 96.0 / 72.0;
// 10 * 96 / 72 is 13.33, cut to 13 because QFont::setPixelSize takes an integer.
constexpr int textPixels = 13; // 10 pt

// Must stay at 2 or more, as spaced divides by samples - 1.
constexpr int samples = 100;

// samples evenly spaced values from first to last, both included.
QVector<double> spaced(double first, double last)
{
    QVector<double> values(samples);
    // 100 points enclose 99 intervals, so 0 to 1 advances by 1/99. A last below first gives a
    // negative step and a descending row.
    const double stepWidth = (last - first) / (samples - 1);
    for (int i = 0; i < samples; ++i)
        values[i] = first + i * stepWidth;
    // first + 99 * stepWidth can miss last by a rounding error. Setting it outright makes the two
    // operating lines meet exactly at xe, the end of one row and the start of the other.
    values[samples - 1] = last;
    return values;
}

QVector<double> lineValues(const QVector<double> &xs, double k, double b)
{
    QVector<double> ys(xs.size());
    for (qsizetype i = 0; i < xs.size(); ++i)
        ys[i] = k * xs[i] + b;
    return ys;
}

QPen blackPen(Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(QColor(Qt::black), lineWidth, style);
    pen.setCosmetic(false);
    return pen;
}

// A polyline in the order of its points (a graph would sort them by x).
QCPCurve *addPolyline(QCustomPlot &plot, const QVector<double> &xs, const QVector<double> &ys,
                      Qt::PenStyle style = Qt::SolidLine)
{
    // The curve registers itself with the plot through its axes, and the plot deletes it; the
    // returned pointer is good only while the plot lives.
    auto *curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setPen(blackPen(style));
    curve->setBrush(Qt::NoBrush);
    // Without parameter values the points are numbered 0, 1, 2 and so on and kept in that order,
    // which is what lets a curve run vertically or backwards in x.
    curve->setData(xs, ys);
    return curve;
}

void styleAxis(QCPAxis *axis, const QString &label, const QFont &font)
{
    axis->setRange(0.0, 1.0);
    axis->setLabel(label);
    axis->setLabelFont(font);
    axis->setTickLabelFont(font);
    axis->grid()->setVisible(true);
    axis->grid()->setSubGridVisible(false);
}

} // namespace

// With xd 0.9 and steps (0.8, 0.9), (0.6, 0.75), (0.4, 0.5) the result is (0.9, 0.9), (0.8, 0.75),
// (0.6, 0.5), (0.4, 0.4). The first step's y is never read: xd stands in for it. A single step
// skips the loop and leaves the two diagonal points.
std::vector<QPointF> staircase_points(double xd, const std::vector<TheoStep> &steps)
{
    std::vector<QPointF> points;
    if (steps.empty())
        return points;
    points.reserve(steps.size() + 1);
    points.emplace_back(xd, xd);
    for (std::size_t k = 0; k + 1 < steps.size(); ++k)
        points.emplace_back(steps[k].x, steps[k + 1].y);
    points.emplace_back(steps.back().x, steps.back().x);
    return points;
}

// The four vertices of the example above become seven points: (0.9, 0.9), (0.8, 0.9), (0.8, 0.75),
// (0.6, 0.75), (0.6, 0.5), (0.4, 0.5), (0.4, 0.4). The inserted corners are the steps' own points,
// where drawStaircase puts its markers, provided the first step's y equals xd.
std::vector<QPointF> staircasePath(const std::vector<QPointF> &points)
{
    std::vector<QPointF> path;
    if (points.empty())
        return path;
    // Needs the empty check above: for no points the unsigned 2 * 0 - 1 would wrap to a huge size
    // and reserve would throw.
    path.reserve(2 * points.size() - 1);
    path.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.emplace_back(points[i].x(), points[i - 1].y());
        path.push_back(points[i]);
    }
    return path;
}

QImage drawStaircase(const CalSolution &s, const QStringList &fontFamilies)
{
    // A widget that is never shown, used only to render; it still needs a QApplication and the GUI
    // thread. It owns every curve and graph added below and frees them on return.
    QCustomPlot plot;
    plot.setBackground(QBrush(Qt::white));
    QFont font;
    font.setFamilies(fontFamilies);
    font.setPixelSize(textPixels);
    styleAxis(plot.xAxis, QStringLiteral("x"), font);
    styleAxis(plot.yAxis, QStringLiteral("y"), font);
    // A closed frame: the top and right axes without ticks or labels.
    for (QCPAxis *edge : {plot.xAxis2, plot.yAxis2}) {
        // QCustomPlot hides these two axes unless told otherwise.
        edge->setVisible(true);
        edge->setRange(0.0, 1.0);
        edge->setTicks(false);
        edge->setTickLabels(false);
    }

    const QVector<double> rectifyingX = spaced(s.xe(), s.xd());
    addPolyline(plot, rectifyingX, lineValues(rectifyingX, s.distill_k(), s.distill_b()));
    const QVector<double> strippingX = spaced(s.xw(), s.xe());
    addPolyline(plot, strippingX, lineValues(strippingX, s.strip_k(), s.strip_b()));
    const QVector<double> curveX = spaced(0.0, 1.0);
    // y = αx / (1 + (α - 1)x): α 2.5 at x 0.5 gives 1.25 / 1.75 = 0.714. For any positive α the
    // denominator stays positive over 0 to 1, and the curve meets the diagonal at both ends.
    QVector<double> curveY(curveX.size());
    for (qsizetype i = 0; i < curveX.size(); ++i)
        curveY[i] = s.alpha() * curveX[i] / (1.0 + (s.alpha() - 1.0) * curveX[i]);
    addPolyline(plot, curveX, curveY);
    addPolyline(plot, {s.xd(), s.xd()}, {0.0, s.xd()});
    addPolyline(plot, {s.xw(), s.xw()}, {0.0, s.xw()});

    QVector<double> markerX, markerY;
    for (const TheoStep &step : s.theoretical_steps()) {
        markerX << step.x;
        markerY << step.y;
    }
    // A graph will do here although it sorts its points by x: no line joins the markers, so their
    // order does not show.
    QCPGraph *markers = plot.addGraph(plot.xAxis, plot.yAxis);
    markers->setLineStyle(QCPGraph::lsNone);
    markers->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDisc, QPen(Qt::black), QBrush(Qt::black), markerSize));
    markers->setData(markerX, markerY);

    QVector<double> pathX, pathY;
    for (const QPointF &p : staircasePath(staircase_points(s.xd(), s.theoretical_steps()))) {
        pathX << p.x();
        pathY << p.y();
    }
    addPolyline(plot, pathX, pathY);
    addPolyline(plot, {0.0, 1.0}, {0.0, 1.0}, Qt::DashLine);

    // 960 by 768 times 3.125 gives 3000 by 2400 pixels, 10 by 8 inches at 300 per inch, before
    // trimming.
    const QPixmap pixmap = plot.toPixmap(staircaseWidth, staircaseHeight, staircaseScale);
    if (pixmap.isNull())
        return {};
    QImage grey = greyPicture(pixmap.toImage());
    if (grey.isNull())
        return {};
    grey = trimToContent(grey, staircaseMargin);
    // Replaces the density greyPicture carried over from the pixmap: 300 / 0.0254 is 11811 dots
    // per metre.
    grey.setDotsPerMeterX(dotsPerMetre300Dpi);
    grey.setDotsPerMeterY(dotsPerMetre300Dpi);
    return grey;
}

// Works in two passes over one buffer: grey first holds each pixel's colour index, then the index
// is overwritten by that colour's grey. Whatever the table cannot handle is left to Qt's
// conversion of the whole image.
QImage greyPicture(const QImage &image)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32
        && format != QImage::Format_RGB32)
        return image.convertToFormat(QImage::Format_Grayscale8);
    const int width = image.width();
    const int height = image.height();
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (image.isNull() || grey.isNull())
        return image.convertToFormat(QImage::Format_Grayscale8);

    // Each pixel first takes the index of its colour; a run of one colour
    // (most of the picture is white) needs no look-up.
    constexpr std::size_t tableSize = 1024; // open addressing, at most a quarter full
    std::array<QRgb, tableSize> keys{};
    std::array<int, tableSize> indices;
    // -1 marks a free slot. The key cannot do so, since 0 is itself a possible colour (fully
    // transparent black).
    indices.fill(-1);
    std::vector<QRgb> colours;
    colours.reserve(256);
    QRgb last = 0;
    // Forces a look-up for the very first pixel, which might equal the 0 that last starts with.
    int lastIndex = -1;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = row[x];
            if (colour != last || lastIndex < 0) {
                // The unsigned product wraps modulo 2^32 by definition. Colours that share a slot
                // are told apart by their key, so the hash affects speed only.
                std::size_t slot = (colour * 2654435761u) % tableSize;
                // Ends without a counter: at most 256 of the 1024 slots are filled, so a free one
                // is always reached.
                while (indices[slot] >= 0 && keys[slot] != colour)
                    slot = (slot + 1) % tableSize;
                if (indices[slot] < 0) {
                    // A 257th colour would get index 256, which does not fit the uchar written to
                    // grey; the half-filled buffer is dropped.
                    if (colours.size() == 256)
                        return image.convertToFormat(QImage::Format_Grayscale8);
                    keys[slot] = colour;
                    indices[slot] = static_cast<int>(colours.size());
                    colours.push_back(colour);
                }
                last = colour;
                lastIndex = indices[slot];
            }
            out[x] = static_cast<uchar>(lastIndex);
        }
    }

    // Qt's conversion of the distinct colours, then each index replaced by its grey.
    QImage palette(static_cast<int>(colours.size()), 1, format);
    if (palette.isNull())
        return image.convertToFormat(QImage::Format_Grayscale8);
    // Set before converting, because Qt's grey values depend on the colour space; the palette must
    // convert as the image itself would.
    palette.setColorSpace(image.colorSpace());
    std::copy(colours.begin(), colours.end(), reinterpret_cast<QRgb *>(palette.scanLine(0)));
    const QImage converted = palette.convertToFormat(QImage::Format_Grayscale8);
    std::array<uchar, 256> greys{};
    // Copies by the number of colours, not by the length of the scan line, which Qt pads to a
    // multiple of four bytes.
    std::copy_n(converted.constScanLine(0), colours.size(), greys.begin());
    // If white was met first and black second, they hold 0 and 1 here, and greys turns these into
    // 255 and 0.
    for (int y = 0; y < height; ++y) {
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = greys[out[x]];
    }
    grey.setColorSpace(converted.colorSpace());
    grey.setDotsPerMeterX(image.dotsPerMeterX());
    grey.setDotsPerMeterY(image.dotsPerMeterY());
    return grey;
}

QImage trimToContent(const QImage &image, int margin)
{
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int height = grey.height();
    // Starts inside out, so the first row with content sets all four sides; right still at -1
    // afterwards means that there was none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar *row = grey.constScanLine(y);
        int first = 0;
        while (first < width && row[first] == 0xff)
            ++first;
        if (first == width)
            continue;
        // Needs no lower bound: the pixel at first is not white, so the scan from the right stops
        // there at the latest.
        int last = width - 1;
        while (row[last] == 0xff)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return grey;
    // Both corner points belong to the box: content from 100 to 199 with margin 30 gives 70 to
    // 229, 160 pixels. Content starting at 10 would begin at -20 and is clipped to 0.
    const QRect box = QRect(QPoint(left, top), QPoint(right, bottom))
                          .adjusted(-margin, -margin, margin, margin)
                          .intersected(grey.rect());
    return grey.copy(box);
}

} // namespace kolmira::stages
