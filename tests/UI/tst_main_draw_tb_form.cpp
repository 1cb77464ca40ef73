// SPDX-License-Identifier: GPL-3.0-or-later
// The tray-layout form as uic builds it: what the page logic and the user rely
// on. The widgets the code reads with their start states and size ranges, the
// item lists against the shared choice lists, captions and tooltips as the
// user reads them, the stacking of the picture groups, the focus order, and
// the page laid out at its window size with nothing cut off or overlapping.

#include "UI/main_draw_tb_form.h"
#include "UI/resourcesmanager.h"
#include "common/main_draw_tb_choices.h"

#include "support/formtest.h"

#include <QtTest>

#include <QFontDatabase>
#include <QLayout>
#include <QSvgRenderer>
#include <QSvgWidget>

using namespace Qt::StringLiterals;
using kolmira::test::richRuns;
using kolmira::test::visibleText;

namespace {

constexpr int NoLimit = QWIDGETSIZE_MAX;
// Expected first family of both the widget fonts and the tooltip runs; the comparisons are exact,
// so a changed font in the form has to be changed here too.
const QString FormFamily = u"Source Han Sans SC"_s;
// Resource path, readable only once the icon resources are registered, which initTestCase does
// before any form is built.
const QString StartIcon = u":/icon/icons/4_setup_start.svg"_s;

// The form built on a window that is not shown, enough for checks of properties, texts and
// stacking. Each test function makes its own, so no state passes from one data row to the next.
// The widgets belong to the window; ui holds plain pointers that are valid as long as the window
// lives.
struct FormHost
{
    QMainWindow window;
    Ui::MAIN_DRAW_TB ui;
    FormHost() { ui.setupUi(&window); }
};

// The page as the user sees it: the form's central widget as a tab of the
// main window, at the tray page's minimum window size.
struct ShownPage
{
    // Builds the form and keeps its status bar after the central widget has moved to the tab
    // window. It has to stay a member because the ui pointers refer to widgets in both windows.
    QMainWindow formHost;
    Ui::MAIN_DRAW_TB ui;
    QTabWidget window;

    ShownPage()
    {
        ui.setupUi(&formHost);
        // takeCentralWidget hands the widget over without deleting it, and addTab reparents it to
        // the tab window. The ui pointers below the central widget therefore stay valid, and the
        // widget is destroyed once, by its new parent.
        window.addTab(formHost.takeCentralWidget(), u"板式塔塔板布置图"_s);
        window.resize(790, 760);
        window.show();
    }

    // Opens one tab of the form and settles the layout so that geometry can be read. Returns false
    // if the window is not exposed within the default wait, so callers wrap it in QVERIFY and stop
    // before measuring anything.
    bool showTab(int index)
    {
        ui.tb_tabWidget->setCurrentIndex(index);
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Switching tabs or resizing posts layout and resize events. They are delivered first,
        // then the central layout is activated, so that sizes read afterwards are final and not
        // those from before the change.
        QCoreApplication::processEvents();
        ui.centralwidget->layout()->activate();
        return true;
    }
};

// Turns a shared choice list into the strings a combo box should show, in the same order. Works
// for lists of int and for lists of anything a QStringView can be made from.
QStringList texts(const auto &items)
{
    QStringList out;
    for (const auto &item : items) {
        // item is a const reference, so decay_t strips that before the comparison with int. An int
        // 800 becomes "800"; the other branch is not instantiated for int, which has no conversion
        // to QStringView.
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, int>)
            out << QString::number(item);
        else
            out << QStringView(item).toString();
    }
    return out;
}

// Reads the items by index, so the result keeps the order of the box; a box without items gives an
// empty list.
QStringList itemTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Returns the first of the three properties the object has, even when its value is empty. A group
// box answers with its title, labels and buttons with their text; QPlainTextEdit has neither
// property, so its placeholder is returned. An untitled group thus gives an empty string, as does
// an object with none of the three.
QString textOf(const QObject *o)
{
    for (const char *property : {"title", "text", "placeholderText"}) {
        const QVariant v = o->property(property);
        if (v.isValid())
            return v.toString();
    }
    return QString();
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// A failing QVERIFY or QCOMPARE returns from the slot, so checks that a pointer is set or a list
// is filled must stand before the lines that use it.
class TestMainDrawTbForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void hostWindow();
    void tabs_data();
    void tabs();
    void widgetsTheCodeReads_data();
    void widgetsTheCodeReads();
    void choiceLists_data();
    void choiceLists();
    void captions_data();
    void captions();
    void tooltips_data();
    void tooltips();
    void helpLinks_data();
    void helpLinks();
    void fonts();
    void themeIcons();
    void picturesLieBelowTheirHosts_data();
    void picturesLieBelowTheirHosts();
    void focusOrder_data();
    void focusOrder();

    void sizeRanges_data();
    void sizeRanges();
    void nothingClippedOrOverlapping_data();
    void nothingClippedOrOverlapping();
};

