// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page's VLE table on its way to the curve: the blank test,
// the cut of blank edge columns, the end points, repeated texts and the
// list of points.
#include "stages/check/figtabledata.h"

#include <QtTest>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

// Runs the table functions of figtabledata.h on small tables of cell texts and compares each
// result with one written out by hand. Every test is a pair: the method ending in _data fills rows
// of input and expected output, and its partner fetches one row, makes a single call and compares.
// The rows share no state, so a new case is just one more newRow. The two metatype declarations
// are what lets whole tables and point lists stand as columns of test data.
Q_DECLARE_METATYPE(kolmira::stages::FigTableRows)
Q_DECLARE_METATYPE(kolmira::stages::EquilData)

namespace {

// A row written as "a|b|c" ("~" an empty cell, "·" a blank).
QStringList row(const QString &cells)
{
    // The split keeps empty parts, so even an empty text gives one empty cell. A row with no cells
    // has to be written as QStringList{}.
    QStringList out = cells.split(u'|');
    for (QString &c : out) {
        // Only a cell that is exactly "~" is emptied; the sign inside a longer text stays as it
        // is.
        if (c == u"~")
            c.clear();
        // Each dot in a cell becomes one space, so "·0.5·" reads " 0.5 " and "··" is two spaces.
        c.replace(u'·', u' ');
    }
    return out;
}

FigTableRows rows(const QString &x, const QString &y)
{
    // Always two rows, x above y. Tables with another number of rows are built with braces in the
    // tests.
    return {row(x), row(y)};
}

QStringList empties(int n)
{
    return QStringList(n, QString());
}

} // namespace

class TestFigTableData : public QObject
{
    Q_OBJECT

private slots:
    void blank_data();
    void blank();
    void edgeColumns_data();
    void edgeColumns();
    void endPoints_data();
    void endPoints();
    void duplicates_data();
    void duplicates();
    void points_data();
    void points();
};

void TestFigTableData::blank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");

    // The 29 white-space characters, each alone and all together.
    const char16_t whites[] = {0x09,   0x0a,   0x0b,   0x0c,   0x0d,   0x1c,   0x1d,   0x1e,
                               0x1f,   0x20,   0x85,   0xa0,   0x1680, 0x2000, 0x2001, 0x2002,
                               0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200a,
                               0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
    QString all;
    for (char16_t c : whites) {
        // The row is named after its code point, such as U+0009, so a failure tells which
        // character was misjudged.
        QTest::addRow("U+%04X", unsigned(c)) << QString(QChar(c)) << true;
        all += QChar(c);
    }
    // Catches a character dropped from or added to the list above, which would otherwise go
    // unnoticed.
    QCOMPARE(all.size(), 29);
    QTest::newRow("all 29") << all << true;
    QTest::newRow("empty") << QString() << true;
    // This and the next two characters draw nothing on the screen yet count as content.
    QTest::newRow("zero-width space") << u"\u200b"_s << false;
    QTest::newRow("byte-order mark") << u"\ufeff"_s << false;
    QTest::newRow("U+180E (no longer a space)") << u"\u180e"_s << false;
    QTest::newRow("number between blanks") << u" \u30000.5\t"_s << false;
}

void TestFigTableData::blank()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(isBlankCell(text), blank);
}

void TestFigTableData::edgeColumns_data()
{
    QTest::addColumn<FigTableRows>("raw");
    QTest::addColumn<FigTableRows>("processed");

    // Of 14 columns only the ten trailing ones go. The blank second column lies between points and
    // must keep its place.
    QTest::newRow("blank column between points")
        << FigTableRows{row(u"0.1|~|0.5|0.9"_s) + empties(10),
                        row(u"0.25|~|0.7|0.96"_s) + empties(10)}
        << rows(u"0.1|~|0.5|0.9"_s, u"0.25|~|0.7|0.96"_s);
    // A space and an empty cell are equally blank here: columns 0 and 1 go together with the nine
    // at the end.
    QTest::newRow("blank columns before and after")
        << FigTableRows{row(u"~|~|0|0.4|1"_s) + empties(9), row(u"~|·|0|0.6|1"_s) + empties(9)}
        << rows(u"0|0.4|1"_s, u"0|0.6|1"_s);
    // A column goes only when it is blank in both rows. Column 3 stays because x holds 1 there,
    // and y keeps its empty cell.
    QTest::newRow("one row shorter") << rows(u"0|0.3|0.6|1|~"_s, u"0|0.45|0.8|~|~"_s)
                                     << rows(u"0|0.3|0.6|1"_s, u"0|0.45|0.8|~"_s);
    QTest::newRow("one row blank")
        << rows(u"0.2|0.5|~"_s, u"~|~|~"_s) << rows(u"0.2|0.5"_s, u"~|~"_s);
    QTest::newRow("a single cell") << rows(u"~|7|~"_s, u"~|~|~"_s) << rows(u"7"_s, u"~"_s);
    // The result has no rows at all, not two rows without cells.
    QTest::newRow("all blank") << rows(u"·|\t|\u3000"_s, u"~|~|~"_s) << FigTableRows{};
    QTest::newRow("no rows") << FigTableRows{} << FigTableRows{};
    QTest::newRow("no columns") << FigTableRows{{}, {}} << FigTableRows{};
    QTest::newRow("texts not trimmed")
        << rows(u"0|·0.5·|1"_s, u"0|\t|1"_s) << rows(u"0|·0.5·|1"_s, u"0|\t|1"_s);
    // The invisible text in the last column holds that column, which turns the blank column before
    // it into an inner one that stays too.
    QTest::newRow("a zero-width space is content")
        << rows(u"0|1|~|\u200b"_s, u"0|1|~|~"_s) << rows(u"0|1|~|\u200b"_s, u"0|1|~|~"_s);
}

