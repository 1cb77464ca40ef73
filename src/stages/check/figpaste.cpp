// SPDX-License-Identifier: GPL-3.0-or-later
#include "figpaste.h"

#include "figtabledata.h"

#include <QStringList>

namespace kolmira::stages {

namespace {

// The text's size in UTF-8, counted without converting it.
qsizetype utf8Size(const QString &text)
{
    qsizetype bytes = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // One UTF-16 unit at a time: "x" counts 1, "é" 2 and "中" 3.
        const char16_t u = text.at(i).unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < n
                 && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            // A surrogate pair is one character of 4 bytes; the extra step skips its second half,
            // which would otherwise be counted again. A surrogate without its partner counts 3.
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

QString tooManyPoints()
{
    return QStringLiteral("粘贴失败：数据点过多：最多%1个").arg(figMaxPasteColumns);
}

// A spreadsheet's line ends in "\r\n": the carriage return is no part of y.
QString withoutReturn(QString cell)
{
    // Without this the return would stay in the table's text, as the split takes away only "\n".
    if (cell.endsWith(u'\r'))
        cell.chop(1);
    return cell;
}

} // namespace

FigPastePlan planFigPaste(const QString &text, int anchorRow, int anchorColumn, int rowCount)
{
    FigPastePlan plan;
    if (text.isEmpty() || anchorRow < 0 || anchorColumn < 0)
        return plan;
    // Tested before the split, so an oversized text is never broken up into lines and cells.
    if (utf8Size(text) > figMaxPasteBytes) {
        plan.refusal = tooManyPoints();
        return plan;
    }

    const QStringList lines = text.split(u'\n');
    // Runs parallel to lines: a blank line leaves an empty list at its index, which keeps the row
    // offsets right and writes nothing later.
    QList<QStringList> cells(lines.size());
    qsizetype dataLines = 0;
    bool landsBelow = false;
    bool allPairs = true;
    qsizetype widest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Tabs are white space too, so a line of nothing but tabs is skipped and clears no cells.
        // The empty piece after a final "\n" does not count as a row either.
        if (isBlankCell(lines.at(i)))
            continue;
        cells[i] = lines.at(i).split(u'\t');
        ++dataLines;
        if (anchorRow + i >= rowCount)
            landsBelow = true;
        if (cells[i].size() != 2)
            allPairs = false;
        widest = std::max(widest, cells[i].size());
    }

    // Three lines "0.1⇥0.2", "0.3⇥0.5", "0.6⇥0.8" pasted at row 0, column 4 of a two-row table
    // fill columns 4 to 6. Two such lines fit the table and are laid out as rows instead.
    if (landsBelow && anchorRow == 0 && allPairs && rowCount >= 2) {
        // x|y pairs, one per line: one column each, from the current one.
        if (anchorColumn + dataLines > figMaxPasteColumns) {
            plan.refusal = tooManyPoints();
            return plan;
        }
        // Moves on only after a filled line, so blank lines among the pairs leave no gap in the
        // table.
        int column = anchorColumn;
        for (const QStringList &pair : std::as_const(cells)) {
            if (pair.isEmpty())
                continue;
            plan.cells.append({0, column, pair.at(0)});
            plan.cells.append({1, column, withoutReturn(pair.at(1))});
            ++column;
        }
        return plan;
    }
    if (landsBelow) {
        plan.refusal = QStringLiteral("粘贴失败：剪贴板有%1行数据，表格只有x、y两行").arg(dataLines);
        return plan;
    }
    // From column 1990, ten cells reach exactly 2000 and are accepted; eleven are refused.
    if (anchorColumn + widest > figMaxPasteColumns) {
        plan.refusal = tooManyPoints();
        return plan;
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QStringList &line = cells.at(i);
        for (qsizetype j = 0; j < line.size(); ++j)
            plan.cells.append({int(anchorRow + i), int(anchorColumn + j), line.at(j)});
    }
    return plan;
}

} // namespace kolmira::stages
