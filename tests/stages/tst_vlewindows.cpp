// SPDX-License-Identifier: GPL-3.0-or-later
// The two VLE windows on the graphical page: the built-in system choice and
// the Excel import, with the file dialog and the message boxes answered by
// the test, and the page's log read back.
#include "figpagesupport.h"
#include "support/hostileworkbooks.h"

#include "UI/savefolders.h"
#include "common/log.h"
#include "stages/check/vledata.h"
#include "stages/check/vleimport.h"
#include "stages/page/vleimportwindow.h"
#include "stages/page/vlesystemselectwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace kolmira;
using namespace kolmira::stages;
namespace t = kolmira::ooxml::test;

namespace {

// One recorded message box. The parent is kept because tests check which window the box was shown
// over.
struct Box
{
    QWidget *parent;
    ui::MessageIcon icon;
    QString title;
    QString text;
};

// The file dialog answers `path`; every dialog's arguments are kept.
struct Dialogs
{
    // Left empty, it makes the file dialog answer as if the user had cancelled.
    QString path;
    QStringList openCalls; // "caption|directory|filter"
    QWidget *openParent = nullptr;
    std::vector<Box> boxes;

    // The open and message lambdas capture this, so the Dialogs object must stay in place and
    // alive for as long as a window may call the hooks. Nothing here waits for input, which lets a
    // click run through to its end inside a test.
    ui::DialogHooks hooks()
    {
        ui::DialogHooks h;
        h.openFile = [this](QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) {
            openParent = parent;
            // Joined with "|" so that tests can pick out one argument with section(); a caption or
            // folder containing "|" would shift the parts.
            openCalls << caption + u'|' + dir + u'|' + filter;
            return path;
        };
        h.message = [this](QWidget *parent, ui::MessageIcon icon, const QString &title,
                           const QString &text) {
            boxes.push_back({parent, icon, title, text});
        };
        h.saveFile = [](QWidget *, const QString &, const QString &, const QString &) {
            return QString();
        };
        return h;
    }
};

// A workbook whose first sheet is empty and whose second holds sheetData.
QByteArray secondSheetWorkbook(const QByteArray &sheetData)
{
    // A second sheet takes three matching changes: the sheet entry in the workbook, the
    // relationship it names through rId9, and the part that the relationship's Target points to.
    // rId9 must not already be in use in the base workbook.
    std::vector<t::RawEntry> parts = t::workbookParts(t::sheetXml({}));
    t::partNamed(parts, "xl/workbook.xml")
        ->data.replace("</sheets>", "<sheet name=\"T\" sheetId=\"2\" r:id=\"rId9\"/></sheets>");
    t::partNamed(parts, "xl/_rels/workbook.xml.rels")
        ->data.replace("</Relationships>",
                       "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                       "officeDocument/2006/relationships/worksheet\" "
                       "Target=\"worksheets/sheet2.xml\"/></Relationships>");
    // Added after the edits above, since push_back may move the entries that partNamed found.
    parts.push_back(t::zipEntry("xl/worksheets/sheet2.xml", t::sheetXml(sheetData)));
    return t::rawZip(parts);
}

QString expectedCell(double v)
{
    // The value goes in as a double, so a whole number is expected with its decimal: 0 gives
    // "0.0", as the built-in tables show it.
    return vleCellText(v);
}

// A window shown and active with the focus on `focus`, as the user finds it
// before pressing a key.
bool focusedIn(QWidget &window, QWidget *focus)
{
    // The order matters: a widget gets the keyboard focus only once its window is active, so the
    // window is shown, activated and waited for before setFocus. Either wait may time out, which
    // gives false and fails the caller's QVERIFY.
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    focus->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([focus] { return focus->hasFocus(); });
}

// The widget a row names: the confirming button, "取消" or the list.
QWidget *named(const QString &focus, QWidget *ok, QWidget *cancel, QWidget *list)
{
    // Any word other than "ok" and "cancel" means the list.
    return focus == u"ok" ? ok : focus == u"cancel" ? cancel : list;
}

// The key as the user presses it: to the window, which hands it to the
// widget with the focus.
void press(QWidget &window, int key, int modifiers)
{
    // windowHandle() is null until the window has a native window, so press must follow focusedIn,
    // which shows it. Sending the key to the window and not to a widget lets Qt choose the
    // receiver by focus.
    QTest::keyClick(window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

// The rows of the keys on a VLE window: which widget has the focus ("ok",
// "cancel" or "list"), the key and what the window then does.
void addKeyRows()
{
    // Both windows use these rows, through systemKeys_data and importKeys_data, so a change here
    // alters what is demanded of both. "ok" means 确认 in one and the upload button in the other.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome"); // "confirms", "cancels" or "nothing"
    // An int variable, because the streamed type has to match the int column and the enum value
    // would not.
    const int none = Qt::NoModifier;
    QTest::newRow("Enter on the confirming button")
        << u"ok"_s << int(Qt::Key_Return) << none << u"confirms"_s;
    QTest::newRow("Enter on the list") << u"list"_s << int(Qt::Key_Return) << none << u"confirms"_s;
    // The keypad key is a different key code and carries KeypadModifier, so a window that accepted
    // Enter only without modifiers would miss it.
    QTest::newRow("keypad Enter on the list")
        << u"list"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"confirms"_s;
    QTest::newRow("Enter on 取消") << u"cancel"_s << int(Qt::Key_Return) << none << u"cancels"_s;
    QTest::newRow("Esc on the list") << u"list"_s << int(Qt::Key_Escape) << none << u"cancels"_s;
    QTest::newRow("Esc on the confirming button")
        << u"ok"_s << int(Qt::Key_Escape) << none << u"cancels"_s;
    // With Ctrl or Shift held, the same keys must neither confirm nor cancel.
    QTest::newRow("Ctrl+Enter on the list")
        << u"list"_s << int(Qt::Key_Return) << int(Qt::ControlModifier) << u"nothing"_s;
    QTest::newRow("Shift+Esc on the list")
        << u"list"_s << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << u"nothing"_s;
}

} // namespace

// Tests build their own pages and windows but share one temporary folder, one log file and the
// read position in it. init() skips whatever was logged before the test or data row, so records()
// afterwards returns just what that run wrote.
class TestVleWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counted in bytes of the file, not in characters.
    qint64 m_logRead = 0;

    // The page log's records since the last call: "LEVEL text".
    QStringList records()
    {
        QFile f(m_dir.filePath(u"Log/dcmain.log"_s));
        // An unreadable log looks the same as no records, which is why initTestCase checks first
        // that the log file was opened.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_logRead);
        const QByteArray bytes = f.readAll();
        // Advances by the raw bytes read. The messages are Chinese, and their decoded length would
        // be smaller than their length in the file, so the next seek would land too early.
        m_logRead += bytes.size();
        QStringList out;
        // Lines without this logger name are skipped. The spelling has to stay exactly as the
        // page's log writes it, or records() finds nothing.
        const QString marker = u" - moudule_fig - "_s;
        for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(marker);
            if (at < 0)
                continue;
            const QString rest = line.mid(at + marker.size());
            // The level ends at the first " - "; later ones belong to the message and are kept, so
            // "ERROR - a - b" becomes "ERROR a - b".
            out << rest.section(u" - "_s, 0, 0) + u' ' + rest.section(u" - "_s, 1);
        }
        return out;
    }

