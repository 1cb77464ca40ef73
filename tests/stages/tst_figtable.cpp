// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the graphical page's VLE table: its growth, copy and paste through
// the clipboard (and the pastes that would lose lines), clearing, Backspace,
// the context menu, and the keys, each press running its operation once and
// only while the focus is in the table.
#include "figpagesupport.h"

#include "stages/check/figpaste.h"

#include "common/log.h"

#include "support/scratchfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace kolmira::stages;
using namespace kolmira::stages::test;
using namespace Qt::StringLiterals;

// QTest::addColumn accepts a type only once it is known to Qt's metatype system. Declaring the
// range here also covers QList of it, the column type that the copy and clear tests use.
Q_DECLARE_METATYPE(QTableWidgetSelectionRange)

namespace {

// Both corners are inclusive, so range(0, 3, 1, 3) is column 3 in both rows.
QTableWidgetSelectionRange range(int top, int left, int bottom, int right)
{
    return QTableWidgetSelectionRange(top, left, bottom, right);
}

// "r,c=text;r,c=text" into the table.
void put(QTableWidget *table, const QString &cells)
{
    // Empty parts are skipped, so an empty string puts nothing into the table. The rows that start
    // from untouched cells rely on this.
    for (const QString &cell : cells.split(u';', Qt::SkipEmptyParts)) {
        const QString place = cell.section(u'=', 0, 0);
        // The text is all that follows the first equals sign, so "0,14=" sets an item with empty
        // text, which is not the same as a cell without an item. setItem also makes the table
        // report a changed item, so cells written in order can each widen the table before the
        // next one is written.
        table->setItem(place.section(u',', 0, 0).toInt(), place.section(u',', 1, 1).toInt(),
                       new QTableWidgetItem(cell.section(u'=', 1)));
    }
}

// Whether a cell's editor is open.
bool editing(const QTableWidget *table)
{
    // An open cell editor is a line edit somewhere below the viewport. Visibility is what counts,
    // so the page has to be shown before this can return true.
    for (const QLineEdit *editor : table->viewport()->findChildren<QLineEdit *>())
        if (editor->isVisible())
            return true;
    return false;
}

// Gives n consecutive integers on one tab-separated line: numbers(3, 100) is 100, 101, 102.
// Starting from 0, each number equals its column when the line is pasted at column 0.
QString numbers(int n, int offset = 0)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(offset + i);
    return out.join(u'\t');
}

} // namespace

// Tests call the page's operations directly, except keys and keysElsewhere, which go through real
// key events, and contextMenu, which triggers the menu's actions. Qt Test runs init and cleanup
// around each data row, so a row starts with a new page whose table has 14 columns, the last at
// index 13.
class TestFigTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<kolmira::test::ScratchFolder> m_folder;
    std::unique_ptr<AnsweredPage> m_page;

private slots:
    void initTestCase() { kolmira::log::setConsoleEnabled(false); }
    void init()
    {
        m_folder = std::make_unique<kolmira::test::ScratchFolder>();
        m_page = std::make_unique<AnsweredPage>();
        // The clipboard belongs to the application and outlives the page, so text left by an
        // earlier row would otherwise reach the next one.
        QApplication::clipboard()->clear();
    }
    void cleanup()
    {
        // The page goes first, so it never outlives the folder made before it.
        m_page.reset();
        m_folder.reset();
    }

    void growth_data();
    void growth();
    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void pasteRefused_data();
    void pasteRefused();
    void copyThenPaste();
    void clear_data();
    void clear();
    void backspace();
    void contextMenu();
    void keys_data();
    void keys();
    void keysElsewhere_data();
    void keysElsewhere();
};

