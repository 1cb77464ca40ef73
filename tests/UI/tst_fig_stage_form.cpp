// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical-method form as uic builds it: the widget tree the page
// reaches by name (classes, parents, nesting and order), sizes and fonts,
// the VLE table as the form leaves it, every text as the user reads it, and
// the page laid out in its tab at two window sizes.
#include "UI/fig_stage_form.h"

#include "support/formtest.h"

#include <QtTest>

#include <QLayout>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using kolmira::test::richRuns;
using kolmira::test::visibleText;

namespace {

// The value maximumSize() reports for a side on which no maximum was set.
constexpr int NoLimit = QWIDGETSIZE_MAX;

// A form built afresh for each test function and data row, so nothing one row changes reaches the
// next. The window owns the widgets; ui only points at them, so its pointers are good for as long
// as the window lives.
struct FormHost
{
    QMainWindow window;
    Ui::fig_stage_ui ui;
    FormHost() { ui.setupUi(&window); }
};

// What a layout holds, in order: widget names, layout names, "spacer".
QStringList contents(const QLayout *layout)
{
    // Nested layouts are named but not entered; each has a row of its own in nesting_data().
    // itemAt() leaves the item in the layout, and a spacer is what answers null to both widget()
    // and layout().
    QStringList out;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            out << item->widget()->objectName();
        else if (item->layout())
            out << item->layout()->objectName();
        else
            out << u"spacer"_s;
    }
    return out;
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills a table first,
// and the slot of the same name then runs once per row, fetching the columns by name. A column
// must therefore keep the same name and type in both places.
class TestFigStageForm : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once before the other slots, so the font is set up before any
    // form is built or measured.
    void initTestCase() { kolmira::test::useFormFont(); }
    void host();
    void nesting_data();
    void nesting();
    void widgets_data();
    void widgets();
    void table();
    void texts_data();
    void texts();
    void startState();
    void laidOut_data();
    void laidOut();
};

void TestFigStageForm::host()
{
    // The window has no object name here, so setupUi() gives it the form's own; the second half of
    // the test covers a window that already has one.
    FormHost unnamed;
    QCOMPARE(unnamed.window.objectName(), u"MainWindow"_s);
    QCOMPARE(unnamed.window.size(), QSize(631, 542));
    QCOMPARE(unnamed.window.windowTitle(), u"MainWindow"_s);
    QCOMPARE(unnamed.window.centralWidget(), unnamed.ui.centralwidget);
    QCOMPARE(unnamed.window.statusBar(), unnamed.ui.statusbar);
    // menuWidget() only looks, whereas menuBar() would create a menu bar when there is none and so
    // hide its absence.
    QVERIFY(!unnamed.window.menuWidget());
    QVERIFY(unnamed.ui.statusbar->currentMessage().isEmpty());

    // A name set before setupUi() must survive it, so that a host can keep its own name.
    QMainWindow named;
    named.setObjectName(u"page"_s);
    Ui::fig_stage_ui ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), u"page"_s);
}

