#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the small workbooks the reader's tests read, with Debian's
# python3-openpyxl (run it with /usr/bin/python3 from this folder). The
# workbooks are committed; run this again only to change them.
import datetime
import io
import zipfile

import openpyxl

# Fixed document properties and entry times, so that running this again
# gives the same files.
FIXED = datetime.datetime(2024, 1, 1)


def save(wb, name, rewrite=lambda name, data: (name, data)):
    """Saves wb as name; rewrite(entry name, bytes) may rename or change a part."""
    wb.properties.creator = "kolmira"
    wb.properties.created = FIXED
    wb.properties.modified = FIXED
    buffer = io.BytesIO()
    wb.save(buffer)
    src = zipfile.ZipFile(buffer)
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as out:
        for info in src.infolist():
            entry, data = rewrite(info.filename, src.read(info.filename))
            zi = zipfile.ZipInfo(entry, FIXED.timetuple()[:6])
            zi.compress_type = zipfile.ZIP_DEFLATED
            out.writestr(zi, data)


def vertical():
    """Two columns under a header row; an empty row ends the data."""
    wb = openpyxl.Workbook()
    ws = wb.active
    rows = [("x", "y", "note"), (0, 0), (0.2, 0.45), (1, 1), (None, None), (0.5, 0.6)]
    for r, row in enumerate(rows, 1):
        for c, v in enumerate(row, 1):
            ws.cell(r, c, v)
    save(wb, "vertical.xlsx")


def horizontal():
    """Two rows after a header column; a gap in row 1; a third row."""
    wb = openpyxl.Workbook()
    ws = wb.active
    rows = [("x", 0, 0.2, None, 0.9), ("y", 0, 0.45, 0.6), ("note",)]
    for r, row in enumerate(rows, 1):
        for c, v in enumerate(row, 1):
            ws.cell(r, c, v)
    save(wb, "horizontal.xlsx")


def kinds():
    """One column per typing case; the second sheet must never be read."""
    wb = openpyxl.Workbook()
    ws = wb.active
    columns = {
        1: ["x", 0, 0.5, 1],            # A: header text over numbers
        2: [0, 1, 2, 3],                # B: whole numbers only
        3: [0, 0.5, 1, 2],              # C: one value not whole
        4: [0, 1, None, 3],             # D: whole numbers with a gap
        5: ["0.5", 0.25, 1, 2],         # E: a number stored as text
        6: [True, False, 1, 0],         # F: logical values among numbers
        7: ["#N/A", 1, "#DIV/0!", 2],   # G: error values
        8: ["=1+1", 3, "=A2*2", 4],     # H: formulas without saved results
        9: [2**53, -2**53, 2**53 + 2, 1e300],  # I: large whole numbers
        10: [-0.0, 1e-05, 1e20, -7.5],  # J: signs and exponents
    }
    for c, values in columns.items():
        for r, v in enumerate(values, 1):
            if v is not None:
                ws.cell(r, c, v)
    other = wb.create_sheet("其他")
    other["A1"] = "never read"
    save(wb, "kinds.xlsx")


def first_sheet_elsewhere():
    """The first sheet by position is neither sheet1.xml nor sheetId 1, and
    the workbook names it by an absolute target."""
    wb = openpyxl.Workbook()
    wb.active.title = "第二"
    wb.active["A1"] = "second"
    first = wb.create_sheet("第一", 0)
    first["A1"] = "first"
    first["B2"] = 2

    # openpyxl numbers sheet parts by position; rename the first one and give
    # the second one sheetId 1.
    def rewrite(name, data):
        if name == "xl/worksheets/sheet1.xml":
            return "xl/worksheets/data/sheet_a.xml", data
        if name in ("xl/_rels/workbook.xml.rels", "[Content_Types].xml"):
            return name, data.replace(b"/xl/worksheets/sheet1.xml",
                                      b"/xl/worksheets/data/sheet_a.xml")
        if name == "xl/workbook.xml":
            data = data.replace(b'sheetId="1"', b'sheetId="9"')
            return name, data.replace(b'sheetId="2"', b'sheetId="1"')
        return name, data

    save(wb, "first_sheet_elsewhere.xlsx", rewrite)


if __name__ == "__main__":
    vertical()
    horizontal()
    kinds()
    first_sheet_elsewhere()