// Column 13 is the last of the initial 14, so text there makes 15 columns. In the second row the
// write to column 14 then lands in the new last column and makes 16. An empty lastHeader stands
// for a column that has no header item of its own.
void TestFigTable::growth_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("lastHeader");

    QTest::newRow("into the last column") << u"0,13=0.5"_s << 15 << u"15"_s;
    QTest::newRow("then into the new last") << u"0,13=0.5;0,14=0.6"_s << 16 << u"16"_s;
    QTest::newRow("y row") << u"1,13=0.5"_s << 15 << u"15"_s;
    QTest::newRow("not the last column") << u"0,12=0.5"_s << 14 << QString();
    // Space, tab and the ideographic space U+3000 count as blank and add no column. U+200B in the
    // next row is not white space to Qt, so it counts as text.
    QTest::newRow("blanks only") << u"0,13= \t\u3000"_s << 14 << QString();
    QTest::newRow("zero-width space is text") << u"0,13=\u200b"_s << 15 << u"15"_s;
    // Column 13 is filled and emptied, then column 14 likewise. The two fills take the count from
    // 14 to 16, and the emptying does not bring it back.
    QTest::newRow("clearing removes nothing")
        << u"0,13=0.5;0,13=;0,14=0.6;0,14="_s << 16 << u"16"_s;
}

void TestFigTable::growth()
{
    QFETCH(QString, cells);
    QFETCH(int, columns);
    QFETCH(QString, lastHeader);
    QTableWidget *table = m_page->table();
    // Nothing calls the growth check here: the table widens from the item changes alone.
    put(table, cells);
    QCOMPARE(table->columnCount(), columns);
    QTableWidgetItem *header = table->horizontalHeaderItem(columns - 1);
    QCOMPARE(header ? header->text() : QString(), lastHeader);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(columns - 1),
             QHeaderView::ResizeToContents);
    // A null item must be accepted and must leave the column count as it is.
    m_page->page.check_and_add_column(nullptr);
    QCOMPARE(table->columnCount(), columns);
}

// Within a range, cells are joined by tabs and rows by line feeds. An empty cell inside a line
// keeps its tab, while an empty line at the end is dropped, so 0.5 above an empty cell copies as
// plain 0.5.
void TestFigTable::copy_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QList<QTableWidgetSelectionRange>>("ranges");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("two by two") << u"0,0=0;0,1=0.1;1,0=0;1,1=0.2"_s << QList{range(0, 0, 1, 1)}
                                << u"0\t0.1\n0\t0.2"_s;
    QTest::newRow("lower cell empty") << u"0,3=0.5"_s << QList{range(0, 3, 1, 3)} << u"0.5"_s;
    // Unlike a copy with nothing selected, copying selected empty cells does replace the
    // clipboard, here with empty text.
    QTest::newRow("only empty cells") << QString() << QList{range(0, 3, 1, 3)} << QString();
    QTest::newRow("empty cell inside a line")
        << u"0,0=a;0,2=c"_s << QList{range(0, 0, 0, 2)} << u"a\t\tc"_s;
    // The ranges follow one another instead of being merged by row: a and b share a line, then e
    // and f get a line each, although e sits in the same table row as a.
    QTest::newRow("two ranges in the table's order")
        << u"0,0=a;0,1=b;0,4=e;1,4=f"_s << QList{range(0, 0, 0, 1), range(0, 4, 1, 4)}
        << u"a\tb\ne\nf"_s;
    QTest::newRow("blanks kept") << u"0,0= 0.5 "_s << QList{range(0, 0, 0, 0)} << u" 0.5 "_s;
}

