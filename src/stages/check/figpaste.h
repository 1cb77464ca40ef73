// SPDX-License-Identifier: GPL-3.0-or-later
// What a paste into the VLE table writes: the clipboard's text split into
// lines at "\n" and cells at "\t", laid out from the current cell rightwards
// and downwards, each cell's text as it stands.
//
// A blank line writes nothing but keeps its place. Lines that would land
// below the table's two rows are not dropped unseen: when the current cell
// is in the x row and every line that holds anything is an x|y pair (two
// columns copied from a spreadsheet), the pairs go in as columns instead;
// any other such paste writes nothing and says why. So does a paste that
// would fill more than 2000 columns, or a clipboard text over 1 MiB.
#pragma once

#include <QList>
#include <QString>

namespace kolmira::stages {

inline constexpr int figMaxPasteColumns = 2000;
inline constexpr qsizetype figMaxPasteBytes = qsizetype(1) << 20;

struct FigPasteCell
{
    int row = 0;
    int column = 0;
    QString text;
};

struct FigPastePlan
{
    // The cells to write, in order: a line's cells left to right, the lines
    // top to bottom (pairs: x then y, column by column). A cell right of the
    // table's last column needs a column appended first; in this order that
    // column is always the next one.
    QList<FigPasteCell> cells;
    // Why nothing is written, for the board ("粘贴失败：…"); empty otherwise.
    QString refusal;
};

// Nothing to write for an empty text or no current cell (a negative row or
// column).
FigPastePlan planFigPaste(const QString &text, int anchorRow, int anchorColumn, int rowCount);

} // namespace kolmira::stages
