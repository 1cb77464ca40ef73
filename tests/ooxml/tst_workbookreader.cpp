// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook reader over small workbooks made by python3-openpyxl and by
// hand, checked against openpyxl's own reading; and every hostile workbook
// refused with its reason.
#include "pythoncheck.h"
#include "workbookfixture.h"

#include "ooxml/workbookreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace kolmira::ooxml;
namespace t = kolmira::ooxml::test;

namespace {

// Every cell as "A1=n:0.5", "B1=s:text", "C1=b:1", in the grid's order.
QString dump(const SheetGrid &grid)
{
    QStringList cells;
    for (qsizetype i = 0; i < grid.cellCount(); ++i) {
        const SheetCell c = grid.cell(i);
        QString v;
        switch (c.value.kind) {
        case CellValue::Kind::Number:
            v = u"n:"_s + QString::number(c.value.number, 'g', 17);
            break;
        case CellValue::Kind::Text:
            v = u"s:"_s + QString(c.value.text).replace(u'\r', u"\\r"_s);
            break;
        case CellValue::Kind::Logical:
            v = c.value.logical ? u"b:1"_s : u"b:0"_s;
            break;
        }
        cells << column_name(c.column) + QString::number(c.row) + u'=' + v;
    }
    return cells.join(u' ');
}

QByteArray workbook(const QByteArray &sheetData, const QByteArray &sst = {})
{
    return t::raw_zip(t::workbook_parts(t::sheet_xml(sheetData), sst));
}

QByteArray with_part(std::vector<t::RawEntry> parts, const QByteArray &name,
                     const std::function<void(t::RawEntry &)> &change)
{
    t::RawEntry *e = t::part_named(parts, name);
    if (!e) {
        parts.push_back(t::entry(name, {}));
        e = &parts.back();
    }
    change(*e);
    return t::raw_zip(parts);
}

QByteArray plain_parts_zip(const std::function<void(std::vector<t::RawEntry> &)> &change)
{
    auto parts = t::workbook_parts(t::sheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
    change(parts);
    return t::raw_zip(parts);
}

const QByteArray doctype = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"e\">]>";

} // namespace

class TestWorkbookReader : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void sameAsOpenpyxl_data();
    void sameAsOpenpyxl();
    void sparse();
    void hostile_data();
    void hostile();
    void files_data();
    void files();
};

void TestWorkbookReader::fixtures_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("missing"); // positions inside the grid that hold nothing

    QTest::newRow("vertical, openpyxl")
        << t::fixture(u"vertical.xlsx"_s)
        << u"A1=s:x B1=s:y C1=s:note A2=n:0 B2=n:0 A3=n:0.20000000000000001 "
           "B3=n:0.45000000000000001 A4=n:1 B4=n:1 A6=n:0.5 B6=n:0.59999999999999998"_s
        << 6 << 3 << u"C2 A5 B5 C6"_s;
    QTest::newRow("horizontal, openpyxl")
        << t::fixture(u"horizontal.xlsx"_s)
        << u"A1=s:x B1=n:0 C1=n:0.20000000000000001 E1=n:0.90000000000000002 A2=s:y B2=n:0 "
           "C2=n:0.45000000000000001 D2=n:0.59999999999999998 A3=s:note"_s
        << 3 << 5 << u"D1 E2 B3"_s;
    QTest::newRow("first sheet by position, not sheet1.xml")
        << t::fixture(u"first_sheet_elsewhere.xlsx"_s) << u"A1=s:first B2=n:2"_s << 2 << 2
        << u"B1 A2"_s;
    QTest::newRow("shared strings: rich, phonetic, escaped, empty")
        << t::raw_zip(t::workbook_parts(t::fixture(u"parts/shared_strings_sheet.xml"_s),
                                        t::fixture(u"parts/shared_strings.xml"_s)))
        << u"A1=s:x B1=s:摩尔 分率 A2=s:乙醇 B2=s:a\\rb_x0041_ A3=s:  0.5  A4=s:x"_s << 4 << 2
        << u"B3 B4"_s;
    const QString cells = u"A1=n:1 B1=b:1 D1=b:0 E1=n:2.5 A3=n:2 B3=s:ab E3=s:x(Liq.) "
                          "A4=s:2024-01-01T00:00:00 D4=n:0.001 XFD1048576=n:7"_s;
    QTest::newRow("cells: without references, formulas, errors, inline, dates")
        << t::raw_zip(t::workbook_parts(t::fixture(u"parts/cells_sheet.xml"_s))) << cells << 1048576
        << 16384 << u"C1 A2 C3 D3 B4 C4 XFD1 A1048576"_s;
    QByteArray strict = t::fixture(u"parts/cells_sheet.xml"_s);
    strict.replace("http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                   "http://purl.oclc.org/ooxml/spreadsheetml/main");
    QTest::newRow("strict namespaces")
        << t::raw_zip(t::workbook_parts(strict)) << cells << 1048576 << 16384 << u"C3"_s;
    QTest::newRow("empty sheet") << workbook({}) << QString() << 0 << 0 << QString();
    QTest::newRow("a position given twice keeps its last cell")
        << workbook("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>")
        << u"A1=n:2"_s << 1 << 1 << QString();
    QTest::newRow("stored, not deflated") << plain_parts_zip([](auto &parts) {
        for (auto &p : parts)
            p.deflate = false;
    }) << u"A1=n:1"_s << 1 << 1 << QString();
    QTest::newRow("10000 entries") << plain_parts_zip([](auto &parts) {
        for (int i = int(parts.size()); i < 10000; ++i)
            parts.push_back(t::entry("docProps/x" + QByteArray::number(i), {}, false));
    }) << u"A1=n:1"_s << 1 << 1 << QString();
}