    // Writes to one fixed path, so a second call replaces the earlier workbook. The name has a
    // blank and Chinese characters, which takes such a path through the whole import. The file is
    // closed when f goes out of scope, before the caller uses the path.
    QString workbookFile(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(u"数据 1.xlsx"_s);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the workbook");
        return path;
    }

private slots:
    void initTestCase();
    void init() { records(); }

    void systemWindow();
    void systemChoice_data();
    void systemChoice();
    void systemWriteAgain();
    void systemCancel();
    void systemNameNotInCatalogue();
    void systemWithoutTable();
    void systemKeys_data() { addKeyRows(); }
    void systemKeys();

    void importWindow();
    void imports_data();
    void imports();
    void refusals_data();
    void refusals();
    void cancelledDialog();
    void importDialogStartFolder_data();
    void importDialogStartFolder();
    void verticalAfterClose();
    void importWithoutTable();
    void readingKeepsWindowsPainted();
    void importKeys_data() { addKeyRows(); }
    void importKeys();
};

void TestVleWindows::initTestCase()
{
    // Runs once, before the tests. The log is directed into the temporary folder here because
    // records() looks for it there.
    QVERIFY(m_dir.isValid());
    log::resetForTests();
    log::setConsoleEnabled(false);
    QVERIFY(log::setup_logging(m_dir.filePath(u"Log"_s)).fileOpen);
}

