// SPDX-License-Identifier: GPL-3.0-or-later
// Linear dimensions: their geometry, text and extents.
#include "entity.h"

#include "caderror.h"
#include "document.h"
#include "dxfcommon.h"
#include "entityhelpers.h"
#include "tables.h"
#include "textmetrics.h"

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

using namespace detail;

// ---------------------------------------------------------------- dimensions

void Dimension::setExtLine1Point(Point3 p)
{
    checkWritable();
    checkPoint(p, "尺寸界线起点");
    m_p1 = p;
}
void Dimension::setExtLine2Point(Point3 p)
{
    checkWritable();
    checkPoint(p, "尺寸界线起点");
    m_p2 = p;
}
void Dimension::setDimLinePoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "尺寸线位置");
    m_line = p;
}

QString Dimension::styleName() const
{
    return m_style ? m_style->name() : QStringLiteral("Standard");
}

void Dimension::setStyleName(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_style = &doc->dimStyles().item(name);
}

QString Dimension::measurementText() const
{
    const QString value = m_style ? m_style->formatMeasurement(measurement())
                                  : QString::number(measurement(), 'f', 2);
    if (m_textOverride.isEmpty())
        return value;
    QString text = m_textOverride;
    text.replace(QLatin1String("<>"), value);
    return text;
}

double Dimension::textHeight() const
{
    if (m_textHeight > 0.0)
        return m_textHeight;
    return m_style ? m_style->textHeight() : 2.5;
}

void Dimension::setTextHeight(double h)
{
    checkWritable();
    checkPositive(h, "标注文字高度");
    m_textHeight = h;
}

void Dimension::resetTextHeight()
{
    checkWritable();
    m_textHeight = 0.0;
}

void Dimension::setTextOverride(const QString &text)
{
    checkWritable();
    m_textOverride = text;
}

void Dimension::setTextPosition(Point3 middle)
{
    checkWritable();
    checkPoint(middle, "标注文字位置");
    m_textPosition = middle;
}

void Dimension::resetTextPosition()
{
    checkWritable();
    m_textPosition.reset();
}

double Dimension::textWidth() const
{
    const double s = m_style ? m_style->overallScale() : 1.0;
    double width = 0.0;
    for (const QString &line : measurementText().split(QLatin1Char('\n')))
        width = std::max(width, textmetrics::lineWidth(line, textHeight() * s));
    return width;
}

bool Dimension::textFits() const
{
    const DimensionGeometry g = geometry();
    const double s = m_style ? m_style->overallScale() : 1.0;
    const double gap = (m_style ? m_style->textGap() : 0.625) * s;
    return textWidth() + 2.0 * gap <= distance2(g.foot1, g.foot2);
}

void Dimension::copyDimensionFrom(const Dimension &other)
{
    copyPropertiesFrom(other);
    m_style = other.m_style;
    m_textHeight = other.m_textHeight;
    m_textOverride = other.m_textOverride;
    m_textPosition = other.m_textPosition;
}

void Dimension::mapPoints(const Matrix2D &m)
{
    m_p1 = m.map(m_p1);
    m_p2 = m.map(m_p2);
    m_line = m.map(m_line);
    if (m_textPosition)
        m_textPosition = m.map(*m_textPosition);
}

