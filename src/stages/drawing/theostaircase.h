// SPDX-License-Identifier: GPL-3.0-or-later
// The McCabe-Thiele staircase of a plate-by-plate calculation as a picture:
// the equilibrium curve, both operating lines, the diagonal, the verticals at
// xd and xw, a marker per plate and the stepped path, in black on fixed 0 to
// 1 axes. A figure of 10 by 8 inches rendered at 300 dots per inch, trimmed
// to what was drawn plus a margin, in 8-bit grey.
#pragma once

#include <QImage>
#include <QPointF>
#include <QStringList>

#include <vector>

namespace kolmira::stages {

class CalSolution;
struct TheoStep;

// The figure in logical pixels (96 per inch) and the scale to 300 per inch.
inline constexpr int staircaseWidth = 960;
inline constexpr int staircaseHeight = 768;
inline constexpr double staircaseScale = 3.125;
// White kept around the trimmed figure, in pixels of the picture.
inline constexpr int staircaseMargin = 30;
inline constexpr int dotsPerMetre300Dpi = 11811;

// The vertices of the stepped path for N steps: (xd, xd), then (x_k, y_k+1)
// for k = 1 to N - 1, then (x_N, x_N). The path holds each vertex's y until
// the next vertex's x, so each plate is a horizontal run to its x followed by
// a vertical run to the next plate's operating-line value. Empty without steps.
std::vector<QPointF> staircase_points(double xd, const std::vector<TheoStep> &steps);

// The staircase path with its corners: each vertex of staircase_points followed
// by the corner that holds its y until the next vertex's x.
std::vector<QPointF> staircasePath(const std::vector<QPointF> &points);

// Draws the figure of a calculated solution; text in the first available of
// the families. A null image when it could not be drawn.
QImage drawStaircase(const CalSolution &solution, const QStringList &fontFamilies);

// The image in 8-bit grey, each pixel exactly as QImage's own conversion
// makes it. A drawing in black and grey holds few colours: Qt converts each
// distinct colour once instead of every pixel through its colour transform.
// An image of more than 256 colours, or of another format than 32-bit RGB,
// goes through Qt's conversion whole.
QImage greyPicture(const QImage &image);

// The image in 8-bit grey, cut to the bounding box of its non-white pixels
// widened by the margin on each side (within the image). An all-white image
// stays whole.
QImage trimToContent(const QImage &image, int margin);

} // namespace kolmira::stages