void TestMainDrawTbForm::initTestCase()
{
    // Runs once before the other slots. The resources come first because the tab icons are loaded
    // from them while setupUi runs.
    kolmira::initIconResources();
    // Also before the first form, since the clipping test measures text with the fonts in use at
    // that time.
    kolmira::test::useFormFont();
}

void TestMainDrawTbForm::hostWindow()
{
    FormHost form;
    QCOMPARE(form.window.objectName(), u"MainWindow"_s);
    QCOMPARE(form.window.size(), QSize(790, 760));
    QCOMPARE(form.window.centralWidget(), form.ui.centralwidget);
    // statusBar() creates a bar when the window has none, so comparing with the pointer in ui
    // shows that the form's own bar is the one installed.
    QCOMPARE(form.window.statusBar(), form.ui.statusbar);
    QVERIFY(form.ui.statusbar->currentMessage().isEmpty());

    // A window that already has a name must keep it; the form gives its own name only to an
    // unnamed window, as the first half of this test shows.
    QMainWindow named;
    named.setObjectName(u"trayHost"_s);
    Ui::MAIN_DRAW_TB ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), u"trayHost"_s);
}

void TestMainDrawTbForm::tabs_data()
{
    // The index column is zero-based and matches the position in the tab widget, while the page
    // names count from 1: index 0 is tb_tab_1.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("overflow zone") << 0 << u"tb_tab_1"_s << u"溢流区"_s;
    QTest::newRow("perforated zone") << 1 << u"tb_tab_2"_s << u"开孔区"_s;
    QTest::newRow("calming zone") << 2 << u"tb_tab_3"_s << u"安定区"_s;
    QTest::newRow("dead zone") << 3 << u"tb_tab_4"_s << u"无效区"_s;
    QTest::newRow("drawing settings") << 4 << u"tb_tab_5"_s << u"绘图设置"_s;
}

void TestMainDrawTbForm::tabs()
{
    // The page logic marks the tabs by these indexes; each starts with the
    // start mark, the user can neither close nor move them, and their texts
    // are never shortened.
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, title);
    FormHost form;
    QTabWidget *tabs = form.ui.tb_tabWidget;
    // Checked before widget(index) is dereferenced: with five tabs the indexes 0 to 4 of the rows
    // are in range, whereas an index out of range would give a null page.
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->widget(index)->objectName(), page);
    QCOMPARE(tabs->tabText(index), title);
    QVERIFY(!tabs->tabsClosable());
    QVERIFY(!tabs->isMovable());
    QVERIFY(!tabs->tabBarAutoHide());
    QVERIFY(tabs->usesScrollButtons());
    QCOMPARE(tabs->elideMode(), Qt::ElideNone);
    QCOMPARE(tabs->iconSize(), QSize(30, 20));
    // Without this check a missing file would give an empty image on both sides below, and the
    // comparison would pass with no icon at all.
    QVERIFY2(QFile::exists(StartIcon), "icon resources not linked");
    // QIcon cannot be compared for equality, so both icons are rendered at the tab bar's icon size
    // and their pixels compared.
    const QImage expected = QIcon(StartIcon).pixmap(QSize(30, 20)).toImage();
    QCOMPARE(tabs->tabIcon(index).pixmap(QSize(30, 20)).toImage(), expected);
}

