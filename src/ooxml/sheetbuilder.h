// SPDX-License-Identifier: GPL-3.0-or-later
// Collects a sheet's cells while its part is parsed; the shared strings are
// read afterwards, and only those the cells use are kept.
#pragma once

#include "sheetgrid.h"

#include <optional>

namespace kolmira::ooxml {

class SheetBuilder
{
public:
    static constexpr qsizetype maxCells = 2000000;

    // Each answers false once the sheet holds maxCells cells (the cell is
    // then not added). Positions are checked by the caller.
    bool addNumber(int row, int column, double value);
    bool addLogical(int row, int column, bool value);
    bool addText(int row, int column, QString text);
    bool addShared(int row, int column, quint32 index);

    // The shared-string indices the cells use, ascending, each once.
    std::vector<quint32> sharedIndices() const;
    // Gives the shared-string cells their texts: texts[i] belongs to
    // sharedIndices()[i]; tableSize is the number of strings in the table.
    // Nothing on success, else the first cell whose index is out of range.
    std::optional<QString> resolveShared(std::vector<QString> texts, quint64 tableSize);

    // The grid: cells in order (a position given twice keeps its last cell),
    // empty texts dropped.
    SheetGrid finish();

private:
    bool add(int row, int column, quint8 kind);

    SheetGrid m_grid;
};

} // namespace kolmira::ooxml