void TestFigTableData::edgeColumns()
{
    QFETCH(FigTableRows, raw);
    QFETCH(FigTableRows, processed);
    QCOMPARE(process_table_data(raw), processed);
}

void TestFigTableData::endPoints_data()
{
    QTest::addColumn<FigTableRows>("input");
    QTest::addColumn<FigTableRows>("completed");

    // A rising table gets 0 in front and 1 behind in both rows, so four columns become six.
    QTest::newRow("rising, no end points")
        << rows(u"0.1|0.3|0.6|0.9"_s, u"0.25|0.55|0.8|0.96"_s)
        << rows(u"0|0.1|0.3|0.6|0.9|1"_s, u"0|0.25|0.55|0.8|0.96|1"_s);
    // The ends are compared as numbers: 0.0 and 1.00 already count as end points, and their texts
    // are left as typed.
    QTest::newRow("end points in other forms")
        << rows(u"0.0|0.4|1"_s, u"0|0.62|1.00"_s) << rows(u"0.0|0.4|1"_s, u"0|0.62|1.00"_s);
    QTest::newRow("upper end missing")
        << rows(u"0|0.4|0.8"_s, u"0|0.6|0.9"_s) << rows(u"0|0.4|0.8|1"_s, u"0|0.6|0.9|1"_s);
    // The x row starts at 0 but y starts at 0.05, so both rows still get the 0. That keeps the
    // columns paired, at the price of x holding 0 twice.
    QTest::newRow("one row at the end value") << rows(u"0|0.2|0.5"_s, u"0.05|0.4|0.7"_s)
                                              << rows(u"0|0|0.2|0.5|1"_s, u"0|0.05|0.4|0.7|1"_s);
    // For a falling table the order turns round: 1 goes in front and 0 behind.
    QTest::newRow("falling") << rows(u"0.9|0.6|0.3"_s, u"0.96|0.8|0.55"_s)
                             << rows(u"1|0.9|0.6|0.3|0"_s, u"1|0.96|0.8|0.55|0"_s);
    QTest::newRow("falling with end points")
        << rows(u"1|0.5|0"_s, u"1|0.7|0"_s) << rows(u"1|0.5|0"_s, u"1|0.7|0"_s);
    QTest::newRow("opposite directions")
        << rows(u"0.1|0.3|0.6"_s, u"0.8|0.5|0.2"_s) << rows(u"0.1|0.3|0.6"_s, u"0.8|0.5|0.2"_s);
    // The fall from 0.6 to 0.5 comes in the fourth cell and does not stop the table from being
    // completed as a rising one.
    QTest::newRow("turn after the third cell")
        << rows(u"0.1|0.3|0.6|0.5"_s, u"0.25|0.55|0.8|0.7"_s)
        << rows(u"0|0.1|0.3|0.6|0.5|1"_s, u"0|0.25|0.55|0.8|0.7|1"_s);
    // 0.2 and 0.20 are the same number, so x does not rise and the table comes back unchanged.
    QTest::newRow("repeated value")
        << rows(u"0.2|0.20|0.5"_s, u"0.3|0.4|0.6"_s) << rows(u"0.2|0.20|0.5"_s, u"0.3|0.4|0.6"_s);
    QTest::newRow("blank cell passed over")
        << rows(u"0.1|~|0.3"_s, u"0.2|~|0.5"_s) << rows(u"0|0.1|~|0.3|1"_s, u"0|0.2|~|0.5|1"_s);
    // With no numbers to show a direction, the table is completed as if it were rising.
    QTest::newRow("no row with two numbers")
        << rows(u"a|~|b"_s, u"~|c|~"_s) << rows(u"0|a|~|b|1"_s, u"0|~|c|~|1"_s);
    QTest::newRow("one row") << FigTableRows{row(u"0.1|0.2|0.3"_s)}
                             << FigTableRows{row(u"0.1|0.2|0.3"_s)};
    // A third row can veto: it falls while the others rise, and nothing is added anywhere.
    QTest::newRow("third row falls")
        << FigTableRows{row(u"0.1|0.2|0.3"_s), row(u"0.2|0.3|0.4"_s), row(u"0.9|0.5|0.1"_s)}
        << FigTableRows{row(u"0.1|0.2|0.3"_s), row(u"0.2|0.3|0.4"_s), row(u"0.9|0.5|0.1"_s)};
    // A third row that rises too lets the completion through but gets no cells itself, so the rows
    // end up 5, 5 and 3 long.
    QTest::newRow("third row completed never")
        << FigTableRows{row(u"0.1|0.2|0.3"_s), row(u"0.2|0.3|0.4"_s), row(u"0.3|0.4|0.5"_s)}
        << FigTableRows{row(u"0|0.1|0.2|0.3|1"_s), row(u"0|0.2|0.3|0.4|1"_s), row(u"0.3|0.4|0.5"_s)};
}