void TestWorkbookReader::fixtures()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, cells);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, missing);

    const SheetRead read = read_first_sheet_data(workbook);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(dump(read.grid), cells);
    QCOMPARE(read.grid.rowCount(), rows);
    QCOMPARE(read.grid.columnCount(), columns);
    // Every cell is found again by its position.
    for (qsizetype i = 0; i < read.grid.cellCount(); ++i) {
        const SheetCell c = read.grid.cell(i);
        QCOMPARE(read.grid.value(c.row, c.column), std::optional(c.value));
    }
    for (const QString &ref : missing.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype digits = ref.indexOf(QRegularExpression(u"[0-9]"_s));
        int column = 0;
        for (const QChar ch : ref.left(digits))
            column = column * 26 + (ch.unicode() - u'A' + 1);
        QVERIFY2(!read.grid.value(ref.mid(digits).toInt(), column), qPrintable(ref));
    }
    QVERIFY(!read.grid.value(0, 1));
    QVERIFY(!read.grid.value(1, columns + 1));
}

// openpyxl's reading of the workbooks it made, cell by cell.
void TestWorkbookReader::sameAsOpenpyxl_data()
{
    QTest::addColumn<QString>("file");
    for (const char *f :
         {"vertical.xlsx", "horizontal.xlsx", "kinds.xlsx", "first_sheet_elsewhere.xlsx"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestWorkbookReader::sameAsOpenpyxl()
{
    QFETCH(QString, file);
    if (!t::python_module_available(u"openpyxl"_s))
        QSKIP("Debian's python3-openpyxl is not installed");
    const QString path = QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/ooxml/data/") + file;
    // Error values and unsaved formula results are no values; neither is an
    // empty text.
    const QString script = uR"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
out = []
for row in ws.iter_rows():
    for c in row:
        v = c.value
        if v is None or c.data_type == 'e' or v == '':
            continue
        kind = 'b' if isinstance(v, bool) else 'n' if isinstance(v, (int, float)) else 's'
        out.append([c.row, c.column, kind, v if kind == 's' else float(v)])
print(json.dumps(out))
)"_s;
    QString error;
    const QString json = t::run_python(script, {path}, &error);
    QVERIFY2(!json.isNull(), qPrintable(error));
    const QJsonArray expected = QJsonDocument::fromJson(json.toUtf8()).array();

    const SheetRead read = read_first_sheet(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.grid.cellCount(), expected.size());
    for (qsizetype i = 0; i < read.grid.cellCount(); ++i) {
        const SheetCell c = read.grid.cell(i);
        const QJsonArray e = expected.at(i).toArray();
        const QString where = column_name(c.column) + QString::number(c.row);
        QCOMPARE(c.row, e.at(0).toInt());
        QCOMPARE(c.column, e.at(1).toInt());
        const QString kind = e.at(2).toString();
        switch (c.value.kind) {
        case CellValue::Kind::Number:
            QVERIFY2(kind == u"n" && c.value.number == e.at(3).toDouble(), qPrintable(where));
            break;
        case CellValue::Kind::Logical:
            QVERIFY2(kind == u"b" && c.value.logical == (e.at(3).toDouble() != 0),
                     qPrintable(where));
            break;
        case CellValue::Kind::Text:
            QVERIFY2(kind == u"s" && c.value.text == e.at(3).toString(), qPrintable(where));
            break;
        }
    }
}

// One cell at the sheet's far corner is one cell, not a grid.
void TestWorkbookReader::sparse()
{
    const SheetRead read = read_first_sheet_data(
        workbook("<row r=\"1048576\"><c r=\"XFD1048576\" t=\"b\"><v>1</v></c></row>"));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.grid.cellCount(), 1);
    QCOMPARE(read.grid.rowCount(), 1048576);
    QCOMPARE(read.grid.columnCount(), 16384);
    QVERIFY(!read.grid.value(1, 1));
    QVERIFY(read.grid.value(1048576, 16384)->logical);
}

void TestWorkbookReader::hostile_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("reason"); // a part of the reason given

    const QByteArray sheetName = "xl/worksheets/sheet1.xml";
    const QByteArray good = t::fixture(u"vertical.xlsx"_s);
    auto parts = [] {
        return t::workbook_parts(t::sheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
    };
    auto cell = [](const QByteArray &c) { return workbook("<row r=\"1\">" + c + "</row>"); };

    // The archive.
    QTest::newRow("not a zip") << QByteArray("x,y\n0,0\n1,1\n") << u"不是zip压缩包"_s;
    QTest::newRow("empty file") << QByteArray() << u"文件是空的"_s;
    QTest::newRow("compound file (encrypted or .xls)")
        << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + QByteArray(504, '\0')
        << u"旧版.xls"_s;
    QTest::newRow("truncated") << good.left(good.size() / 2) << u"截断"_s;
    QTest::newRow("truncated in the directory") << good.chopped(30) << u"不是"_s;
    QTest::newRow("more than 10000 entries") << plain_parts_zip([](auto &ps) {
        for (int i = int(ps.size()); i <= 10000; ++i)
            ps.push_back(t::entry("docProps/x" + QByteArray::number(i), {}, false));
    }) << u"条目过多"_s;
    QTest::newRow("directory declaring 60000 entries")
        << t::raw_zip(parts(), 60000) << u"条目过多"_s;
    QTest::newRow("encrypted sheet")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.flags |= 1; }) << u"已加密"_s;
    QTest::newRow("bzip2 sheet") << with_part(parts(), sheetName, [](t::RawEntry &e) {
        e.method = 12;
    }) << u"不支持的压缩方式（bzip2）"_s;
    QTest::newRow("LZMA sheet")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.method = 14; })
        << u"不支持的压缩方式（LZMA）"_s;
    QTest::newRow("AES marker without its record")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.method = 99; }) << u"损坏"_s;

    // A part's inflated size. 1 MiB of blanks inside the sheet element,
    // repeated: about a megabyte that inflates to 1 GiB.
    const QByteArray mebibyte(1 << 20, ' ');
    const QByteArray bomb = t::repeated_deflate(mebibyte, 1024);
    QTest::newRow("1 GiB sheet, declared") << with_part(parts(), sheetName, [&](t::RawEntry &e) {
        e.compressed = bomb;
        e.declaredSize = 1u << 30;
    }) << u"过大"_s;
    QTest::newRow("1 GiB sheet declaring 1000 bytes") << with_part(parts(), sheetName,
                                                                   [&](t::RawEntry &e) {
                                                                       e.compressed = bomb;
                                                                       e.declaredSize = 1000;
                                                                   })
                                                      << u"比声明的1000字节更长"_s;
    QTest::newRow("1 GiB shared strings declaring 64 MiB")
        << with_part(t::workbook_parts(t::sheet_xml("<row><c t=\"s\"><v>0</v></c></row>"), "<sst/>"),
                     "xl/sharedStrings.xml",
                     [&](t::RawEntry &e) {
                         e.compressed = bomb;
                         e.declaredSize = 64u << 20;
                     })
        << u"比声明的67108864字节更长"_s;
    QTest::newRow("sheet declaring 100 bytes")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.declaredSize = 100; })
        << u"比声明的100字节更长"_s;
    QTest::newRow("sheet declaring more than it holds")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.declaredSize = 5000; })
        << u"更短"_s;
    QTest::newRow("checksum mismatch")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.crc = 0x12345678; })
        << u"校验和不符"_s;
    QTest::newRow("garbage deflate stream")
        << with_part(parts(), sheetName, [](t::RawEntry &e) { e.compressed = "\xff\xfe\xfd"; })
        << u"无法解压"_s;

    // Document types, in every part read.
    for (const char *part : {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
        auto ps = t::workbook_parts(t::sheet_xml("<row><c t=\"s\"><v>0</v></c></row>"),
                                    "<sst><si><t>x</t></si></sst>");
        QTest::addRow("DTD in %s", part)
            << with_part(ps, part, [&](t::RawEntry &e) { e.data.prepend(doctype); }) << u"DTD"_s;
    }
    QTest::newRow("billion laughs")
        << t::raw_zip(t::workbook_parts(t::fixture(u"hostile/billion_laughs.xml"_s))) << u"DTD"_s;
    QTest::newRow("external entity") << with_part(parts(), "_rels/.rels", [](t::RawEntry &e) {
        e.data = t::fixture(u"hostile/external_entity.xml"_s);
    }) << u"DTD"_s;
    QTest::newRow("undeclared entity") << cell("<c r=\"A1\"><v>&x;</v></c>") << u"工作簿已损坏"_s;

    // The package's structure.
    QTest::newRow("no package relationships")
        << plain_parts_zip([](auto &ps) { ps.erase(ps.begin() + 1); })
        << u"缺少部件“_rels/.rels”"_s;
    QTest::newRow("no workbook relationship")
        << with_part(parts(), "_rels/.rels",
                     [](t::RawEntry &e) { e.data.replace("officeDocument\"", "other\""); })
        << u"找不到工作簿部件"_s;
    QTest::newRow("no sheets") << with_part(parts(), "xl/workbook.xml", [](t::RawEntry &e) {
        e.data = "<workbook><sheets/></workbook>";
    }) << u"没有工作表"_s;
    QTest::newRow("sheet part missing")
        << plain_parts_zip([](auto &ps) { ps.erase(ps.begin() + 4); })
        << u"缺少部件“xl/worksheets/sheet1.xml”"_s;
    QTest::newRow("sheet outside the package")
        << with_part(parts(), "xl/_rels/workbook.xml.rels",
                     [](t::RawEntry &e) {
                         e.data.replace("worksheets/sheet1.xml", "../../../etc/passwd");
                     })
        << u"位置"_s;
    QTest::newRow("sheet in another file")
        << with_part(parts(), "xl/_rels/workbook.xml.rels",
                     [](t::RawEntry &e) {
                         e.data.replace("Target=", "TargetMode=\"External\" Target=");
                     })
        << u"工作簿以外"_s;
    QTest::newRow("first sheet a chart sheet")
        << with_part(parts(), "xl/_rels/workbook.xml.rels",
                     [](t::RawEntry &e) { e.data.replace("/worksheet\"", "/chartsheet\""); })
        << u"图表"_s;
    QTest::newRow("XML error") << cell("<c r=\"A1\"><v>1</c>") << u"工作簿已损坏：部件"_s;
    QTest::newRow("not XML") << with_part(parts(), sheetName, [](t::RawEntry &e) {
        e.data = "PK\x03\x04 binary";
    }) << u"工作簿已损坏：部件"_s;

    // Cells.
    QTest::newRow("column beyond XFD") << cell("<c r=\"XFE1\"><v>1</v></c>") << u"超出XFD1048576"_s;
    QTest::newRow("row beyond 1048576")
        << cell("<c r=\"A1048577\"><v>1</v></c>") << u"超出XFD1048576"_s;
    QTest::newRow("huge row number") << workbook("<row r=\"99999999999999999999\"/>") << u"行号"_s;
    QTest::newRow("row number 0") << workbook("<row r=\"0\"/>") << u"行号“0”无效"_s;
    QTest::newRow("rows without numbers past the last")
        << workbook("<row r=\"1048576\"/><row/>") << u"行号超出"_s;
    QTest::newRow("cells without references past XFD") << [] {
        QByteArray cells = "<row>";
        for (int i = 0; i < 16385; ++i)
            cells += "<c/>";
        return workbook(cells + "</row>");
    }() << u"超出XFD列"_s;
    QTest::newRow("reference without a row") << cell("<c r=\"A\"><v>1</v></c>") << u"“A”无效"_s;
    QTest::newRow("reference backwards") << cell("<c r=\"1A\"><v>1</v></c>") << u"“1A”无效"_s;
    QTest::newRow("reference row 0") << cell("<c r=\"B0\"><v>1</v></c>") << u"“B0”无效"_s;
    QTest::newRow("absolute reference") << cell("<c r=\"$A$1\"><v>1</v></c>") << u"无效"_s;
    for (const char *number : {"1,5", "0x10", "inf", "nan", "1e999", "--1", "1 2", "١"})
        QTest::addRow("number %s", number)
            << cell("<c r=\"A1\"><v>" + QByteArray(number) + "</v></c>") << u"数值"_s;
    QTest::newRow("logical 2") << cell("<c r=\"A1\" t=\"b\"><v>2</v></c>") << u"逻辑值“2”"_s;
    QTest::newRow("unknown type") << cell("<c r=\"A1\" t=\"q\"><v>1</v></c>") << u"类型“q”"_s;
    QTest::newRow("shared string beyond the table")
        << t::raw_zip(t::workbook_parts(t::sheet_xml("<row><c t=\"s\"><v>0</v></c>"
                                                     "<c t=\"s\"><v>1</v></c></row>"),
                                        "<sst><si><t>x</t></si></sst>"))
        << u"工作簿已损坏：单元格B1引用的共享字符串（序号1）不存在"_s;
    QTest::newRow("shared string without a table")
        << cell("<c r=\"C1\" t=\"s\"><v>0</v></c>") << u"单元格C1引用的共享字符串"_s;
    QTest::newRow("shared string index not a number")
        << cell("<c r=\"A1\" t=\"s\"><v>-1</v></c>") << u"共享字符串序号“-1”无效"_s;
    QTest::newRow("shared string index beyond 32 bits")
        << cell("<c r=\"A1\" t=\"s\"><v>4294967296</v></c>") << u"共享字符串序号"_s;
    QTest::newRow("more than 2000000 cells") << [] {
        // 123 full rows of 16384 cells without references: 2,015,232 cells.
        QByteArray row = "<row>";
        for (int i = 0; i < 16384; ++i)
            row += "<c><v>1</v></c>";
        row += "</row>";
        return workbook(row.repeated(123));
    }() << u"非空单元格过多（超过2000000个）"_s;
}

void TestWorkbookReader::hostile()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, reason);
    const SheetRead read = read_first_sheet_data(workbook);
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    QCOMPARE(read.grid.cellCount(), 0);
}

// Reading from a path: what the file dialog hands over.
void TestWorkbookReader::files_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << u"missing"_s << u"文件不存在"_s;
    QTest::newRow("a folder") << u"folder"_s << u"无法"_s;
    QTest::newRow("over 100 MiB") << u"huge"_s << u"文件过大（超过100 MiB）"_s;
    QTest::newRow("a workbook") << u"good"_s << QString();
}

void TestWorkbookReader::files()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(u"数据.xlsx"_s);
    if (kind == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"数据.xlsx"_s));
    } else if (kind == u"huge"_s) {
        // Sparse: no disk is used for it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize((100 << 20) + 1));
    } else if (kind == u"good"_s) {
        QVERIFY(QFile::copy(QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/ooxml/data/vertical.xlsx"),
                            path));
    }
    const SheetRead read = read_first_sheet(path);
    if (reason.isEmpty()) {
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.grid.cellCount(), 11);
    } else {
        QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    }
}

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