void TestFigTable::copy()
{
    QFETCH(QString, cells);
    QFETCH(QList<QTableWidgetSelectionRange>, ranges);
    QFETCH(QString, clipboard);
    QTableWidget *table = m_page->table();
    put(table, cells);
    // The marker text shows whether a copy without a selection touches the clipboard.
    QApplication::clipboard()->setText(u"before"_s);
    m_page->page.copy_selected_cells();
    QCOMPARE(QApplication::clipboard()->text(), u"before"_s); // nothing selected
    for (const QTableWidgetSelectionRange &r : ranges)
        table->setRangeSelected(r, true);
    m_page->page.copy_selected_cells();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

// One or two lines go in as table rows from the current cell. Three or more lines of two cells are
// taken as x and y pairs, one point a line, and are turned into columns.
void TestFigTable::paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected"); // "r,c=text" of every cell with an item
    QTest::addColumn<int>("columns");

    QTest::newRow("a single number") << u"0.5"_s << 1 << 3 << u"1,3=0.5"_s << 14;
    QTest::newRow("into the last column") << u"0.5"_s << 1 << 13 << u"1,13=0.5"_s << 15;
    QTest::newRow("only blanks and tabs") << u" \t\n\t\t\n"_s << 0 << 0 << QString() << 14;
    QTest::newRow("no current cell") << u"0.5"_s << -1 << -1 << QString() << 14;
    QStringList wide;
    // The lines hold 0 to 19 and 100 to 119, so column 19 gets 19 above 119. It is then the last
    // column and filled, which adds an empty one and makes 21.
    for (int c = 0; c < 20; ++c)
        wide << u"0,%1=%2"_s.arg(c).arg(c) << u"1,%1=%2"_s.arg(c).arg(c + 100);
    QTest::newRow("two lines of 20")
        << numbers(20) + u'\n' + numbers(20, 100) << 0 << 0 << wide.join(u';') << 21;
    QTest::newRow("one line into row 1") << u"0.7\t0.8"_s << 1 << 0 << u"1,0=0.7;1,1=0.8"_s << 14;
    QTest::newRow("trailing line feed") << u"0.1\t0.2\n"_s << 0 << 0 << u"0,0=0.1;0,1=0.2"_s << 14;
    // Two lines of two cells stay rows, and the carriage return remains part of the last cell's
    // text. The three-line spreadsheet row further down drops it.
    QTest::newRow("carriage returns kept") << u"0.1\t0.2\r\n0.8\t0.9\r\n"_s << 0 << 0
                                           << u"0,0=0.1;0,1=0.2\r;1,0=0.8;1,1=0.9\r"_s << 14;
    QTest::newRow("empty cell between tabs")
        << u"0.1\t\t0.3"_s << 0 << 0 << u"0,0=0.1;0,1=;0,2=0.3"_s << 14;
    QTest::newRow("blank line keeps its row") << u"\t\t\n0.4"_s << 0 << 0 << u"1,0=0.4"_s << 14;
    // The trailing tab yields an empty cell in column 14, which has to be created, but an empty
    // last cell does not call for another column: 15. In the next row 0.3 lands in column 14, so
    // the count goes on to 16.
    QTest::newRow("trailing tab at the edge")
        << u"0.1\t0.2\t"_s << 0 << 12 << u"0,12=0.1;0,13=0.2;0,14="_s << 15;
    QTest::newRow("gap at the edge")
        << u"0.1\t\t0.3"_s << 0 << 12 << u"0,12=0.1;0,13=;0,14=0.3"_s << 16;
    // Two columns copied from a spreadsheet (x | y, one point a line): the
    // pairs go in as columns from the current one, the line ends dropped.
    QTest::newRow("spreadsheet columns")
        << u"0\t0\r\n0.1\t0.25\r\n0.3\t0.55\r\n"_s << 0 << 2
        << u"0,2=0;1,2=0;0,3=0.1;1,3=0.25;0,4=0.3;1,4=0.55"_s << 14;
    QTest::newRow("spreadsheet columns into the last")
        << u"0.1\t0.2\n0.3\t0.4\n0.5\t0.6"_s << 0 << 12
        << u"0,12=0.1;1,12=0.2;0,13=0.3;1,13=0.4;0,14=0.5;1,14=0.6"_s << 16;
    // The blank line does not use up a column: the two points land in columns 0 and 1. It does
    // count towards the three lines that make this a list of pairs, since two lines alone would
    // stay rows.
    QTest::newRow("pairs with a blank line between")
        << u"0.1\t0.2\n\n0.3\t0.4"_s << 0 << 0 << u"0,0=0.1;1,0=0.2;0,1=0.3;1,1=0.4"_s << 14;
}

