// SPDX-License-Identifier: GPL-3.0-or-later
#include "vletablewriter.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kolmira::stages {

// Replaces the table's contents with the given rows, taking the column count from the first row,
// or zero when there are none.
void writeVleTable(QTableWidget *table, const VleMatrix &rows)
{
    table->clearContents();
    table->setRowCount(int(rows.size()));
    table->setColumnCount(rows.empty() ? 0 : int(rows.front().size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            table->setItem(int(i), int(j), new QTableWidgetItem(vleCellText(rows[i][j])));
    // Asks the table for its columns, since handlers of itemChanged may have added some.
    for (int c = 0; c < table->columnCount(); ++c)
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

} // namespace kolmira::stages