void TestFigStageForm::nesting_data()
{
    QTest::addColumn<QString>("layout");
    // The widget the layout is installed on. Empty for a layout nested in another one, whose place
    // is shown by the row of the layout that holds it: verticalLayout_9 appears under
    // verticalLayout_10.
    QTest::addColumn<QString>("on");
    QTest::addColumn<QStringList>("holds");

    QTest::newRow("verticalLayout_10")
        << u"verticalLayout_10"_s << u"centralwidget"_s << QStringList{u"verticalLayout_9"_s};
    QTest::newRow("verticalLayout_9")
        << u"verticalLayout_9"_s << QString()
        << QStringList{u"groupBox_2"_s, u"horizontalLayout_5"_s, u"fig_plainTextEdit_display"_s};
    QTest::newRow("verticalLayout_7")
        << u"verticalLayout_7"_s << u"groupBox_2"_s << QStringList{u"verticalLayout_4"_s};
    QTest::newRow("verticalLayout_4") << u"verticalLayout_4"_s << QString()
                                      << QStringList{u"tableWidget"_s, u"horizontalLayout"_s};
    // The spacer comes first, which pushes the two buttons and the label between them to the
    // right; laidOut() measures the effect.
    QTest::newRow("horizontalLayout")
        << u"horizontalLayout"_s << QString()
        << QStringList{u"spacer"_s, u"fig_pushButton_upld_vle_by_xlsx"_s, u"label"_s,
                       u"fig_pushButton_choose_crt_vle"_s};
    QTest::newRow("horizontalLayout_5")
        << u"horizontalLayout_5"_s << QString()
        << QStringList{u"groupBox"_s, u"groupBox_4"_s, u"groupBox_5"_s};
    QTest::newRow("verticalLayout_8")
        << u"verticalLayout_8"_s << u"groupBox"_s << QStringList{u"verticalLayout"_s};
    QTest::newRow("verticalLayout")
        << u"verticalLayout"_s << QString()
        << QStringList{u"horizontalLayout_4"_s, u"horizontalLayout_2"_s, u"horizontalLayout_3"_s};
    QTest::newRow("horizontalLayout_4")
        << u"horizontalLayout_4"_s << QString() << QStringList{u"label_7"_s, u"label_5"_s};
    QTest::newRow("horizontalLayout_2") << u"horizontalLayout_2"_s << QString()
                                        << QStringList{u"label_8"_s, u"fig_lineEdit_XD_LK"_s};
    QTest::newRow("horizontalLayout_3") << u"horizontalLayout_3"_s << QString()
                                        << QStringList{u"label_9"_s, u"fig_lineEdit_XW_LK"_s};
    QTest::newRow("verticalLayout_5")
        << u"verticalLayout_5"_s << u"groupBox_4"_s << QStringList{u"verticalLayout_2"_s};
    QTest::newRow("verticalLayout_2")
        << u"verticalLayout_2"_s << QString()
        << QStringList{u"horizontalLayout_8"_s, u"horizontalLayout_9"_s, u"horizontalLayout_10"_s};
    // label_10 has no text and only fills the first place, so the two headings come second and
    // third, just as the k and b fields do in the next two rows.
    QTest::newRow("horizontalLayout_8") << u"horizontalLayout_8"_s << QString()
                                        << QStringList{u"label_10"_s, u"label_11"_s, u"label_12"_s};
    QTest::newRow("horizontalLayout_9")
        << u"horizontalLayout_9"_s << QString()
        << QStringList{u"label_13"_s, u"fig_lineEdit_distill_k"_s, u"fig_lineEdit_distill_b"_s};
    QTest::newRow("horizontalLayout_10")
        << u"horizontalLayout_10"_s << QString()
        << QStringList{u"label_14"_s, u"fig_lineEdit_stripping_k"_s, u"fig_lineEdit_stripping_b"_s};
    QTest::newRow("verticalLayout_6")
        << u"verticalLayout_6"_s << u"groupBox_5"_s << QStringList{u"verticalLayout_3"_s};
    QTest::newRow("verticalLayout_3")
        << u"verticalLayout_3"_s << QString()
        << QStringList{u"horizontalLayout_11"_s, u"horizontalLayout_12"_s};
    QTest::newRow("horizontalLayout_11")
        << u"horizontalLayout_11"_s << QString()
        << QStringList{u"fig_pushButton_fig_solve"_s, u"fig_checkBox_output_pdf"_s};
    QTest::newRow("horizontalLayout_12")
        << u"horizontalLayout_12"_s << QString()
        << QStringList{u"fig_pushButton_savefig_data"_s, u"fig_pushButton_exit"_s};
}