void TestFigTable::paste()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    QFETCH(int, columns);
    QTableWidget *table = m_page->table();
    if (row >= 0)
        table->setCurrentCell(row, column);
    QApplication::clipboard()->setText(text);
    m_page->page.paste_from_clipboard();

    // Collects each cell that has an item, even an empty one, so a stray item created by the paste
    // fails the comparison as well.
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        for (int r = 0; r < table->rowCount(); ++r)
            if (const QTableWidgetItem *item = table->item(r, c))
                cells << u"%1,%2=%3"_s.arg(r).arg(c).arg(item->text());
    QStringList want = expected.isEmpty() ? QStringList() : expected.split(u';');
    // The cells are gathered column by column while the expected text is written in reading order,
    // so both lists are sorted the same way first.
    std::sort(want.begin(), want.end());
    std::sort(cells.begin(), cells.end());
    QCOMPARE(cells, want);
    QCOMPARE(table->columnCount(), columns);
    // An accepted paste, or one with nothing to write, leaves no message.
    QCOMPARE(m_page->board(), QString());
    if (row >= 0)
        QCOMPARE(table->currentRow(), row);
}

void TestFigTable::pasteRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");

    QTest::newRow("three lines") << u"0.1\t0.2\t0.3\n0.4\t0.5\t0.6\n0.7\t0.8\t0.9"_s << 0
                                 << u"\n......❌粘贴失败：剪贴板有3行数据，表格只有x、y两行......"_s;
    // The same two lines would fit from row 0. From row 1 the second line would fall below the
    // table.
    QTest::newRow("two lines into row 1")
        << u"0.1\t0.2\n0.3\t0.4"_s << 1
        << u"\n......❌粘贴失败：剪贴板有2行数据，表格只有x、y两行......"_s;
    // Pairs fill both the x and the y row, so they are accepted from row 0 but not from row 1.
    QTest::newRow("pairs into row 1")
        << u"0.1\t0.2\n0.3\t0.4\n0.5\t0.6"_s << 1
        << u"\n......❌粘贴失败：剪贴板有3行数据，表格只有x、y两行......"_s;
    // The message counts the 2 lines that hold data, yet the blank one keeps its place, so 0.4
    // would land in a third row. With three cells in the first line this is not a list of pairs.
    QTest::newRow("a blank line pushes one below")
        << u"0.1\t0.2\t0.3\n\n0.4"_s << 0
        << u"\n......❌粘贴失败：剪贴板有2行数据，表格只有x、y两行......"_s;
    QTest::newRow("2001 cells") << numbers(2001) << 0
                                << u"\n......❌粘贴失败：数据点过多：最多2000个......"_s;
    QTest::newRow("2001 pairs") << u"0.1\t0.2\n"_s.repeated(2001) << 0
                                << u"\n......❌粘贴失败：数据点过多：最多2000个......"_s;
    // This is a single cell of 1048577 characters, so the point count alone would let it through.
    // The length has its own limit, reported with the same message.
    QTest::newRow("over 1 MiB") << QString(1024 * 1024 + 1, u'1') << 0
                                << u"\n......❌粘贴失败：数据点过多：最多2000个......"_s;
}

// A paste that would lose lines or swamp the table writes nothing and says so.
void TestFigTable::pasteRefused()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, line);
    QTableWidget *table = m_page->table();
    put(table, u"0,0=keep;1,0=this"_s);
    // The whole table state is compared afterwards, so a paste that wrote some cells before
    // refusing would be noticed.
    const QStringList before = tableState(table);
    table->setCurrentCell(row, 0);
    QApplication::clipboard()->setText(text);
    m_page->page.paste_from_clipboard();
    QCOMPARE(tableState(table), before);
    QCOMPARE(m_page->board(), line);
}

