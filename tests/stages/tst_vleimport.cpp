// SPDX-License-Identifier: GPL-3.0-or-later
// From a VLE workbook's first sheet to the table's two rows: the cells read in
// each arrangement with their kinds, the shape check, the header dropped, the
// refusals and the note on cells left out.
#include "support/workbookfixture.h"

#include "ooxml/workbookreader.h"
#include "stages/check/vleimport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kolmira::stages;
namespace t = kolmira::ooxml::test;

namespace {

// Aborts the whole run when the reader reports an error, so a fixture that cannot be read is not
// taken for a wrong expectation in one of the rows.
kolmira::ooxml::SheetGrid gridOf(const QByteArray &workbook)
{
    kolmira::ooxml::SheetRead read = kolmira::ooxml::readFirstSheetData(workbook);
    if (!read.error.isEmpty())
        qFatal("fixture not read: %s", qPrintable(read.error));
    return std::move(read.grid);
}

// Rows joined by " | ", values by ",", each marked with its kind.
QString dump(const VleMatrix &m)
{
    QStringList rows;
    for (const auto &row : m) {
        QStringList values;
        for (const VleValue &v : row) {
            // The prefix is needed because the text alone can hide the kind: the number 0.5 and
            // the text "0.5" both print as 0.5, but dump as d:0.5 and s:0.5.
            const char *kind = std::holds_alternative<double>(v)      ? "d:"
                               : std::holds_alternative<long long>(v) ? "i:"
                               : std::holds_alternative<bool>(v)      ? "b:"
                                                                      : "s:";
            values << QLatin1String(kind) + vleCellText(v);
        }
        rows << values.join(u',');
    }
    return rows.join(u" | "_s);
}

// Reads the notation of dump back for integers, doubles and texts; a "b:" value would come back as
// text. Commas and " | " separate, so a cell's text cannot contain them. Rows may differ in
// length, which the shape checks depend on.
VleMatrix matrixOf(const QString &dumped)
{
    VleMatrix m;
    // Skipping empty parts makes an empty string a matrix with no rows, not one row holding one
    // empty text.
    for (const QString &row : dumped.split(u" | "_s, Qt::SkipEmptyParts)) {
        std::vector<VleValue> values;
        for (const QString &v : row.split(u',')) {
            if (v.startsWith(u"i:"))
                values.emplace_back(v.mid(2).toLongLong());
            else if (v.startsWith(u"d:"))
                values.emplace_back(v.mid(2).toDouble());
            else
                values.emplace_back(v.mid(2));
        }
        m.push_back(std::move(values));
    }
    return m;
}

} // namespace

// The import is tested in its steps: read covers sheet to matrix, validate the shape of the
// matrix, rows the two finished rows, and note the message about cells left out. validate and rows
// start from dumped text, so they need no workbook.
class TestVleImport : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void validate_data();
    void validate();
    void rows_data();
    void rows();
    void note_data();
    void note();
    void arrangementNames();
};