void TestVleWindows::systemWindow()
{
    test::FigPageForVle page;
    VLESystemSelectWindow w(&page, page.tableWidget);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.parent(), &page);
    QCOMPARE(w.windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(w.minimumSize(), QSize(450, 230));
    QCOMPARE(w.maximumSize(), QSize(450, 230));
    QCOMPARE(w.windowTitle(), u"选择内置的VLE数据"_s);
    QCOMPARE(w.label->text(), u"请选择二元物系："_s);
    QCOMPARE(w.pushbutton_confirm->text(), u"确认"_s);
    QCOMPARE(w.pushbutton_cancel->text(), u"取消"_s);
    QStringList items;
    for (int i = 0; i < w.combobox_system->count(); ++i)
        items << w.combobox_system->itemText(i);
    QCOMPARE(items, vleSystemNames());
    QCOMPARE(w.get_selected_system(), u"乙醇水"_s);
    // The source shows at once, before any choice.
    const QString handbook = findVleSystem(vle_data(), u"乙醇水"_s)->source;
    QCOMPARE(w.lineedit_source->toPlainText(), handbook);
    QCOMPARE(w.lineedit_source->toolTip(), handbook);
    QVERIFY(w.lineedit_source->isReadOnly());
    QCOMPARE(w.lineedit_source->placeholderText(), u"数据来源"_s);
    // The test's folder has no font files: the default family, bold, 9 points.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{w.label, w.combobox_system, w.lineedit_source,
                                          w.pushbutton_confirm, w.pushbutton_cancel}) {
        QVERIFY(widget->font().bold());
        QCOMPARE(widget->font().pointSize(), 9);
    }

    w.show();
    QCOMPARE(QApplication::activeModalWidget(), &w);
    // Changing the list alone must update the source and its tool tip, with no confirmation.
    w.combobox_system->setCurrentText(u"苯氯苯"_s);
    const QString article = findVleSystem(vle_data(), u"苯氯苯"_s)->source;
    QCOMPARE(w.lineedit_source->toPlainText(), article);
    QCOMPARE(w.lineedit_source->toolTip(), article);
    w.combobox_system->setCurrentText(u"乙醇水"_s);
    QCOMPARE(w.lineedit_source->toPlainText(), handbook);
}

void TestVleWindows::systemChoice_data()
{
    QTest::addColumn<QString>("name");
    // The rows come from the catalogue, so a system added there is tested without a change here.
    for (const QString &name : vleSystemNames())
        QTest::newRow(name.toUtf8().constData()) << name;
}

// "确认" replaces the table with the system's n points and the page's
// trailing empty column, and hides the window.
void TestVleWindows::systemChoice()
{
    QFETCH(QString, name);
    test::FigPageForVle page;
    // An old value that must be gone after the confirmation.
    page.tableWidget->setItem(0, 3, new QTableWidgetItem(u"0.3"_s));
    VLESystemSelectWindow w(&page, page.tableWidget);
    w.show();
    w.combobox_system->setCurrentText(name);
    w.pushbutton_confirm->click();
    QVERIFY(!w.isVisible());

    const auto &points = findVleSystem(vle_data(), name)->equilibrium_data;
    const int n = int(points.size());
    QStringList x, y, columns;
    for (int i = 0; i < n; ++i) {
        x << expectedCell(points[std::size_t(i)].first);
        y << expectedCell(points[std::size_t(i)].second);
    }
    // One number more than there are points, for the trailing column: 17 points give the headers 1
    // to 18.
    for (int c = 1; c <= n + 1; ++c)
        columns << QString::number(c);
    // The state lists the row labels, the column headers and then the two rows, with "-" for the
    // empty trailing cell.
    QCOMPARE(page.state(), (QStringList{u"x(Liq.),y(Vap.)"_s, columns.join(u','),
                                        x.join(u',') + u",-"_s, y.join(u',') + u",-"_s}));
    QVERIFY(records().isEmpty());
}

void TestVleWindows::systemWriteAgain()
{
    test::FigPageForVle page;
    // The user has grown the table to 30 columns of typed values.
    for (int c = 0; c < 29; ++c)
        page.tableWidget->setItem(0, c, new QTableWidgetItem(u"typed"_s));
    // 29 filled columns give 30, since the page keeps an empty one after the last filled.
    QCOMPARE(page.tableWidget->columnCount(), 30);
    VLESystemSelectWindow w(&page, page.tableWidget);
    // The button works although the window has not been shown yet.
    w.pushbutton_confirm->click();
    const QStringList once = page.state();
    // 17 points and the trailing column: the table shrinks from 30 columns, so no typed value is
    // left over to the right.
    QCOMPARE(page.tableWidget->columnCount(), 18);
    QVERIFY(!once.join(u'|').contains(u"typed"_s));
    QCOMPARE(page.tableWidget->item(0, 1)->text(), u"0.019"_s);
    QCOMPARE(page.tableWidget->item(1, 1)->text(), u"0.17"_s);
    QCOMPARE(page.tableWidget->item(0, 15)->text(), u"0.8943"_s);
    QCOMPARE(page.tableWidget->item(1, 16)->text(), u"1.0"_s);
    w.show();
    // Confirming a second time has to give the same table, with nothing appended.
    w.pushbutton_confirm->click();
    QCOMPARE(page.state(), once);
}

