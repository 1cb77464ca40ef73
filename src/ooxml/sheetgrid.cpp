// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetbuilder.h"

#include <algorithm>

namespace kolmira::ooxml {

namespace {

constexpr quint8 sharedKind = 3;

bool before(quint32 rowA, quint16 colA, quint32 rowB, quint16 colB)
{
    return rowA != rowB ? rowA < rowB : colA < colB;
}

} // namespace

QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

CellValue SheetGrid::valueOf(const Stored &s) const
{
    CellValue v;
    v.kind = CellValue::Kind(s.kind);
    switch (v.kind) {
    case CellValue::Kind::Number:
        v.number = s.number;
        break;
    case CellValue::Kind::Logical:
        v.logical = s.logical;
        break;
    case CellValue::Kind::Text:
        v.text = m_texts[s.text];
        break;
    }
    return v;
}

std::optional<CellValue> SheetGrid::value(int row, int column) const
{
    if (row < 1 || column < 1 || row > m_rows || column > m_columns)
        return std::nullopt;
    const auto r = quint32(row);
    const auto c = quint16(column);
    const auto it = std::partition_point(m_cells.begin(), m_cells.end(), [&](const Stored &s) {
        return before(s.row, s.column, r, c);
    });
    if (it == m_cells.end() || it->row != r || it->column != c)
        return std::nullopt;
    return valueOf(*it);
}

SheetCell SheetGrid::cell(qsizetype index) const
{
    const Stored &s = m_cells.at(std::size_t(index));
    return {int(s.row), int(s.column), valueOf(s)};
}

bool SheetBuilder::add(int row, int column, quint8 kind)
{
    if (qsizetype(m_grid.m_cells.size()) >= maxCells)
        return false;
    SheetGrid::Stored s;
    s.row = quint32(row);
    s.column = quint16(column);
    s.kind = kind;
    s.logical = false;
    s.number = 0;
    m_grid.m_cells.push_back(s);
    return true;
}

bool SheetBuilder::addNumber(int row, int column, double value)
{
    if (!add(row, column, quint8(CellValue::Kind::Number)))
        return false;
    m_grid.m_cells.back().number = value;
    return true;
}

bool SheetBuilder::addLogical(int row, int column, bool value)
{
    if (!add(row, column, quint8(CellValue::Kind::Logical)))
        return false;
    m_grid.m_cells.back().logical = value;
    return true;
}

bool SheetBuilder::addText(int row, int column, QString text)
{
    if (!add(row, column, quint8(CellValue::Kind::Text)))
        return false;
    m_grid.m_cells.back().text = quint32(m_grid.m_texts.size());
    m_grid.m_texts.push_back(std::move(text));
    return true;
}

bool SheetBuilder::addShared(int row, int column, quint32 index)
{
    if (!add(row, column, sharedKind))
        return false;
    m_grid.m_cells.back().text = index;
    return true;
}

std::vector<quint32> SheetBuilder::sharedIndices() const
{
    std::vector<quint32> indices;
    for (const SheetGrid::Stored &s : m_grid.m_cells)
        if (s.kind == sharedKind)
            indices.push_back(s.text);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

std::optional<QString> SheetBuilder::resolveShared(std::vector<QString> texts, quint64 tableSize)
{
    const std::vector<quint32> wanted = sharedIndices();
    const auto base = quint32(m_grid.m_texts.size());
    for (SheetGrid::Stored &s : m_grid.m_cells) {
        if (s.kind != sharedKind)
            continue;
        const auto at = std::lower_bound(wanted.begin(), wanted.end(), s.text);
        const auto position = std::size_t(at - wanted.begin());
        if (s.text >= tableSize || position >= texts.size())
            return QStringLiteral("工作簿已损坏：单元格%1%2引用的共享字符串（序号%3）不存在")
                .arg(columnName(s.column))
                .arg(s.row)
                .arg(s.text);
        s.kind = quint8(CellValue::Kind::Text);
        s.text = base + quint32(position);
    }
    m_grid.m_texts.insert(m_grid.m_texts.end(), std::make_move_iterator(texts.begin()),
                          std::make_move_iterator(texts.end()));
    return std::nullopt;
}

SheetGrid SheetBuilder::finish()
{
    auto &cells = m_grid.m_cells;
    std::stable_sort(cells.begin(), cells.end(),
                     [](const SheetGrid::Stored &a, const SheetGrid::Stored &b) {
                         return before(a.row, a.column, b.row, b.column);
                     });
    // Of a position given twice the later cell stands; an empty text is no
    // value at all.
    std::vector<SheetGrid::Stored> kept;
    kept.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row
            && cells[i + 1].column == cells[i].column)
            continue;
        if (cells[i].kind == quint8(CellValue::Kind::Text)
            && m_grid.m_texts[cells[i].text].isEmpty())
            continue;
        kept.push_back(cells[i]);
    }
    cells = std::move(kept);
    m_grid.m_rows = 0;
    m_grid.m_columns = 0;
    for (const SheetGrid::Stored &s : cells) {
        m_grid.m_rows = qMax(m_grid.m_rows, int(s.row));
        m_grid.m_columns = qMax(m_grid.m_columns, int(s.column));
    }
    return std::move(m_grid);
}

} // namespace kolmira::ooxml
