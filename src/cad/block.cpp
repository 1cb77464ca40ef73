// SPDX-License-Identifier: GPL-3.0-or-later
#include "block.h"

#include "caderror.h"
#include "document.h"
#include "entityhelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace kolmira::cad {

using namespace detail;

// Holds a block's entities in a slot array and builds new ones from checked arguments. append
// takes ownership and gives an entity its owner, id, slot and, if needed, layer; detach takes it
// out again and leaves a null hole, so that the other slots keep their numbers. Code that reads
// the array must therefore skip nulls or call compact first. Changes to the origin or to the set
// of entities are reported to the document through touch.
EntitySnapshot::const_iterator EntitySnapshot::begin() const
{
    const Entity *const *b = m_entities.data();
    return {b, b + m_entities.size()};
}

EntitySnapshot::const_iterator EntitySnapshot::end() const
{
    const Entity *const *e = m_entities.data() + m_entities.size();
    return {e, e};
}

Block::Block(const QString &name, Document *document)
    : m_name(name)
    , m_document(document)
{}

// Frees just the entities still in the block: detach has nulled the slots of the erased ones and
// passed those to the document. Deleting a null slot does nothing.
Block::~Block()
{
    for (Entity *e : m_slots)
        delete e;
}

void Block::setOrigin(Point3 p)
{
    checkPoint(p, "块基点");
    m_origin = p;
    m_document->touch();
}

int Block::count() const
{
    return int(m_slots.size() - m_holes);
}

// Closes the holes and renumbers the survivors, keeping their order: slots A, null, C become A, C,
// and C's m_slot goes from 2 to 1. Without the renumbering detach would look for C in the wrong
// slot. It changes how the entities are stored but not which ones there are, so const readers may
// call it.
void Block::compact() const
{
    if (m_holes == 0)
        return;
    std::erase(m_slots, nullptr);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->m_slot = std::uint32_t(i);
    m_holes = 0;
}

Entity *Block::item(int index) const
{
    // Once the holes are gone, the index among live entities is also the slot number, so the
    // lookup is direct.
    compact();
    if (index < 0 || index >= int(m_slots.size()))
        throw CadError(QStringLiteral("%1 中没有第 %2 个对象").arg(m_name).arg(index));
    return m_slots[size_t(index)];
}

EntitySnapshot Block::entities() const
{
    // The caller gets its own list of pointers, so appending, erasing or compacting during a loop
    // over it does not disturb the loop. Entities added meanwhile are not in it.
    std::vector<Entity *> copy;
    copy.reserve(m_slots.size() - m_holes);
    for (Entity *e : m_slots)
        if (e)
            copy.push_back(e);
    return EntitySnapshot(std::move(copy));
}

Entity *Block::append(std::unique_ptr<Entity> entity)
{
    if (!entity)
        throw CadError(QStringLiteral("空对象不能加入 %1").arg(m_name));
    m_document->checkOpen();
    // Slot numbers are stored in 32 bits. The size tested includes holes, as a new entity goes
    // behind them.
    if (m_slots.size() >= std::size_t(std::numeric_limits<std::uint32_t>::max()))
        throw CadError(QStringLiteral("%1 中的对象太多").arg(m_name));
    Entity *e = entity.release();
    e->m_owner = this;
    e->m_id = m_document->takeId();
    e->m_erased = false;
    // A layer set before the call is kept; the active layer is just the default.
    if (!e->m_layer)
        e->m_layer = &m_document->activeLayer();
    e->m_slot = std::uint32_t(m_slots.size());
    m_slots.push_back(e);
    m_document->touch();
    return e;
}

// Takes the entity out without shifting the others, so erasing costs the same wherever it sits.
// The block gives up ownership here: the document receives the entity through keepErased.
void Block::detach(Entity *entity)
{
    const std::size_t slot = entity->m_slot;
    // The slot is cleared only if it really holds this entity, so m_holes matches the number of
    // nulls.
    if (slot < m_slots.size() && m_slots[slot] == entity) {
        m_slots[slot] = nullptr;
        ++m_holes;
    }
    entity->m_erased = true;
    m_document->touch();
    m_document->keepErased(std::unique_ptr<Entity>(entity));
    // Compacting walks the whole array, so it waits until there are more than 4096 holes and they
    // fill more than half of it. With 10000 slots it runs at hole 5001, and 4999 entities remain.
    if (m_holes > 4096 && m_holes * 2 > m_slots.size())
        compact();
}