void TestVleWindows::systemCancel()
{
    test::FigPageForVle page;
    page.tableWidget->setItem(1, 2, new QTableWidgetItem(u"0.5"_s));
    const QStringList before = page.state();
    VLESystemSelectWindow w(&page, page.tableWidget);
    w.show();
    // Choosing a system does not touch the table by itself; the page is compared after the cancel
    // to prove it.
    w.combobox_system->setCurrentText(u"苯甲苯"_s);
    w.pushbutton_cancel->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(page.state(), before);
    w.show();
    w.close(); // the title bar's close button
    QCOMPARE(page.state(), before);
    // The next opening shows the last choice and its source.
    w.show();
    // Cancelling keeps the choice in the list, whereas the import window goes back to its first
    // arrangement when it closes.
    QCOMPARE(w.get_selected_system(), u"苯甲苯"_s);
    QCOMPARE(w.lineedit_source->toPlainText(), findVleSystem(vle_data(), u"苯甲苯"_s)->source);
}

void TestVleWindows::systemNameNotInCatalogue()
{
    test::FigPageForVle page;
    const QStringList before = page.state();
    VLESystemSelectWindow w(&page, page.tableWidget);
    w.show();
    // The list normally holds just catalogue names, so an extra one is added by hand to reach the
    // branch where the lookup fails.
    w.combobox_system->addItem(u"丙酮水"_s);
    w.combobox_system->setCurrentText(u"丙酮水"_s);
    // The source is emptied for an unknown name, so the text of the previous system does not stay
    // beside it.
    QCOMPARE(w.lineedit_source->toPlainText(), QString());
    QCOMPARE(w.lineedit_source->toolTip(), QString());
    w.pushbutton_confirm->click();
    // The window stays open with the table untouched, and the log gets a single warning.
    QVERIFY(w.isVisible());
    QCOMPARE(page.state(), before);
    QCOMPARE(records(), QStringList{u"WARNING 未找到系统 丙酮水 的数据"_s});
}

void TestVleWindows::systemWithoutTable()
{
    // With no page and no table, confirming simply closes the window and logs nothing; the import
    // window logs errors in the same situation.
    VLESystemSelectWindow w;
    w.show();
    w.pushbutton_confirm->click();
    QVERIFY(!w.isVisible());
    QVERIFY(records().isEmpty());
}

// Enter confirms the choice, as "确认" does, unless the focus is on "取消";
// Esc cancels, the table as it was.
void TestVleWindows::systemKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    test::FigPageForVle confirmed;
    // Fills a second page through the window's own writing method, which gives the state a
    // confirmation should produce without spelling out its cells. The temporary window is gone
    // after this statement, but the page keeps its contents.
    VLESystemSelectWindow(&confirmed, confirmed.tableWidget)
        .set_vle_data_to_main_table(findVleSystem(vle_data(), u"苯甲苯"_s)->equilibrium_data);

    test::FigPageForVle page;
    page.tableWidget->setItem(1, 2, new QTableWidgetItem(u"0.5"_s));
    const QStringList before = page.state();
    VLESystemSelectWindow w(&page, page.tableWidget);
    // Not the default system, so a key that confirmed the wrong choice would show in the table.
    w.combobox_system->setCurrentText(u"苯甲苯"_s);
    QVERIFY(
        focusedIn(w, named(focus, w.pushbutton_confirm, w.pushbutton_cancel, w.combobox_system)));
    press(w, key, modifiers);

    // Confirming and cancelling both hide the window, so the table's state below is what tells
    // them apart.
    QCOMPARE(w.isVisible(), outcome == u"nothing");
    QCOMPARE(page.state(), outcome == u"confirms" ? confirmed.state() : before);
    QCOMPARE(w.get_selected_system(), u"苯甲苯"_s);
    QVERIFY(records().isEmpty());
}

void TestVleWindows::importWindow()
{
    test::FigPageForVle page;
    VLEImportWindow w(&page, page.tableWidget);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.parent(), &page);
    QCOMPARE(w.windowModality(), Qt::ApplicationModal);
    QCOMPARE(w.minimumSize(), QSize(400, 200));
    QCOMPARE(w.maximumSize(), QSize(400, 200));
    QCOMPARE(w.windowTitle(), u"通过Excel导入VLE"_s);
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(), u"垂直"_s);
    // The list shows Chinese names, while the window's method returns the English words.
    QCOMPARE(w.get_data_arrangement(), u"vertical"_s);
    w.ui.combobox_data_arrangement->setCurrentText(u"水平"_s);
    QCOMPARE(w.get_data_arrangement(), u"horizontal"_s);
    w.show();
    QCOMPARE(QApplication::activeModalWidget(), &w);
}

