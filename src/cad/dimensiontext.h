// SPDX-License-Identifier: GPL-3.0-or-later
// Where dimension texts go when they do not fit between their extension
// lines. A short span in a chain (tray spacings at a small scale, a shallow
// head) gets a text wider than itself; left centred, neighbouring texts run
// into each other ("450450450"). CAD programs then move such a text off its
// place; here it steps out beside the dimension line, row by row on the text
// side, with a short leader to the line, until it is clear of every other
// text of the group. Texts that fit keep their default place.
#pragma once

#include "entity.h"
#include "entityhelpers.h"
#include "geometry.h"

#include <QList>

namespace kolmira::cad {

// How long the longest line of a text is, in text heights, in the widest
// fonts that other CAD programs substitute for the drawing font: one text
// height a character (the engine's own measure gives digits about three
// quarters of that), more for the wide capitals and signs ("M", "W", "∅",
// "=", "×"), which the proportional substitutes set wider.
double readerTextLength(QStringView text);

// A text's box as those fonts lay it out: readerTextLength along the text's
// direction where that is longer than the engine's own box. The box grows
// from its attachment's side: attachment 1, 4, 7 keep the left edge, 3, 6, 9
// the right, the others the middle. Labels and dimension texts are laid out
// by this box, so that the drawing stays legible in every reader.
Extents readerTextBox(const Extents &box, const QString &text, double height, double angle,
                      int attachment);
// The same for a text whose reader length (readerTextLength) and direction
// (the unit vector along it) are known already: for a search that measures
// one text at many places.
Extents readerTextBox(const Extents &box, double length, double height, Point3 along,
                      int attachment);

// The box of a dimension's text as drawn (its default place or the one set).
Extents dimensionTextBox(const Dimension &dimension);
// The same from the dimension's geometry, its text's lines measured as
// detail::measureBlockText(g.text, g.textHeight) does: for a search that tries
// the text at many places.
Extents dimensionTextBox(const DimensionGeometry &g, const detail::MeasuredText &lines);
// The box of a text's figures: its box less the leading of its line, a
// quarter of the text height on each side (empty where nothing is left). A
// line through it runs through the figures; one that only enters the
// leading, as a tie ending at the text's edge does, passes beside them. Of
// a readerTextBox, the figures as far along the text as the widest fonts
// set them.
Extents figuresBox(const Extents &textBox, double textHeight);
// Those of a dimension's text, dimensionTextBox's.
Extents dimensionFiguresBox(const Dimension &dimension);
// Both as readerTextBox measures them: what the layout keeps apart.
Extents readerDimensionTextBox(const Dimension &dimension);
Extents readerDimensionTextBox(const DimensionGeometry &g, const detail::MeasuredText &lines);
// The same with the text's readerTextLength known already.
Extents readerDimensionTextBox(const DimensionGeometry &g, const detail::MeasuredText &lines,
                               double readerLength);

// How a layout measures the texts: by the engine's own font metrics, or by
// readerTextBox, which holds in the wider fonts of other readers too.
enum class TextMeasure { engine, reader };

// Whether the dimension's text, measured so, fits between its extension lines
// with the style's gap on each side (Dimension::textFits by the engine's
// measure).
bool textFits(const Dimension &dimension, TextMeasure measure);

// Places the texts of dims that do not fit so that no two texts of the group
// overlap: rows firstRow, firstRow + 1, … beside the line (row 0 is the
// default place), at most maxRows of them; a text that finds no free row
// takes the last. Dimensions whose text fits are left as they are. Fitting
// and overlapping are judged by measure.
void arrangeDimensionTexts(const QList<Dimension *> &dims, int maxRows = 4, int firstRow = 0,
                           TextMeasure measure = TextMeasure::engine);

} // namespace kolmira::cad
