// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks: model space and block definitions. A block holds entities in
// insertion order and makes them (add…() returns the new entity, owned by the
// document). Every add…() checks its numbers: a non-finite coordinate, a zero
// radius and the like throw CadError and add nothing.
#pragma once

#include "entity.h"
#include "tables.h"

#include <QList>
#include <QString>

#include <vector>

namespace kolmira::cad {

class Document;

// How deep references may nest (a reference inside a block inside a block …):
// deeper than any drawing, so a file that nests further is damaged. The
// reader refuses such a file; measuring stops there.
constexpr int MaxBlockNesting = 256;

// A copy of a block's entity list taken at one moment. Iterating it visits
// those entities in order and skips any that were erased since, so a loop may
// explode, add and erase freely; entities added meanwhile are not visited.
class EntitySnapshot
{
public:
    EntitySnapshot() = default;
    explicit EntitySnapshot(std::vector<Entity *> entities)
        : m_entities(std::move(entities))
    {}

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entity *;
        using difference_type = std::ptrdiff_t;
        using pointer = Entity *const *;
        using reference = Entity *;

        const_iterator(const Entity *const *pos, const Entity *const *end)
            : m_pos(pos)
            , m_end(end)
        {
            skip();
        }
        Entity *operator*() const { return const_cast<Entity *>(*m_pos); }
        const_iterator &operator++()
        {
            ++m_pos;
            skip();
            return *this;
        }
        const_iterator operator++(int)
        {
            auto old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator &o) const { return m_pos == o.m_pos; }
        bool operator!=(const const_iterator &o) const { return m_pos != o.m_pos; }

    private:
        void skip()
        {
            while (m_pos != m_end && (*m_pos)->isErased())
                ++m_pos;
        }
        const Entity *const *m_pos;
        const Entity *const *m_end;
    };

    const_iterator begin() const;
    const_iterator end() const;
    // The number taken, erased ones included.
    int size() const { return int(m_entities.size()); }

private:
    std::vector<Entity *> m_entities;
};

class Block
{
public:
    Block(const QString &name, Document *document);
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    ~Block();

    const QString &name() const { return m_name; }
    Document *document() const { return m_document; }
    bool isModelSpace() const { return m_modelSpace; }
    // The base point: block coordinates that land on a reference's insertion point.
    Point3 origin() const { return m_origin; }
    void setOrigin(Point3 p);

    // Entities in insertion order.
    int count() const;
    Entity *item(int index) const; // CadError when out of range
    EntitySnapshot entities() const;

    Line *addLine(const Point3 &start, const Point3 &end);
    // Flat list x0, y0, z0, x1, y1, z1, …: at least two vertices.
    Polyline *addPolyline(const QList<double> &xyz);
    Polyline *addPolyline(const QList<Point3> &points);
    Polyline *addLightWeightPolyline(const QList<double> &xy);
    // Angles in radians, counter-clockwise; a start above the end wraps through 0.
    Arc *addArc(const Point3 &center, double radius, double startAngle, double endAngle);
    Circle *addCircle(const Point3 &center, double radius);
    // Centre, vector to the end of the major axis, minor/major ratio in (0, 1].
    Ellipse *addEllipse(const Point3 &center, const Point3 &majorAxis, double radiusRatio);
    Text *addText(const QString &text, const Point3 &insertion, double height);
    // New multi-line texts take the active text style and height 2.5.
    MText *addMText(const Point3 &insertion, double width, const QString &text);
    // Both take the document's active dimension style.
    AlignedDimension *addDimAligned(const Point3 &extLine1Point, const Point3 &extLine2Point,
                                    const Point3 &textPosition);
    RotatedDimension *addDimRotated(const Point3 &extLine1Point, const Point3 &extLine2Point,
                                    const Point3 &dimLineLocation, double rotation);
    // A call-out with the active multileader style's sizes and no text yet.
    MLeader *addMLeader(const Point3 &arrowPoint, const Point3 &landingPoint);
    // Flat list of at least two vertices (x, y, z each): the arrow first,
    // the landing point last.
    MLeader *addMLeader(const QList<double> &xyz);
    // CadError naming the block when it is not defined. Rotation in radians.
    // A reference that would make a block contain itself is refused, unless
    // the caller checks the whole block graph once afterwards (the DXF
    // reader, which may meet a reference before the block it names).
    enum class CycleCheck { Now, Deferred };
    BlockReference *insertBlock(const Point3 &insertion, const QString &name, double xScale,
                                double yScale, double zScale, double rotation,
                                CycleCheck check = CycleCheck::Now);

    Extents extents() const;

    // Takes ownership of a made entity (used by the DXF reader and explode):
    // it gets an id, and the active layer if it has none.
    Entity *append(std::unique_ptr<Entity> entity);

private:
    friend class Document;
    friend class Entity;
    void detach(Entity *entity);
    void compact() const;
    template<class T>
    T *add(std::unique_ptr<T> entity)
    {
        return static_cast<T *>(append(std::move(entity)));
    }

    QString m_name;
    Document *m_document;
    Point3 m_origin;
    bool m_modelSpace = false;
    // Owning; erased entities leave a nullptr until the next compaction.
    mutable std::vector<Entity *> m_slots;
    mutable std::size_t m_holes = 0;
};

using ModelSpace = Block;
using Blocks = SymbolTable<Block>;

} // namespace kolmira::cad
