// SPDX-License-Identifier: GPL-3.0-or-later
// What every read must satisfy, whatever the workbook: a refusal holds no
// cells; a grid holds its cells in order, inside its extents and the sheet's
// limits, and finds each again by position. Shared by the mutation test and
// the libFuzzer target.
#pragma once

#include "support/workbookfixture.h"

#include "ooxml/workbookreader.h"

namespace kolmira::ooxml::test {

inline QString readProblem(const SheetRead &read)
{
    const SheetGrid &g = read.grid;
    if (!read.error.isEmpty())
        return g.cellCount() == 0 ? QString() : QStringLiteral("cells beside a refusal");
    if (g.cellCount() > 2000000)
        return QStringLiteral("more cells than the cap");
    if (g.rowCount() < 0 || g.rowCount() > 1048576 || g.columnCount() < 0 || g.columnCount() > 16384)
        return QStringLiteral("extents beyond the sheet");
    if ((g.cellCount() == 0) != (g.rowCount() == 0))
        return QStringLiteral("extents without cells");
    int lastRow = 0;
    int lastColumn = 0;
    for (qsizetype i = 0; i < g.cellCount(); ++i) {
        const SheetCell c = g.cell(i);
        if (c.row < 1 || c.row > g.rowCount() || c.column < 1 || c.column > g.columnCount())
            return QStringLiteral("cell outside the extents");
        if (c.row < lastRow || (c.row == lastRow && c.column <= lastColumn))
            return QStringLiteral("cells out of order");
        lastRow = c.row;
        lastColumn = c.column;
        if (c.value.kind == CellValue::Kind::Text && c.value.text.isEmpty())
            return QStringLiteral("an empty text kept");
        if (g.value(c.row, c.column) != std::optional(c.value))
            return QStringLiteral("a cell not found by its position");
    }
    return {};
}

// A package from fuzzed bytes: the first byte chooses what the rest is, the
// whole archive or one part of a small valid workbook, so that mutations
// reach the XML parsers instead of stopping at a checksum.
inline QByteArray packageFromFuzz(const QByteArray &input)
{
    if (input.isEmpty())
        return input;
    const QByteArray rest = input.mid(1);
    const QByteArray sheet = sheetXml(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>0.5</v></c></row>"
        "<row><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>y</t></is></c></row>");
    const QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                           "main\"><si><t>x</t></si><si><r><t>a</t></r><rPh><t>b</t></rPh></si>"
                           "</sst>";
    static const char *const partNames[] = {"_rels/.rels", "xl/workbook.xml",
                                            "xl/_rels/workbook.xml.rels",
                                            "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"};
    const int choice = quint8(input.at(0)) % 6;
    if (choice == 5)
        return rest;
    std::vector<RawEntry> parts = workbookParts(sheet, sst);
    if (RawEntry *e = partNamed(parts, partNames[choice]))
        e->data = rest;
    return rawZip(parts);
}

} // namespace kolmira::ooxml::test
