// SPDX-License-Identifier: GPL-3.0-or-later
// References to blocks: their transform, explosion and extents.
#include "entity.h"

#include "block.h"
#include "caderror.h"
#include "entityhelpers.h"

#include <cmath>
#include <unordered_map>

namespace kolmira::cad {

using namespace detail;

// ---------------------------------------------------------------- BlockReference

QString BlockReference::name() const
{
    return m_block ? m_block->name() : QString();
}

void BlockReference::setInsertionPoint(Point3 p)
{
    checkWritable();
    checkPoint(p, "插入点");
    m_insertion = p;
}

// All three factors are checked before any is stored, so a refused call leaves the old scales in
// place. Negative factors pass and mirror the block.
void BlockReference::setScales(double xs, double ys, double zs)
{
    checkWritable();
    for (double s : {xs, ys, zs})
        if (!std::isfinite(s) || s == 0.0)
            throw CadError(QStringLiteral("块参照的比例无效: %1").arg(s));
    m_xs = xs;
    m_ys = ys;
    m_zs = zs;
}

void BlockReference::setRotation(double radians)
{
    checkWritable();
    checkFinite(radians, "块参照旋转角");
    m_rotation = normalizeAngle(radians);
}

// Read from right to left: base point to zero, scale, turn, move to the insertion point. With
// origin (10, 0), scale 2, a quarter turn and insertion (100, 0), the block point (11, 0) goes to
// (1, 0), (2, 0), (0, 2) and ends at (100, 2).
Matrix2D BlockReference::blockTransform() const
{
    const Point3 origin = m_block ? m_block->origin() : Point3{};
    return Matrix2D::translation(m_insertion) * Matrix2D::rotation(m_rotation)
           * Matrix2D::scaling(m_xs, m_ys, m_zs) * Matrix2D::translation(Point3{} - origin);
}

QList<Entity *> BlockReference::explode()
{
    checkWritable();
    QList<Entity *> made;
    if (!m_block || !ownerBlock())
        return made;
    const Matrix2D m = blockTransform();
    // The loop runs over a snapshot, so appending to the owner block cannot disturb it. The
    // reference itself is not erased here.
    for (Entity *part : m_block->entities())
        made.append(ownerBlock()->append(part->transformedCopy(m)));
    return made;
}

namespace {
// Within one extents computation every block's own box is worked out once,
// however often it is referenced (a file may nest shared blocks deeply).
thread_local std::unordered_map<const Block *, Extents> *blockBoxes = nullptr;
thread_local int referenceDepth = 0;
} // namespace

BlockExtentsScope::BlockExtentsScope()
    : m_outermost(blockBoxes == nullptr)
{
    // Only the outermost scope installs its table; inner ones share it. Boxes stay cached until
    // that scope ends, so blocks must not change meanwhile.
    if (m_outermost)
        blockBoxes = &m_boxes;
}

BlockExtentsScope::~BlockExtentsScope()
{
    if (m_outermost)
        blockBoxes = nullptr;
}

Extents BlockReference::extents() const
{
    Extents ext;
    if (!m_block || referenceDepth > 256) // deeper than any drawing: a damaged file
        return ext;
    std::unordered_map<const Block *, Extents> local;
    const bool outermost = blockBoxes == nullptr;
    if (outermost)
        blockBoxes = &local;
    Extents inner;
    if (auto it = blockBoxes->find(m_block); it != blockBoxes->end()) {
        inner = it->second;
    } else {
        ++referenceDepth;
        try {
            inner = m_block->extents();
        } catch (...) {
            // The depth must fall back and the pointer must not outlive local, or the next
            // computation on this thread would start from stale state.
            --referenceDepth;
            if (outermost)
                blockBoxes = nullptr;
            throw;
        }
        --referenceDepth;
        blockBoxes->emplace(m_block, inner);
    }
    if (outermost)
        blockBoxes = nullptr;
    if (inner.isEmpty())
        return ext;
    // A turn can bring any corner to the edge: a unit square turned by 45° about its corner spans
    // about -0.71 to 0.71 in x. This bounds the block's box, so it can be larger than the entities
    // need.
    const Matrix2D m = blockTransform();
    const Point3 lo = inner.min(), hi = inner.max();
    ext.add(m.map(lo));
    ext.add(m.map(hi));
    ext.add(m.map({lo.x, hi.y, lo.z}));
    ext.add(m.map({hi.x, lo.y, hi.z}));
    return ext;
}

std::unique_ptr<Entity> BlockReference::transformedCopy(const Matrix2D &m) const
{
    auto copy = std::make_unique<BlockReference>(m_block, m_insertion, m_xs, m_ys, m_zs, m_rotation);
    copy->copyPropertiesFrom(*this);
    copy->applySimilarity(m); // composed below for the general case as well
    return copy;
}

void BlockReference::applySimilarity(const Matrix2D &m)
{
    // Compose the linear parts and read rotation and scales back.
    const Matrix2D lin = Matrix2D{m.a, m.b, m.c, m.d, 0, 0, m.zScale, 0}
                         * Matrix2D::rotation(m_rotation) * Matrix2D::scaling(m_xs, m_ys, m_zs);
    // This length is positive, so a mirror in x is read back as a half turn with a negative y
    // scale: scales (-1, 1) at rotation 0 become (1, -1) at π.
    const double xs = std::hypot(lin.a, lin.b);
    // A zero or NaN length leaves the reference as it was, since m_ys is divided by it.
    if (!(xs > 0.0))
        return;
    m_insertion = m.map(m_insertion);
    m_rotation = normalizeAngle(std::atan2(lin.b, lin.a));
    m_xs = xs;
    m_ys = lin.determinant() / xs;
    m_zs = lin.zScale;
}

} // namespace kolmira::cad
