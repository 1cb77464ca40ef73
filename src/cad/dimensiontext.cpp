// SPDX-License-Identifier: GPL-3.0-or-later
#include "dimensiontext.h"

#include "entityhelpers.h"
#include "tables.h"

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

namespace {

// Measures the boxes of dimension texts, by the engine's metrics or by an estimate for wider
// fonts, and moves texts that do not fit into rows beside their line. A box is built from a
// DimensionGeometry and its measured lines, stretched along the text where the estimate is longer,
// or trimmed of its leading. For a group, the texts are first sorted by whether they fit, then the
// crowded ones step outward, each tested against the boxes already placed. Boxes that only touch
// count as apart, and an empty box overlaps nothing.
bool overlap(const Extents &a, const Extents &b)
{
    return !a.isEmpty() && !b.isEmpty() && a.min().x < b.max().x && b.min().x < a.max().x
           && a.min().y < b.max().y && b.min().y < a.max().y;
}

} // namespace

// The longest line counts, not the sum: "R=10\nM" gives 1.0 + 1.1 + 1.0 + 1.0 = 4.1 against 1.16,
// so 4.1. Characters are UTF-16 units, so one stored as a surrogate pair counts twice.
double readerTextLength(QStringView text)
{
    // What the proportional substitutes give the wide characters, in text
    // heights (their capitals' height), with a little to spare.
    const auto width = [](QChar c) {
        switch (c.unicode()) {
        case u'M':
            return 1.16;
        case u'W':
            return 1.45;
        case u'\u2205': // ∅
        case u'\u00D8': // Ø
            return 1.2;
        case u'=':
            return 1.1;
        case u'\u00D7': // ×
            return 1.06;
        default:
            return 1.0;
        }
    };
    double longest = 0.0;
    for (const QStringView line : text.split(u'\n')) {
        double length = 0.0;
        for (const QChar c : line)
            length += width(c);
        longest = std::max(longest, length);
    }
    return longest;
}

Extents readerTextBox(const Extents &box, const QString &text, double height, double angle,
                      int attachment)
{
    if (box.isEmpty() || !std::isfinite(height) || height <= 0)
        return box;
    return readerTextBox(box, readerTextLength(text), height, unitAt(angle), attachment);
}

Extents readerTextBox(const Extents &box, double readerLength, double height, Point3 along,
                      int attachment)
{
    if (box.isEmpty() || !std::isfinite(height) || height <= 0 || !std::isfinite(readerLength))
        return box;
    // The box's length along the text and what it lacks.
    const double length = std::abs(along.x) * box.width() + std::abs(along.y) * box.height();
    // A horizontal text of height 2.5 and reader length 4 in a box 9 wide lacks 4 * 2.5 - 9 = 1.
    const double missing = readerLength * height - length;
    // Negated so that a NaN also leaves the box as it was.
    if (!(missing > 0))
        return box;
    // Attachments run in rows of three: 8 gives (8 - 1) % 3 = 1, the middle column. Numbers out of
    // range count as 1 or 9.
    const int column = (std::clamp(attachment, 1, 9) - 1) % 3; // 0 left, 1 centre, 2 right
    const double before = column == 0 ? 0.0 : column == 1 ? missing / 2 : missing;
    const double after = missing - before;
    // The box moved back by before and on by after along the text: the
    // union of the two is the box stretched at both ends.
    Extents grown = box;
    // Both corners are moved each way, because along may point to negative x or y and either
    // corner can then be the outer one.
    grown.add(box.min() - along * before);
    grown.add(box.max() - along * before);
    grown.add(box.min() + along * after);
    grown.add(box.max() + along * after);
    return grown;
}

Extents dimensionTextBox(const Dimension &dimension)
{
    const DimensionGeometry g = dimension.geometry();
    // Measured with the geometry's text height, which already carries the style's overall scale;
    // Dimension::textHeight does not.
    return dimensionTextBox(g, detail::measureBlockText(g.text, g.textHeight));
}

Extents dimensionTextBox(const DimensionGeometry &g, const detail::MeasuredText &lines)
{
    // Attachment 5 centres the box on textMiddle, as Dimension::extents lays the text out.
    return detail::blockTextExtents(lines, g.textMiddle, g.textHeight, g.textAngle, 5);
}