void TestVleWindows::imports_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("note"); // the information box, or empty

    // The expected cells are "0" and "1", not "0.0" and "1.0": under a text header the whole
    // numbers stay integers, and integers are written without decimals.
    QTest::newRow("vertical, data end at an empty row")
        << t::fixtureFile(u"vertical.xlsx"_s) << u"垂直"_s << u"0,0.2,1"_s << u"0,0.45,1"_s
        << u"第5行A列为空，以下各行未导入"_s;
    QTest::newRow("horizontal") << t::cellsWorkbook(
        u"A1:'x B1:0 C1:0.5 D1:1 | A2:'y B2:0 C2:0.7 D2:1"_s)
                                << u"水平"_s << u"0,0.5,1"_s << u"0,0.7,1"_s << QString();
    // E1 lies beyond the gap at D1 and is left out. Both rows then have three cells, so the import
    // succeeds and the loss is reported in a note.
    QTest::newRow("horizontal, cells right of a gap")
        << t::cellsWorkbook(u"A1:'x B1:0.1 C1:0.2 E1:9 | A2:'y B2:0.3 C2:0.4"_s) << u"水平"_s
        << u"0.1,0.2"_s << u"0.3,0.4"_s << u"第1行D列为空，其右侧的单元格未导入"_s;
    QTest::newRow("vertical, one point") << t::cellsWorkbook(u"A1:'x B1:'y | A2:0.5 B2:0.7"_s)
                                         << u"垂直"_s << u"0.5"_s << u"0.7"_s << QString();
    // The expected y shows that the fixture's underscores stand for blanks. The text keeps them,
    // and neither it nor "a" is turned into a number or refused.
    QTest::newRow("texts and blanks go in as they are")
        << t::cellsWorkbook(u"A1:'x B1:'y | A2:'a B2:'_0.5_ | A3:0.2 B3:2"_s) << u"垂直"_s
        << u"a,0.2"_s << u" 0.5 ,2"_s << QString();
    QString many;
    QStringList xs, ys;
    // Sheet rows 2 to 2001 below the header, exactly maxVlePoints points.
    for (int r = 2; r <= maxVlePoints + 1; ++r) {
        many += u" | A%1:0.%1 B%1:0.5"_s.arg(r);
        // The expected text goes through a double because trailing zeros vanish: row 10 holds
        // 0.10, which the table shows as "0.1".
        xs << vleCellText((u"0."_s + QString::number(r)).toDouble());
        ys << u"0.5"_s;
    }
    QTest::newRow("2000 points") << t::cellsWorkbook(u"A1:'x B1:'y"_s + many) << u"垂直"_s
                                 << xs.join(u',') << ys.join(u',') << QString();
}

void TestVleWindows::imports()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, arrangement);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, note);

    test::FigPageForVle page;
    page.tableWidget->setItem(0, 0, new QTableWidgetItem(u"old"_s));
    VLEImportWindow w(&page, page.tableWidget);
    Dialogs dialogs;
    dialogs.path = workbookFile(workbook);
    w.setDialogHooks(dialogs.hooks());
    w.show();
    w.ui.combobox_data_arrangement->setCurrentText(arrangement);
    // The click returns after the import has finished, so the checks follow without a wait.
    w.ui.pushbutton_upld_xlsx->click();

    QCOMPARE(dialogs.openCalls.size(), 1);
    QCOMPARE(dialogs.openCalls[0].section(u'|', 0, 0), u"选择Excel文件"_s);
    QCOMPARE(dialogs.openCalls[0].section(u'|', 2), u"Excel文件 (*.xlsx)"_s);
    QCOMPARE(dialogs.openParent, &w);
    // The number of points is taken from the commas in the expected x row, so a test cell must not
    // contain one.
    const int n = int(x.count(u',')) + 1;
    QStringList columns;
    for (int c = 1; c <= n + 1; ++c)
        columns << QString::number(c);
    QCOMPARE(page.state(),
             (QStringList{u"x(Liq.),y(Vap.)"_s, columns.join(u','), x + u",-"_s, y + u",-"_s}));
    QVERIFY(!w.isVisible());
    // Closing after an import puts the arrangement back to its starting value, also for the rows
    // that had chosen 水平.
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(), u"垂直"_s);
    if (note.isEmpty()) {
        QCOMPARE(dialogs.boxes.size(), std::size_t(0));
    } else {
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(dialogs.boxes[0].icon, ui::MessageIcon::Information);
        QCOMPARE(dialogs.boxes[0].title, u"通过Excel导入VLE"_s);
        QCOMPARE(dialogs.boxes[0].text, note);
        // The note appears over the page, not over the import window, which is hidden by the end
        // of the import.
        QCOMPARE(dialogs.boxes[0].parent, &page);
    }
    QVERIFY(records().isEmpty());
}

