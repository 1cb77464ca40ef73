// SPDX-License-Identifier: GPL-3.0-or-later
// The first worksheet of an Excel workbook (.xlsx), read without trusting it.
//
//     const auto sheet = kolmira::ooxml::readFirstSheet(path);
//     if (!sheet.error.isEmpty())
//         ...;                      // a reason fit to show the user
//     sheet.grid.value(2, 1);        // cell A2, or nothing
//
// The sheet is found as a spreadsheet application finds it: the package's
// relationships lead to the workbook part, whose first <sheet> in document
// order (never by name or number) leads, through the workbook's relationships,
// to the sheet part. Only that part and the shared-string table are read: no
// other sheet, no style, no macro, no external link, no formula is evaluated
// (a formula's saved result is its value).
//
// A workbook is refused, with the reason, when it is not a zip archive, is
// truncated, encrypted or uses another compression than deflate; when the
// file exceeds 100 MiB, the archive 10,000 entries, a part read 64 MiB once
// inflated, or the sheet 2,000,000 non-empty cells; when a part declares a
// document type (DTD); and when a reference, a number, a shared-string index
// or the XML is broken ("工作簿已损坏：..."). Every cap is applied before the
// work it bounds, so a hostile file costs little time and memory: each part
// is inflated to its end (never past its cap) before it is parsed, and the
// sheet's cells are counted in its raw bytes then. A path that is no regular
// file (a folder, a pipe, a device) is refused without waiting on it.
#pragma once

#include "sheetgrid.h"

#include <QByteArray>
#include <QString>

namespace kolmira::ooxml {

struct SheetRead
{
    SheetGrid grid;
    QString error; // empty when the sheet was read
};

SheetRead readFirstSheet(const QString &path);
// The same from a workbook held in memory.
SheetRead readFirstSheetData(const QByteArray &workbook);

} // namespace kolmira::ooxml