void TestFigStageForm::nesting()
{
    QFETCH(QString, layout);
    QFETCH(QString, on);
    QFETCH(QStringList, holds);
    FormHost f;
    // findChild() searches the whole tree, so nested layouts are found as well, and the name alone
    // has to identify the layout.
    auto *found = f.window.findChild<QLayout *>(layout);
    QVERIFY2(found, qPrintable(layout));
    QCOMPARE(contents(found), holds);
    // The name's prefix doubles as the expected class: verticalLayout_9 must be a QVBoxLayout and
    // horizontalLayout_5 must not be one. A new layout has to keep to this naming to pass.
    QCOMPARE(found->inherits("QVBoxLayout"), layout.startsWith(u"vertical"_s));
    // A nested layout also answers parentWidget(), with the widget of its outermost layout, but
    // that widget's layout() is the outermost one. The last comparison would therefore fail for
    // nested layouts, and they are left out.
    if (!on.isEmpty()) {
        QVERIFY(found->parentWidget());
        QCOMPARE(found->parentWidget()->objectName(), on);
        QCOMPARE(found->parentWidget()->layout(), found);
    }
}

void TestFigStageForm::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<int>("pointSize"); // 0: the font is inherited

    // The widget's name is also the row's name, so a failure report says which widget is wrong.
    auto row = [](const QString &name, const QString &cls, const QString &parent, QSize min,
                  QSize max, int points) {
        QTest::newRow(qPrintable(name)) << name << cls << parent << min << max << points;
    };
    // What a QWidget has when the form sets no limit: a minimum of 0 x 0 and a maximum of NoLimit
    // on both sides.
    const QSize none(0, 0);
    const QSize free(NoLimit, NoLimit);
    row(u"groupBox_2"_s, u"QGroupBox"_s, u"centralwidget"_s, none, free, 9);
    row(u"tableWidget"_s, u"QTableWidget"_s, u"groupBox_2"_s, QSize(0, 100), QSize(NoLimit, 150), 9);
    row(u"fig_pushButton_upld_vle_by_xlsx"_s, u"QPushButton"_s, u"groupBox_2"_s, QSize(120, 40),
        free, 9);
    // The one row with size 0: this label sets no font and takes its group's.
    row(u"label"_s, u"QLabel"_s, u"groupBox_2"_s, none, free, 0);
    row(u"fig_pushButton_choose_crt_vle"_s, u"QPushButton"_s, u"groupBox_2"_s, QSize(120, 40), free,
        9);
    row(u"groupBox"_s, u"QGroupBox"_s, u"centralwidget"_s, none, free, 9);
    // Only a maximum here, unlike the labels in the next row, so this label may be narrower than
    // 70.
    row(u"label_7"_s, u"QLabel"_s, u"groupBox"_s, none, QSize(70, NoLimit), 9);
    // Equal minimum and maximum widths fix the width at 70 while the height stays free; laidOut()
    // relies on such pairs when it expects exact widths.
    for (const QString &n : {u"label_5"_s, u"label_8"_s, u"label_9"_s})
        row(n, u"QLabel"_s, u"groupBox"_s, QSize(70, 0), QSize(70, NoLimit), 9);
    for (const QString &n : {u"fig_lineEdit_XD_LK"_s, u"fig_lineEdit_XW_LK"_s})
        row(n, u"QLineEdit"_s, u"groupBox"_s, QSize(70, 0), QSize(70, NoLimit), 9);
    row(u"groupBox_4"_s, u"QGroupBox"_s, u"centralwidget"_s, none, free, 9);
    for (const QString &n : {u"label_10"_s, u"label_11"_s, u"label_12"_s})
        row(n, u"QLabel"_s, u"groupBox_4"_s, none, free, 9);
    for (const QString &n : {u"label_13"_s, u"label_14"_s})
        row(n, u"QLabel"_s, u"groupBox_4"_s, QSize(50, 0), QSize(50, NoLimit), 9);
    for (const QString &n : {u"fig_lineEdit_distill_k"_s, u"fig_lineEdit_distill_b"_s,
                             u"fig_lineEdit_stripping_k"_s, u"fig_lineEdit_stripping_b"_s})
        row(n, u"QLineEdit"_s, u"groupBox_4"_s, QSize(80, 0), QSize(80, NoLimit), 9);
    row(u"groupBox_5"_s, u"QGroupBox"_s, u"centralwidget"_s, none, free, 9);
    row(u"fig_pushButton_fig_solve"_s, u"QPushButton"_s, u"groupBox_5"_s, QSize(0, 35), free, 9);
    row(u"fig_checkBox_output_pdf"_s, u"QCheckBox"_s, u"groupBox_5"_s, none, free, 7);
    row(u"fig_pushButton_savefig_data"_s, u"QPushButton"_s, u"groupBox_5"_s, none, free, 9);
    row(u"fig_pushButton_exit"_s, u"QPushButton"_s, u"groupBox_5"_s, none, free, 9);
    row(u"fig_plainTextEdit_display"_s, u"QPlainTextEdit"_s, u"centralwidget"_s, QSize(0, 140),
        free, 9);
}