void TestVleWindows::refusals_data()
{
    QTest::addColumn<QByteArray>("workbook"); // null: the file is gone
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged"); // the first record; the second is prefixed

    const QString read = u"读取Excel文件失败: "_s;
    QTest::newRow("not a workbook")
        << QByteArray("x,y\n0,0\n") << u"垂直"_s
        << read + u"不是有效的xlsx工作簿（不是zip压缩包）"_s << QString();
    // The null byte array, as opposed to an empty one, makes refusals() use a path where no file
    // exists.
    QTest::newRow("file gone") << QByteArray() << u"垂直"_s << read + u"文件不存在"_s << QString();
    // Two workbooks are picked from the shared list by name. Their expected message is left empty
    // because the exact wording belongs to the reader; refusals() then checks the prefix alone.
    for (const t::HostileWorkbook &h : t::hostileWorkbooks())
        if (h.name == "1 GiB sheet, declared" || h.name == "DTD in xl/worksheets/sheet1.xml")
            QTest::newRow(h.name.constData()) << h.workbook << u"垂直"_s << QString() << QString();
    const QString noData = u"Excel文件中没有有效数据（只读取第一个工作表）"_s;
    QTest::newRow("empty sheet") << t::cellsWorkbook(QString()) << u"垂直"_s << noData << QString();
    // The first sheet is empty, so the two complete rows on the second must not be found.
    QTest::newRow("data on the second sheet only")
        << secondSheetWorkbook("<row><c r=\"A1\"><v>0.1</v></c><c r=\"B1\"><v>0.2</v></c></row>"
                               "<row><c r=\"A2\"><v>0.3</v></c><c r=\"B2\"><v>0.4</v></c></row>")
        << u"垂直"_s << noData << QString();
    QTest::newRow("header row only") << t::cellsWorkbook(u"A1:'x B1:'y"_s) << u"垂直"_s
                                     << u"数据行数不足，至少需要2行数据"_s << QString();
    // In this sheet row 1 stops after three cells and row 2 after four, so the lengths differ. It
    // is refused, not cut to the shorter row.
    QTest::newRow("y row longer") << t::fixtureFile(u"horizontal.xlsx"_s) << u"水平"_s
                                  << u"第2行的列数与其他行不一致"_s << QString();
    QTest::newRow("x column only")
        << t::cellsWorkbook(u"A1:'x | A2:0.1 | A3:0.2"_s) << u"垂直"_s
        << u"数据不完整：需要x、y两列（垂直）或x、y两行（水平）"_s << QString();
    // Read horizontally, this is two rows of one cell. Nothing remains once the header cells are
    // dropped.
    QTest::newRow("header column only")
        << t::cellsWorkbook(u"A1:'x | A2:'y"_s) << u"水平"_s << noData << QString();
    QString many = u"A1:'x B1:'y"_s;
    // Sheet rows 2 to 2002 make maxVlePoints + 1 points, one over the limit.
    for (int r = 2; r <= maxVlePoints + 2; ++r)
        many += u" | A%1:0.5 B%1:0.5"_s.arg(r);
    QTest::newRow("2001 points") << t::cellsWorkbook(many) << u"垂直"_s
                                 << u"数据点过多：最多2000个"_s << QString();
}

// A refusal shows its reason over the window, which stays open with its
// arrangement; the table keeps what it held; the log has the reason and then
// the handler's line.
void TestVleWindows::refusals()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, arrangement);
    QFETCH(QString, message);

    test::FigPageForVle page;
    page.tableWidget->setItem(0, 1, new QTableWidgetItem(u"0.25"_s));
    const QStringList before = page.state();
    VLEImportWindow w(&page, page.tableWidget);
    Dialogs dialogs;
    dialogs.path = workbook.isNull() ? m_dir.filePath(u"gone.xlsx"_s) : workbookFile(workbook);
    w.setDialogHooks(dialogs.hooks());
    w.show();
    w.ui.combobox_data_arrangement->setCurrentText(arrangement);
    w.ui.pushbutton_upld_xlsx->click();

    QCOMPARE(page.state(), before);
    QVERIFY(w.isVisible());
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(), arrangement);
    // Checked before the reference below is taken, since the list may be empty.
    QCOMPARE(dialogs.boxes.size(), std::size_t(1));
    const Box &box = dialogs.boxes[0];
    QCOMPARE(box.parent, &w);
    QCOMPARE(box.icon, ui::MessageIcon::Warning);
    QCOMPARE(box.title, u"通过Excel导入VLE"_s);
    if (message.isEmpty()) // a hostile workbook: the reader's reason
        QVERIFY2(box.text.startsWith(u"读取Excel文件失败: "_s), qPrintable(box.text));
    else
        QCOMPARE(box.text, message);
    // One refusal leaves two records: the reason itself, then the same text behind the handler's
    // prefix.
    QCOMPARE(records(),
             (QStringList{u"ERROR "_s + box.text, u"ERROR 处理Excel文件时出错: "_s + box.text}));
}

void TestVleWindows::cancelledDialog()
{
    test::FigPageForVle page;
    const QStringList before = page.state();
    VLEImportWindow w(&page, page.tableWidget);
    Dialogs dialogs; // answers "": cancelled
    w.setDialogHooks(dialogs.hooks());
    w.show();
    w.ui.combobox_data_arrangement->setCurrentText(u"水平"_s);
    w.ui.pushbutton_upld_xlsx->click();
    QCOMPARE(dialogs.openCalls.size(), 1);
    QVERIFY(w.isVisible());
    // A cancelled file dialog does not close the window, so the arrangement chosen before it
    // remains.
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(), u"水平"_s);
    QCOMPARE(page.state(), before);
    QVERIFY(dialogs.boxes.empty());
    QVERIFY(records().isEmpty());
}

