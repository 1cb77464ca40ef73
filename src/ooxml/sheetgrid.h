// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of one worksheet, as the workbook stores them.
//
// Rows and columns count from 1 (row 1, column 1 is A1). Only cells holding
// a value are kept, in row and then column order, so a sheet whose one cell
// is XFD1048576 costs one cell. What a cell holds is taken as the workbook
// says: a number (no date or time is recognised), a text (shared or inline),
// or a logical value. Empty cells, empty texts, error values and formulas
// without a saved result are missing.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kolmira::ooxml {

struct CellValue
{
    enum class Kind { Number, Text, Logical };
    Kind kind = Kind::Number;
    double number = 0;    // for Number
    bool logical = false; // for Logical
    QString text;         // for Text

    friend bool operator==(const CellValue &, const CellValue &) = default;
};

struct SheetCell
{
    int row = 0;
    int column = 0;
    CellValue value;
};

// The column's letters: 1 gives "A", 27 "AA", 16384 "XFD".
QString columnName(int column);

class SheetGrid
{
public:
    // The last row and the last column holding a cell; 0 for an empty sheet.
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }

    // The value at that position, or nothing when the cell is missing.
    std::optional<CellValue> value(int row, int column) const;

    // Every cell that holds a value, in row and then column order.
    qsizetype cellCount() const { return qsizetype(m_cells.size()); }
    SheetCell cell(qsizetype index) const;

private:
    friend class SheetBuilder;

    // Texts live apart from the cells so that a cell stays 16 bytes: the
    // reader may keep two million of them.
    struct Stored
    {
        quint32 row;
        quint16 column;
        quint8 kind; // CellValue::Kind, or a shared-string cell until resolved
        bool logical;
        union {
            double number;
            quint32 text; // index into m_texts, or the shared string's index
        };
    };

    CellValue valueOf(const Stored &s) const;

    std::vector<Stored> m_cells;
    std::vector<QString> m_texts;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace kolmira::ooxml