void TestMainDrawTbForm::widgetsTheCodeReads_data()
{
    // Start states right after setupUi, before the page sets its own.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("cls");
    QTest::addColumn<QVariantMap>("state");
    // The widget name doubles as the row tag, so a failure names the widget. With no state given,
    // just the existence and the exact class are checked.
    auto row = [](const QString &name, const char *cls, QVariantMap state = {}) {
        QTest::newRow(qPrintable(name)) << name << QByteArray(cls) << state;
    };
    const QVariantMap editable{{u"readOnly"_s, false}, {u"enabled"_s, true}, {u"text"_s, u""_s}};
    // Result fields: they must start read-only and empty, so that the user cannot type where the
    // code writes.
    const QVariantMap output{{u"readOnly"_s, true}, {u"text"_s, u""_s}};
    for (const char *field :
         {"tb_lineEdit_Wd", "tb_lineEdit_lw", "tb_lineEdit_hole_d0", "tb_lineEdit_hole_dstnce",
          "tb_lineEdit_dysjx_di", "tb_lineEdit_dysjx_h", "tb_lineEdit_yly_frt_Ws",
          "tb_lineEdit_jky_behd_Ws", "tb_lineEdit_Wc"})
        row(QString::fromLatin1(field), "QLineEdit", editable);
    row(u"tb_lineEdit_lw_BI_D"_s, "QLineEdit", output);
    row(u"tb_lineEdit_real_holes"_s, "QLineEdit", output);
    // The wrap mode is stored as int because the test compares int entries by number, whatever
    // enum type the property returns.
    row(u"tb_plainTextEdit_messageboard"_s, "QPlainTextEdit",
        {{u"readOnly"_s, true},
         {u"plainText"_s, u""_s},
         {u"lineWrapMode"_s, int(QPlainTextEdit::WidgetWidth)}});
    // The two radio buttons start with exactly one chosen, so there is a base dimension from the
    // beginning.
    row(u"tb_radioButton_base_wd"_s, "QRadioButton", {{u"checked"_s, true}});
    row(u"tb_radioButton_base_lw"_s, "QRadioButton", {{u"checked"_s, false}});
    row(u"tb_checkBox_IF_auto_tbfk"_s, "QCheckBox", {{u"checked"_s, false}});
    row(u"checkBox_IF_auto_ws_same"_s, "QCheckBox", {{u"checked"_s, true}});
    // Index 0 also shows that the box has items: an empty combo box reports -1. Not editable means
    // that the user can pick only from the list.
    const QVariantMap firstItem{{u"currentIndex"_s, 0}, {u"editable"_s, false}};
    for (const char *box : {"tb_comboBox_D", "tb_comboBox_taban_fenkuai", "tb_comboBox_hole_layout",
                            "tb_comboBox_yxckp_ab", "tb_comboBox_sheetsize"})
        row(QString::fromLatin1(box), "QComboBox", firstItem);
    for (const char *button :
         {"tb_pushButton_check", "tb_pushButton_draw", "tb_pushButton_opendrawpic",
          "tb_pushButton_clean_input", "tb_pushButton_exit"})
        row(QString::fromLatin1(button), "QPushButton", {{u"enabled"_s, true}});
    for (const char *picture : {"tb_label_ylq", "tb_label_kkq", "tb_label_adq", "tb_label_wxq"})
        row(QString::fromLatin1(picture), "QSvgWidget");
    row(u"label_yiliuqu"_s, "QLabel");
    row(u"label_else"_s, "QLabel");
    row(u"tb_tabWidget"_s, "QTabWidget");
    row(u"centralwidget"_s, "QWidget");
}

void TestMainDrawTbForm::widgetsTheCodeReads()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, cls);
    QFETCH(QVariantMap, state);
    FormHost form;
    // Searched as a plain QObject so that a widget of the wrong type fails at the class
    // comparison, which shows both names, and not as if it were missing.
    QObject *o = form.window.findChild<QObject *>(name);
    QVERIFY2(o, qPrintable(name));
    // className gives the most derived class, so a subclass put in place of the expected widget
    // fails as well.
    QCOMPARE(QByteArray(o->metaObject()->className()), cls);
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        // property() returns an invalid QVariant for a name the object does not have, so a
        // misspelt key in the table is reported here by its name.
        const QVariant actual = o->property(it.key().toLatin1().constData());
        QVERIFY2(actual.isValid(), qPrintable(it.key()));
        // An enum property comes back with its own meta type, and a QVariant holding it need not
        // equal one holding an int. Both sides are reduced to int first; bool and string entries
        // are compared as they are.
        if (it.value().metaType() == QMetaType::fromType<int>())
            QCOMPARE(actual.toInt(), it.value().toInt());
        else
            QCOMPARE(actual, it.value());
    }
    // Applies to the picture rows alone, since the cast gives null for the other classes. The
    // pictures have to come from the page logic.
    if (auto *picture = qobject_cast<QSvgWidget *>(o))
        QVERIFY2(!picture->renderer()->isValid(), "the form loads no picture");
}

