// SPDX-License-Identifier: GPL-3.0-or-later
// A uniform grid over a fixed set of axis-aligned boxes, for asking many
// times which of them meet a given box: the search for a free place of a
// label asks it for every place it tries, against every text, line and circle
// near the label. A query reports each box that meets it once, whatever the
// number of cells both share, so that counts over the answer are the counts
// over the whole set.
#pragma once

#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace kolmira::cad {

class BoxGrid
{
public:
    BoxGrid() = default;
    // A grid over region (the boxes' own extents when region is empty), in
    // square cells of about cellSize, at most maxCellsPerSide to a side.
    // Boxes reaching out of the region fall into its border cells. An empty
    // box stands for an item of unknown place: every query reports it.
    BoxGrid(std::vector<Extents> boxes, double cellSize, Extents region = {});

    static constexpr int maxCellsPerSide = 256;

    int size() const { return m_count; }

    // A box as the grid holds it: its corners.
    struct Box
    {
        double x0, y0, x1, y1;
    };

    // Calls visit(index) once for every box that meets query (touching
    // counts; z is ignored) and for every empty box, in no particular order,
    // until visit returns false. An empty query meets no box.
    template<typename Visit>
    void query(const Extents &query, Visit &&visit) const
    {
        queryBoxes(query, [&visit](int index, const Box *) { return visit(index); });
    }

    // The same with the box itself, null for an empty one: a caller that
    // asks about a shape thinner than the query's bounds (a long slanting
    // line) tests the boxes against it before it looks at the items.
    template<typename Visit>
    void queryBoxes(const Extents &query, Visit &&visit) const
    {
        scan(query, nullptr, visit);
    }

    // As queryBoxes(Extents(a, b), visit), looking only in the cells along
    // the segment a–b: every box the segment meets is reported, once, and
    // only boxes that meet its bounds. A long slanting line's bounds take in
    // many cells it passes wide of.
    template<typename Visit>
    void querySegment(Point3 a, Point3 b, Visit &&visit) const
    {
        const Segment segment{a, b};
        scan(Extents(a, b), a.isFinite() && b.isFinite() ? &segment : nullptr, visit);
    }

private:
    // Each with its box's corners, which a query reads where it reads the
    // item rather than from a list of the boxes.
    struct Item
    {
        Box box;
        int index;
        int column, row; // of the box's lower left cell
        int lastColumn;  // and of its right one
    };
    struct Segment
    {
        Point3 a, b;
    };

    // The cells of each row the query's cells hold, or, with a segment, of
    // those the cells the segment passes through, a cell more to either
    // side (room for any rounding).
    std::pair<int, int> columnsAlong(const Segment &s, int y, int y0, int y1, int x0, int x1) const
    {
        // The row's band, a quarter cell wider each way: a point the row
        // holds lies in it whatever the rounding of row().
        const double margin = m_cell / 4;
        const double lo = y == y0 ? -std::numeric_limits<double>::infinity()
                                  : m_origin.y + y * m_cell - margin;
        const double hi = y == y1 ? std::numeric_limits<double>::infinity()
                                  : m_origin.y + (y + 1) * m_cell + margin;
        const double dy = s.b.y - s.a.y;
        const auto xAt = [&](double v) {
            const double t = std::clamp((v - s.a.y) / dy, 0.0, 1.0);
            return s.a.x + t * (s.b.x - s.a.x);
        };
        const double u = xAt(lo), w = xAt(hi);
        // A segment too long for its points to be worked out: the whole row.
        if (!std::isfinite(u) || !std::isfinite(w))
            return {x0, x1};
        return {std::clamp(column(std::min(u, w)) - 1, x0, x1),
                std::clamp(column(std::max(u, w)) + 1, x0, x1)};
    }

    template<typename Visit>
    void scan(const Extents &query, const Segment *segment, Visit &visit) const
    {
        for (int i : m_unplaced)
            if (!visit(i, static_cast<const Box *>(nullptr)))
                return;
        if (query.isEmpty() || m_items.empty())
            return;
        const Point3 lo = query.min();
        const Point3 hi = query.max();
        const int x0 = column(lo.x), x1 = column(hi.x);
        const int y0 = row(lo.y), y1 = row(hi.y);
        // Within one row or one column the segment's cells are the query's.
        if (x0 == x1 || y0 == y1)
            segment = nullptr;
        // The row before's cells: along a segment, the rows whose cells
        // meet a box's come one after another.
        int before0 = 0, before1 = -1;
        for (int y = y0; y <= y1; ++y) {
            const auto [from, to] = segment ? columnsAlong(*segment, y, y0, y1, x0, x1)
                                            : std::pair{x0, x1};
            for (int x = from; x <= to; ++x) {
                const int cell = y * m_columns + x;
                for (int k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                    const Item &item = m_items[k];
                    // Reported in one cell only: the first the query looks
                    // in of those that hold it, by row, then by column.
                    if (x != std::max(item.column, from))
                        continue;
                    if (y != std::max(item.row, y0)
                        && (segment == nullptr
                            || (before0 <= item.lastColumn && item.column <= before1)))
                        continue;
                    const Box &b = item.box;
                    if (b.x0 <= hi.x && lo.x <= b.x1 && b.y0 <= hi.y && lo.y <= b.y1
                        && !visit(item.index, &b))
                        return;
                }
            }
            before0 = from;
            before1 = to;
        }
    }

    int column(double x) const { return cellOf(x, m_origin.x, m_columns); }
    int row(double y) const { return cellOf(y, m_origin.y, m_rows); }
    // Any rounding will do, as long as it never decreases and building and
    // querying use the same.
    int cellOf(double v, double origin, int count) const
    {
        const double t = (v - origin) * m_perCell;
        if (!(t >= 1.0))
            return 0;
        if (t >= count - 1)
            return count - 1;
        return static_cast<int>(t);
    }

    int m_count = 0;
    std::vector<int> m_unplaced;
    std::vector<int> m_cellStart; // cell c holds m_items[m_cellStart[c] .. m_cellStart[c + 1])
    std::vector<Item> m_items;
    Point3 m_origin;
    double m_cell = 1.0;
    double m_perCell = 1.0;
    int m_columns = 1, m_rows = 1;
};

} // namespace kolmira::cad