// A copied block pasted at another cell comes back in the same layout.
void TestFigTable::copyThenPaste()
{
    // The block is two by two, the shape where rows and pairs could be confused: read as pairs,
    // 0.2 would end up below 0.1 instead of beside it.
    QTableWidget *table = m_page->table();
    put(table, u"0,0=0.1;0,1=0.2;1,0=0.3;1,1=0.4"_s);
    table->setRangeSelected(range(0, 0, 1, 1), true);
    m_page->page.copy_selected_cells();
    table->setCurrentCell(0, 5);
    m_page->page.paste_from_clipboard();
    QCOMPARE(table->item(0, 5)->text(), u"0.1"_s);
    QCOMPARE(table->item(0, 6)->text(), u"0.2"_s);
    QCOMPARE(table->item(1, 5)->text(), u"0.3"_s);
    QCOMPARE(table->item(1, 6)->text(), u"0.4"_s);
    // The largest paste there is: 2000 points in both rows.
    QApplication::clipboard()->setText(numbers(2000) + u'\n' + numbers(2000));
    table->setCurrentCell(0, 0);
    QElapsedTimer clock;
    clock.start();
    m_page->page.paste_from_clipboard();
    // Points 0 to 1999 fill 2000 columns, and the filled last one adds an empty column: 2001.
    QCOMPARE(table->columnCount(), 2001);
    QCOMPARE(table->item(1, 1999)->text(), u"1999"_s);
    // The limit is in milliseconds and guards against a paste whose cost grows out of hand with
    // the number of columns.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    for (int c = 0; c < table->columnCount(); ++c) {
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(c), QHeaderView::ResizeToContents);
        // Read through the model, which numbers a column itself when it has no header item, as
        // with the initial ones.
        QCOMPARE(table->model()->headerData(c, Qt::Horizontal).toString(), QString::number(c + 1));
    }
}

// Each string lists the first three cells of a table row: a dash is a cell without an item, and
// nothing between the commas is an item with empty text.
void TestFigTable::clear_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QList<QTableWidgetSelectionRange>>("ranges");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("nothing selected") << u"0,0=a;1,0=b"_s << QList<QTableWidgetSelectionRange>{}
                                      << QStringList{u"a,-,-"_s, u"b,-,-"_s};
    QTest::newRow("never filled cells get empty items")
        << QString() << QList{range(0, 0, 1, 0)} << QStringList{u",-,-"_s, u",-,-"_s};
    QTest::newRow("two ranges, between kept")
        << u"0,0=a;0,1=b;0,2=c;1,2=d"_s << QList{range(0, 0, 0, 0), range(0, 2, 1, 2)}
        << QStringList{u",b,"_s, u"-,-,"_s};
}

void TestFigTable::clear()
{
    QFETCH(QString, cells);
    QFETCH(QList<QTableWidgetSelectionRange>, ranges);
    QFETCH(QStringList, rows);
    QTableWidget *table = m_page->table();
    // Three columns keep the expected strings short. Text in column 2 still widens the table to 4,
    // so the count is taken after the cells are put in and the comparison below cuts each row to
    // its first three cells.
    table->setColumnCount(3);
    put(table, cells);
    const int columns = table->columnCount();
    for (const QTableWidgetSelectionRange &r : ranges)
        table->setRangeSelected(r, true);
    m_page->page.clear_selected_cells();
    QStringList state;
    for (const QString &r : tableState(table).mid(2))
        state << r.section(u',', 0, 2);
    QCOMPARE(state, rows);
    QCOMPARE(table->columnCount(), columns);
}

void TestFigTable::backspace()
{
    QTableWidget *table = m_page->table();
    m_page->page.show();
    // No current cell: nothing.
    m_page->page.handle_backspace();
    QVERIFY(!table->item(0, 0));
    QVERIFY(!editing(table));

    put(table, u"0,0=a;0,1=b"_s);
    table->setRangeSelected(range(0, 0, 0, 1), true);
    // NoUpdate moves the current cell but leaves both cells selected, which separates the two:
    // Backspace must empty the current cell and leave the other selected one alone.
    table->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
    m_page->page.handle_backspace();
    QCOMPARE(table->item(0, 0)->text(), u"a"_s); // selected, not current
    QCOMPARE(table->item(0, 1)->text(), QString());
    QVERIFY(editing(table));

    // A cell without item gets an empty one and its editor.
    table->closePersistentEditor(table->item(0, 1));
    table->setCurrentCell(1, 5);
    m_page->page.handle_backspace();
    QVERIFY(table->item(1, 5));
    QCOMPARE(table->item(1, 5)->text(), QString());
    QVERIFY(!table->item(1, 4));
}