void TestMainDrawTbForm::choiceLists_data()
{
    namespace lists = kolmira::ui::main_draw_tb;
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("items");
    // The expected items are taken from the shared lists and not written out again, so a change to
    // a list without the same change in the form fails here.
    QTest::newRow("diameters") << u"tb_comboBox_D"_s << texts(lists::tray_diameters);
    QTest::newRow("pieces") << u"tb_comboBox_taban_fenkuai"_s << texts(lists::tray_pieces);
    QTest::newRow("arrangements") << u"tb_comboBox_hole_layout"_s << texts(lists::hole_layouts);
    QTest::newRow("centre patterns") << u"tb_comboBox_yxckp_ab"_s << texts(lists::centre_patterns);
    QTest::newRow("sheets") << u"tb_comboBox_sheetsize"_s << texts(lists::sheetSizes);
    QTest::newRow("passes") << u"tb_comboBox_yiliushu"_s << texts(lists::liquidPasses);
    QTest::newRow("downcomers") << u"tb_comboBox_jyglx"_s << texts(lists::downcomerTypes);
    // Unit boxes offer a single entry, so the unit beside a field cannot be changed by the user.
    for (const char *unit :
         {"tb_comboBox_11", "tb_comboBox_10", "tb_comboBox_9", "tb_comboBox_5", "comboBox_6",
          "tb_comboBox_7", "comboBox_8", "tb_comboBox_3", "tb_comboBox_2", "tb_comboBox_4"})
        QTest::newRow(unit) << QString::fromLatin1(unit) << QStringList{u"mm"_s};
}

void TestMainDrawTbForm::choiceLists()
{
    QFETCH(QString, box);
    QFETCH(QStringList, items);
    FormHost form;
    auto *combo = form.window.findChild<QComboBox *>(box);
    QVERIFY(combo);
    // Comparing whole lists makes the number, the order and the spelling of the items count: a
    // swapped pair or a duplicate fails like a missing item.
    QCOMPARE(itemTexts(combo), items);
}

void TestMainDrawTbForm::captions_data()
{
    // Exactly as written, trailing blanks included: they line the fields up.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The two empty texts are deliberate rows: these groups must stay untitled. The last entry is
    // the placeholder of the message board, which textOf reaches because that widget has neither
    // title nor text.
    const QList<std::pair<const char *, QString>> rows = {
        {"tb_groupBox_15", u"溢流区"_s},
        {"tb_label_tubeN1_4", u"溢流数"_s},
        {"tb_label_13", u"指定"_s},
        {"tb_radioButton_base_wd", u"Wd"_s},
        {"tb_radioButton_base_lw", u"lw"_s},
        {"tb_label_tubeN1_20", u"实际lw/D    "_s},
        {"tb_label_jyglx", u"降液管"_s},
        {"groupBox_tbylq", u""_s},
        {"tb_label_tubeN1_18", u"降液管宽度Wd "_s},
        {"tb_label_tubeN1_19", u"堰长lw          "_s},
        {"tb_label_tubeN1", u"塔板直径D"_s},
        {"tb_groupBox_12", u"塔板分布及孔排列"_s},
        {"tb_label_tbfks", u"塔板分块数"_s},
        {"tb_checkBox_IF_auto_tbfk", u"自动"_s},
        {"tb_label_pailie", u"孔排列方式"_s},
        {"tb_label_d0", u"孔径d0                         "_s},
        {"tb_label_t", u"孔中心距t                    "_s},
        {"tb_label_sjx_di", u"单个三角形底边长t'  "_s},
        {"tb_label_sjx_h", u"单个三角形高h'          "_s},
        {"groupBox_2", u""_s},
        {"groupBox_tbadq", u"安定区宽度"_s},
        {"tb_label_tubeN1_16", u"溢流堰前Ws(左) "_s},
        {"tb_label_tubeN1_17", u"进口堰后Ws'(右)"_s},
        {"checkBox_IF_auto_ws_same", u"前后宽度一致"_s},
        {"groupBox", u"无效区宽度"_s},
        {"tb_label_tubeN1_2", u"无效区宽度Wc    "_s},
        {"tb_groupBox_10", u"绘图设置"_s},
        {"tb_label_9", u"圆心处孔排列方式"_s},
        {"tb_label_8", u"绘图图幅"_s},
        {"tb_groupBox_13", u"操作面板"_s},
        {"tb_label_tubeN1_12", u"实际绘得孔数             "_s},
        {"tb_pushButton_check", u"检查数据"_s},
        {"tb_pushButton_draw", u"绘制cad"_s},
        {"tb_pushButton_opendrawpic", u"查看结果"_s},
        {"tb_pushButton_clean_input", u"清空输入"_s},
        {"tb_pushButton_exit", u"退出"_s},
        {"tb_groupBox_9", u"消息面板"_s},
        {"tb_plainTextEdit_messageboard", u"运行中的问题将在此显示"_s},
    };
    for (const auto &[name, text] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << text;
}

void TestMainDrawTbForm::captions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    FormHost form;
    QObject *o = form.window.findChild<QObject *>(name);
    QVERIFY2(o, qPrintable(name));
    QCOMPARE(textOf(o), text);
}

