// SPDX-License-Identifier: GPL-3.0-or-later
#include "vlecells.h"

#include "common/numbertext.h"

namespace kolmira::stages {

QString vleCellText(const VleValue &value)
{
    struct Text
    {
        QString operator()(double d) const { return shortestText(d); }
        QString operator()(long long n) const { return QString::number(n); }
        QString operator()(const QString &s) const { return s; }
        // Without this overload a bool would convert equally well to double and long long, and the
        // call would be ambiguous.
        QString operator()(bool b) const
        {
            return b ? QStringLiteral("True") : QStringLiteral("False");
        }
    };
    return std::visit(Text{}, value);
}

VleMatrix vleRows(const std::vector<std::pair<double, double>> &points)
{
    // Row 0 holds the x values, row 1 the y values, one column per point; no points still gives
    // two empty rows.
    VleMatrix rows(2);
    for (const auto &[x, y] : points) {
        rows[0].emplace_back(x);
        rows[1].emplace_back(y);
    }
    return rows;
}

} // namespace kolmira::stages
