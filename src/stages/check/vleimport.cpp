// SPDX-License-Identifier: GPL-3.0-or-later
#include "vleimport.h"

#include <QStringList>

#include <cmath>

namespace kolmira::stages {

namespace {

using ooxml::CellValue;

// Turns a sheet into the x and y rows of the table in separate steps. TypedSheet settles one
// number type per column, readMatrix copies cells up to the first gap, validate_data_matrix checks
// the shape, and importRows drops the header and, for the vertical arrangement, transposes.
// truncationNote looks at the grid again on its own to tell which cells lay behind a gap, so its
// stopping rules have to stay in step with those of readMatrix.
constexpr double maxExactWhole = 9007199254740992.0; // 2^53

// The bound keeps the casts to long long exact and in range: above 2^53 neighbouring doubles are
// at least 2 apart, so an integral value there may already be rounded. 3.0 passes; 3.5, 1e20,
// infinity and NaN do not.
bool isWhole(double v)
{
    return std::isfinite(v) && std::trunc(v) == v && std::fabs(v) <= maxExactWhole;
}

VleValue ownKind(const CellValue &c)
{
    switch (c.kind) {
    case CellValue::Kind::Text:
        return c.text;
    case CellValue::Kind::Logical:
        return c.logical;
    case CellValue::Kind::Number:
        break;
    }
    if (isWhole(c.number))
        return static_cast<long long>(c.number);
    return c.number;
}

QString incompleteMessage()
{
    return QStringLiteral("数据不完整：需要x、y两列（垂直）或x、y两行（水平）");
}

} // namespace

QString get_data_arrangement(const QString &arrangement)
{
    return arrangement == arrangementVertical ? QStringLiteral("vertical")
                                              : QStringLiteral("horizontal");
}

// Summarises each column in one pass over the filled cells. The grid is held by reference and must
// outlive this object.
TypedSheet::TypedSheet(const ooxml::SheetGrid &grid)
    : m_grid(grid)
{
    struct Summary
    {
        qsizetype cells = 0;
        bool textOrLogical = false;
        bool allWhole = true;
    };
    // One extra element, so that the 1-based column numbers index directly; element 0 stays
    // unused.
    std::vector<Summary> columns(std::size_t(grid.columnCount()) + 1);
    for (qsizetype i = 0; i < grid.cellCount(); ++i) {
        const ooxml::SheetCell c = grid.cell(i);
        Summary &s = columns[std::size_t(c.column)];
        ++s.cells;
        if (c.value.kind != CellValue::Kind::Number)
            s.textOrLogical = true;
        else if (!isWhole(c.value.number))
            s.allWhole = false;
    }
    m_kinds.reserve(columns.size());
    for (const Summary &s : columns) {
        if (s.textOrLogical)
            m_kinds.push_back(ColumnKind::Own);
        else if (s.allWhole && s.cells == grid.rowCount())
            m_kinds.push_back(ColumnKind::Integers);
        else
            m_kinds.push_back(ColumnKind::Doubles);
    }
}

std::optional<VleValue> TypedSheet::value(int row, int column) const
{
    const std::optional<CellValue> c = m_grid.value(row, column);
    if (!c)
        return std::nullopt;
    // Reached only for a filled cell, so the column is one the constructor has classified.
    switch (m_kinds[std::size_t(column)]) {
    case ColumnKind::Own:
        return ownKind(*c);
    // The cast is exact, as the constructor found every value of this column whole.
    case ColumnKind::Integers:
        return static_cast<long long>(c->number);
    case ColumnKind::Doubles:
        break;
    }
    return c->number;
}

VleMatrix readMatrix(const ooxml::SheetGrid &grid, const QString &arrangement)
{
    const TypedSheet sheet(grid);
    // The row's values from column A up to its first empty cell, at most
    // `width` of them.
    auto readRow = [&](int r, int width) {
        std::vector<VleValue> row;
        for (int c = 1; c <= width; ++c) {
            std::optional<VleValue> v = sheet.value(r, c);
            // Stopping at the gap, not skipping it, keeps later values from sliding into the wrong
            // column.
            if (!v)
                break;
            row.push_back(std::move(*v));
        }
        return row;
    };
    const bool vertical = arrangement == arrangementVertical;
    if (!vertical && arrangement != arrangementHorizontal)
        return {};
    // "垂直": every row, columns A and B; "水平": rows 1 and 2, every column.
    const int rows = vertical ? sheet.rowCount() : qMin(2, sheet.rowCount());
    const int width = vertical ? qMin(2, sheet.columnCount()) : sheet.columnCount();
    VleMatrix matrix;
    for (int r = 1; r <= rows; ++r) {
        std::vector<VleValue> row = readRow(r, width);
        // In the horizontal arrangement an empty A1 therefore ends the reading before row 2 as
        // well.
        if (row.empty()) // an empty A cell ends the data
            break;
        matrix.push_back(std::move(row));
    }
    return matrix;
}

std::optional<QString> validate_data_matrix(const VleMatrix &matrix)
{
    // Tested first, since front() below needs a row.
    if (matrix.empty())
        return vleNoDataMessage;
    if (matrix.size() < 2)
        return QStringLiteral("数据行数不足，至少需要2行数据");
    const std::size_t first = matrix.front().size();
    // Reports the first row that differs, counted from 1: lengths 2, 2, 1 name row 3.
    for (std::size_t i = 0; i < matrix.size(); ++i)
        if (matrix[i].size() != first)
            return QStringLiteral("第%1行的列数与其他行不一致").arg(i + 1);
    return std::nullopt;
}

std::optional<VleMatrix> importRows(const VleMatrix &matrix, const QString &arrangement,
                                    QString *error)
{
    VleMatrix rows;
    // Transposes: a header followed by (0.1, 0.2) and (0.3, 0.5) gives x = 0.1, 0.3 and y = 0.2,
    // 0.5. The first data row sets the number of output rows.
    if (arrangement == arrangementVertical && matrix.size() >= 2) {
        // Drop the header row; one row per column of the sheet.
        rows.resize(matrix[1].size());
        for (std::size_t r = 1; r < matrix.size(); ++r)
            for (std::size_t k = 0; k < matrix[r].size() && k < rows.size(); ++k)
                rows[k].push_back(matrix[r][k]);
    } else if (arrangement == arrangementHorizontal && !matrix.empty()) {
        // A sheet holding only its header column has no points.
        if (matrix.front().size() < 2) {
            *error = vleNoDataMessage;
            return std::nullopt;
        }
        // Skipping one value needs a non-empty row, which readMatrix ensures by ending at an empty
        // one.
        for (const std::vector<VleValue> &row : matrix)
            rows.emplace_back(row.begin() + 1, row.end());
    }
    // Also catches an unknown arrangement, which leaves rows empty. The row count is tested first
    // so that rows[0] and rows[1] exist.
    if (rows.size() != 2 || rows[0].empty() || rows[1].size() != rows[0].size()) {
        *error = incompleteMessage();
        return std::nullopt;
    }
    if (rows[0].size() > std::size_t(maxVlePoints)) {
        *error = QStringLiteral("数据点过多：最多%1个").arg(maxVlePoints);
        return std::nullopt;
    }
    return rows;
}

QString truncationNote(const ooxml::SheetGrid &grid, const QString &arrangement)
{
    QStringList notes;
    if (arrangement == arrangementVertical) {
        int stop = 1;
        while (stop <= grid.rowCount() && grid.value(stop, 1))
            ++stop;
        const int width = qMin(2, grid.columnCount());
        // Goes backwards from the last cell and gives up at the first one above the gap, which
        // relies on the grid listing its cells by rising row. A filled B cell beside the empty A
        // cell counts as left out too.
        for (qsizetype i = grid.cellCount() - 1; i >= 0; --i) {
            const ooxml::SheetCell c = grid.cell(i);
            if (c.row < stop)
                break;
            if (c.column <= width) {
                notes << QStringLiteral("第%1行A列为空，以下各行未导入").arg(stop);
                break;
            }
        }
    } else if (arrangement == arrangementHorizontal) {
        // With A1, B1 and D1 filled, gap stops at 3 and D1 triggers a note naming column C. A row
        // without a gap skips the inner loop, and each row adds at most one note.
        for (int r = 1; r <= qMin(2, grid.rowCount()); ++r) {
            int gap = 1;
            while (gap <= grid.columnCount() && grid.value(r, gap))
                ++gap;
            for (int c = gap + 1; c <= grid.columnCount(); ++c) {
                if (grid.value(r, c)) {
                    notes << QStringLiteral("第%1行%2列为空，其右侧的单元格未导入")
                                 .arg(r)
                                 .arg(ooxml::columnName(gap));
                    break;
                }
            }
        }
    }
    return notes.join(u'\n');
}

} // namespace kolmira::stages