void TestMainDrawTbForm::tooltips_data()
{
    // The tooltips the user meets; every other widget of the form shows none.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("visible");
    // Both radio buttons carry the same sentence, since choosing one dimension leaves the other to
    // be computed.
    const QString rule = u"指定其中之一，另一个自动由圆的几何关系计算得出"_s;
    QTest::newRow("Wd base") << u"tb_radioButton_base_wd"_s << rule;
    QTest::newRow("lw base") << u"tb_radioButton_base_lw"_s << rule;
    QTest::newRow("automatic division")
        << u"tb_checkBox_IF_auto_tbfk"_s << u"勾选将根据D选择塔板分块数"_s;
    QTest::newRow("hole pitch") << u"tb_lineEdit_hole_dstnce"_s << u"即正三角形边长"_s;
    QTest::newRow("holes drawn") << u"tb_lineEdit_real_holes"_s << u"上述参数下绘得的最大孔数"_s;
    QTest::newRow("check") << u"tb_pushButton_check"_s << u"仅验证数值逻辑"_s;
}

void TestMainDrawTbForm::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, visible);
    FormHost form;
    auto *w = form.window.findChild<QWidget *>(name);
    QVERIFY(w);
    // The tooltips are rich text, so the words are compared with the markup removed and the
    // formatting is checked run by run below.
    QCOMPARE(visibleText(w->toolTip()), visible);
    const QList<kolmira::test::Run> runs = richRuns(w->toolTip());
    // An empty list would let the loop pass without checking a single font.
    QVERIFY(!runs.isEmpty());
    for (const kolmira::test::Run &run : runs) {
        // value(0) gives an empty string for a run without a family, so such a run fails the
        // comparison and does not read past the end of the list.
        QCOMPARE(run.families.value(0), FormFamily);
        QCOMPARE(run.pointSize, 8.0);
    }

    static const QStringList withTips = {u"tb_radioButton_base_wd"_s,
                                         u"tb_radioButton_base_lw"_s,
                                         u"tb_checkBox_IF_auto_tbfk"_s,
                                         u"tb_lineEdit_hole_dstnce"_s,
                                         u"tb_lineEdit_real_holes"_s,
                                         u"tb_pushButton_check"_s};
    // Goes through the whole widget tree, including children that Qt adds itself. An unnamed
    // widget with a tooltip fails too, because an empty name is not in the list.
    for (const QWidget *other : form.window.findChildren<QWidget *>())
        if (!withTips.contains(other->objectName()))
            QVERIFY2(other->toolTip().isEmpty(), qPrintable(other->objectName()));
}

void TestMainDrawTbForm::helpLinks_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("overflow zone") << u"label_yiliuqu"_s;
    QTest::newRow("drawing settings") << u"label_else"_s;
}

void TestMainDrawTbForm::helpLinks()
{
    // A link look without a link: the page logic answers the press.
    QFETCH(QString, name);
    FormHost form;
    auto *label = form.window.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(visibleText(label->text()), u"如何设置？"_s);
    QVERIFY(!label->text().contains(u"href"));
    const QList<kolmira::test::Run> runs = richRuns(label->text());
    // A single run means that the whole text has one colour; it also has to hold before first()
    // may be called.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().colour, QColor(u"#003e92"_s));
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    // Underline comes from the label's font, as there is no anchor in the text that would bring
    // its own link style.
    QVERIFY(label->font().underline());
    QVERIFY(label->font().bold());
}

void TestMainDrawTbForm::fonts()
{
    // The captions, boxes and buttons carry the bold caption font; the fields,
    // unit boxes and pictures show their parent's.
    FormHost form;
    for (const char *name :
         {"tb_label_tubeN1_18", "tb_label_d0", "tb_comboBox_D", "tb_comboBox_hole_layout",
          "tb_radioButton_base_wd", "checkBox_IF_auto_ws_same", "tb_pushButton_exit",
          "tb_plainTextEdit_messageboard", "tb_groupBox_12", "tb_groupBox_10"}) {
        auto *w = form.window.findChild<QWidget *>(QString::fromLatin1(name));
        // WA_SetFont is set on a widget that was given a font of its own, which tells it apart
        // from one that merely inherits the same font.
        QVERIFY2(w && w->testAttribute(Qt::WA_SetFont), name);
        QCOMPARE(w->font().families(), QStringList{FormFamily});
        QCOMPARE(w->font().pointSize(), 9);
        QVERIFY2(w->font().bold() && w->font().kerning() && !w->font().underline(), name);
    }
    for (const char *name : {"tb_lineEdit_Wd", "tb_lineEdit_hole_d0", "tb_comboBox_11",
                             "tb_label_kkq", "groupBox_2", "groupBox_tbadq", "tb_tab_3"}) {
        auto *w = form.window.findChild<QWidget *>(QString::fromLatin1(name));
        // No font of their own: a change of the parent's font reaches these widgets.
        QVERIFY2(w && !w->testAttribute(Qt::WA_SetFont), name);
    }
    const QFont tabs = form.ui.tb_tabWidget->font();
    QVERIFY(tabs.bold());
    // The resolve mask records which attributes were set explicitly. The tab widget asks for bold
    // but leaves the size open, so the size still follows the surrounding font.
    QVERIFY(!(tabs.resolveMask() & QFont::SizeResolved));
}

