// SPDX-License-Identifier: GPL-3.0-or-later
// Call-outs: a leader with its text.
#include "entity.h"

#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"
#include "tables.h"

#include <algorithm>
#include <cmath>

namespace kolmira::cad {

using namespace detail;

// ---------------------------------------------------------------- MLeader

void MLeader::setTextString(const QString &text)
{
    checkWritable();
    m_text = text;
}

void MLeader::setVertices(std::vector<Point3> vertices)
{
    checkWritable();
    // Count and coordinates are checked before the member is replaced, so a refused list leaves
    // the old vertices in place.
    if (vertices.size() < 2)
        throw CadError(QStringLiteral("引线需要至少两个点，实际 %1 个").arg(vertices.size()));
    for (const Point3 &p : vertices)
        checkPoint(p, "引线点");
    m_vertices = std::move(vertices);
}

void MLeader::setTextHeight(double h)
{
    checkWritable();
    checkPositive(h, "引线文字高度");
    m_textHeight = h;
}

void MLeader::setArrowSize(double size)
{
    checkWritable();
    // Zero is allowed: the renderer then draws no arrowhead.
    if (!std::isfinite(size) || size < 0.0)
        throw CadError(QStringLiteral("引线箭头大小无效: %1").arg(size));
    m_arrowSize = size;
}

void MLeader::setDoglegLength(double length)
{
    checkWritable();
    // Zero is allowed here too; doglegEnd then falls on the landing point.
    if (!std::isfinite(length) || length < 0.0)
        throw CadError(QStringLiteral("引线基线长度无效: %1").arg(length));
    m_dogleg = length;
}

void MLeader::setLandingGap(double gap)
{
    checkWritable();
    if (!std::isfinite(gap) || gap < 0.0)
        throw CadError(QStringLiteral("引线基线间隙无效: %1").arg(gap));
    m_gap = gap;
}

void MLeader::setTextStyleName(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    // The leader keeps the address of the table's record, not the name, which is why it needs a
    // document.
    m_textStyle = &doc->textStyles().item(name);
}

double MLeader::landingDirection() const
{
    if (m_vertices.size() < 2)
        return 1.0;
    // The last segment's x direction decides the side; a vertical one counts as rightward.
    const double dx = m_vertices.back().x - m_vertices[m_vertices.size() - 2].x;
    return dx < 0.0 ? -1.0 : 1.0;
}

Point3 MLeader::doglegEnd() const
{
    return landingPoint() + Point3{landingDirection() * m_dogleg, 0.0, 0.0};
}

Point3 MLeader::textAttachPoint() const
{
    // Landing at (10, 5) with dogleg 2 and gap 1, the text attaches at (13, 5) on the right or (7,
    // 5) on the left.
    return doglegEnd() + Point3{landingDirection() * m_gap, 0.0, 0.0};
}

Extents MLeader::textExtents(bool onRight) const
{
    Extents ext;
    if (m_text.isEmpty())
        return ext;
    // The side comes from the caller, not from landingDirection, so either side can be measured
    // without changing the leader.
    const double way = onRight ? 1.0 : -1.0;
    const Point3 attach = landingPoint() + Point3{way * (m_dogleg + m_gap), 0.0, 0.0};
    // Attachments 4 and 6 match the ones the renderer uses, so box and picture agree.
    addTextLinesExtents(ext, layoutBlockText(m_text, attach, m_textHeight, 0.0, onRight ? 4 : 6),
                        m_textHeight, 0.0);
    return ext;
}

Extents MLeader::extents() const
{
    Extents ext;
    for (const Point3 &p : m_vertices)
        ext.add(p);
    ext.add(doglegEnd());
    ext.add(textExtents());
    return ext;
}

std::unique_ptr<Entity> MLeader::transformedCopy(const Matrix2D &m) const
{
    // The fields are carried over one by one, past the setters; a new field has to be added here
    // or copies lose it.
    auto copy = std::make_unique<MLeader>(m_vertices);
    copy->copyPropertiesFrom(*this);
    copy->m_text = m_text;
    copy->m_textHeight = m_textHeight;
    copy->m_arrowSize = m_arrowSize;
    copy->m_dogleg = m_dogleg;
    copy->m_gap = m_gap;
    copy->m_textStyle = m_textStyle;
    copy->applySimilarity(m);
    return copy;
}

void MLeader::applySimilarity(const Matrix2D &m)
{
    for (Point3 &p : m_vertices)
        p = m.map(p);
    const double s = m.uniformScale();
    // A mirror has determinant -1 and so scale 1, which keeps the sizes. A collapsed or NaN scale
    // leaves them alone, so the text height does not become 0.
    if (s > 0.0) {
        m_textHeight *= s;
        m_arrowSize *= s;
        m_dogleg *= s;
        m_gap *= s;
    }
}

} // namespace kolmira::cad
