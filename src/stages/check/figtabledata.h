// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page's VLE table as text, on its way to the equilibrium
// curve: the blank test of a cell, the cut of the blank edge columns, the
// end points of the composition range, the test for repeated texts and the
// list of (x, y) points.
//
// Everything here works on the cells' texts as the table holds them (row 0
// the liquid x, row 1 the vapour y) and never changes a text: blanks around
// a number stay until the number is read.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kolmira::stages {

// One point of the equilibrium curve, or one stage of the staircase: liquid
// and vapour mole fraction of the light component.
struct FigPoint
{
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const FigPoint &, const FigPoint &) = default;
};

// Points in the order of the table's columns, never sorted.
using EquilData = QList<FigPoint>;

// The table's texts, one list per row.
using FigTableRows = QList<QStringList>;

// Whether nothing is left of text once the white space at both ends is gone.
// White space is exactly the 29 characters of Unicode category Zs or of
// bidirectional class WS, B or S (tab to carriage return, the information
// separators U+001C to U+001F, the blank, U+0085, the no-break spaces, the
// typographic spaces and U+3000); a zero-width space is not among them.
bool isBlankCell(const QString &text);

// The rows with the blank columns at both ends cut away (a column is blank
// when its text is blank in every row); blank columns between points stay.
// Empty when no cell holds anything but blanks. A row shorter than the first
// reads as empty texts where it has none.
FigTableRows process_table_data(const FigTableRows &raw_data);

// The rows with the end points of the composition range added to both rows
// where the point is missing: (0, 0) in front and (1, 1) behind when the
// numbers among the first three cells of each row rise, (1, 1) in front and
// (0, 0) behind when they fall; unchanged when they do neither. Only rows 0
// and 1 are completed; a further row takes part in the direction test only.
FigTableRows standard_process(FigTableRows vle_data_processed);

// Whether the row, leaving out the texts equal to exclude_element, holds one
// text twice (texts compared as texts: "0.5" and "0.50" differ).
bool has_duplicates_except(const QStringList &lst, const QString &exclude_element = QString());

// One point per column whose x text (row 0) and y text (row 1) are both
// numbers, up to the length of the shorter row; empty for fewer than two rows.
EquilData convert_to_equilibrium_format(const FigTableRows &vle_data_standard);

} // namespace kolmira::stages