void TestMainDrawTbForm::themeIcons()
{
    // With a desktop theme that has the five icons, the action buttons show
    // exactly those; without one they show their captions alone.
    const QList<std::pair<const char *, QString>> buttons
        = {{"tb_pushButton_check", u"system-search"_s},
           {"tb_pushButton_draw", u"media-playback-start"_s},
           {"tb_pushButton_opendrawpic", u"document-open"_s},
           {"tb_pushButton_clean_input", u"edit-delete"_s},
           {"tb_pushButton_exit", u"system-log-out"_s}};
    QStringList icons;
    for (const auto &button : buttons)
        icons << button.second;
    // The theme has to be in place before the form is built, because setupUi looks the icons up by
    // name. Being declared first, it also outlives the form.
    kolmira::test::IconThemeForTest theme(icons);
    QVERIFY(theme.isReady());
    FormHost form;
    for (const auto &[name, icon] : buttons) {
        auto *b = form.window.findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY(b);
        QCOMPARE(b->icon().name(), icon);
    }
}

void TestMainDrawTbForm::picturesLieBelowTheirHosts_data()
{
    // Points where a picture and a field host overlap: the host is on top and
    // takes the clicks there.
    QTest::addColumn<QString>("group");
    // Points are in the coordinates of the group, the same system in which the geometry of its
    // direct children is given.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Wd host over the overflow picture")
        << u"groupBox_tbylq"_s << QPoint(161, 130) << u"layoutWidget"_s << u"tb_label_ylq"_s;
    QTest::newRow("D host over the overflow picture")
        << u"groupBox_tbylq"_s << QPoint(200, 265) << u"layoutWidget2"_s << u"tb_label_ylq"_s;
    QTest::newRow("Ws' host over the calming picture")
        << u"groupBox_tbadq"_s << QPoint(465, 100) << u"layoutWidget4"_s << u"tb_label_adq"_s;
    QTest::newRow("Wc host over the dead-zone picture")
        << u"groupBox"_s << QPoint(200, 50) << u"layoutWidget5"_s << u"tb_label_wxq"_s;
}

void TestMainDrawTbForm::picturesLieBelowTheirHosts()
{
    QFETCH(QString, group);
    QFETCH(QPoint, point);
    QFETCH(QString, host);
    QFETCH(QString, picture);
    FormHost form;
    auto *g = form.window.findChild<QWidget *>(group);
    auto *h = form.window.findChild<QWidget *>(host);
    auto *p = form.window.findChild<QWidget *>(picture);
    QVERIFY(g && h && p);
    // The point must lie in both rectangles; otherwise the hit below would say nothing about which
    // of the two is on top.
    QVERIFY(h->geometry().contains(point) && p->geometry().contains(point));
    QWidget *hit = g->childAt(point);
    // childAt returns the innermost widget, which may be a field or label inside the host, so a
    // descendant of the host counts as well. With no hit, isAncestorOf(nullptr) is false and the
    // message says "none".
    QVERIFY2(hit == h || h->isAncestorOf(hit), qPrintable(hit ? hit->objectName() : u"none"_s));
    // Qt keeps siblings in stacking order in the children list, the later ones on top. This covers
    // the whole overlap, not just the one point tested above.
    const QObjectList order = g->children();
    QVERIFY(order.indexOf(h) > order.indexOf(p));
}