void TestFigStageForm::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(int, pointSize);
    FormHost f;
    auto *w = f.window.findChild<QWidget *>(name);
    QVERIFY(w);
    // The exact class is compared, so a subclass put in the widget's place would fail here even
    // though it would still work as the base class.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // Layouts are never widget parents. fig_lineEdit_XD_LK lies three layouts deep, yet its parent
    // is groupBox, the widget that carries the outermost of them.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->minimumSize(), minimum);
    QCOMPARE(w->maximumSize(), maximum);
    // font() also answers with inherited values, so a size of 9 would not show who set it. The
    // attribute tells the two apart: setFont() sets it on the widget itself.
    if (pointSize == 0) {
        QVERIFY(!w->testAttribute(Qt::WA_SetFont));
        return;
    }
    QVERIFY(w->testAttribute(Qt::WA_SetFont));
    QCOMPARE(w->font().families(), QStringList{u"Source Han Sans SC"_s});
    QCOMPARE(w->font().pointSize(), pointSize);
    QVERIFY(w->font().bold());
    QCOMPARE(w->font().kerning(), true);
    // Only the check box's font is smaller than its group's.
    QCOMPARE(w->font().pointSize() < 9, name == u"fig_checkBox_output_pdf");
}

void TestFigStageForm::table()
{
    FormHost f;
    const QTableWidget *t = f.ui.tableWidget;
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->columnCount(), 14);
    // The row headers have items of their own, whose texts startState() reads; the null checks
    // here also cover that use.
    QVERIFY(t->verticalHeaderItem(0));
    QVERIFY(t->verticalHeaderItem(1));
    for (int c = 0; c < 14; ++c) {
        // Without a header item the model answers with the column's number counted from 1, so
        // column 0 reads "1" and column 13 reads "14".
        QVERIFY(!t->horizontalHeaderItem(c));
        QCOMPARE(t->model()->headerData(c, Qt::Horizontal).toString(), QString::number(c + 1));
        // A cell that was never filled has no item at all, so item() gives null, not an empty
        // item. Code that reads this table has to allow for that.
        for (int r = 0; r < 2; ++r)
            QVERIFY(!t->item(r, c));
    }
    QVERIFY(!t->dragEnabled());
    QCOMPARE(t->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The solve button may widen with its group, never grow taller.
    const QSizePolicy p = f.ui.fig_pushButton_fig_solve->sizePolicy();
    QCOMPARE(p.horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(p.verticalPolicy(), QSizePolicy::Maximum);
    // Centring has to come from the form, since a QLabel starts out left-aligned.
    QCOMPARE(f.ui.label_5->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(f.ui.label_5->alignment(), Qt::AlignCenter);
    QCOMPARE(f.ui.label_11->alignment(), Qt::AlignCenter);
    QCOMPARE(f.ui.label_12->alignment(), Qt::AlignCenter);
}

void TestFigStageForm::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    // The default tip means "no tooltip expected". QString compares null and empty as equal, so
    // either one passes in texts().
    auto row = [](const QString &name, const QString &text, const QString &tip = QString()) {
        QTest::newRow(qPrintable(name)) << name << text << tip;
    };
    row(u"groupBox_2"_s, u"二元汽液平衡数据（轻组分、摩尔分率）"_s);
    row(u"fig_pushButton_upld_vle_by_xlsx"_s, u"通过Excel导入VLE"_s);
    row(u"label"_s, u"Or"_s);
    row(u"fig_pushButton_choose_crt_vle"_s, u"选择内置数据"_s);
    row(u"groupBox"_s, u"分离要求"_s);
    // The comparison is exact, so the trailing blanks here and the leading ones of label_13 and
    // label_14 are part of the expected text.
    row(u"label_7"_s, u"摩尔分率  "_s);
    row(u"label_5"_s, u"轻组分"_s);
    row(u"label_8"_s, u"塔顶组成xd"_s);
    // For a line edit the text column covers content and placeholder together, so an empty one
    // demands that both are empty and leaves the tooltip as the only hint.
    row(u"fig_lineEdit_XD_LK"_s, QString(), u"摩尔分率，如0.5"_s);
    row(u"label_9"_s, u"塔底组成xw"_s);
    row(u"fig_lineEdit_XW_LK"_s, QString(), u"摩尔分率，如0.5"_s);
    row(u"groupBox_4"_s, u"操作线方程"_s);
    row(u"label_10"_s, QString());
    row(u"label_11"_s, u"斜率"_s);
    row(u"label_12"_s, u"截距"_s);
    row(u"label_13"_s, u"   精馏线"_s);
    row(u"label_14"_s, u"   提馏线"_s);
    for (const QString &n : {u"fig_lineEdit_distill_k"_s, u"fig_lineEdit_distill_b"_s,
                             u"fig_lineEdit_stripping_k"_s, u"fig_lineEdit_stripping_b"_s})
        row(n, QString());
    row(u"groupBox_5"_s, u"计算"_s);
    row(u"fig_pushButton_fig_solve"_s, u"开始图解"_s);
    row(u"fig_checkBox_output_pdf"_s, u"输出PDF"_s);
    row(u"fig_pushButton_savefig_data"_s, u"保存数据"_s, u"请计算后再使用"_s);
    row(u"fig_pushButton_exit"_s, u"退出"_s);
}

void TestFigStageForm::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    FormHost f;
    QWidget *w = f.window.findChild<QWidget *>(name);
    QVERIFY(w);
    // Stays empty for a class that none of the branches knows, so a row with an empty text would
    // then pass without checking anything. Add a branch before adding a row of a new class.
    // QAbstractButton covers the push buttons and the check box alike.
    QString shown;
    if (auto *box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        shown = edit->text() + edit->placeholderText();
    QCOMPARE(shown, text);
    QCOMPARE(visibleText(w->toolTip()), toolTip);
    if (!toolTip.isEmpty()) {
        // One run in the form's family (then sans-serif) at 8 points, plain.
        const QList<kolmira::test::Run> runs = richRuns(w->toolTip());
        // A failed QCOMPARE returns from the function, so runs[0] below is read only when there is
        // exactly one run.
        QCOMPARE(runs.size(), 1);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        QCOMPARE(runs[0].families, (QStringList{u"Source Han Sans SC"_s, u"sans-serif"_s}));
        QCOMPARE(runs[0].pointSize, 8.0);
    }
}

void TestFigStageForm::startState()
{
    FormHost f;
    QCOMPARE(f.ui.tableWidget->verticalHeaderItem(0)->text(), u"x(Liq.)"_s);
    QCOMPARE(f.ui.tableWidget->verticalHeaderItem(1)->text(), u"y(Vap.)"_s);
    QCOMPARE(f.ui.fig_plainTextEdit_display->placeholderText(), u"计算结果和运行问题在此显示"_s);
    QVERIFY(f.ui.fig_plainTextEdit_display->isReadOnly());
    QVERIFY(f.ui.fig_plainTextEdit_display->toPlainText().isEmpty());
    QVERIFY(!f.ui.fig_checkBox_output_pdf->isChecked());
    QVERIFY(!f.ui.fig_checkBox_output_pdf->isTristate());
    // The search is recursive and includes fig_pushButton_savefig_data: its tooltip asks for a
    // calculation first, but the form itself does not disable it.
    for (QWidget *w : f.ui.centralwidget->findChildren<QWidget *>())
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // Typing into the board changes nothing.
    f.window.show();
    // Spins the event loop until the window is on screen and answers false on a time-out, so the
    // keys below are sent only to a visible form.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.ui.fig_plainTextEdit_display->setFocus();
    QTest::keyClicks(f.ui.fig_plainTextEdit_display, u"abc"_s);
    QVERIFY(f.ui.fig_plainTextEdit_display->toPlainText().isEmpty());
}

void TestFigStageForm::laidOut_data()
{
    QTest::addColumn<QSize>("windowSize");
    // The size setupUi() gives the window, as host() checks. The tab bar takes part of it, so the
    // page itself has to manage with less than 542 px of height.
    QTest::newRow("the tab's size") << QSize(631, 542);
    QTest::newRow("large") << QSize(1200, 1000);
}

// In its tab at any size: the table between 100 and 150 px high, the board
// at least 140, the fields at their widths, the VLE buttons at the right.
void TestFigStageForm::laidOut()
{
    QFETCH(QSize, windowSize);
    // Only a temporary home for the page: it is built here and moved into the tab widget below,
    // while the status bar stays behind.
    QMainWindow formHost;
    Ui::fig_stage_ui ui;
    ui.setupUi(&formHost);
    QTabWidget window;
    // takeCentralWidget() hands the page to the caller and addTab() gives it to the tab widget, so
    // it is destroyed once, with window. The pointers in ui stay good because the widgets are
    // moved, not rebuilt.
    window.addTab(formHost.takeCentralWidget(), u"图解求理论板"_s);
    window.resize(windowSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Carries out any pending layout work at once, so the sizes read below are final.
    ui.centralwidget->layout()->activate();

    QVERIFY(ui.tableWidget->height() >= 100 && ui.tableWidget->height() <= 150);
    QVERIFY(ui.fig_plainTextEdit_display->height() >= 140);
    // Exact values are possible because minimum and maximum width are equal for these three;
    // widgets_data() lists the pairs.
    QCOMPARE(ui.fig_lineEdit_XD_LK->width(), 70);
    QCOMPARE(ui.fig_lineEdit_distill_k->width(), 80);
    QCOMPARE(ui.label_13->width(), 50);
    QVERIFY(ui.label_7->width() <= 70);
    QVERIFY(ui.fig_pushButton_fig_solve->height() >= 35);
    QVERIFY(ui.fig_pushButton_upld_vle_by_xlsx->width() >= 120);
    QVERIFY(ui.fig_pushButton_upld_vle_by_xlsx->height() >= 40);
    // In groupBox_2's own coordinates, as are the geometries of its children below, so they can be
    // compared directly.
    const QRect group = ui.groupBox_2->contentsRect();
    // The 30 px leave room for the layout's margins: with a right edge at 600, the button has to
    // end beyond 570.
    QVERIFY(ui.fig_pushButton_choose_crt_vle->geometry().right() > group.right() - 30);
    // The spacer has to take up at least the left third: in a group 600 px wide, the first button
    // starts beyond 200.
    QVERIFY(ui.fig_pushButton_upld_vle_by_xlsx->geometry().left() > group.width() / 3);
    QVERIFY(ui.label->geometry().left() > ui.fig_pushButton_upld_vle_by_xlsx->geometry().right());
    // The check box's text is smaller than its neighbour's.
    QVERIFY(QFontInfo(ui.fig_checkBox_output_pdf->font()).pixelSize()
            < QFontInfo(ui.fig_pushButton_fig_solve->font()).pixelSize());
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestFigStageForm)
#include "tst_fig_stage_form.moc"