void TestVleImport::read_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("matrix");

    // Qt Test checks the type of each streamed value against its column, so the arrangement names
    // are held as QString here.
    const QString v = arrangementVertical;
    const QString h = arrangementHorizontal;
    // The two worked sheets: column C and the rows after the gap unread.
    QTest::newRow("vertical sheet") << t::fixtureFile(u"vertical.xlsx"_s) << v
                                    << u"s:x,s:y | i:0,i:0 | d:0.2,d:0.45 | i:1,i:1"_s;
    QTest::newRow("horizontal sheet") << t::fixtureFile(u"horizontal.xlsx"_s) << h
                                      << u"s:x,d:0.0,d:0.2 | s:y,d:0.0,d:0.45,d:0.6"_s;
    // Typing, column by column (see make_workbooks.py): a header keeps its
    // column's own kinds; whole numbers alone are integers; a value not whole,
    // a gap, or one beyond 2^53 makes doubles; a number stored as text stays
    // text; logicals stay logicals; error cells and unsaved formulas are gaps.
    QTest::newRow("kinds, vertical")
        << t::fixtureFile(u"kinds.xlsx"_s) << v << u"s:x,i:0 | i:0,i:1 | d:0.5,i:2 | i:1,i:3"_s;
    // Kinds still come from the sheet's columns, so a single row mixes them: the second has i:1
    // beside d:1.0. Each row runs to its own first gap, giving six cells in the first and ten in
    // the second.
    QTest::newRow("kinds, horizontal")
        << t::fixtureFile(u"kinds.xlsx"_s) << h
        << u"s:x,i:0,d:0.0,d:0.0,s:0.5,b:True | "
           "i:0,i:1,d:0.5,d:1.0,d:0.25,b:False,d:1.0,d:3.0,d:-9007199254740992.0,d:1e-05"_s;
    // Both columns hold one value that is not whole, 0.5 and 0.7, so their 0 and 1 become doubles
    // too.
    QTest::newRow("no header: ends are doubles")
        << t::cellsWorkbook(u"A1:0 B1:0 | A2:0.5 B2:0.7 | A3:1 B3:1"_s) << v
        << u"d:0.0,d:0.0 | d:0.5,d:0.7 | d:1.0,d:1.0"_s;
    // The note in C3 makes the sheet three rows long. Columns A and B then have a gap in row 3,
    // which turns their whole numbers into doubles, although the reading itself stops after row 2.
    QTest::newRow("whole numbers, a gap further down")
        << t::cellsWorkbook(u"A1:0 B1:0 | A2:1 B2:1 | C3:'note"_s) << v
        << u"d:0.0,d:0.0 | d:1.0,d:1.0"_s;
    QTest::newRow("a column of 1e20")
        << t::cellsWorkbook(u"A1:1e20 | A2:1e20"_s) << v << u"d:1e+20 | d:1e+20"_s;
    QTest::newRow("logical column")
        << t::cellsWorkbook(u"A1:? B1:1 | A2:? B2:2"_s) << v << u"b:True,i:1 | b:True,i:2"_s;
    // Row 2 is not padded where B is empty: it comes out one value long, and validate_data_matrix
    // is left to refuse it.
    QTest::newRow("A filled, B empty") << t::cellsWorkbook(u"A1:'x B1:'y | A2:0.5 | A3:1 B3:1"_s)
                                       << v << u"s:x,s:y | d:0.5 | i:1,i:1"_s;
    QTest::newRow("only column A")
        << t::cellsWorkbook(u"A1:'x | A2:0.5 | A3:0.7"_s) << v << u"s:x | d:0.5 | d:0.7"_s;
    // The vertical reading ends at the first empty cell of column A, so an empty A1 yields no rows
    // even with data below.
    QTest::newRow("empty first row")
        << t::cellsWorkbook(u"A2:'x B2:'y | A3:0 B3:0"_s) << v << QString();
    QTest::newRow("data from column B") << t::cellsWorkbook(u"B1:'x C1:'y"_s) << v << QString();
    // An empty A1 gives an empty matrix although row 2 has data, whereas an empty A2 in the next
    // case still leaves the first row.
    QTest::newRow("horizontal, empty A1")
        << t::cellsWorkbook(u"B1:0 | A2:'y B2:0"_s) << h << QString();
    QTest::newRow("horizontal, empty A2")
        << t::cellsWorkbook(u"A1:'x B1:0 | B2:0"_s) << h << u"s:x,i:0"_s;
    QTest::newRow("horizontal, one row")
        << t::cellsWorkbook(u"A1:'x B1:0.5"_s) << h << u"s:x,d:0.5"_s;
    QTest::newRow("empty sheet") << t::cellsWorkbook(QString()) << v << QString();
    // A name that is neither arrangement reads nothing.
    QTest::newRow("another arrangement")
        << t::fixtureFile(u"vertical.xlsx"_s) << u"对角"_s << QString();
}

void TestVleImport::read()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, arrangement);
    QFETCH(QString, matrix);
    QCOMPARE(dump(readMatrix(gridOf(workbook), arrangement)), matrix);
}

void TestVleImport::validate_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("message"); // empty when the matrix passes

    QTest::newRow("empty") << QString() << u"Excel文件中没有有效数据（只读取第一个工作表）"_s;
    QTest::newRow("one row") << u"s:x,s:y,s:z"_s << u"数据行数不足，至少需要2行数据"_s;
    // Two rows of equal length are enough. The check looks at shape alone, so the text "a" passes
    // as a y value.
    QTest::newRow("header and one point") << u"s:x,s:y | d:2.0,s:a"_s << QString();
    // A lone column passes here and is refused later by importRows, as its x-only case shows.
    QTest::newRow("rows of one") << u"s:x | i:0 | i:1"_s << QString();
    // Rows are counted from 1 with the header included, and the first mismatch is the one
    // reported: row 3, not row 5.
    QTest::newRow("rows 3 and 5 short")
        << u"s:x,s:y | i:0,i:0 | i:1 | i:1,i:1 | i:2"_s << u"第3行的列数与其他行不一致"_s;
    // The first row sets the expected length, so a short header puts the blame on row 2.
    QTest::newRow("header of one") << u"s:x | i:0,i:0"_s << u"第2行的列数与其他行不一致"_s;
    QTest::newRow("y row shorter")
        << u"s:x,i:0,i:1,i:2,i:3 | s:y,i:0,i:1,i:2"_s << u"第2行的列数与其他行不一致"_s;
    QTest::newRow("y row longer") << u"s:x,i:0 | s:y,i:0,i:1"_s << u"第2行的列数与其他行不一致"_s;
}

void TestVleImport::validate()
{
    QFETCH(QString, matrix);
    QFETCH(QString, message);
    // No message means the matrix passed; value_or turns that into the empty string the passing
    // rows expect.
    QCOMPARE(validate_data_matrix(matrixOf(matrix)).value_or(QString()), message);
}