void TestMainDrawTbForm::focusOrder_data()
{
    // Tab moves through each tab's inputs in the order the form builds them.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("order");
    // The read-only lw/D field is listed as well: the walk looks at the focus policy, and a
    // read-only line edit can still take focus.
    QTest::newRow("overflow zone")
        << 0 << QStringList{u"tb_comboBox_yiliushu"_s,   u"tb_radioButton_base_wd"_s,
                            u"tb_radioButton_base_lw"_s, u"tb_lineEdit_lw_BI_D"_s,
                            u"tb_comboBox_jyglx"_s,      u"tb_lineEdit_Wd"_s,
                            u"tb_comboBox_11"_s,         u"tb_lineEdit_lw"_s,
                            u"tb_comboBox_10"_s,         u"tb_comboBox_D"_s,
                            u"tb_comboBox_9"_s};
    QTest::newRow("perforated zone") << 1
                                     << QStringList{u"tb_comboBox_taban_fenkuai"_s,
                                                    u"tb_checkBox_IF_auto_tbfk"_s,
                                                    u"tb_comboBox_hole_layout"_s,
                                                    u"tb_lineEdit_hole_d0"_s,
                                                    u"tb_comboBox_5"_s,
                                                    u"tb_lineEdit_hole_dstnce"_s,
                                                    u"comboBox_6"_s,
                                                    u"tb_lineEdit_dysjx_di"_s,
                                                    u"tb_comboBox_7"_s,
                                                    u"tb_lineEdit_dysjx_h"_s,
                                                    u"comboBox_8"_s};
    QTest::newRow("calming zone") << 2
                                  << QStringList{u"tb_lineEdit_yly_frt_Ws"_s, u"tb_comboBox_3"_s,
                                                 u"tb_lineEdit_jky_behd_Ws"_s, u"tb_comboBox_2"_s,
                                                 u"checkBox_IF_auto_ws_same"_s};
    QTest::newRow("drawing settings")
        << 4 << QStringList{u"tb_comboBox_yxckp_ab"_s, u"tb_comboBox_sheetsize"_s};
}

void TestMainDrawTbForm::focusOrder()
{
    QFETCH(int, tab);
    QFETCH(QStringList, order);
    FormHost form;
    QWidget *page = form.ui.tb_tabWidget->widget(tab);
    QStringList seen;
    QWidget *w = &form.window;
    // The focus chain is a ring through all widgets of the window, so the walk starts at the
    // window and ends on returning to it. Other tabs, widgets that take no focus and Qt's own
    // unnamed or qt_ children are skipped; what remains must match in order and number.
    do {
        if (page->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !w->objectName().isEmpty()
            && !w->objectName().startsWith(u"qt_"))
            seen << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != &form.window);
    QCOMPARE(seen, order);
}

void TestMainDrawTbForm::sizeRanges_data()
{
    // Sizes the page keeps whatever room it gets.
    QTest::addColumn<QSize>("window");
    QTest::newRow("page size") << QSize(790, 760);
    QTest::newRow("large") << QSize(1400, 1100);
    QTest::newRow("small") << QSize(640, 480);
}

void TestMainDrawTbForm::sizeRanges()
{
    QFETCH(QSize, window);
    ShownPage page;
    // The window is already shown at 790 by 760, so this is a live resize; showTab then settles
    // the layout before sizes are read.
    page.window.resize(window);
    QVERIFY(page.showTab(0));
    const Ui::MAIN_DRAW_TB &ui = page.ui;
    QCOMPARE(ui.tb_groupBox_13->height(), 79);
    QCOMPARE(ui.tb_groupBox_9->height(), 200);
    QVERIFY(ui.tb_groupBox_9->width() <= 1000);
    QVERIFY(ui.tb_tabWidget->height() >= 350 && ui.tb_tabWidget->height() <= 470);
    // These four keep one fixed size, while the exit button below has a fixed height and may
    // become narrower than 100.
    for (QPushButton *b : {ui.tb_pushButton_check, ui.tb_pushButton_draw,
                           ui.tb_pushButton_opendrawpic, ui.tb_pushButton_clean_input})
        QCOMPARE(b->size(), QSize(100, 40));
    QCOMPARE(ui.tb_pushButton_exit->height(), 40);
    QVERIFY(ui.tb_pushButton_exit->width() <= 100);
    QCOMPARE(ui.tb_lineEdit_real_holes->width(), 60);
    // The groups of the zone tabs are placed, not laid out.
    QCOMPARE(ui.tb_groupBox_15->geometry(), QRect(10, 0, 151, 191));
    QCOMPARE(ui.groupBox_tbylq->geometry(), QRect(170, 10, 581, 311));
    QCOMPARE(ui.tb_groupBox_12->geometry(), QRect(10, 0, 271, 237));
    QCOMPARE(ui.groupBox_2->geometry(), QRect(290, 10, 300, 300));
    QCOMPARE(ui.groupBox_tbadq->geometry(), QRect(9, 9, 641, 302));
    QCOMPARE(ui.groupBox->geometry(), QRect(10, 0, 431, 321));
    QCOMPARE(ui.tb_groupBox_10->geometry(), QRect(10, 0, 211, 131));
    // The minimum height leaves room for the placed group: it starts at 9 and is 302 high, so it
    // ends at 311, within 320.
    const int calming = ui.tb_tab_3->minimumHeight();
    QCOMPARE(calming, 320);
    QCOMPARE(ui.tb_tab_3->maximumHeight(), 410);
}