Extents figuresBox(const Extents &textBox, double textHeight)
{
    const double leading = textHeight / 4;
    // Without this test the trimmed corners could cross. At height 2.5 the leading is 0.625 a
    // side: a box 8 by 3.5 becomes 6.75 by 2.25, one 8 by 1.25 becomes empty.
    if (textBox.isEmpty() || !(textBox.width() > 2 * leading) || !(textBox.height() > 2 * leading))
        return {};
    return Extents(textBox.min() + Point3{leading, leading, 0.0},
                   textBox.max() - Point3{leading, leading, 0.0});
}

Extents dimensionFiguresBox(const Dimension &dimension)
{
    const DimensionGeometry g = dimension.geometry();
    return figuresBox(dimensionTextBox(g, detail::measureBlockText(g.text, g.textHeight)),
                      g.textHeight);
}

Extents readerDimensionTextBox(const DimensionGeometry &g, const detail::MeasuredText &lines)
{
    return readerDimensionTextBox(g, lines, readerTextLength(g.text));
}

Extents readerDimensionTextBox(const DimensionGeometry &g, const detail::MeasuredText &lines,
                               double readerLength)
{
    const Extents box = dimensionTextBox(g, lines);
    if (box.isEmpty() || !std::isfinite(g.textHeight) || g.textHeight <= 0)
        return box;
    return readerTextBox(box, readerLength, g.textHeight, unitAt(g.textAngle), 5);
}

Extents readerDimensionTextBox(const Dimension &dimension)
{
    const DimensionGeometry g = dimension.geometry();
    return readerDimensionTextBox(g, detail::measureBlockText(g.text, g.textHeight));
}

bool textFits(const Dimension &dimension, TextMeasure measure)
{
    if (measure == TextMeasure::engine)
        return dimension.textFits();
    const DimensionGeometry g = dimension.geometry();
    const DimStyle *style = dimension.styleRecord();
    const double s = style ? style->overallScale() : 1.0;
    const double gap = (style ? style->textGap() : 0.625) * s;
    // The wider of the two measures, so a text that fits here also fits by the engine's. Six
    // digits at height 2.5 with a gap of 0.625 need 15 + 1.25 = 16.25.
    const double width = std::max(dimension.textWidth(), readerTextLength(g.text) * g.textHeight);
    return width + 2.0 * gap <= distance2(g.foot1, g.foot2);
}

void arrangeDimensionTexts(const QList<Dimension *> &dims, int maxRows, int firstRow,
                           TextMeasure measure)
{
    const auto boxOf = [measure](const Dimension &d) {
        return measure == TextMeasure::reader ? readerDimensionTextBox(d) : dimensionTextBox(d);
    };
    // Fitting texts claim their boxes first, so the crowded ones avoid them whatever the order of
    // dims.
    QList<Extents> placed;
    QList<Dimension *> crowded;
    for (Dimension *d : dims) {
        if (!d)
            continue;
        if (textFits(*d, measure))
            placed << boxOf(*d);
        else
            crowded << d;
    }
    for (Dimension *d : crowded) {
        // Rows are counted from the default place. A position left from an earlier run would shift
        // g.textMiddle, and the text would wander further out with each call.
        d->resetTextPosition();
        const DimensionGeometry g = d->geometry();
        const Point3 up = perp2(unitAt(g.textAngle));
        // One row: the text's box across its base line (ascent and descent
        // included) and a quarter of its height between rows.
        const Extents own = dimensionTextBox(*d);
        const double across = std::abs(up.x) * own.width() + std::abs(up.y) * own.height();
        // A horizontal text with a box 3.5 high and a text height of 2.5 steps 3.5 + 0.625 = 4.125
        // a row, so row 2 lies 8.25 from the default middle.
        const double rowStep = across + g.textHeight / 4.0;
        Extents box;
        const int first = std::max(0, firstRow);
        for (int row = first; row < first + std::max(1, maxRows); ++row) {
            if (row == 0)
                d->resetTextPosition();
            else
                d->setTextPosition(g.textMiddle + up * (row * rowStep));
            box = boxOf(*d);
            bool clear = true;
            for (const Extents &other : std::as_const(placed))
                clear = clear && !overlap(box, other);
            if (clear)
                break;
        }
        // Added even when no row was clear, so that later texts still keep away from it where they
        // can.
        placed << box;
    }
}

} // namespace kolmira::cad
