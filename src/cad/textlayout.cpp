// SPDX-License-Identifier: GPL-3.0-or-later
// Where the lines of a text fall: wrapping, measuring and alignment.
#include "entity.h"

#include "entityhelpers.h"
#include "tables.h"
#include "textmetrics.h"

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

namespace detail {

QStringList wrapText(const QString &text, double height, double width, double widthFactor)
{
    QStringList out;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        if (!(width > 0.0) || textmetrics::lineWidth(para, height, widthFactor) <= width) {
            out.append(para);
            continue;
        }
        // Greedy wrap: break at the last space, or between any two characters
        // (CJK text has no spaces).
        QString line;
        double lineW = 0.0;
        const double em = textmetrics::emSize(height) * widthFactor;
        for (QChar c : para) {
            const double w = textmetrics::advance(c.unicode()) * em;
            if (!line.isEmpty() && lineW + w > width) {
                const qsizetype space = line.lastIndexOf(QLatin1Char(' '));
                if (space > 0 && c != QLatin1Char(' ')) {
                    out.append(line.left(space));
                    line = line.mid(space + 1);
                } else {
                    out.append(line);
                    line.clear();
                }
                lineW = textmetrics::lineWidth(line, height, widthFactor);
                if (c == QLatin1Char(' ') && line.isEmpty())
                    continue;
            }
            line.append(c);
            lineW += w;
        }
        out.append(line);
    }
    return out;
}

std::vector<TextLine> layoutBlockText(const QString &text, Point3 insertion, double height,
                                      double angle, int attachment, double width,
                                      double widthFactor)
{
    return placeBlockText(measureBlockText(text, height, width, widthFactor), insertion, height,
                          angle, attachment);
}

MeasuredText measureBlockText(const QString &text, double height, double width, double widthFactor)
{
    const QStringList lines = wrapText(text, height, width, widthFactor);
    MeasuredText out;
    out.lines.reserve(size_t(lines.size()));
    double maxW = 0.0;
    for (const QString &l : lines) {
        TextLine tl;
        tl.text = l;
        tl.width = textmetrics::lineWidth(l, height, widthFactor);
        maxW = std::max(maxW, tl.width);
        out.lines.push_back(tl);
    }
    out.boxWidth = width > 0.0 ? std::max(width, 0.0) : maxW;
    return out;
}

namespace {

// Where each line of a block text starts, its lines stacked from the
// attachment point.
struct BlockPlacement
{
    BlockPlacement(const MeasuredText &text, Point3 insertion, double height, double angle,
                   int attachment)
        : insertion(insertion)
        , height(height)
        , boxW(text.boxWidth)
        , col((std::clamp(attachment, 1, 9) - 1) % 3)
        , pitch(textmetrics::lineSpacing * height)
        , u(unitAt(angle))
    {
        const int row = (std::clamp(attachment, 1, 9) - 1) / 3;
        const double totalH = height + pitch * double(text.lines.size() - 1);
        if (row == 1)
            top = totalH / 2.0;
        else if (row == 2)
            top = totalH;
        x0 = col == 0 ? 0.0 : (col == 1 ? -boxW / 2.0 : -boxW);
    }
    Point3 start(size_t i, double width) const
    {
        double lx = x0;
        if (col == 1)
            lx = x0 + (boxW - width) / 2.0;
        else if (col == 2)
            lx = x0 + boxW - width;
        const double ly = top - height - pitch * double(i);
        return {insertion.x + lx * u.x - ly * u.y, insertion.y + lx * u.y + ly * u.x, insertion.z};
    }

    Point3 insertion;
    double height, boxW;
    int col;
    double pitch;
    Point3 u; // along the text
    double top = 0.0, x0 = 0.0;
};

// A line's box corners: its baseline from p, width long along u, with the
// ascent up and the descent down across it.
struct LineCorners
{
    LineCorners(double height, double angle)
        : up(textmetrics::ascentRatio * textmetrics::emSize(height))
        , down(textmetrics::descentRatio * textmetrics::emSize(height))
        , u(unitAt(angle))
        , n(perp2(u))
    {}
    void add(Extents &ext, Point3 p, double width) const
    {
        ext.add(p - n * down);
        ext.add(p + n * up);
        ext.add(p + u * width - n * down);
        ext.add(p + u * width + n * up);
    }

    double up, down;
    Point3 u, n;
};

} // namespace

std::vector<TextLine> placeBlockText(MeasuredText text, Point3 insertion, double height,
                                     double angle, int attachment)
{
    const BlockPlacement place(text, insertion, height, angle, attachment);
    std::vector<TextLine> out = std::move(text.lines);
    for (size_t i = 0; i < out.size(); ++i)
        out[i].baselineStart = place.start(i, out[i].width);
    return out;
}

Extents blockTextExtents(const MeasuredText &text, Point3 insertion, double height, double angle,
                         int attachment)
{
    const BlockPlacement place(text, insertion, height, angle, attachment);
    const LineCorners corners(height, angle);
    Extents ext;
    for (size_t i = 0; i < text.lines.size(); ++i)
        corners.add(ext, place.start(i, text.lines[i].width), text.lines[i].width);
    return ext;
}

void addTextLinesExtents(Extents &ext, const std::vector<TextLine> &lines, double height,
                         double angle)
{
    const LineCorners corners(height, angle);
    for (const TextLine &l : lines)
        corners.add(ext, l.baselineStart, l.width);
}

std::vector<TextLine> layoutText(const TextEntity &text)
{
    if (const MText *mt = text.as<MText>())
        return layoutBlockText(mt->textString(), mt->insertionPoint(), mt->height(), mt->rotation(),
                               mt->attachmentPoint(), mt->width(),
                               mt->styleRecord() ? mt->styleRecord()->widthFactor() : 1.0);
    const Text *t = text.as<Text>();
    TextLine line;
    line.text = t->textString();
    line.width = textmetrics::lineWidth(line.text, t->height(), t->widthFactor());
    Point3 origin = t->insertionPoint();
    if (t->horizontalAlignment() != Text::HAlign::Left
        || t->verticalAlignment() != Text::VAlign::Baseline) {
        const Point3 a = t->alignmentPoint();
        double dx = 0.0, dy = 0.0;
        switch (t->horizontalAlignment()) {
        case Text::HAlign::Center:
        case Text::HAlign::Middle:
            dx = -line.width / 2.0;
            break;
        case Text::HAlign::Right:
            dx = -line.width;
            break;
        default:
            break;
        }
        if (t->horizontalAlignment() == Text::HAlign::Middle) {
            dy = -t->height() / 2.0;
        } else {
            switch (t->verticalAlignment()) {
            case Text::VAlign::Bottom:
                dy = textmetrics::descentRatio * textmetrics::emSize(t->height());
                break;
            case Text::VAlign::Middle:
                dy = -t->height() / 2.0;
                break;
            case Text::VAlign::Top:
                dy = -t->height();
                break;
            default:
                break;
            }
        }
        if (t->horizontalAlignment() == Text::HAlign::Aligned
            || t->horizontalAlignment() == Text::HAlign::Fit)
            dx = 0.0;
        const Point3 along = unitAt(t->rotation());
        const double ca = along.x, sa = along.y;
        origin = {a.x + dx * ca - dy * sa, a.y + dx * sa + dy * ca, a.z};
    }
    line.baselineStart = origin;
    return {line};
}

} // namespace detail

} // namespace kolmira::cad