Line *Block::addLine(const Point3 &start, const Point3 &end)
{
    checkPoint(start, "直线起点");
    checkPoint(end, "直线终点");
    return add(std::make_unique<Line>(start, end));
}

Polyline *Block::addPolyline(const QList<Point3> &points)
{
    if (points.size() < 2)
        throw CadError(QStringLiteral("多段线至少需要两个顶点，实际 %1 个").arg(points.size()));
    std::vector<PolylineVertex> vertices;
    vertices.reserve(size_t(points.size()));
    for (const Point3 &p : points) {
        checkPoint(p, "多段线顶点");
        vertices.push_back({p.x, p.y, 0.0});
    }
    auto pl = std::make_unique<Polyline>();
    pl->setVertices(std::move(vertices));
    // The polyline is flat: its height is the first point's z, and the z of later points is not
    // kept.
    pl->setElevation(points.front().z);
    return add(std::move(pl));
}

// Reads the numbers as x, y, z triples, so six of them make two vertices. An empty list passes the
// test for multiples of 3 and is refused by the overload below for having too few points.
Polyline *Block::addPolyline(const QList<double> &xyz)
{
    if (xyz.size() % 3 != 0)
        throw CadError(QStringLiteral("多段线坐标个数必须是 3 的倍数，实际 %1 个").arg(xyz.size()));
    QList<Point3> points;
    points.reserve(xyz.size() / 3);
    for (qsizetype i = 0; i + 2 < xyz.size(); i += 3)
        points.append({xyz[i], xyz[i + 1], xyz[i + 2]});
    return addPolyline(points);
}

Polyline *Block::addLightWeightPolyline(const QList<double> &xy)
{
    if (xy.size() % 2 != 0)
        throw CadError(QStringLiteral("多段线坐标个数必须是 2 的倍数，实际 %1 个").arg(xy.size()));
    QList<Point3> points;
    for (qsizetype i = 0; i + 1 < xy.size(); i += 2)
        points.append({xy[i], xy[i + 1], 0.0});
    return addPolyline(points);
}

Arc *Block::addArc(const Point3 &center, double radius, double startAngle, double endAngle)
{
    checkPoint(center, "圆弧圆心");
    checkPositive(radius, "圆弧半径");
    checkFinite(startAngle, "圆弧起始角");
    checkFinite(endAngle, "圆弧终止角");
    return add(std::make_unique<Arc>(center, radius, startAngle, endAngle));
}

Circle *Block::addCircle(const Point3 &center, double radius)
{
    checkPoint(center, "圆心");
    checkPositive(radius, "圆的半径");
    return add(std::make_unique<Circle>(center, radius));
}

Ellipse *Block::addEllipse(const Point3 &center, const Point3 &majorAxis, double radiusRatio)
{
    checkPoint(center, "椭圆中心");
    checkPoint(majorAxis, "椭圆长轴");
    if (!(length2(majorAxis) > 0.0))
        throw CadError(QStringLiteral("椭圆长轴长度为零"));
    // A ratio of 1, with both axes equal, is allowed. The larger axis must be given as the major
    // one, since a ratio above 1 is refused.
    if (!std::isfinite(radiusRatio) || !(radiusRatio > 0.0) || radiusRatio > 1.0)
        throw CadError(QStringLiteral("椭圆短长轴之比必须在 (0, 1] 内: %1").arg(radiusRatio));
    return add(
        std::make_unique<Ellipse>(center, Point3{majorAxis.x, majorAxis.y, 0.0}, radiusRatio));
}

Text *Block::addText(const QString &text, const Point3 &insertion, double height)
{
    checkPoint(insertion, "文字插入点");
    checkPositive(height, "文字高度");
    auto t = std::make_unique<Text>(insertion, text);
    t->m_height = height;
    // The style is the one active now; activating another later leaves this text's pointer as it
    // is.
    t->m_style = &m_document->activeTextStyle();
    return add(std::move(t));
}

MText *Block::addMText(const Point3 &insertion, double width, const QString &text)
{
    checkPoint(insertion, "多行文字插入点");
    // Zero is a valid width here, unlike the height of a single-line text.
    if (!std::isfinite(width) || width < 0.0)
        throw CadError(QStringLiteral("多行文字宽度无效: %1").arg(width));
    auto t = std::make_unique<MText>(insertion, width, text);
    t->m_style = &m_document->activeTextStyle();
    return add(std::move(t));
}