void TestMainDrawTbForm::nothingClippedOrOverlapping_data()
{
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < 5; ++tab)
        QTest::addRow("tab %d", tab + 1) << tab;
}

void TestMainDrawTbForm::nothingClippedOrOverlapping()
{
    // At the page's window size every caption, title and input of the open
    // tab and of the two panels shows whole, inside its parent, and no two
    // of them overlap.
    QFETCH(int, tab);
    ShownPage page;
    QVERIFY(page.showTab(tab));
    QList<QWidget *> shown;
    // Just the page of the open tab is a root, together with the two panels that stay visible
    // beside the tabs.
    const QList<QWidget *> roots{page.ui.tb_tabWidget->widget(tab), page.ui.tb_groupBox_13,
                                 page.ui.tb_groupBox_9};
    for (QWidget *root : roots) {
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"))
                continue;
            // Field hosts and pictures are left out, because they overlap by design; the message
            // board is not collected either. QAbstractButton covers push buttons, radio buttons
            // and check boxes alike.
            if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)
                || qobject_cast<QGroupBox *>(w))
                shown << w;
        }
    }
    // Guards against a pass with next to nothing collected, for instance if the tab had not become
    // visible.
    QVERIFY(shown.size() > 3);
    for (QWidget *w : shown) {
        const QString who = w->objectName();
        // geometry() is relative to the parent, so it is shifted by the parent's position in the
        // window: a field at (5, 6) in a parent at (170, 10) gives (175, 16). The frame rectangle
        // below is in the same coordinates.
        QWidget *parent = w->parentWidget();
        // A field host may reach past its group's edge; what it shows must not.
        const QRect inGroup = w->geometry().translated(parent->mapTo(parent->window(), QPoint()));
        QWidget *frame = parent;
        // Climbs past the field hosts to the nearest group box, or else to the tab page or the
        // window. Starting from the parent means that a group box is held against what surrounds
        // it and not against itself.
        while (!qobject_cast<QGroupBox *>(frame) && frame != page.ui.tb_tabWidget->widget(tab)
               && !frame->isWindow())
            frame = frame->parentWidget();
        const QRect frameRect(frame->mapTo(frame->window(), QPoint()), frame->size());
        QVERIFY2(frameRect.contains(inGroup),
                 qPrintable(u"%1 sticks out of %2"_s.arg(who, frame->objectName())));
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            QVERIFY2(g->fontMetrics().horizontalAdvance(g->title()) < g->width(),
                     qPrintable(who + u": title cut"_s));
        } else if (auto *push = qobject_cast<QPushButton *>(w)) {
            // The caption needs its text width plus 8 pixels, and an icon adds its width plus 4. A
            // text 60 wide with a 16 pixel icon needs 60 + 8 + 16 + 4 = 88, which fits a button
            // 100 wide. This branch has to come before the one for QAbstractButton, which would
            // match push buttons too.
            int need = push->fontMetrics().horizontalAdvance(push->text()) + 8;
            if (!push->icon().isNull())
                need += push->iconSize().width() + 4;
            QVERIFY2(need <= push->width(), qPrintable(who + u": caption cut"_s));
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            // Trailing blanks may run under the field beside the caption.
            const QString words = visibleText(label->text()).trimmed();
            QVERIFY2(label->fontMetrics().horizontalAdvance(words) <= label->width(),
                     qPrintable(
                         u"%1 is %2 wide for \"%3\""_s.arg(who).arg(label->width()).arg(words)));
        } else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)) {
            // The size hint includes the indicator or the drop-down arrow beside the text, so the
            // text width alone would not be enough here. Line edits match none of the branches and
            // are checked only against their frame.
            QVERIFY2(w->width() >= w->sizeHint().width(),
                     qPrintable(u"%1 is %2 wide, its text needs %3"_s.arg(who)
                                    .arg(w->width())
                                    .arg(w->sizeHint().width())));
        }
    }
    for (QWidget *a : shown) {
        for (QWidget *b : shown) {
            // Only siblings are compared, because their geometries share one coordinate system.
            // Rectangles that merely touch do not intersect: x 10 with width 20 ends at 29, so a
            // neighbour at 30 passes.
            if (a == b || a->parentWidget() != b->parentWidget() || qobject_cast<QGroupBox *>(a)
                || qobject_cast<QGroupBox *>(b))
                continue;
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + u" overlaps "_s + b->objectName()));
        }
    }
}

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestMainDrawTbForm)
#include "tst_main_draw_tb_form.moc"