void TestFigTable::contextMenu()
{
    QTableWidget *table = m_page->table();
    QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
    // The menu is built without being popped up, so its actions can be triggered directly and no
    // menu loop blocks the test.
    const std::unique_ptr<QMenu> menu = m_page->page.context_menu();
    QCOMPARE(menu->font().pointSize(), 9);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{u"复制"_s, u"粘贴"_s, u"清除"_s}));

    put(table, u"0,0=0.1;1,0=0.2"_s);
    table->setRangeSelected(range(0, 0, 1, 0), true);
    menu->actions()[0]->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"0.1\n0.2"_s);
    // Column 0 stays selected while the current cell moves to column 3. Paste therefore writes 0.1
    // and 0.2 into column 3, and the clear that follows empties column 0.
    table->setCurrentCell(0, 3, QItemSelectionModel::NoUpdate);
    menu->actions()[1]->trigger();
    QCOMPARE(table->item(1, 3)->text(), u"0.2"_s);
    menu->actions()[2]->trigger();
    QCOMPARE(table->item(0, 0)->text(), QString());
    QCOMPARE(table->item(0, 3)->text(), u"0.1"_s); // not selected
}

// Cells 0 and 1 start as a and b with x on the clipboard, so "x,b|x" means x was pasted over a.
// Delete and Backspace also work with the extra modifier tried here, while Ctrl+Shift+V does
// nothing.
void TestFigTable::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after"); // row 0's cells 0 and 1, clipboard
    QTest::addColumn<int>("changes");   // itemChanged signals

    const int none = Qt::NoModifier;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << u"x,b|x"_s << 1;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << u"a,b|a"_s << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << u",b|x"_s << 1;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << u",b|x"_s
                                  << 1;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << u",b|x"_s << 1;
    QTest::newRow("Ctrl+Backspace")
        << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << u",b|x"_s << 1;
    QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << u"a,b|x"_s << 0;
}

// Each key pressed in the table runs its operation once.
void TestFigTable::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(int, changes);
    QTableWidget *table = m_page->table();
    m_page->page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_page->page));
    put(table, u"0,0=a;0,1=b"_s);
    // This also selects the cell, which copy and Delete need, as they work on the selection.
    table->setCurrentCell(0, 0);
    table->setFocus();
    QApplication::clipboard()->setText(u"x"_s);
    // Created after the cells are filled, so only changes caused by the key are counted. A key
    // handled twice would show as a second change.
    QSignalSpy changed(table, &QTableWidget::itemChanged);
    QTest::keyClick(table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(changed.size(), changes);
    // Backspace leaves the cell's editor open. Escape closes it without committing, so the texts
    // read next are those the key itself left.
    if (editing(table))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    const QString got = table->item(0, 0)->text() + u',' + table->item(0, 1)->text() + u'|'
                        + QApplication::clipboard()->text();
    QCOMPARE(got, after);
}

void TestFigTable::keysElsewhere_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
}

// With the focus on a button, the PDF box or a field the table's keys do
// nothing to the table.
void TestFigTable::keysElsewhere()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTableWidget *table = m_page->table();
    m_page->page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_page->page));
    put(table, u"0,0=a;0,1=b"_s);
    // Two selected cells, a current cell and text on the clipboard give each of the three
    // operations something to change, so an unchanged table means that none of them ran.
    table->setRangeSelected(range(0, 0, 0, 1), true);
    table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    QApplication::clipboard()->setText(u"x"_s);
    const QStringList before = tableState(table);
    for (QWidget *w : std::initializer_list<QWidget *>{m_page->ui().fig_pushButton_fig_solve,
                                                       m_page->ui().fig_checkBox_output_pdf,
                                                       m_page->ui().fig_lineEdit_XD_LK}) {
        w->setFocus();
        // Confirms that the focus has really left the table before the key is sent.
        QCOMPARE(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Only the table is compared: the line edit may well handle the same key for its own text.
        QCOMPARE(tableState(table), before);
    }
}

// Widgets and the clipboard need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestFigTable)
#include "tst_figtable.moc"
