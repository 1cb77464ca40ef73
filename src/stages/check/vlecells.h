// SPDX-License-Identifier: GPL-3.0-or-later
// Values on their way into the graphical page's VLE table, and the one rule
// that turns each into its cell text.
#pragma once

#include <QString>

#include <utility>
#include <variant>
#include <vector>

namespace kolmira::stages {

// A double, a whole number, a text or a logical value.
using VleValue = std::variant<double, long long, QString, bool>;
// Rows of values: as read from a workbook, or row 0 the x and row 1 the y
// values once brought into the table's form.
using VleMatrix = std::vector<std::vector<VleValue>>;

// A double as its shortest round-trip text, ".0" after a whole value and in
// exponent form below 1e-4 and from 1e16 ("0.0", "0.8943", "1e-05", "1e+20");
// a whole number as its digits; a text unchanged; a logical "True" or "False".
QString vleCellText(const VleValue &value);

// The points of a built-in system as the two rows of the table.
VleMatrix vleRows(const std::vector<std::pair<double, double>> &points);

} // namespace kolmira::stages
