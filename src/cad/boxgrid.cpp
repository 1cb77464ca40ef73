// SPDX-License-Identifier: GPL-3.0-or-later
#include "boxgrid.h"

#include <cmath>

namespace kolmira::cad {

BoxGrid::BoxGrid(std::vector<Extents> boxes, double cellSize, Extents region)
    : m_count(static_cast<int>(boxes.size()))
{
    if (region.isEmpty())
        for (const Extents &b : boxes)
            region.add(b);
    // With no placed box at all the region becomes a single point, so that min() below has
    // something to answer.
    if (region.isEmpty())
        region.add(Point3{});
    m_origin = region.min();
    // A cell too small for the region (or not a size at all) gives way to
    // the largest grid allowed.
    const double side = std::max(region.width(), region.height());
    const double smallest = side / maxCellsPerSide;
    // For a side of 1000 the smallest cell is 3.90625: a cellSize of 1 gives way to it, a cellSize
    // of 25 is kept.
    m_cell = std::isfinite(cellSize) && cellSize > smallest ? cellSize : smallest;
    // A region of one point without a usable cellSize ends here with 0, which would make m_perCell
    // infinite.
    if (!(m_cell > 0.0) || !std::isfinite(m_cell))
        m_cell = 1.0;
    m_perCell = 1.0 / m_cell;
    const auto cells = [this](double length) {
        const double n = std::ceil(length / m_cell);
        // A flat region still gets one cell, and the cap catches a quotient rounded up past the
        // limit.
        return n >= 1.0 ? std::min(static_cast<int>(n), maxCellsPerSide) : 1;
    };
    m_columns = cells(region.width());
    m_rows = cells(region.height());

    // Counted first, then filled: one array for all cells.
    m_cellStart.assign(static_cast<std::size_t>(m_columns) * m_rows + 1, 0);
    const auto eachCell = [this](const Extents &b, auto &&f) {
        const int x0 = column(b.min().x), x1 = column(b.max().x);
        const int y0 = row(b.min().y), y1 = row(b.max().y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                f(y * m_columns + x);
    };
    for (int i = 0; i < size(); ++i) {
        const Extents &b = boxes[static_cast<std::size_t>(i)];
        // Counts go one place to the right, so that the running sum below turns them into start
        // positions: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
        if (b.isEmpty())
            m_unplaced.push_back(i);
        else
            eachCell(b, [this](int cell) { ++m_cellStart[static_cast<std::size_t>(cell) + 1]; });
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_items.resize(static_cast<std::size_t>(m_cellStart.back()));
    // The next free place of each cell. It is a copy, because m_cellStart must keep the starts for
    // the queries.
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (int i = 0; i < size(); ++i) {
        const Extents &b = boxes[static_cast<std::size_t>(i)];
        if (b.isEmpty())
            continue;
        const Item item{.box = {b.min().x, b.min().y, b.max().x, b.max().y},
                        .index = i,
                        .column = column(b.min().x),
                        .row = row(b.min().y),
                        .lastColumn = column(b.max().x)};
        eachCell(b, [&](int cell) { m_items[static_cast<std::size_t>(fill[cell]++)] = item; });
    }
}

} // namespace kolmira::cad
