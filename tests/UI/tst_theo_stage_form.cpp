// SPDX-License-Identifier: GPL-3.0-or-later
// The plate-by-plate form as uic builds it: the widget tree with its classes,
// parents, layouts and positions, the sizes and fonts, and every text, checked
// against tables written out here by hand.
#include "UI/theo_stage_form.h"

#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

// Builds theo_stage_ui on a main window and compares the result with tables of expected objects,
// sizes, fonts and texts. The Form struct does the setup, so a test gets a finished form by
// declaring one. tree() and texts() are driven by rows from their _data functions and build a new
// form for each row, while the other slots check one or two forms directly. Objects are mostly
// looked up by name, which makes the object names the link between the tables and the form.
constexpr int NoLimit = QWIDGETSIZE_MAX;

// Compared character by character with the tip the form sets, so the markup counts as much as the
// visible words, down to the blank after the opening quote of the style.
const QString compositionTip
    = u"<html><head/><body><p><span style=\" font-family:'Source Han Sans SC','sans-serif'; "
      "font-size:8pt;\">摩尔分率，如0.5</span></p></body></html>"_s;
const QString afterCalculationTip
    = u"<html><head/><body><p><span style=\" font-family:'Source Han Sans SC','sans-serif'; "
      "font-size:8pt;\">请计算后再使用</span></p></body></html>"_s;

// The eight fields that share the 80 pixel width. sizesAndFonts() goes through this list three
// times, so a field missing here escapes its checks on size and font.
const QStringList lineEdits{u"lineEdit_XF_LK"_s,       u"lineEdit_XD_LK"_s,
                            u"lineEdit_XW_LK"_s,       u"lineEdit_distill_k"_s,
                            u"lineEdit_distill_b"_s,   u"lineEdit_stripping_k"_s,
                            u"lineEdit_stripping_b"_s, u"lineEdit_alpha"_s};
const QStringList buttons{u"pushButton_cal"_s, u"pushButton_savedocx"_s, u"pushButton_savecurve"_s,
                          u"pushButton_exit"_s};

// The layout that holds item (a widget or a layout), and its index there.
std::pair<QLayout *, int> containerOf(QObject *root, QObject *item)
{
    // findChildren() is recursive, so layouts nested in other layouts are searched too. The item
    // must not be null: an entry that is a layout has a null widget() and would match it.
    for (QLayout *layout : root->findChildren<QLayout *>()) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *entry = layout->itemAt(i);
            // An entry is either a widget or a nested layout and returns null for the other, so
            // one test serves both kinds.
            if (entry->widget() == item || entry->layout() == item)
                return {layout, i};
        }
    }
    // Reached for a layout set directly on a widget, since no other layout holds it.
    return {nullptr, -1};
}

// A window with the form already set up on it. The window owns the widgets, so pointers taken from
// it are valid only as long as the Form lives.
struct Form
{
    QMainWindow host;
    Ui::theo_stage_ui ui;
    // Runs after both members are constructed, so the window exists by the time setupUi fills it.
    Form() { ui.setupUi(&host); }
    // Searches below the window only, never the window itself, and returns null when nothing has
    // that name.
    QObject *find(const QString &name) { return host.findChild<QObject *>(name); }
};

} // namespace