void TestFigTableData::endPoints()
{
    QFETCH(FigTableRows, input);
    QFETCH(FigTableRows, completed);
    QCOMPARE(standard_process(input), completed);
}

void TestFigTableData::duplicates_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<bool>("repeated");

    QTest::newRow("0.1 twice") << row(u"0.1|0.2|0.1"_s) << QString() << true;
    QTest::newRow("several empty cells") << row(u"0.1|~|0.2|~|~"_s) << QString() << false;
    // Texts are compared, not values, unlike in the end point test where 0.2 and 0.20 are equal.
    QTest::newRow("0.5 and 0.50") << row(u"0.5|0.50"_s) << QString() << false;
    QTest::newRow("same blank twice") << row(u"·|·"_s) << QString() << true;
    QTest::newRow("one and two blanks") << row(u"·|··"_s) << QString() << false;
    QTest::newRow("empty row") << QStringList{} << QString() << false;
    // Excluding x takes away the protection of empty cells: the two empty ones now count as a
    // repeat.
    QTest::newRow("other exclusion") << row(u"x|x|~|~"_s) << u"x"_s << true;
    QTest::newRow("other exclusion, only it repeats") << row(u"x|x|~|0.1"_s) << u"x"_s << false;
}

void TestFigTableData::duplicates()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, exclude);
    QFETCH(bool, repeated);
    QCOMPARE(has_duplicates_except(cells, exclude), repeated);
}

void TestFigTableData::points_data()
{
    QTest::addColumn<FigTableRows>("table");
    QTest::addColumn<EquilData>("points");

    QTest::newRow("no rows") << FigTableRows{} << EquilData{};
    QTest::newRow("one row") << FigTableRows{row(u"0|1"_s)} << EquilData{};
    QTest::newRow("three rows, two read")
        << FigTableRows{row(u"0|1"_s), row(u"0|1"_s), row(u"5|5"_s)} << EquilData{{0, 0}, {1, 1}};
    // The shorter row sets the number of points; 0.6 and 0.8 have no partner and are dropped.
    QTest::newRow("rows of 5 and 3") << rows(u"0|0.2|0.4|0.6|0.8"_s, u"0|0.3|0.5"_s)
                                     << EquilData{{0, 0}, {0.2, 0.3}, {0.4, 0.5}};
    // The whole column goes with its bad cell. The 0.5 is not moved over to the next x, so 0.6
    // still meets 0.7.
    QTest::newRow("a cell not a number")
        << rows(u"0|0.2|x|0.6"_s, u"0|0.3|0.5|0.7"_s) << EquilData{{0, 0}, {0.2, 0.3}, {0.6, 0.7}};
    QTest::newRow("blanks around a number")
        << rows(u"·0.25\t"_s, u"\u30000.5"_s) << EquilData{{0.25, 0.5}};
    QTest::newRow("falling stays falling")
        << rows(u"1|0.5|0"_s, u"1|0.7|0"_s) << EquilData{{1, 1}, {0.5, 0.7}, {0, 0}};
    QTest::newRow("non-finite words are no numbers")
        << rows(u"nan|inf|0.5"_s, u"nan|inf|0.6"_s) << EquilData{{0.5, 0.6}};
}

void TestFigTableData::points()
{
    QFETCH(FigTableRows, table);
    QFETCH(EquilData, points);
    QCOMPARE(convert_to_equilibrium_format(table), points);
}

// Only texts and lists are handled here, so no application object is needed.
QTEST_APPLESS_MAIN(TestFigTableData)
#include "tst_figtabledata.moc"
