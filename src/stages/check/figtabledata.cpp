// SPDX-License-Identifier: GPL-3.0-or-later
#include "figtabledata.h"

#include "common/numbertext.h"

#include <QSet>

#include <optional>

namespace kolmira::stages {

namespace {

bool isWhite(QChar c)
{
    // Every character in this list fits in one UTF-16 unit, so looking at single units is enough.
    const char16_t u = c.unicode();
    return (u >= 0x0009 && u <= 0x000d) || (u >= 0x001c && u <= 0x0020) || u == 0x0085
           || u == 0x00a0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200a) || u == 0x2028
           || u == 0x2029 || u == 0x202f || u == 0x205f || u == 0x3000;
}

QString cellAt(const QStringList &row, qsizetype column)
{
    // Lets the column loops run over rows of unequal length: a cell past the end reads as empty
    // instead of being an invalid access.
    return column < row.size() ? row.at(column) : QString();
}

bool columnHasContent(const FigTableRows &rows, qsizetype column)
{
    for (const QStringList &row : rows)
        if (!isBlankCell(cellAt(row, column)))
            return true;
    return false;
}

// The values among a row's first three cells that are numbers, in order.
QList<double> leadingNumbers(const QStringList &row)
{
    // The limit is on cells, not on numbers: a blank first cell followed by 0.1, 0.2 and 0.3
    // yields only 0.1 and 0.2.
    QList<double> values;
    for (qsizetype i = 0; i < 3 && i < row.size(); ++i) {
        if (isBlankCell(row.at(i)))
            continue;
        if (const std::optional<double> v = toNumber(row.at(i)))
            values.append(*v);
    }
    return values;
}

// Whether both rows begin (front) or end with a cell that is the number value.
bool bothAtEnd(const FigTableRows &rows, bool front, double value)
{
    // Needs at least two rows, which standard_process makes sure of. The cells are compared as
    // numbers, so "0.0" counts as 0; a 0 in x over 0.1 in y is not the end point.
    for (int r = 0; r < 2; ++r) {
        const QStringList &row = rows.at(r);
        if (row.isEmpty())
            return false;
        const std::optional<double> v = toNumber(front ? row.first() : row.last());
        if (!v || *v != value)
            return false;
    }
    return true;
}

} // namespace

bool isBlankCell(const QString &text)
{
    for (const QChar c : text)
        if (!isWhite(c))
            return false;
    return true;
}

FigTableRows process_table_data(const FigTableRows &raw_data)
{
    if (raw_data.isEmpty() || raw_data.first().isEmpty())
        return {};
    // The first row sets the width for all rows.
    const qsizetype cols = raw_data.first().size();
    qsizetype first = -1;
    for (qsizetype c = 0; c < cols && first < 0; ++c)
        if (columnHasContent(raw_data, c))
            first = c;
    if (first < 0)
        return {};
    // Starting from first covers a table with a single filled column. For the columns blank, 0.1,
    // blank, 0.4, blank, first is 1 and last is 3, so three columns remain with the blank one in
    // the middle.
    qsizetype last = first;
    for (qsizetype c = cols - 1; c > first; --c) {
        if (columnHasContent(raw_data, c)) {
            last = c;
            break;
        }
    }
    FigTableRows processed;
    processed.reserve(raw_data.size());
    for (const QStringList &row : raw_data) {
        QStringList cut;
        cut.reserve(last - first + 1);
        for (qsizetype c = first; c <= last; ++c)
            cut.append(cellAt(row, c));
        processed.append(cut);
    }
    return processed;
}

FigTableRows standard_process(FigTableRows vle_data_processed)
{
    // The parameter is the function's own copy, so the insertions below leave the caller's rows as
    // they were.
    FigTableRows &rows = vle_data_processed;
    if (rows.size() < 2)
        return rows;
    // Both start true and every row can only clear them, so all rows must agree. Equal neighbours
    // clear both. A row with fewer than two numbers has no say, and if that is true of every row
    // the data count as rising.
    bool is_increasing = true;
    bool is_decreasing = true;
    for (const QStringList &row : rows) {
        const QList<double> valid_numbers = leadingNumbers(row);
        if (valid_numbers.size() < 2)
            continue;
        for (qsizetype i = 1; i < valid_numbers.size(); ++i) {
            if (valid_numbers[i] <= valid_numbers[i - 1]) {
                is_increasing = false;
                break;
            }
        }
        for (qsizetype i = 1; i < valid_numbers.size(); ++i) {
            if (valid_numbers[i] >= valid_numbers[i - 1]) {
                is_decreasing = false;
                break;
            }
        }
    }
    if (!is_increasing && !is_decreasing)
        return rows;
    // Rising data run from (0, 0) to (1, 1), falling data the other way.
    const double front = is_increasing ? 0.0 : 1.0;
    const double back = is_increasing ? 1.0 : 0.0;
    const QString frontText = is_increasing ? QStringLiteral("0") : QStringLiteral("1");
    const QString backText = is_increasing ? QStringLiteral("1") : QStringLiteral("0");
    // Both rows are extended together, otherwise x and y would slip by one column. Front and back
    // are judged separately: x 0, 0.4 over y 0, 0.6 gains only the (1, 1) behind.
    if (!bothAtEnd(rows, true, front)) {
        rows[0].prepend(frontText);
        rows[1].prepend(frontText);
    }
    if (!bothAtEnd(rows, false, back)) {
        rows[0].append(backText);
        rows[1].append(backText);
    }
    return rows;
}

bool has_duplicates_except(const QStringList &lst, const QString &exclude_element)
{
    QSet<QString> seen;
    for (const QString &text : lst) {
        if (text == exclude_element)
            continue;
        // Stops at the first repeat, so a row gives one finding however many texts recur.
        if (seen.contains(text))
            return true;
        seen.insert(text);
    }
    return false;
}

EquilData convert_to_equilibrium_format(const FigTableRows &vle_data_standard)
{
    EquilData equil_data;
    if (vle_data_standard.size() < 2)
        return equil_data;
    const QStringList &xs = vle_data_standard.at(0);
    const QStringList &ys = vle_data_standard.at(1);
    // Columns beyond the shorter row have no partner and cannot form a point.
    const qsizetype n = std::min(xs.size(), ys.size());
    equil_data.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const std::optional<double> x = toNumber(xs.at(i));
        // The whole column is dropped when either text is no number, so an x is never joined to
        // the y of another column.
        if (!x)
            continue;
        if (const std::optional<double> y = toNumber(ys.at(i)))
            equil_data.append({*x, *y});
    }
    return equil_data;
}

} // namespace kolmira::stages