DimensionGeometry Dimension::geometry() const
{
    DimensionGeometry g;
    const Point3 u = measurementDirection();
    const Point3 n = perp2(u);
    g.direction = u;
    g.normal = n;
    // A file keeps the line's location as its foot at the second extension
    // line (DXF code 10), and a reader takes that foot as the location. A
    // location that is that foot already (to far below drawing precision)
    // is taken as it is, not projected again a digit apart, and the first
    // foot follows from the second: a dimension read back draws (and saves)
    // the same to the last digit.
    const double offFoot = dot2(m_line - m_p2, u);
    const double scale = std::max(
        {1.0, std::abs(m_p2.x), std::abs(m_p2.y), std::abs(m_line.x), std::abs(m_line.y)});
    g.foot2 = std::abs(offFoot) <= 1e-9 * scale ? m_line : m_p2 + n * dot2(m_line - m_p2, n);
    g.foot1 = m_p1 + n * dot2(g.foot2 - m_p1, n);
    g.foot1.z = m_p1.z;
    g.foot2.z = m_p2.z;

    const double s = m_style ? m_style->overallScale() : 1.0;
    const double exo = (m_style ? m_style->extensionOffset() : 0.625) * s;
    const double exe = (m_style ? m_style->extensionBeyond() : 1.25) * s;
    const double asz = (m_style ? m_style->arrowSize() : 2.5) * s;
    const double gap = (m_style ? m_style->textGap() : 0.625) * s;
    g.textHeight = textHeight() * s;

    auto extension = [&](Point3 origin, Point3 foot, bool &has, Point3 &a, Point3 &b) {
        const Point3 d = foot - origin;
        const double len = length2(d);
        has = len > 1e-9 * std::max(1.0, length2(origin));
        const Point3 dir = has ? unit2(d) : n;
        a = origin + dir * exo;
        b = foot + dir * exe;
        if (has && len < exo) // the origin lies within the offset: start at the line
            a = foot;
    };
    extension(m_p1, g.foot1, g.hasExtension1, g.ext1Start, g.ext1End);
    extension(m_p2, g.foot2, g.hasExtension2, g.ext2Start, g.ext2End);

    const Point3 along = distance2(g.foot1, g.foot2) > 0.0 ? unit2(g.foot2 - g.foot1) : u;
    const Point3 side = perp2(along) * (asz / 6.0);
    g.arrow1[0] = g.foot1;
    g.arrow1[1] = g.foot1 + along * asz + side;
    g.arrow1[2] = g.foot1 + along * asz - side;
    g.arrow2[0] = g.foot2;
    g.arrow2[1] = g.foot2 - along * asz + side;
    g.arrow2[2] = g.foot2 - along * asz - side;

    // Text reads left to right, or bottom up.
    double angle = normalizeAngle(std::atan2(u.y, u.x));
    if (angle > std::numbers::pi / 2.0 + 1e-9 && angle <= 3.0 * std::numbers::pi / 2.0 + 1e-9)
        angle = normalizeAngle(angle - std::numbers::pi);
    g.textAngle = angle;
    const Point3 up = perp2(unitAt(angle));
    const Point3 mid = (g.foot1 + g.foot2) * 0.5;
    const bool above = m_style ? m_style->textAbove() : true;
    g.textMiddle = above ? mid + up * (gap + g.textHeight / 2.0) : mid;
    g.text = measurementText();
    if (m_textPosition)
        placeText(g, *m_textPosition);
    return g;
}

void Dimension::placeText(DimensionGeometry &g, Point3 position,
                          std::optional<double> textWidth) const
{
    const double s = m_style ? m_style->overallScale() : 1.0;
    const double gap = (m_style ? m_style->textGap() : 0.625) * s;
    const bool above = m_style ? m_style->textAbove() : true;
    // The line's length once, for its direction and its half (a search
    // places texts millions of times).
    const Point3 span = g.foot2 - g.foot1;
    const double length = length2(span);
    const Point3 along = length > 0.0 ? unit2(span, length) : g.direction;
    const Point3 mid = (g.foot1 + g.foot2) * 0.5;
    g.textMiddle = position;
    g.textMiddle.z = mid.z;
    g.hasTextLeader = false;
    g.textLeader[0] = g.textLeader[1] = Point3{};
    // A blank text (one deleted in another program) has nothing to tie.
    // (Read in place: the label searches place texts millions of times.)
    if (std::all_of(g.text.cbegin(), g.text.cend(), [](QChar c) { return c.isSpace(); }))
        return;
    // A text moved off its row beside the line is tied to the line's
    // middle by a leader that ends at the text's near edge.
    const Point3 across = perp2(along);
    const double off = dot2(g.textMiddle - mid, across);
    const double row = above ? gap + g.textHeight / 2.0 : 0.0;
    if (std::abs(off) > row + g.textHeight / 2.0) {
        const double away = off > 0 ? 1.0 : -1.0;
        g.hasTextLeader = true;
        g.textLeader[0] = mid;
        g.textLeader[1] = g.textMiddle - across * (away * (g.textHeight / 2.0 + gap / 2.0));
        return;
    }
    // A text in its row but far beyond an end of the line (more than the
    // arrow and three text heights; nearer, it reads as the line's without)
    // stands on the line drawn on from that end under the whole text, as a
    // dimension with its text outside reads. A diameter's ("∅…") at any
    // distance: a circle's size written outside it stands on its line drawn
    // out to it, or it reads as no circle's.
    const double half = length / 2.0;
    const double at = dot2(g.textMiddle - mid, along);
    const double asz = (m_style ? m_style->arrowSize() : 2.5) * s;
    const bool diameter = g.text.startsWith(QChar(0x2205));
    const double near = diameter ? 0.0 : asz + 3.0 * g.textHeight;
    if (g.text.isEmpty() || std::abs(at) <= half + near)
        return;
    const double width = textWidth ? *textWidth
                                   : detail::measureBlockText(g.text, g.textHeight).boxWidth;
    if (std::abs(at) - width / 2.0 < half + near)
        return;
    // A text standing across the line's level has the line drawn on only
    // up to its near edge, as a text written in a break of the line: under
    // the whole of it, the line would run through it.
    const double outward = at > 0 ? 1.0 : -1.0;
    const double reach = std::abs(off) < g.textHeight / 2.0 ? std::abs(at) - width / 2.0
                                                            : std::abs(at) + width / 2.0;
    g.hasTextLeader = true;
    g.textLeader[0] = mid + along * (outward * half);
    g.textLeader[1] = mid + along * (outward * reach);
}