AlignedDimension *Block::addDimAligned(const Point3 &p1, const Point3 &p2,
                                       const Point3 &textPosition)
{
    checkPoint(p1, "标注第一点");
    checkPoint(p2, "标注第二点");
    checkPoint(textPosition, "标注文字位置");
    auto d = std::make_unique<AlignedDimension>(p1, p2, textPosition);
    d->m_style = &m_document->activeDimStyle();
    return add(std::move(d));
}

RotatedDimension *Block::addDimRotated(const Point3 &p1, const Point3 &p2,
                                       const Point3 &dimLineLocation, double rotation)
{
    checkPoint(p1, "标注第一点");
    checkPoint(p2, "标注第二点");
    checkPoint(dimLineLocation, "尺寸线位置");
    checkFinite(rotation, "标注旋转角");
    auto d = std::make_unique<RotatedDimension>(p1, p2, dimLineLocation, rotation);
    d->m_style = &m_document->activeDimStyle();
    return add(std::move(d));
}

MLeader *Block::addMLeader(const Point3 &arrowPoint, const Point3 &landingPoint)
{
    return addMLeader(QList<double>{arrowPoint.x, arrowPoint.y, arrowPoint.z, landingPoint.x,
                                    landingPoint.y, landingPoint.z});
}

MLeader *Block::addMLeader(const QList<double> &xyz)
{
    // Two points are the least, an arrow point and a landing point; nine numbers give a leader
    // with three points.
    if (xyz.size() < 6 || xyz.size() % 3 != 0)
        throw CadError(QStringLiteral("引线需要至少两个点（6 个坐标，3 的倍数），实际 %1 个坐标")
                           .arg(xyz.size()));
    std::vector<Point3> vertices;
    for (qsizetype i = 0; i + 2 < xyz.size(); i += 3) {
        const Point3 p{xyz[i], xyz[i + 1], xyz[i + 2]};
        checkPoint(p, "引线点");
        vertices.push_back(p);
    }
    auto m = std::make_unique<MLeader>(std::move(vertices));
    // The leader takes over the style's single values here and is given no pointer to the style
    // itself, unlike texts and dimensions.
    const MLeaderStyle &style = m_document->activeMLeaderStyle();
    m->m_textHeight = style.textHeight();
    m->m_arrowSize = style.arrowSize();
    m->m_dogleg = style.doglegLength();
    m->m_gap = style.landingGap();
    m->m_textStyle = style.textStyle();
    return add(std::move(m));
}

namespace {

// Whether target can be reached from `from` through block references
// (a visited set keeps shared sub-blocks from being walked twice).
bool referencesBlock(const Block *from, const Block *target)
{
    // The search starts with from itself, so a block inserted directly into itself is found in the
    // first round.
    std::vector<const Block *> stack{from};
    std::unordered_set<const Block *> seen{from};
    while (!stack.empty()) {
        const Block *b = stack.back();
        stack.pop_back();
        if (b == target)
            return true;
        for (Entity *e : b->entities())
            if (auto *ref = e->as<BlockReference>())
                if (ref->block() && seen.insert(ref->block()).second)
                    stack.push_back(ref->block());
    }
    return false;
}

} // namespace

BlockReference *Block::insertBlock(const Point3 &insertion, const QString &name, double xScale,
                                   double yScale, double zScale, double rotation, CycleCheck check)
{
    checkPoint(insertion, "块插入点");
    Block &block = m_document->blocks().item(name);
    // Negative scales pass; zero is refused because it would flatten the block.
    for (double s : {xScale, yScale, zScale})
        if (!std::isfinite(s) || s == 0.0)
            throw CadError(QStringLiteral("块 %1 的插入比例无效: %2").arg(name).arg(s));
    checkFinite(rotation, "块旋转角");
    // If A already contains B, inserting A into B is refused, since the search from A reaches B.
    // Without this, anything that follows references down would never end. A caller that passes
    // another CycleCheck value skips the search and must rule out cycles itself.
    if (check == CycleCheck::Now && !m_modelSpace && referencesBlock(&block, this))
        throw CadError(QStringLiteral("块 %1 不能插入自身（循环引用）: %2").arg(m_name, name));
    auto ref = std::make_unique<BlockReference>(&block, insertion, xScale, yScale, zScale,
                                                normalizeAngle(rotation));
    return add(std::move(ref));
}

Extents Block::extents() const
{
    // The scope object needs a name: an unnamed one would be destroyed before the loop starts.
    const BlockExtentsScope shared; // each block's box worked out once
    // A block without live entities returns this box as it was constructed.
    Extents ext;
    for (const Entity *e : m_slots)
        if (e)
            ext.add(e->extents());
    return ext;
}

} // namespace kolmira::cad