void TestVleWindows::importDialogStartFolder_data()
{
    QTest::addColumn<bool>("withDocuments");
    QTest::newRow("Documents") << true;
    QTest::newRow("no Documents") << false;
}

// The open dialog starts as the save dialogs do, never in the run folder:
// in Documents, else home; then where the last workbook was opened from,
// whether it was imported or refused; a folder since removed is not offered.
void TestVleWindows::importDialogStartFolder()
{
    QFETCH(bool, withDocuments);
    // Stands in for the user's home, so the result does not depend on the folders of the machine
    // running the test.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir homeDir(home.path());
    if (withDocuments)
        QVERIFY(homeDir.mkdir(u"Documents"_s));
    QVERIFY(homeDir.mkpath(u"data/refused"_s));
    QVERIFY(homeDir.mkpath(u"data/good"_s));
    const QString refused = homeDir.filePath(u"data/refused/empty.xlsx"_s);
    const QString good = homeDir.filePath(u"data/good/vle.xlsx"_s);
    for (const auto &[path, bytes] : {std::pair{refused, t::cellsWorkbook(QString())},
                                      std::pair{good, t::fixtureFile(u"vertical.xlsx"_s)}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // With this variable unset, the XDG rules place the configuration folder under HOME, hence
    // inside the temporary home as well.
    qunsetenv("XDG_CONFIG_HOME");
    // The remembered folder outlasts a window, so one left by an earlier test has to be cleared
    // before the first dialog.
    ui::forgetSavedFiles();
    // A failing check returns from the function early. The guard restores the environment and
    // clears the remembered folder on that path too, before later tests run.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        ui::forgetSavedFiles();
    });

    test::FigPageForVle page;
    // Opens a new window for each answer and returns the folder its dialog was offered. What is
    // remembered must therefore live outside the window.
    const auto startOf = [&](const QString &answer) {
        VLEImportWindow w(&page, page.tableWidget);
        Dialogs dialogs;
        dialogs.path = answer;
        w.setDialogHooks(dialogs.hooks());
        w.show();
        w.ui.pushbutton_upld_xlsx->click();
        // value(0) gives an empty string if no dialog was asked for, so the comparison fails
        // instead of reading past the list.
        return dialogs.openCalls.value(0).section(u'|', 1, 1);
    };
    const QString first = withDocuments ? homeDir.filePath(u"Documents"_s) : home.path();
    QCOMPARE(startOf(QString()), first); // cancelled: nothing noted
    // The folder is noted after the dialog has answered, so this call still starts at the first
    // place and the next one shows the effect of the refusal.
    QCOMPARE(startOf(refused), first);
    QCOMPARE(startOf(good), QFileInfo(refused).absolutePath());
    QCOMPARE(startOf(QString()), QFileInfo(good).absolutePath());
    QVERIFY(QDir(QFileInfo(good).absolutePath()).removeRecursively());
    // The removed folder leads back to the first place, not to the folder of the refused workbook,
    // which still exists.
    QCOMPARE(startOf(QString()), first);
    QVERIFY(QDir::current().canonicalPath() != QFileInfo(first).canonicalFilePath());
}

void TestVleWindows::verticalAfterClose()
{
    test::FigPageForVle page;
    VLEImportWindow w(&page, page.tableWidget);
    w.show();
    w.ui.combobox_data_arrangement->setCurrentText(u"水平"_s);
    // The cancel button and, further down, close() are tried separately, because both must put the
    // arrangement back.
    w.ui.pushbutton_cancel->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(), u"垂直"_s);
    w.show();
    w.ui.combobox_data_arrangement->setCurrentText(u"水平"_s);
    w.close();
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(), u"垂直"_s);
}

void TestVleWindows::importWithoutTable()
{
    VLEImportWindow w;
    Dialogs dialogs;
    dialogs.path = workbookFile(t::fixtureFile(u"vertical.xlsx"_s));
    w.setDialogHooks(dialogs.hooks());
    w.show();
    w.ui.pushbutton_upld_xlsx->click();
    // The window closes although the points could not be written; the failure shows in the two log
    // records.
    QVERIFY(!w.isVisible());
    QCOMPARE(records(),
             (QStringList{u"ERROR 未找到主窗口的tableWidget"_s,
                          u"ERROR 设置数据到tableWidget时出错: 未找到主窗口的tableWidget"_s}));
}

