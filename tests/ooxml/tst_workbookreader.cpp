// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook reader over small workbooks made by python3-openpyxl and by
// hand, and every hostile workbook refused with its reason; in a class of
// their own, the workbooks checked against openpyxl's own reading.
#include "pythoncheck.h"
#include "support/hostileworkbooks.h"
#include "support/readercases.h"

#include "ooxml/valuecount.h"
#include "ooxml/workbookreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace kolmira::ooxml;
namespace t = kolmira::ooxml::test;

namespace {

// Every cell as "A1=n:0.5", "B1=s:text", "C1=b:1", in the grid's order.
QString dump(const SheetGrid &grid)
{
    // Cells are joined by one space and texts are not quoted, so a text with spaces of its own
    // shows them as they are: "A3=s:  0.5  A4=s:x" is two cells, the first with two spaces on
    // either side of 0.5.
    QStringList cells;
    for (qsizetype i = 0; i < grid.cellCount(); ++i) {
        const SheetCell c = grid.cell(i);
        QString v;
        switch (c.value.kind) {
        case CellValue::Kind::Number:
            // Seventeen significant digits tell any two doubles apart, so a value off by its last
            // bit changes the dump. That is why 0.2 is expected as 0.20000000000000001, while 0.5,
            // exact in binary, stays 0.5.
            v = u"n:"_s + QString::number(c.value.number, 'g', 17);
            break;
        case CellValue::Kind::Text:
            // replace() works in place, so it is given a copy of the text. A carriage return
            // becomes a backslash and an r, which keeps it visible in a failure message; a line
            // feed is left as it is.
            v = u"s:"_s + QString(c.value.text).replace(u'\r', u"\\r"_s);
            break;
        case CellValue::Kind::Logical:
            v = c.value.logical ? u"b:1"_s : u"b:0"_s;
            break;
        }
        cells << columnName(c.column) + QString::number(c.row) + u'=' + v;
    }
    return cells.join(u' ');
}

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name with _data adds. sparse()
// has no such table and runs once.
class TestWorkbookReader : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void sparse();
    void hostile_data();
    void hostile();
    void valueCount_data();
    void valueCount();
    void files_data();
    void files();
};

