// SPDX-License-Identifier: GPL-3.0-or-later
// The entity base: its properties, the checks every setter shares, and moves.
#include "entity.h"

#include "block.h"
#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"
#include "tables.h"

#include <cmath>

namespace kolmira::cad {

namespace detail {

// The shared setter checks throw before anything is stored, so a rejected value leaves the
// entity's own field as it was. The label is decoded as UTF-8 because callers pass Chinese
// literals that open the message.
void checkFinite(double v, const char *what)
{
    if (!std::isfinite(v))
        throw CadError(QStringLiteral("%1不是有效数值: %2").arg(QString::fromUtf8(what)).arg(v));
}

void checkPositive(double v, const char *what)
{
    // Infinity is greater than zero, so the comparison alone would let it through; NaN fails both
    // tests.
    if (!std::isfinite(v) || !(v > 0.0))
        throw CadError(QStringLiteral("%1必须是正数: %2").arg(QString::fromUtf8(what)).arg(v));
}

void checkPoint(const Point3 &p, const char *what)
{
    if (!p.isFinite())
        throw CadError(QStringLiteral("%1坐标不是有效数值: (%2, %3, %4)")
                           .arg(QString::fromUtf8(what))
                           .arg(p.x)
                           .arg(p.y)
                           .arg(p.z));
}

} // namespace detail

using namespace detail;

// ---------------------------------------------------------------- Entity

Entity::~Entity() = default;

QString Entity::entityName() const
{
    return entityName(m_type);
}

// The switch has no default, so a compiler can warn when a new EntityType lacks a name; the last
// return serves only values outside the enum.
QString Entity::entityName(EntityType type)
{
    switch (type) {
    case EntityType::Line:
        return QStringLiteral("AcDbLine");
    case EntityType::Polyline:
        return QStringLiteral("AcDbPolyline");
    case EntityType::Arc:
        return QStringLiteral("AcDbArc");
    case EntityType::Circle:
        return QStringLiteral("AcDbCircle");
    case EntityType::Ellipse:
        return QStringLiteral("AcDbEllipse");
    case EntityType::Text:
        return QStringLiteral("AcDbText");
    case EntityType::MText:
        return QStringLiteral("AcDbMText");
    case EntityType::AlignedDimension:
        return QStringLiteral("AcDbAlignedDimension");
    case EntityType::RotatedDimension:
        return QStringLiteral("AcDbRotatedDimension");
    case EntityType::MLeader:
        return QStringLiteral("AcDbMLeader");
    case EntityType::BlockReference:
        return QStringLiteral("AcDbBlockReference");
    }
    return QStringLiteral("AcDbEntity");
}

// Null for an entity with no owner, such as a fresh transformedCopy(); callers must test it.
Document *Entity::document() const
{
    return m_owner ? m_owner->document() : nullptr;
}

QString Entity::layer() const
{
    return m_layer ? m_layer->name() : QStringLiteral("0");
}

// Setters call this before they store anything. An entity without an owner passes, with no
// document to touch.
void Entity::checkWritable() const
{
    if (m_erased)
        throw CadError(QStringLiteral("对象已删除: %1 (ID %2)").arg(entityName()).arg(m_id));
    // Every change of an entity comes through here first.
    if (m_owner)
        m_owner->m_document->touch();
}

void Entity::setLayer(const QString &name)
{
    checkWritable();
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    // The record is kept, not the name, so layer() reports whatever name the record holds at that
    // time.
    m_layer = &doc->layers().item(name);
}

void Entity::setColor(int aciColor)
{
    checkWritable();
    if (aciColor < 0 || aciColor > 256)
        throw CadError(QStringLiteral("颜色号无效: %1").arg(aciColor));
    // The range check above makes the narrowing lossless.
    m_color = std::int16_t(aciColor);
}

QString Entity::linetype() const
{
    return m_linetype ? m_linetype->name() : QStringLiteral("ByLayer");
}

void Entity::setLinetype(const QString &name)
{
    checkWritable();
    // ByLayer is stored as null and needs no table lookup, so it also works on an entity outside
    // any document. ByBlock does go through the table.
    if (name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
        m_linetype = nullptr;
        return;
    }
    Document *doc = document();
    if (!doc)
        throw CadError(QStringLiteral("对象不属于任何图形: %1").arg(entityName()));
    m_linetype = &doc->linetypes().item(name);
}

void Entity::setLineweight(int value)
{
    checkWritable();
    if (!lineweight::isValid(value))
        throw CadError(QStringLiteral("线宽无效: %1").arg(value));
    m_lineweight = std::int16_t(value);
}

int Entity::effectiveColor() const
{
    if (m_color == aci::ByLayer)
        return m_layer ? m_layer->color() : aci::White;
    // No block reference is known here to inherit from, so ByBlock falls back to white.
    if (m_color == aci::ByBlock)
        return aci::White;
    return m_color;
}

const Linetype *Entity::effectiveLinetype() const
{
    const Linetype *lt = m_linetype;
    // ByBlock is treated like ByLayer here. The result is null when there is no layer either, so
    // callers must handle that.
    if (!lt || lt->name().compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
        lt = m_layer ? m_layer->linetype() : nullptr;
    return lt;
}

int Entity::effectiveLineweight() const
{
    int lw = m_lineweight;
    if (lw == lineweight::ByLayer)
        lw = m_layer ? m_layer->lineweight() : lineweight::Default;
    // Catches negative values left over from the entity or its layer: a layer weight of -3 gives
    // 25, while 50 passes unchanged.
    if (lw < 0)
        lw = 25;
    return lw;
}

// Copies the record pointers without a lookup, so both entities should belong to the same
// document. Neither checkWritable() nor the owner is involved.
void Entity::copyPropertiesFrom(const Entity &other)
{
    m_layer = other.m_layer;
    m_linetype = other.m_linetype;
    m_color = other.m_color;
    m_lineweight = other.m_lineweight;
}

void Entity::scaleEntity(const Point3 &base, double factor)
{
    checkWritable();
    checkPoint(base, "比例基点");
    if (!std::isfinite(factor) || !(factor > 0.0))
        throw CadError(QStringLiteral("比例因子必须是正数: %1").arg(factor));
    applySimilarity(Matrix2D::scalingAbout(base, factor));
}

void Entity::move(const Point3 &from, const Point3 &to)
{
    checkWritable();
    checkPoint(from, "移动基点");
    checkPoint(to, "移动目标点");
    // Only the difference counts: from (1, 1) to (4, 5) shifts by (3, 4).
    applySimilarity(Matrix2D::translation(to - from));
}

void Entity::rotate(const Point3 &base, double radians)
{
    checkWritable();
    checkPoint(base, "旋转基点");
    checkFinite(radians, "旋转角");
    // The product works from right to left: base goes to the origin, the turn happens there, then
    // the shift is undone. With base (10, 0) and a quarter turn, (12, 0) becomes (2, 0), (0, 2),
    // then (10, 2).
    applySimilarity(Matrix2D::translation(base) * Matrix2D::rotation(radians)
                    * Matrix2D::translation(Point3{} - base));
}

void Entity::transformBy(const Matrix2D &m)
{
    checkWritable();
    // The caller's matrix is arbitrary, unlike those built in move(), rotate() and scaleEntity(),
    // and applySimilarity() relies on this test. Non-uniform scaling has to go through
    // transformedCopy().
    if (!m.isFinite() || !m.isSimilarity())
        throw CadError(
            QStringLiteral("%1 只能做相似变换（平移、旋转、等比缩放、镜像）").arg(entityName()));
    applySimilarity(m);
}

void Entity::erase()
{
    // Returning early, rather than calling checkWritable(), is what lets a second erase pass
    // without an exception.
    if (m_erased)
        return;
    if (m_owner)
        m_owner->detach(this);
    else
        m_erased = true;
}

// Reached by types that don't override it; TextEntity and MLeader do.
QString Entity::textString() const
{
    throw CadError(QStringLiteral("%1 没有文字内容 (TextString)").arg(entityName()));
}

void Entity::setTextString(const QString &)
{
    throw CadError(QStringLiteral("%1 没有文字内容 (TextString)").arg(entityName()));
}

} // namespace kolmira::cad