Extents Dimension::extents() const
{
    const DimensionGeometry g = geometry();
    Extents ext;
    ext.add(g.foot1);
    ext.add(g.foot2);
    if (g.hasExtension1) {
        ext.add(g.ext1Start);
        ext.add(g.ext1End);
    }
    if (g.hasExtension2) {
        ext.add(g.ext2Start);
        ext.add(g.ext2End);
    }
    for (const Point3 &p : g.arrow1)
        ext.add(p);
    for (const Point3 &p : g.arrow2)
        ext.add(p);
    if (g.hasTextLeader) {
        ext.add(g.textLeader[0]);
        ext.add(g.textLeader[1]);
    }
    addTextLinesExtents(ext, layoutBlockText(g.text, g.textMiddle, g.textHeight, g.textAngle, 5),
                        g.textHeight, g.textAngle);
    return ext;
}

Point3 AlignedDimension::measurementDirection() const
{
    return unit2(m_p2 - m_p1);
}

std::unique_ptr<Entity> AlignedDimension::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<AlignedDimension>(m_p1, m_p2, m_line);
    copy->copyDimensionFrom(*this);
    copy->mapPoints(m);
    return copy;
}

void AlignedDimension::applySimilarity(const Matrix2D &m)
{
    mapPoints(m);
}

RotatedDimension::RotatedDimension(Point3 p1, Point3 p2, Point3 dimLineLocation, double rotation)
    : Dimension(EntityType::RotatedDimension, p1, p2, dimLineLocation)
{
    takeRotation(rotation);
}

void RotatedDimension::takeRotation(double radians)
{
    m_rotation = radians;
    // Measured along the angle a file keeps (in degrees, dxfcommon.h), so
    // that the dimension read back draws the same to the last digit.
    const double kept = dxf::radiansFromDegrees(dxf::degreesForFile(radians));
    m_direction = {std::cos(kept), std::sin(kept), 0.0};
}

void RotatedDimension::setRotation(double radians)
{
    checkWritable();
    checkFinite(radians, "标注旋转角");
    takeRotation(radians);
}

double RotatedDimension::measurement() const
{
    return std::abs(dot2(m_p2 - m_p1, measurementDirection()));
}

Point3 RotatedDimension::measurementDirection() const
{
    return m_direction;
}

std::unique_ptr<Entity> RotatedDimension::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<RotatedDimension>(m_p1, m_p2, m_line, m_rotation);
    copy->copyDimensionFrom(*this);
    copy->applySimilarity(m);
    return copy;
}

void RotatedDimension::applySimilarity(const Matrix2D &m)
{
    const Point3 d = m.mapVector(measurementDirection());
    mapPoints(m);
    if (length2(d) > 0.0)
        takeRotation(std::atan2(d.y, d.x));
}

} // namespace kolmira::cad