// Names and types of the columns must match the QFETCH lines in fixtures(). rows and columns are
// the extent of the grid, not a count of filled cells, so most rows also list holes inside that
// extent.
void TestWorkbookReader::fixtures_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("missing"); // positions inside the grid that hold nothing

    // Row 5 holds nothing, yet the row count is 6, because row 6 has cells: an empty row in
    // between must neither end the grid nor move the later rows up.
    QTest::newRow("vertical, openpyxl")
        << t::fixtureFile(u"vertical.xlsx"_s)
        << u"A1=s:x B1=s:y C1=s:note A2=n:0 B2=n:0 A3=n:0.20000000000000001 "
           "B3=n:0.45000000000000001 A4=n:1 B4=n:1 A6=n:0.5 B6=n:0.59999999999999998"_s
        << 6 << 3 << u"C2 A5 B5 C6"_s;
    QTest::newRow("horizontal, openpyxl")
        << t::fixtureFile(u"horizontal.xlsx"_s)
        << u"A1=s:x B1=n:0 C1=n:0.20000000000000001 E1=n:0.90000000000000002 A2=s:y B2=n:0 "
           "C2=n:0.45000000000000001 D2=n:0.59999999999999998 A3=s:note"_s
        << 3 << 5 << u"D1 E2 B3"_s;
    // Two cells on a diagonal give a grid of 2 by 2, with B1 and A2 as its holes.
    QTest::newRow("first sheet by position, not sheet1.xml")
        << t::fixtureFile(u"first_sheet_elsewhere.xlsx"_s) << u"A1=s:first B2=n:2"_s << 2 << 2
        << u"B1 A2"_s;
    QTest::newRow("shared strings: rich, phonetic, escaped, empty")
        << t::rawZip(t::workbookParts(t::fixtureFile(u"parts/shared_strings_sheet.xml"_s),
                                      t::fixtureFile(u"parts/shared_strings.xml"_s)))
        << u"A1=s:x B1=s:摩尔 分率 A2=s:乙醇 B2=s:a\\rb_x0041_ A3=s:  0.5  A4=s:x"_s << 4 << 2
        << u"B3 B4"_s;
    // Shared by the next row and the one with the strict namespaces, which must give the same
    // cells. The last cell alone sets the extent: XFD is column 16384.
    const QString cells = u"A1=n:1 B1=b:1 D1=b:0 E1=n:2.5 A3=n:2 B3=s:ab E3=s:x(Liq.) "
                          "A4=s:2024-01-01T00:00:00 D4=n:0.001 XFD1048576=n:7"_s;
    QTest::newRow("cells: without references, formulas, errors, inline, dates")
        << t::rawZip(t::workbookParts(t::fixtureFile(u"parts/cells_sheet.xml"_s))) << cells
        << 1048576 << 16384 << u"C1 A2 C3 D3 B4 C4 XFD1 A1048576"_s;
    // Only the sheet part gets the other namespace; the parts that workbookParts() adds stay as
    // they are. replace() does nothing when the text is not found, so this row depends on the
    // fixture spelling the namespace exactly this way.
    QByteArray strict = t::fixtureFile(u"parts/cells_sheet.xml"_s);
    strict.replace("http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                   "http://purl.oclc.org/ooxml/spreadsheetml/main");
    QTest::newRow("strict namespaces")
        << t::rawZip(t::workbookParts(strict)) << cells << 1048576 << 16384 << u"C3"_s;
    // With no cells both counts are 0, and fixtures() then asks for row 1, column 1 as the first
    // column past the grid.
    QTest::newRow("empty sheet") << t::sheetWorkbook({}) << QString() << 0 << 0 << QString();
    // The dump would show A1 twice if both cells were kept, so this row also checks that the
    // earlier one is dropped.
    QTest::newRow("a position given twice keeps its last cell")
        << t::sheetWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>")
        << u"A1=n:2"_s << 1 << 1 << QString();
    QTest::newRow("stored, not deflated") << t::plainPartsZip([](auto &parts) {
        for (auto &p : parts)
            p.deflate = false;
    }) << u"A1=n:1"_s << 1 << 1 << QString();
    // Counting on from the parts already there brings the archive to 10000 entries in all,
    // whatever number of parts it starts with below that.
    QTest::newRow("10000 entries") << t::plainPartsZip([](auto &parts) {
        for (int i = int(parts.size()); i < 10000; ++i)
            parts.push_back(t::zipEntry("docProps/x" + QByteArray::number(i), {}, false));
    }) << u"A1=n:1"_s << 1 << 1 << QString();
}

void TestWorkbookReader::fixtures()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, cells);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, missing);

    const SheetRead read = readFirstSheetData(workbook);
    // The error is checked first, so a refused workbook fails with its reason and not with a
    // difference between cell lists.
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(dump(read.grid), cells);
    QCOMPARE(read.grid.rowCount(), rows);
    QCOMPARE(read.grid.columnCount(), columns);
    // Every cell is found again by its position.
    for (qsizetype i = 0; i < read.grid.cellCount(); ++i) {
        const SheetCell c = read.grid.cell(i);
        // value() gives an optional, so a cell that is not found differs from one that holds 0,
        // false or an empty text. This ties the two ways into the grid together: by index and by
        // position.
        QCOMPARE(read.grid.value(c.row, c.column), std::optional(c.value));
    }
    for (const QString &ref : missing.split(u' ', Qt::SkipEmptyParts)) {
        // The first digit splits the reference: "A1048576" gives the letters "A" and the row
        // 1048576.
        const qsizetype digits = ref.indexOf(QRegularExpression(u"[0-9]"_s));
        // Letters count from A=1 in base 26, with no zero digit. For XFD the steps are 24, then
        // 24*26+6=630, then 630*26+4=16384.
        int column = 0;
        for (const QChar ch : ref.left(digits))
            column = column * 26 + (ch.unicode() - u'A' + 1);
        QVERIFY2(!read.grid.value(ref.mid(digits).toInt(), column), qPrintable(ref));
    }
    // Rows and columns count from 1, so row 0 lies outside any grid, and so does the column after
    // the last. Both must come back empty, not as a neighbouring cell.
    QVERIFY(!read.grid.value(0, 1));
    QVERIFY(!read.grid.value(1, columns + 1));
}

