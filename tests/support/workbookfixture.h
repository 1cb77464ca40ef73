// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest workbook package around a hand-written sheet (and, when given,
// shared-string table), for the reader's tests.
#pragma once

#include "support/rawzip.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace kolmira::ooxml::test {

// Builds a minimal .xlsx package in memory around a sheet given by the test, and reads stored
// fixture files. sheetXml wraps the rows, workbookParts adds the content types and relationships
// that tie the parts together, and cellsWorkbook runs the whole path from a short cell notation to
// the zipped bytes. A test that wants to alter a part takes the list, finds the part with
// partNamed and zips the list afterwards. A fixture that cannot be opened ends the run through
// qFatal.
inline QByteArray fixtureFile(const QString &relativePath)
{
    QFile f(QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/ooxml/data/") + relativePath);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relativePath));
    return f.readAll();
}

// Puts the rows in as they stand, without escaping, so a test can pass any markup.
inline QByteArray sheetXml(const QByteArray &sheetData)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>"
           + sheetData + "</sheetData></worksheet>";
}

// The parts in archive order; a test may change any of them before zipping.
inline std::vector<RawEntry> workbookParts(const QByteArray &sheet, const QByteArray &sst = {})
{
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::vector<RawEntry> parts;
    const QByteArray sml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    QByteArray types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\""
                       + sml
                       + "sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" "
                         "ContentType=\""
                       + sml + "worksheet+xml\"/>";
    // Null, not empty, means no shared strings: an empty but non-null array still gets its part.
    // The same test guards the content type, the relationship and the part, and the three must
    // agree.
    if (!sst.isNull())
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + sml
                 + "sharedStrings+xml\"/>";
    parts.push_back(zipEntry("[Content_Types].xml", types + "</Types>"));
    parts.push_back(
        zipEntry("_rels/.rels",
                 "<Relationships "
                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\""
                     + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"));
    // `rel` ends in a slash for the relationship types built on it; the namespace is the same
    // string without the slash, hence chopped(1).
    parts.push_back(
        zipEntry("xl/workbook.xml",
                 "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:r=\""
                     + rel.chopped(1)
                     + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                       "</workbook>"));
    QByteArray rels = "<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\""
                      + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!sst.isNull())
        rels += "<Relationship Id=\"rId2\" Type=\"" + rel
                + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.push_back(zipEntry("xl/_rels/workbook.xml.rels", rels + "</Relationships>"));
    parts.push_back(zipEntry("xl/worksheets/sheet1.xml", sheet));
    if (!sst.isNull())
        parts.push_back(zipEntry("xl/sharedStrings.xml", sst));
    return parts;
}

// The pointer goes into the vector, so adding or removing parts can make it invalid. Null when no
// part has the name.
inline RawEntry *partNamed(std::vector<RawEntry> &parts, const QByteArray &name)
{
    for (RawEntry &e : parts)
        if (e.name == name)
            return &e;
    return nullptr;
}

// A workbook whose sheet holds rows of cells, rows split by " | ", cells by
// blanks: "A1:0.5" a number, "A1:'x" a text (an underscore in it stands for a
// blank), "A1:?" a logical true.
inline QByteArray cellsWorkbook(const QString &cells)
{
    QByteArray data;
    // "A1:0.5 B1:'a_b | A2:?" gives two rows: the number 0.5 and the text "a b", then a true.
    for (const QString &row : cells.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
        data += "<row>";
        for (const QString &cell : row.split(u' ', Qt::SkipEmptyParts)) {
            const QString ref = cell.section(u':', 0, 0);
            // Takes everything after the first colon, so a text may hold colons itself.
            const QString v = cell.section(u':', 1);
            if (v.startsWith(u'\''))
                data += "<c r=\"" + ref.toUtf8() + "\" t=\"inlineStr\"><is><t>"
                        + v.mid(1).replace(u'_', u' ').toUtf8() + "</t></is></c>";
            else if (v == u"?")
                data += "<c r=\"" + ref.toUtf8() + "\" t=\"b\"><v>1</v></c>";
            else
                data += "<c r=\"" + ref.toUtf8() + "\"><v>" + v.toUtf8() + "</v></c>";
        }
        data += "</row>";
    }
    return rawZip(workbookParts(sheetXml(data)));
}

} // namespace kolmira::ooxml::test