// A long read runs while the windows go on: the event loop turns (a timer
// fires) under a busy cursor, which is gone before any box shows. A pipe
// named like a workbook is refused at once, not waited on.
void TestVleWindows::readingKeepsWindowsPainted()
{
    QByteArray rows;
    // Long enough for the event loop to turn during the read, and far above 2000 points, so the
    // read ends in a box whose moment can be checked.
    for (int r = 1; r <= 100000; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>0.5</v></c><c r=\"B" + n
                + "\"><v>0.25</v></c></row>";
    }
    const QString fifo = m_dir.filePath(u"管道.xlsx"_s);
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here. A reader that did not look at the file type first would hang the test.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    for (const QString &path : {workbookFile(t::sheetWorkbook(rows)), fifo}) {
        test::FigPageForVle page;
        VLEImportWindow w(&page, page.tableWidget);
        Dialogs dialogs;
        dialogs.path = path;
        // A copy of the hooks with the message replaced, so that the cursor can be noted at the
        // moment the box appears.
        ui::DialogHooks hooks = dialogs.hooks();
        std::optional<Qt::CursorShape> cursorAtBox;
        hooks.message = [&](QWidget *, ui::MessageIcon, const QString &, const QString &text) {
            // No override cursor means the normal one, recorded as the arrow.
            cursorAtBox = QGuiApplication::overrideCursor()
                              ? QGuiApplication::overrideCursor()->shape()
                              : Qt::ArrowCursor;
            dialogs.boxes.push_back({&w, ui::MessageIcon::Warning, QString(), text});
        };
        w.setDialogHooks(hooks);
        w.show();
        int ticks = 0;
        // Starts true and can only turn false: one tick without the wait cursor is enough. It
        // stays true if no tick comes, which the pipe's quick refusal may cause.
        bool busyAtTick = true;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            busyAtTick = busyAtTick && QGuiApplication::overrideCursor()
                         && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        // An interval of zero fires whenever the event loop turns. The click does not return until
        // the import is over, so a tick proves that events were handled during it.
        timer.start(0);
        w.ui.pushbutton_upld_xlsx->click();
        timer.stop();

        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        if (path == fifo) {
            QVERIFY2(dialogs.boxes[0].text.contains(u"不是普通文件"_s),
                     qPrintable(dialogs.boxes[0].text));
        } else {
            QCOMPARE(dialogs.boxes[0].text, u"数据点过多：最多2000个"_s);
            // Asked of the long read alone, as the pipe is refused without reading.
            QVERIFY(ticks > 0);
        }
        QVERIFY(busyAtTick);
        QCOMPARE(cursorAtBox, Qt::ArrowCursor);
        // The override must also be gone afterwards, or the whole application would keep the busy
        // cursor.
        QVERIFY(!QGuiApplication::overrideCursor());
        records();
    }
}

// Enter uploads, as "上传Excel文件" does, unless the focus is on "取消"; Esc
// cancels: no file asked for, the table as it was, the arrangement back to
// "垂直".
void TestVleWindows::importKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    test::FigPageForVle page;
    page.tableWidget->setItem(0, 0, new QTableWidgetItem(u"old"_s));
    const QStringList before = page.state();
    VLEImportWindow w(&page, page.tableWidget);
    Dialogs dialogs;
    // The workbook is laid out horizontally to match the arrangement chosen below. That choice is
    // not the default, so its return to 垂直 on closing can be seen.
    dialogs.path = workbookFile(
        t::cellsWorkbook(u"A1:'x B1:0 C1:0.5 D1:1 | A2:'y B2:0 C2:0.7 D2:1"_s));
    w.setDialogHooks(dialogs.hooks());
    w.ui.combobox_data_arrangement->setCurrentText(u"水平"_s);
    QVERIFY(focusedIn(w, named(focus, w.ui.pushbutton_upld_xlsx, w.ui.pushbutton_cancel,
                               w.ui.combobox_data_arrangement)));
    press(w, key, modifiers);

    QCOMPARE(w.isVisible(), outcome == u"nothing");
    // The number of file dialogs shows whether the key reached the upload: one for a confirmation,
    // none for a cancel or an ignored key.
    QCOMPARE(dialogs.openCalls.size(), outcome == u"confirms" ? 1 : 0);
    if (outcome == u"confirms")
        QCOMPARE(page.state(),
                 (QStringList{u"x(Liq.),y(Vap.)"_s, u"1,2,3,4"_s, u"0,0.5,1,-"_s, u"0,0.7,1,-"_s}));
    else
        QCOMPARE(page.state(), before);
    // An ignored key leaves the window open with its choice; the other outcomes close it, which
    // resets the arrangement.
    QCOMPARE(w.ui.combobox_data_arrangement->currentText(),
             outcome == u"nothing" ? u"水平"_s : u"垂直"_s);
    QVERIFY(dialogs.boxes.empty());
    QVERIFY(records().isEmpty());
}

// These tests show widgets, so they need a QApplication, unlike tests that run without a GUI.
QTEST_MAIN(TestVleWindows)
#include "tst_vlewindows.moc"