// Qt Test runs a slot once for each row that the function of the same name with _data supplies;
// slots without such a function run once.
class TestTheoStageForm : public QObject
{
    Q_OBJECT

private slots:
    void tree_data()
    {
        // The columns must match the values streamed into each row in order and type, and the
        // names that tree() fetches.
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("parent");    // parent widget
        QTest::addColumn<QString>("container"); // holding layout; "" for a widget's own layout
        QTest::addColumn<int>("index");

        // Plain Latin-1 literals keep the table short; they become QString only when the rows are
        // added.
        struct R
        {
            const char *name, *cls, *parent, *container;
            int index;
        };
        // The central widget and the status bar have no row, because the main window holds them
        // directly; host() checks them.
        const R rows[] = {
            {"verticalLayout_8", "QVBoxLayout", "centralwidget", "", -1},
            {"verticalLayout_7", "QVBoxLayout", "centralwidget", "verticalLayout_8", 0},
            {"horizontalLayout_5", "QHBoxLayout", "centralwidget", "verticalLayout_7", 0},
            {"groupBox", "QGroupBox", "centralwidget", "horizontalLayout_5", 0},
            {"verticalLayout_4", "QVBoxLayout", "groupBox", "", -1},
            {"verticalLayout", "QVBoxLayout", "groupBox", "verticalLayout_4", 0},
            {"horizontalLayout_4", "QHBoxLayout", "groupBox", "verticalLayout", 0},
            {"label_7", "QLabel", "groupBox", "horizontalLayout_4", 0},
            {"label_5", "QLabel", "groupBox", "horizontalLayout_4", 1},
            {"horizontalLayout", "QHBoxLayout", "groupBox", "verticalLayout", 1},
            {"label", "QLabel", "groupBox", "horizontalLayout", 0},
            {"lineEdit_XF_LK", "QLineEdit", "groupBox", "horizontalLayout", 1},
            {"horizontalLayout_2", "QHBoxLayout", "groupBox", "verticalLayout", 2},
            {"label_2", "QLabel", "groupBox", "horizontalLayout_2", 0},
            {"lineEdit_XD_LK", "QLineEdit", "groupBox", "horizontalLayout_2", 1},
            {"horizontalLayout_3", "QHBoxLayout", "groupBox", "verticalLayout", 3},
            {"label_3", "QLabel", "groupBox", "horizontalLayout_3", 0},
            {"lineEdit_XW_LK", "QLineEdit", "groupBox", "horizontalLayout_3", 1},
            {"groupBox_4", "QGroupBox", "centralwidget", "horizontalLayout_5", 1},
            {"verticalLayout_5", "QVBoxLayout", "groupBox_4", "", -1},
            {"verticalLayout_2", "QVBoxLayout", "groupBox_4", "verticalLayout_5", 0},
            {"horizontalLayout_8", "QHBoxLayout", "groupBox_4", "verticalLayout_2", 0},
            {"label_10", "QLabel", "groupBox_4", "horizontalLayout_8", 0},
            {"label_11", "QLabel", "groupBox_4", "horizontalLayout_8", 1},
            {"label_12", "QLabel", "groupBox_4", "horizontalLayout_8", 2},
            {"horizontalLayout_9", "QHBoxLayout", "groupBox_4", "verticalLayout_2", 1},
            {"label_13", "QLabel", "groupBox_4", "horizontalLayout_9", 0},
            {"lineEdit_distill_k", "QLineEdit", "groupBox_4", "horizontalLayout_9", 1},
            {"lineEdit_distill_b", "QLineEdit", "groupBox_4", "horizontalLayout_9", 2},
            {"horizontalLayout_10", "QHBoxLayout", "groupBox_4", "verticalLayout_2", 2},
            {"label_14", "QLabel", "groupBox_4", "horizontalLayout_10", 0},
            {"lineEdit_stripping_k", "QLineEdit", "groupBox_4", "horizontalLayout_10", 1},
            {"lineEdit_stripping_b", "QLineEdit", "groupBox_4", "horizontalLayout_10", 2},
            {"horizontalLayout_7", "QHBoxLayout", "groupBox_4", "verticalLayout_5", 1},
            {"label_9", "QLabel", "groupBox_4", "horizontalLayout_7", 0},
            {"lineEdit_alpha", "QLineEdit", "groupBox_4", "horizontalLayout_7", 1},
            {"groupBox_5", "QGroupBox", "centralwidget", "horizontalLayout_5", 2},
            {"verticalLayout_6", "QVBoxLayout", "groupBox_5", "", -1},
            {"verticalLayout_3", "QVBoxLayout", "groupBox_5", "verticalLayout_6", 0},
            {"horizontalLayout_11", "QHBoxLayout", "groupBox_5", "verticalLayout_3", 0},
            {"pushButton_cal", "QPushButton", "groupBox_5", "horizontalLayout_11", 0},
            {"pushButton_savedocx", "QPushButton", "groupBox_5", "horizontalLayout_11", 1},
            {"horizontalLayout_12", "QHBoxLayout", "groupBox_5", "verticalLayout_3", 1},
            {"pushButton_savecurve", "QPushButton", "groupBox_5", "horizontalLayout_12", 0},
            {"pushButton_exit", "QPushButton", "groupBox_5", "horizontalLayout_12", 1},
            {"plainTextEdit_display", "QPlainTextEdit", "centralwidget", "verticalLayout_7", 1},
        };
        // The object's name serves as the row's name, and tree() reads it back from there, so
        // names must be unique within the table.
        for (const R &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.cls) << QString::fromLatin1(r.parent)
                                  << QString::fromLatin1(r.container) << r.index;
    }

