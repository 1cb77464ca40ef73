// SPDX-License-Identifier: GPL-3.0-or-later
// From the first sheet of a VLE workbook to the table's x and y rows.
//
// Two arrangements: "垂直", x in column A and y in column B under a header row,
// the data ending at the first row whose A cell is empty (columns C onwards
// never read); "水平", x in row 1 and y in row 2 after a header column, each
// row ending at its first empty cell (rows 3 onwards never read). Every step
// here is a pure function of the sheet, so the import window only reads the
// file, runs these and then writes the table in one pass.
#pragma once

#include "vlecells.h"

#include "ooxml/sheetgrid.h"

#include <QString>

#include <optional>

namespace kolmira::stages {

inline const QString arrangementVertical = QStringLiteral("垂直");
inline const QString arrangementHorizontal = QStringLiteral("水平");

// "vertical" for "垂直", "horizontal" for any other text.
QString get_data_arrangement(const QString &arrangement);

// The sheet's values typed by column: a column holding any text or logical
// cell keeps each cell's own kind (a whole number an integer, a number stored
// as text a text); a column of numbers only gives integers when every value is
// whole (integral, within +-2^53) and none of the sheet's rows leaves it empty,
// else doubles throughout.
class TypedSheet
{
public:
    explicit TypedSheet(const ooxml::SheetGrid &grid);
    int rowCount() const { return m_grid.rowCount(); }
    int columnCount() const { return m_grid.columnCount(); }
    std::optional<VleValue> value(int row, int column) const;

private:
    enum class ColumnKind : unsigned char { Own, Integers, Doubles };
    const ooxml::SheetGrid &m_grid;
    std::vector<ColumnKind> m_kinds; // by column, from 1
};

// The cells of the arrangement, header included: rows of one or two values
// ("垂直") or at most two rows ("水平"); empty for another arrangement.
VleMatrix readMatrix(const ooxml::SheetGrid &grid, const QString &arrangement);

// A sheet without points. Data on a later sheet are a common cause, and the
// import reads the first sheet only: the message says so.
inline const QString vleNoDataMessage = QStringLiteral(
    "Excel文件中没有有效数据（只读取第一个工作表）");

// Nothing when the matrix as read can be imported (at least two rows, all as
// long as the first), else the message.
std::optional<QString> validate_data_matrix(const VleMatrix &matrix);

// The points, header dropped, as an x row and a y row; nothing when they are
// not exactly two rows of at least one value, with *error the message. At
// most maxVlePoints points.
inline constexpr int maxVlePoints = 2000;
std::optional<VleMatrix> importRows(const VleMatrix &matrix, const QString &arrangement,
                                    QString *error);

// Why cells of the read columns or rows were left out behind the end of the
// data ("第5行A列为空，以下各行未导入"), or an empty text.
QString truncationNote(const ooxml::SheetGrid &grid, const QString &arrangement);

} // namespace kolmira::stages