// openpyxl's reading of the workbooks it made, cell by cell.
class TestWorkbookReaderByOpenpyxl : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOpenpyxl_data();
    void sameAsOpenpyxl();
};

void TestWorkbookReaderByOpenpyxl::sameAsOpenpyxl_data()
{
    QTest::addColumn<QString>("file");
    // The file name serves as the row's name too, so a failure tells which workbook differs.
    for (const char *f :
         {"vertical.xlsx", "horizontal.xlsx", "kinds.xlsx", "first_sheet_elsewhere.xlsx"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestWorkbookReaderByOpenpyxl::sameAsOpenpyxl()
{
    QFETCH(QString, file);
    // Without the module there is nothing to compare with, so the row is skipped and not failed.
    if (!t::pythonModuleAvailable(u"openpyxl"_s))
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
    const QString json = t::runPython(script, {path}, &error);
    // A null string, unlike an empty one, marks a script that gave no result; error then says why.
    QVERIFY2(!json.isNull(), qPrintable(error));
    // Output that is not valid JSON gives an empty array here, which shows up below as a
    // difference in the number of cells.
    const QJsonArray expected = QJsonDocument::fromJson(json.toUtf8()).array();

    const SheetRead read = readFirstSheet(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // The sizes must agree before the loop, which uses one index for both lists. That index pairs
    // the same cells only because the script goes row by row and left to right, so the grid's
    // order is checked as well.
    QCOMPARE(read.grid.cellCount(), expected.size());
    for (qsizetype i = 0; i < read.grid.cellCount(); ++i) {
        const SheetCell c = read.grid.cell(i);
        const QJsonArray e = expected.at(i).toArray();
        const QString where = columnName(c.column) + QString::number(c.row);
        QCOMPARE(c.row, e.at(0).toInt());
        QCOMPARE(c.column, e.at(1).toInt());
        const QString kind = e.at(2).toString();
        switch (c.value.kind) {
        case CellValue::Kind::Number:
            // The comparison is exact on purpose: Python writes a float with enough digits to read
            // the same double back.
            QVERIFY2(kind == u"n" && c.value.number == e.at(3).toDouble(), qPrintable(where));
            break;
        case CellValue::Kind::Logical:
            // The script sends True as 1.0, hence the comparison with 0. It asks for bool before
            // int, because in Python a bool is an int as well and would otherwise be labelled "n".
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
    const SheetRead read = readFirstSheetData(
        t::sheetWorkbook("<row r=\"1048576\"><c r=\"XFD1048576\" t=\"b\"><v>1</v></c></row>"));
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
    for (const t::HostileWorkbook &h : t::hostileWorkbooks())
        QTest::newRow(h.name.constData()) << h.workbook << h.reason;
}

void TestWorkbookReader::hostile()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, reason);
    const SheetRead read = readFirstSheetData(workbook);
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    // A refusal must leave no cells behind, not even those read before the fault was met.
    QCOMPARE(read.grid.cellCount(), 0);
}

// Reading from a path: what the file dialog hands over.
void TestWorkbookReader::files_data()
{
    // files() turns the kind into something on disk. An empty reason means that the path must be
    // read.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << u"missing"_s << u"文件不存在"_s;
    QTest::newRow("a folder") << u"folder"_s << u"文件夹"_s;
    QTest::newRow("a pipe named like a workbook") << u"fifo"_s << u"不是普通文件"_s;
    QTest::newRow("a link to a workbook") << u"link"_s << QString();
    QTest::newRow("over 100 MiB") << u"huge"_s << u"文件过大（超过100 MiB）"_s;
    QTest::newRow("a workbook") << u"good"_s << QString();
}

void TestWorkbookReader::files()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Each row gets a folder of its own, removed at the end of the call, so all rows can use the
    // same file name. For "missing" none of the branches below applies and the path stays empty.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(u"数据.xlsx"_s);
    if (kind == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"数据.xlsx"_s));
    } else if (kind == u"fifo"_s) {
        // Nobody ever writes into it: opening it to read would wait for ever.
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == u"link"_s) {
        // The link has the workbook's name and points at the fixture, so the reader has to judge
        // the target and not the link.
        QVERIFY(QFile::link(QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/ooxml/data/vertical.xlsx"),
                            path));
    } else if (kind == u"huge"_s) {
        // Sparse: no disk is used for it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 100 << 20 is 104857600 bytes, exactly 100 MiB; the one byte more makes this the smallest
        // size over it.
        QVERIFY(f.resize((100 << 20) + 1));
    } else if (kind == u"good"_s) {
        QVERIFY(QFile::copy(QStringLiteral(KOLMIRA_SOURCE_DIR "/tests/ooxml/data/vertical.xlsx"),
                            path));
    }
    const SheetRead read = readFirstSheet(path);
    if (reason.isEmpty()) {
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // The cells of vertical.xlsx, as listed in its row of fixtures_data(): three in row 1 and
        // two each in rows 2, 3, 4 and 6.
        QCOMPARE(read.grid.cellCount(), 11);
    } else {
        QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    }
}

// The cells counted in the raw bytes, a piece at a time: every way of cutting
// the bytes into two pieces counts alike.
void TestWorkbookReader::valueCount_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("count");
    // One for the v element and one for the is element; the t inside the is adds nothing.
    QTest::newRow("values and inline texts")
        << QByteArray("<row><c><v>1</v></c><c t=\"inlineStr\"><is><t>a</t></is></c></row>") << 2;
    // A prefix does not hide the name, so x:v counts. The x:is closes itself and holds nothing,
    // which leaves 1.
    QTest::newRow("prefixed names") << QByteArray("<x:c><x:v>1</x:v></x:c><x:c><x:is/></x:c>") << 1;
    // A line feed or a tab ends the name just as a space or ">" does.
    QTest::newRow("attributes and line breaks")
        << QByteArray("<c r=\"A1\"><v\n>1</v><v\txml:space=\"preserve\">2</v></c>") << 2;
    QTest::newRow("empty values") << QByteArray("<c><v/></c><c><x:v/></c><x:is/>") << 0;
    // Names that merely begin or end with v or is must not count, so the whole name has to be
    // compared.
    QTest::newRow("other names") << QByteArray("<vm>1</vm><isx/><cv>2</cv><iss>3</iss><sheetView/>")
                                 << 0;
    QTest::newRow("end tags, declarations, comments")
        << QByteArray("<?xml version=\"1.0\"?><!-- x --></v></is><c></c>") << 0;
    // The name of 80 letters and ":v" is passed over, and the plain v after it still counts: the
    // counter must find its way back after a name it gives up on.
    QTest::newRow("a name too long for a value")
        << QByteArray("<") + QByteArray(80, 'p') + ":v>1</v><v>2</v>" << 1;
}

void TestWorkbookReader::valueCount()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, count);
    // Both ends are included, so the first and the last round feed one empty piece. The cuts
    // between fall inside tags as well, such as "<" and then "v>", where the counter has to carry
    // its state from one feed() to the next.
    for (qsizetype cut = 0; cut <= xml.size(); ++cut) {
        // A new counter for each cut, since the count adds up over everything fed to it.
        ValueCounter counter;
        counter.feed(QByteArrayView(xml).first(cut));
        counter.feed(QByteArrayView(xml).sliced(cut));
        QVERIFY2(counter.count() == quint64(count), qPrintable(u"cut at %1"_s.arg(cut)));
    }
}

KOLMIRA_TEST_MAIN_WITH_READERS(QCoreApplication, TestWorkbookReader, TestWorkbookReaderByOpenpyxl)
#include "tst_workbookreader.moc"
