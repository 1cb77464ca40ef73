// SPDX-License-Identifier: GPL-3.0-or-later
// Single-line and multi-line texts.
#include "entity.h"

#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"
#include "tables.h"

#include <cmath>

namespace kolmira::cad {

using namespace detail;

namespace {

// Scale factors of a linear map along and across a direction (for texts).
struct TextScale
{
    // In radians as atan2 gives it; the callers normalise it before storing.
    double angle;
    double along;
    double across;
};

// Maps the unit vector of the baseline: the length of its image is the scale along the text, and
// the area scale |det| divided by that is the scale perpendicular to it. With x stretched by 2 and
// y by 3, text at rotation 0 gets along 2 and across 6 / 2 = 3.
TextScale textScale(const Matrix2D &m, double rotation)
{
    const Point3 x = m.mapVector({std::cos(rotation), std::sin(rotation), 0.0});
    const double along = length2(x);
    // A mirroring map has a negative determinant; the absolute value keeps text heights positive.
    const double det = std::abs(m.determinant());
    TextScale s;
    s.angle = std::atan2(x.y, x.x);
    s.along = along;
    // A map that collapses the baseline gives across 0 instead of a division by zero; the callers
    // then leave the height as it was.
    s.across = along > 0.0 ? det / along : 0.0;
    return s;
}

} // namespace

// ---------------------------------------------------------------- texts

void TextEntity::setTextString(const QString &text)
{
    checkWritable();
    m_text = text;
}

void TextEntity::setInsertionPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "文字插入点");
    m_insertion = p;
}
void TextEntity::setHeight(double h)
{
    checkWritable();
    checkPositive(h, "文字高度");
    m_height = h;
}
void TextEntity::setRotation(double r)
{
    checkWritable();
    checkFinite(r, "文字旋转角");
    // MText::readDirection() compares normalised angles exactly, so the stored one must be
    // normalised too.
    m_rotation = normalizeAngle(r);
}

QString TextEntity::styleName() const
{
    return m_style ? m_style->name() : QStringLiteral("Standard");
}

void TextEntity::setStyleName(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    // Points at the table's own style; styleName() reads the name through it.
    m_style = &doc->textStyles().item(name);
}

void Text::setAlignment(HAlign h, VAlign v)
{
    checkWritable();
    // Read before the fields change. A call that finds left/baseline overwrites the alignment
    // point with the insertion point, so setAlignmentPoint() has to come after it; between other
    // alignments the point stays.
    const bool wasDefault = m_halign == HAlign::Left && m_valign == VAlign::Baseline;
    m_halign = h;
    m_valign = v;
    if (wasDefault)
        m_align = m_insertion;
}

void Text::setAlignmentPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "文字对齐点");
    m_align = p;
}
void Text::setWidthFactor(double f)
{
    checkWritable();
    checkPositive(f, "宽度因子");
    m_widthFactor = f;
}

Extents Text::extents() const
{
    Extents ext;
    addTextLinesExtents(ext, layoutText(*this), m_height, m_rotation);
    return ext;
}

std::unique_ptr<Entity> Text::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<Text>(m_insertion, m_text);
    copy->copyPropertiesFrom(*this);
    copy->m_style = m_style;
    copy->m_height = m_height;
    copy->m_rotation = m_rotation;
    copy->m_align = m_align;
    copy->m_widthFactor = m_widthFactor;
    copy->m_halign = m_halign;
    copy->m_valign = m_valign;
    // Moves both points, scales the height by across and turns the text, which leaves only the
    // stretch along the baseline to the width factor.
    copy->applySimilarity(m); // the general case differs only in the width factor
    // Uses this object's rotation, as the copy's has already been turned.
    const TextScale s = textScale(m, m_rotation);
    // Stretching horizontal text by 2 in x alone keeps its height and turns width factor 1 into 2;
    // a uniform scale gives the ratio 1.
    if (s.across > 0.0)
        copy->m_widthFactor = m_widthFactor * s.along / s.across;
    return copy;
}

void Text::applySimilarity(const Matrix2D &m)
{
    // Taken from the old rotation, before it is replaced below.
    const TextScale s = textScale(m, m_rotation);
    m_insertion = m.map(m_insertion);
    m_align = m.map(m_align);
    if (s.across > 0.0)
        m_height *= s.across;
    m_rotation = normalizeAngle(s.angle);
}

void MText::setWidth(double w)
{
    checkWritable();
    // Zero is a valid width. NaN passes the test w < 0.0, hence the separate isfinite.
    if (!std::isfinite(w) || w < 0.0)
        throw CadError(QStringLiteral("多行文字宽度无效: %1").arg(w));
    m_width = w;
}

void MText::setAttachmentPoint(int value)
{
    checkWritable();
    if (value < 1 || value > 9)
        throw CadError(QStringLiteral("多行文字对齐方式无效: %1").arg(value));
    m_attachment = value;
}

Extents MText::extents() const
{
    Extents ext;
    addTextLinesExtents(ext, layoutText(*this), m_height, m_rotation);
    return ext;
}

void MText::setRotationFromDirection(Point3 direction)
{
    // Throws before the direction is stored, so a refused angle leaves the old direction in place.
    setRotation(std::atan2(direction.y, direction.x));
    m_readDirection = direction;
}

std::optional<Point3> MText::readDirection() const
{
    // The stored vector counts only while it still gives the current rotation; a later turn makes
    // it stale without anyone clearing it.
    if (m_readDirection
        && normalizeAngle(std::atan2(m_readDirection->y, m_readDirection->x)) == rotation())
        return m_readDirection;
    return std::nullopt;
}

std::unique_ptr<Entity> MText::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<MText>(m_insertion, m_width, m_text);
    copy->copyPropertiesFrom(*this);
    copy->m_style = m_style;
    copy->m_height = m_height;
    copy->m_rotation = m_rotation;
    copy->m_attachment = m_attachment;
    const TextScale s = textScale(m, m_rotation);
    copy->m_insertion = m.map(m_insertion);
    if (s.across > 0.0)
        copy->m_height = m_height * s.across;
    // Width follows the baseline and height the perpendicular: x by 2 and y by 3 turn an unrotated
    // 50 wide, 5 high text into 100 and 15.
    copy->m_width = m_width * s.along;
    copy->m_rotation = normalizeAngle(s.angle);
    return copy;
}

void MText::applySimilarity(const Matrix2D &m)
{
    const TextScale s = textScale(m, m_rotation);
    m_insertion = m.map(m_insertion);
    if (s.across > 0.0)
        m_height *= s.across;
    m_width *= s.along;
    m_rotation = normalizeAngle(s.angle);
}

} // namespace kolmira::cad
