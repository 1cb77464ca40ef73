// SPDX-License-Identifier: GPL-3.0-or-later
// Writing points into the graphical page's VLE table.
//
// The table's cells are replaced (its headers stay), it is sized to the rows
// and the points, and every value goes in as a plain text item in one pass;
// every column then sizes itself to its contents. The page's own hook on
// itemChanged appends one empty column after the last point while the points
// go in, so n points leave n + 1 columns.
#pragma once

#include "stages/check/vlecells.h"

class QTableWidget;

namespace kolmira::stages {

void writeVleTable(QTableWidget *table, const VleMatrix &rows);

} // namespace kolmira::stages