void TestVleImport::rows_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("rows");  // what the table gets, or empty
    QTest::addColumn<QString>("error"); // why it gets nothing

    const QString v = arrangementVertical;
    const QString h = arrangementHorizontal;
    // The header row goes and the points are turned on their side: (0.1, 0.3), (0.2, 0.4), (0.3,
    // 0.5) become one row of x and one of y.
    QTest::newRow("vertical") << u"s:x,s:y | d:0.1,d:0.3 | d:0.2,d:0.4 | d:0.3,d:0.5"_s << v
                              << u"d:0.1,d:0.2,d:0.3 | d:0.3,d:0.4,d:0.5"_s << QString();
    QTest::newRow("horizontal") << u"s:x,d:0.1,d:0.2 | s:y,d:0.3,d:0.4"_s << h
                                << u"d:0.1,d:0.2 | d:0.3,d:0.4"_s << QString();
    QTest::newRow("vertical, one point")
        << u"s:x,s:y | d:0.5,d:0.7"_s << v << u"d:0.5 | d:0.7"_s << QString();
    QTest::newRow("a sheet without header loses its first point")
        << u"i:0,i:0 | i:1,i:1"_s << v << u"i:1 | i:1"_s << QString();
    QTest::newRow("vertical, x only") << u"s:x | d:0.1 | d:0.2"_s << v << QString()
                                      << u"数据不完整：需要x、y两列（垂直）或x、y两行（水平）"_s;
    // The shape is valid, but dropping the first cell of both rows leaves no points, hence the
    // no-data message.
    QTest::newRow("horizontal, header cells only")
        << u"s:x | s:y"_s << h << QString() << u"Excel文件中没有有效数据（只读取第一个工作表）"_s;
    // The limit counts points without the header, so this matrix has maxVlePoints + 1 rows and is
    // still accepted.
    QString many = u"s:x,s:y"_s;
    for (int i = 0; i < maxVlePoints; ++i)
        many += u" | d:0.5,d:0.5"_s;
    QTest::newRow("2000 points") << many << v << QString() << QString();
    QTest::newRow("2001 points") << many + u" | d:0.5,d:0.5"_s << v << QString()
                                 << u"数据点过多：最多2000个"_s;
}

void TestVleImport::rows()
{
    QFETCH(QString, matrix);
    QFETCH(QString, arrangement);
    QFETCH(QString, rows);
    QFETCH(QString, error);
    QString why;
    const std::optional<VleMatrix> got = importRows(matrixOf(matrix), arrangement, &why);
    QCOMPARE(why, error);
    QCOMPARE(got.has_value(), error.isEmpty());
    // The 2000-point row leaves its expected rows empty, so there just the acceptance and the
    // two-row result are checked.
    if (got && !rows.isEmpty())
        QCOMPARE(dump(*got), rows);
    if (got)
        QCOMPARE(got->size(), std::size_t(2));
}

void TestVleImport::note_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("note");

    const QString v = arrangementVertical;
    const QString h = arrangementHorizontal;
    QTest::newRow("vertical, rows after the gap")
        << t::fixtureFile(u"vertical.xlsx"_s) << v << u"第5行A列为空，以下各行未导入"_s;
    QTest::newRow("vertical, only B beside the gap")
        << t::cellsWorkbook(u"A1:'x B1:'y | A2:0 B2:0 | B3:0.5"_s) << v
        << u"第3行A列为空，以下各行未导入"_s;
    // Column C is outside the vertical reading, so a cell there does not count as data left out.
    QTest::newRow("vertical, only column C below")
        << t::cellsWorkbook(u"A1:'x B1:'y | A2:0 B2:0 | C4:'note"_s) << v << QString();
    QTest::newRow("vertical, nothing below")
        << t::cellsWorkbook(u"A1:'x B1:'y | A2:0 B2:0"_s) << v << QString();
    QTest::newRow("horizontal, gap in row 1")
        << t::fixtureFile(u"horizontal.xlsx"_s) << h << u"第1行D列为空，其右侧的单元格未导入"_s;
    // Both rows are examined on their own and give one line each: row 1 breaks at C before D1, row
    // 2 at B before C2.
    QTest::newRow("horizontal, gaps in both rows")
        << t::cellsWorkbook(u"A1:'x B1:0 D1:1 | A2:'y C2:1"_s) << h
        << u"第1行C列为空，其右侧的单元格未导入\n第2行B列为空，其右侧的单元格未导入"_s;
    QTest::newRow("horizontal, row 3 is never read")
        << t::cellsWorkbook(u"A1:'x B1:0 | A2:'y B2:0 | A3:'n C3:1"_s) << h << QString();
}

void TestVleImport::note()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, arrangement);
    QFETCH(QString, note);
    // The note is made from the grid, because the matrix no longer holds the cells that were
    // dropped.
    QCOMPARE(truncationNote(gridOf(workbook), arrangement), note);
}

void TestVleImport::arrangementNames()
{
    QCOMPARE(get_data_arrangement(u"垂直"_s), u"vertical"_s);
    QCOMPARE(get_data_arrangement(u"水平"_s), u"horizontal"_s);
    // An empty name gives horizontal, not the vertical choice the import window starts with.
    QCOMPARE(get_data_arrangement(QString()), u"horizontal"_s);
}

QTEST_GUILESS_MAIN(TestVleImport)
#include "tst_vleimport.moc"