    // Finds the object of the current row by name, then checks its class, its parent widget and
    // the layout and position that hold it.
    void tree()
    {
        QFETCH(QString, cls);
        QFETCH(QString, parent);
        QFETCH(QString, container);
        QFETCH(int, index);
        Form form;
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QObject *object = form.find(name);
        // The lines below, containerOf() included, need an object that exists.
        QVERIFY(object);
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), cls);
        // parentWidget() climbs through enclosing layouts to the widget they serve, where parent()
        // would stop at the next layout. For verticalLayout_7 it gives centralwidget, although
        // verticalLayout_8 holds it.
        if (auto *layout = qobject_cast<QLayout *>(object)) {
            QCOMPARE(layout->parentWidget()->objectName(), parent);
        } else {
            QCOMPARE(object->parent()->objectName(), parent);
        }
        const auto [holder, at] = containerOf(&form.host, object);
        // Only the four layouts set directly on a widget have an empty container, which is why the
        // cast is used unchecked. A widget's row must name its container. Each of the four must be
        // the very layout its widget reports.
        if (container.isEmpty()) {
            auto *layout = qobject_cast<QLayout *>(object);
            QCOMPARE(layout->parentWidget()->layout(), layout);
        } else {
            QVERIFY(holder);
            // Both the layout and the position have to agree, so two widgets swapped within a row
            // are noticed.
            QCOMPARE(holder->objectName(), container);
            QCOMPARE(at, index);
        }
    }

    void host()
    {
        // With no name set beforehand the window receives the form's own, "MainWindow".
        Form unnamed;
        QCOMPARE(unnamed.host.objectName(), u"MainWindow"_s);
        QCOMPARE(unnamed.host.size(), QSize(611, 357));
        QCOMPARE(unnamed.host.centralWidget(), unnamed.ui.centralwidget);
        // statusBar() would create a missing bar, so only its equality with the form's pointer
        // shows that the form put one in.
        QCOMPARE(unnamed.host.statusBar(), unnamed.ui.statusbar);
        QCOMPARE(unnamed.host.windowTitle(), u"MainWindow"_s);
        QCOMPARE(unnamed.ui.centralwidget->objectName(), u"centralwidget"_s);
        QCOMPARE(unnamed.ui.statusbar->objectName(), u"statusbar"_s);
        QVERIFY(unnamed.ui.statusbar->currentMessage().isEmpty());

        // A window that already has a name must keep it through setupUi.
        QMainWindow named;
        named.setObjectName(u"page"_s);
        Ui::theo_stage_ui ui;
        ui.setupUi(&named);
        QCOMPARE(named.objectName(), u"page"_s);
    }

    // Checks the limits and fonts as they are set, then shows the window to see that the layouts
    // respect the field width.
    void sizesAndFonts()
    {
        Form form;
        for (const QString &name : lineEdits) {
            auto *edit = form.host.findChild<QLineEdit *>(name);
            // Minimum and maximum width are both 80, which fixes the width; the height remains
            // free.
            QCOMPARE(edit->minimumSize(), QSize(80, 0));
            QCOMPARE(edit->maximumSize(), QSize(80, NoLimit));
            QVERIFY(edit->text().isEmpty());
            QVERIFY(edit->placeholderText().isEmpty());
            QVERIFY(!edit->validator());
        }
        for (const QString &name : buttons) {
            auto *button = form.host.findChild<QPushButton *>(name);
            // The height limit is not NoLimit, whose value is 16777215, so the literal has to
            // stay.
            QCOMPARE(button->maximumSize(), QSize(NoLimit, 14777215));
            QVERIFY(button->isEnabled());
            QVERIFY(!button->isCheckable());
        }
        // Only the calculate button is expected to have a policy of its own; the save button is
        // compared with a fresh QPushButton, that is, with Qt's default.
        const QSizePolicy cal = form.ui.pushButton_cal->sizePolicy();
        QCOMPARE(cal.horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(cal.verticalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(form.ui.pushButton_savedocx->sizePolicy(), QPushButton().sizePolicy());

        QPlainTextEdit *board = form.ui.plainTextEdit_display;
        QCOMPARE(board->minimumSize(), QSize(0, 160));
        QVERIFY(board->isReadOnly());
        QVERIFY(board->toPlainText().isEmpty());
        QCOMPARE(form.ui.label_5->layoutDirection(), Qt::LeftToRight);
        for (QLabel *centred : {form.ui.label_5, form.ui.label_11, form.ui.label_12})
            QCOMPARE(centred->alignment(), Qt::AlignCenter);

        // The form's one font on the groups, labels, fields, buttons and board.
        QStringList withFont = lineEdits + buttons;
        withFont << u"groupBox"_s << u"groupBox_4"_s << u"groupBox_5"_s
                 << u"plainTextEdit_display"_s << u"label"_s;
        // The numbers follow the form's label names, which skip 4, 6 and 8; the label without a
        // number was added above.
        for (int n : {2, 3, 5, 7, 9, 10, 11, 12, 13, 14})
            withFont << u"label_"_s + QString::number(n);
        // Eight fields, four buttons, three groups, the display and "label" make 17, and the ten
        // numbered labels bring the list to 27.
        QCOMPARE(withFont.size(), 27);
        for (const QString &name : withFont) {
            auto *w = form.host.findChild<QWidget *>(name);
            // The attribute is set only on a widget given a font directly. Without this check a
            // font inherited from a group box would pass as well.
            QVERIFY2(w->testAttribute(Qt::WA_SetFont), qPrintable(name));
            QCOMPARE(w->font().families(), QStringList{u"Source Han Sans SC"_s});
            QCOMPARE(w->font().pointSize(), 9);
            QVERIFY(w->font().bold());
            QVERIFY(w->font().kerning());
        }
        QVERIFY(!form.ui.centralwidget->testAttribute(Qt::WA_SetFont));
        QVERIFY(!form.ui.statusbar->testAttribute(Qt::WA_SetFont));
        // Exactly 80 pixels wide at any window size.
        form.host.resize(1400, 900);
        // Layouts give the widgets their final places when the window is shown, so width() tells
        // nothing useful before that.
        form.host.show();
        // Waits until the window system has exposed the window, and fails the test if that does
        // not happen in time.
        QVERIFY(QTest::qWaitForWindowExposed(&form.host));
        for (const QString &name : lineEdits)
            QCOMPARE(form.host.findChild<QLineEdit *>(name)->width(), 80);
    }

    // Each row names a widget, one of its properties and the expected value, so titles, texts,
    // tips and the placeholder go through the same check.
    void texts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        // Widget and property together form the row's name, since a widget can have more than one
        // row: pushButton_savedocx has one for its toolTip and one for its text.
        const auto row = [](const char *widget, const char *property, const QString &text) {
            QTest::addRow("%s %s", widget, property)
                << QString::fromLatin1(widget) << QByteArray(property) << text;
        };
        row("groupBox", "title", u"分离要求"_s);
        row("label_7", "text", u"摩尔分率  "_s);
        row("label_5", "text", u"轻组分"_s);
        row("label", "text", u"进料组成xf"_s);
        row("lineEdit_XF_LK", "toolTip", compositionTip);
        row("label_2", "text", u"塔顶组成xd "_s);
        row("lineEdit_XD_LK", "toolTip", compositionTip);
        row("label_3", "text", u"塔底组成xw "_s);
        row("lineEdit_XW_LK", "toolTip", compositionTip);
        row("groupBox_4", "title", u"操作线与平均相对挥发度"_s);
        // This label stands in front of the two column headings, 斜率 and 截距, and must show nothing.
        row("label_10", "text", QString());
        row("label_11", "text", u"斜率"_s);
        row("label_12", "text", u"截距"_s);
        row("label_13", "text", u"   精馏线"_s);
        row("label_14", "text", u"   提馏线"_s);
        row("label_9", "text", u"相对挥发度α"_s);
        row("groupBox_5", "title", u"计算"_s);
        row("pushButton_cal", "text", u"计算"_s);
        row("pushButton_savedocx", "toolTip", afterCalculationTip);
        row("pushButton_savedocx", "text", u"保存docx"_s);
        row("pushButton_savecurve", "toolTip", afterCalculationTip);
        row("pushButton_savecurve", "text", u"画阶梯图"_s);
        row("pushButton_exit", "text", u"退出"_s);
        row("plainTextEdit_display", "placeholderText", u"计算结果和运行问题在此显示"_s);
    }

    void texts()
    {
        QFETCH(QString, widget);
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        Form form;
        QObject *object = form.find(widget);
        QVERIFY(object);
        // The property is read by its name through Qt's meta-object system. An unknown name gives
        // an invalid value, which turns into an empty string, so the names in the table must be
        // spelled exactly.
        QCOMPARE(object->property(property.constData()).toString(), text);
    }

    // The counterpart of the tool tip rows in texts_data(): widgets outside the list must have no
    // tip. A tip added to the form needs its name here as well as a row there.
    void tooltipsOnlyWhereGiven()
    {
        Form form;
        const QStringList withTip{u"lineEdit_XF_LK"_s, u"lineEdit_XD_LK"_s, u"lineEdit_XW_LK"_s,
                                  u"pushButton_savedocx"_s, u"pushButton_savecurve"_s};
        // Includes the children that Qt creates inside the display, which must be without tips
        // too.
        for (QWidget *w : form.host.findChildren<QWidget *>()) {
            if (!withTip.contains(w->objectName()))
                QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
            QVERIFY(w->statusTip().isEmpty());
            QVERIFY(w->whatsThis().isEmpty());
        }
        // Qt uses this test to decide whether a tip is shown as formatted text; otherwise the tags
        // themselves would be visible.
        QVERIFY(Qt::mightBeRichText(form.ui.lineEdit_XF_LK->toolTip()));
    }
};

// Generates the main() with the application object that widgets need. The moc output for the class
// has to be included in this source, because the class with Q_OBJECT is declared here and not in a
// header.
QTEST_MAIN(TestTheoStageForm)
#include "tst_theo_stage_form.moc"
