// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut form as uic builds it: its 49 objects in their places, the
// properties it sets (and the one font it leaves out), and its texts in the
// translation context of its top widget.

#include "UI/shortcut_form.h"

#include <QtTest>

#include <QTranslator>

using kolmira::ui::ShortcutForm;

namespace {

// Builds ShortcutForm on a fresh QMainWindow in each test slot and compares the finished widget
// tree with expectations written by hand. formObjects() holds the expected places and members()
// the real pointers; the two are paired by position, so they must keep the same order and length.
// The other slots read fonts, size limits, texts and tool tips back from the widgets, and
// MarkingTranslator shows in which context setupUi looks texts up. No window or form is shared
// between slots; only the translator reaches the whole application, and translationContext() takes
// it out again.
constexpr int NoLimit = QWIDGETSIZE_MAX;

// Where one object must sit. An empty string, not a null pointer, means "does not apply", because
// the checks dereference the first character of parent and container.
struct Place
{
    // Compared with the meta-object's class name, so a subclass of the named class would not pass.
    const char *cls;
    const char *parent;    // the parent widget's object name ("" for a layout held by a layout)
    const char *container; // the layout holding it ("" for none)
    // Position within the container, counted from 0. It stays -1 for objects that no layout holds,
    // and those rows are left before the index is used.
    int index = -1;
};

// Every object of the form with its class, parent and place, in build order.
const QList<std::pair<const char *, Place>> &formObjects()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new object needs a row here, a pointer at the same position in members(), and a new
    // total in objectsInTheirPlaces().
    static const QList<std::pair<const char *, Place>> objects = {
        {"centralwidget", {"QWidget", "MainWindow", "", -1}},
        {"layoutWidget", {"QWidget", "centralwidget", "", -1}},
        {"verticalLayout_7", {"QVBoxLayout", "layoutWidget", "", -1}},
        {"horizontalLayout_5", {"QHBoxLayout", "", "verticalLayout_7", 0}},
        {"groupBox", {"QGroupBox", "layoutWidget", "horizontalLayout_5", 0}},
        {"verticalLayout_4", {"QVBoxLayout", "groupBox", "", -1}},
        {"verticalLayout", {"QVBoxLayout", "", "verticalLayout_4", 0}},
        {"horizontalLayout_4", {"QHBoxLayout", "", "verticalLayout", 0}},
        {"label_7", {"QLabel", "groupBox", "horizontalLayout_4", 0}},
        {"label_5", {"QLabel", "groupBox", "horizontalLayout_4", 1}},
        {"horizontalLayout", {"QHBoxLayout", "", "verticalLayout", 1}},
        {"label", {"QLabel", "groupBox", "horizontalLayout", 0}},
        {"idc_lineEdit_XF_LK", {"QLineEdit", "groupBox", "horizontalLayout", 1}},
        {"horizontalLayout_2", {"QHBoxLayout", "", "verticalLayout", 2}},
        {"label_2", {"QLabel", "groupBox", "horizontalLayout_2", 0}},
        {"idc_lineEdit_XD_LK", {"QLineEdit", "groupBox", "horizontalLayout_2", 1}},
        {"horizontalLayout_3", {"QHBoxLayout", "", "verticalLayout", 3}},
        {"label_3", {"QLabel", "groupBox", "horizontalLayout_3", 0}},
        {"idc_lineEdit_XW_LK", {"QLineEdit", "groupBox", "horizontalLayout_3", 1}},
        {"horizontalLayout_9", {"QHBoxLayout", "", "verticalLayout", 4}},
        {"label_13", {"QLabel", "groupBox", "horizontalLayout_9", 0}},
        {"idc_lineEdit_q", {"QLineEdit", "groupBox", "horizontalLayout_9", 1}},
        {"groupBox_4", {"QGroupBox", "layoutWidget", "horizontalLayout_5", 1}},
        {"verticalLayout_5", {"QVBoxLayout", "groupBox_4", "", -1}},
        {"verticalLayout_2", {"QVBoxLayout", "", "verticalLayout_5", 0}},
        {"horizontalLayout_10", {"QHBoxLayout", "", "verticalLayout_2", 0}},
        {"label_14", {"QLabel", "groupBox_4", "horizontalLayout_10", 0}},
        {"idc_lineEdit_rvsrmin", {"QLineEdit", "groupBox_4", "horizontalLayout_10", 1}},
        {"horizontalLayout_8", {"QHBoxLayout", "", "verticalLayout_2", 1}},
        {"label_10", {"QLabel", "groupBox_4", "horizontalLayout_8", 0}},
        {"idc_lineEdit_alpha", {"QLineEdit", "groupBox_4", "horizontalLayout_8", 1}},
        {"horizontalLayout_13", {"QHBoxLayout", "", "verticalLayout_2", 2}},
        {"label_11", {"QLabel", "groupBox_4", "horizontalLayout_13", 0}},
        {"idc_lineEdit_jllx", {"QLineEdit", "groupBox_4", "horizontalLayout_13", 1}},
        {"horizontalLayout_7", {"QHBoxLayout", "", "verticalLayout_2", 3}},
        {"label_9", {"QLabel", "groupBox_4", "horizontalLayout_7", 0}},
        {"idc_lineEdit_jlly", {"QLineEdit", "groupBox_4", "horizontalLayout_7", 1}},
        {"checkBox", {"QCheckBox", "groupBox_4", "horizontalLayout_7", 2}},
        {"groupBox_5", {"QGroupBox", "layoutWidget", "horizontalLayout_5", 2}},
        {"verticalLayout_6", {"QVBoxLayout", "groupBox_5", "", -1}},
        {"verticalLayout_3", {"QVBoxLayout", "", "verticalLayout_6", 0}},
        {"horizontalLayout_11", {"QHBoxLayout", "", "verticalLayout_3", 0}},
        {"idc_pushButton_check", {"QPushButton", "groupBox_5", "horizontalLayout_11", 0}},
        {"idc_pushButton_cal", {"QPushButton", "groupBox_5", "horizontalLayout_11", 1}},
        {"horizontalLayout_12", {"QHBoxLayout", "", "verticalLayout_3", 1}},
        {"idc_pushButton_savedocx", {"QPushButton", "groupBox_5", "horizontalLayout_12", 0}},
        {"idc_pushButton_exit", {"QPushButton", "groupBox_5", "horizontalLayout_12", 1}},
        {"idc_plainTextEdit_display", {"QPlainTextEdit", "layoutWidget", "verticalLayout_7", 1}},
        {"statusbar", {"QStatusBar", "MainWindow", "", -1}},
    };
    return objects;
}

// The form's members in the same order.
QList<QObject *> members(const ShortcutForm &f)
{
    // The pointers are borrowed: the window owns the objects through Qt's parent chain, so the
    // list must not be used after the window is gone.
    return {f.centralwidget,
            f.layoutWidget,
            f.verticalLayout_7,
            f.horizontalLayout_5,
            f.groupBox,
            f.verticalLayout_4,
            f.verticalLayout,
            f.horizontalLayout_4,
            f.label_7,
            f.label_5,
            f.horizontalLayout,
            f.label,
            f.idc_lineEdit_XF_LK,
            f.horizontalLayout_2,
            f.label_2,
            f.idc_lineEdit_XD_LK,
            f.horizontalLayout_3,
            f.label_3,
            f.idc_lineEdit_XW_LK,
            f.horizontalLayout_9,
            f.label_13,
            f.idc_lineEdit_q,
            f.groupBox_4,
            f.verticalLayout_5,
            f.verticalLayout_2,
            f.horizontalLayout_10,
            f.label_14,
            f.idc_lineEdit_rvsrmin,
            f.horizontalLayout_8,
            f.label_10,
            f.idc_lineEdit_alpha,
            f.horizontalLayout_13,
            f.label_11,
            f.idc_lineEdit_jllx,
            f.horizontalLayout_7,
            f.label_9,
            f.idc_lineEdit_jlly,
            f.checkBox,
            f.groupBox_5,
            f.verticalLayout_6,
            f.verticalLayout_3,
            f.horizontalLayout_11,
            f.idc_pushButton_check,
            f.idc_pushButton_cal,
            f.horizontalLayout_12,
            f.idc_pushButton_savedocx,
            f.idc_pushButton_exit,
            f.idc_plainTextEdit_display,
            f.statusbar};
}

// The font expected on the widgets that set one. Attributes not set here come from the
// application's default font, so it has to be built in the running test application to compare
// equal.
QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Source Han Sans SC")});
    font.setPointSize(9);
    font.setBold(true);
    font.setKerning(true);
    return font;
}

// Answers every text of one context with a mark, to show which context the
// form translates in.
class MarkingTranslator : public QTranslator
{
public:
    // Keeps the pointer and not a copy, so the text passed in must outlive the translator; a
    // string literal does.
    explicit MarkingTranslator(const char *context)
        : m_context(context)
    {}
    // No catalogue is loaded, so the base class would report the translator as empty.
    // installTranslator() returns false for an empty translator, and the check in
    // translationContext() would then fail.
    bool isEmpty() const override { return false; }
    // Called by Qt for each text looked up while the translator is installed. The disambiguation
    // and the plural number play no part in the answer.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that there is no translation here, so the lookup goes on and ends
        // at the source text. Texts from other contexts therefore stay unmarked.
        if (qstrcmp(context, m_context) != 0)
            return QString();
        // The source is read as UTF-8, which keeps the Chinese texts intact: "退出" comes back as
        // "T:退出".
        return QStringLiteral("T:") + QString::fromUtf8(source);
    }

private:
    const char *m_context;
};

} // namespace

class TestShortcutForm : public QObject
{
    Q_OBJECT
private slots:
    // Walks the table and the member list side by side. Each object is checked for its name, its
    // exact class, its parent widget and its slot in the layout that holds it.
    void objectsInTheirPlaces()
    {
        QMainWindow window;
        ShortcutForm f;
        f.setupUi(&window);
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        const QList<QObject *> got = members(f);
        // The loop below runs to the length of the table but also indexes this list, so both must
        // have 49 entries.
        QCOMPARE(got.size(), 49);
        const auto &expected = formObjects();
        for (int i = 0; i < expected.size(); ++i) {
            const QString name = QLatin1String(expected[i].first);
            const Place &place = expected[i].second;
            QObject *member = got[i];
            // Stops the slot on a null member before the lines below dereference it.
            QVERIFY2(member, qPrintable(name));
            QCOMPARE(member->objectName(), name);
            // Searches the window's tree by name, so the member must really hang below the window,
            // and no other object found earlier may carry its name.
            QCOMPARE(window.findChild<QObject *>(name), member);
            QCOMPARE(QByteArray(member->metaObject()->className()), QByteArray(place.cls));
            // A layout nested in another layout has that layout as its QObject parent, not a
            // widget. Such rows leave the parent empty and are placed by their container alone.
            if (*place.parent)
                QCOMPARE(member->parent()->objectName(), QLatin1String(place.parent));
            // The central widget, layoutWidget, the status bar and the four layouts set directly
            // on a widget end here, as no layout holds them.
            if (!*place.container)
                continue;
            auto *layout = window.findChild<QLayout *>(QLatin1String(place.container));
            QVERIFY2(layout, place.container);
            // itemAt() returns null for an index past the end, which the next check turns into a
            // failure naming the object.
            QLayoutItem *item = layout->itemAt(place.index);
            QVERIFY2(item, qPrintable(name));
            // A layout item stands for a widget or for a nested layout. The cast gives both
            // branches one pointer type; a spacer would yield null and fail the comparison.
            QObject *held = item->widget() ? static_cast<QObject *>(item->widget())
                                           : item->layout();
            QCOMPARE(held, member);
            const auto sameContainer = [&](const auto &o) {
                return qstrcmp(o.second.container, place.container) == 0;
            };
            // The layout must hold exactly as many items as there are rows naming it, so an
            // additional widget or spacer fails too. horizontalLayout_7 is named by label_9,
            // idc_lineEdit_jlly and checkBox, so its count must be 3.
            QCOMPARE(layout->count(),
                     static_cast<int>(
                         std::count_if(expected.cbegin(), expected.cend(), sameContainer)));
        }
        // No layout manages layoutWidget, so it keeps this fixed rectangle whatever the size of
        // the window.
        QCOMPARE(f.layoutWidget->geometry(), QRect(10, 10, 597, 381));
        QCOMPARE(f.verticalLayout_7->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(window.centralWidget(), f.centralwidget);
        // statusBar() creates a bar when the window has none, so the comparison with the form's
        // own pointer is what shows that setupUi installed it.
        QCOMPARE(window.statusBar(), f.statusbar);
        QCOMPARE(window.size(), QSize(992, 421));
    }

    // Checks what the form sets on its widgets apart from texts, together with some defaults it
    // must leave alone.
    void properties()
    {
        QMainWindow window;
        ShortcutForm f;
        f.setupUi(&window);
        // The form font on 26 widgets; the check box shows its group's.
        int withFont = 0;
        // The search is recursive and also returns Qt's internal children, such as the viewport of
        // the text display. The attribute is set only where a widget was given a font of its own,
        // so widgets that merely inherit one are passed over.
        for (QWidget *w : window.findChildren<QWidget *>()) {
            if (!w->testAttribute(Qt::WA_SetFont))
                continue;
            ++withFont;
            QCOMPARE(w->font(), formFont());
        }
        // Ten labels, eight line edits, three group boxes, four buttons and the text display: 10 +
        // 8 + 3 + 4 + 1 = 26.
        QCOMPARE(withFont, 26);
        QVERIFY(!f.checkBox->testAttribute(Qt::WA_SetFont));
        // Without a font of its own the check box takes the one its parent group box passes down.
        QCOMPARE(f.checkBox->font(), f.groupBox_4->font());
        QVERIFY(!window.testAttribute(Qt::WA_SetFont));

        for (QLineEdit *narrow : {f.idc_lineEdit_alpha, f.idc_lineEdit_jllx, f.idc_lineEdit_jlly})
            QCOMPARE(narrow->maximumSize(), QSize(80, NoLimit));
        for (QLineEdit *wide : {f.idc_lineEdit_rvsrmin, f.idc_lineEdit_XF_LK, f.idc_lineEdit_XD_LK,
                                f.idc_lineEdit_XW_LK, f.idc_lineEdit_q})
            QCOMPARE(wide->maximumSize(), QSize(NoLimit, NoLimit));
        for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
            QVERIFY(edit->text().isEmpty());
            QVERIFY(edit->isEnabled() && !edit->isReadOnly() && !edit->dragEnabled());
            // The form itself puts no restriction on what can be typed into a field.
            QVERIFY(!edit->validator() && edit->inputMask().isEmpty());
        }
        // Read from a fresh button, so the expectation follows Qt's default policy instead of
        // repeating it here.
        const QSizePolicy button = QPushButton().sizePolicy();
        for (QPushButton *b : {f.idc_pushButton_check, f.idc_pushButton_cal,
                               f.idc_pushButton_savedocx, f.idc_pushButton_exit}) {
            // The height limit is a literal of its own and differs from NoLimit, which is
            // 16777215; the two must not be swapped.
            QCOMPARE(b->maximumSize(), QSize(NoLimit, 14777215));
            // Only the check button has a policy of its own, Minimum across and Maximum down; the
            // other three keep the default.
            const bool check = b == f.idc_pushButton_check;
            QCOMPARE(b->sizePolicy().horizontalPolicy(),
                     check ? QSizePolicy::Minimum : button.horizontalPolicy());
            QCOMPARE(b->sizePolicy().verticalPolicy(),
                     check ? QSizePolicy::Maximum : button.verticalPolicy());
        }
        QCOMPARE(f.label_5->alignment(), Qt::AlignCenter);
        QCOMPARE(f.label_5->layoutDirection(), Qt::LeftToRight);
        QVERIFY(f.idc_plainTextEdit_display->isReadOnly());
        QCOMPARE(f.idc_plainTextEdit_display->minimumSize(), QSize(0, 160));
        QVERIFY(!f.checkBox->isChecked());
    }

    void texts()
    {
        QMainWindow window;
        ShortcutForm f;
        f.setupUi(&window);
        const QString compositionTip = QStringLiteral(
            "<html><head/><body><p><span style=\" font-family:'Source Han Sans SC','sans-serif'; "
            "font-size:8pt;\">摩尔分率，如0.5</span></p></body></html>");
        const QString saveTip = QStringLiteral(
            "<html><head/><body><p><span style=\" font-family:'Source Han Sans SC','sans-serif'; "
            "font-size:8pt;\">请计算后再使用</span></p></body></html>");
        QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
        // Leading and trailing blanks belong to the texts and are compared exactly, as in "摩尔分率  "
        // with two at the end.
        const QList<std::pair<QLabel *, QString>>
            labels{{f.label_7, QStringLiteral("摩尔分率  ")},
                   {f.label_5, QStringLiteral("轻组分")},
                   {f.label, QStringLiteral("进料组成xf ")},
                   {f.label_2, QStringLiteral("塔顶组成xd ")},
                   {f.label_3, QStringLiteral("塔底组成xw ")},
                   {f.label_13, QStringLiteral("进料热状态q")},
                   {f.label_14, QStringLiteral("   回流比倍数R/Rmin")},
                   {f.label_10, QStringLiteral("   平均相对挥发度α")},
                   {f.label_11, QStringLiteral("   吉利兰X值")},
                   {f.label_9, QStringLiteral("   吉利兰Y值")}};
        for (const auto &[label, text] : labels)
            QCOMPARE(label->text(), text);
        QCOMPARE(f.groupBox->title(), QStringLiteral("分离要求及进料热状态"));
        QCOMPARE(f.groupBox_4->title(), QStringLiteral("其他操作条件"));
        QCOMPARE(f.groupBox_5->title(), QStringLiteral("计算"));
        QCOMPARE(f.checkBox->text(), QStringLiteral("手动"));
        QCOMPARE(f.idc_pushButton_check->text(), QStringLiteral("检查数据"));
        QCOMPARE(f.idc_pushButton_cal->text(), QStringLiteral("计算"));
        QCOMPARE(f.idc_pushButton_savedocx->text(), QStringLiteral("保存docx"));
        QCOMPARE(f.idc_pushButton_exit->text(), QStringLiteral("退出"));
        QCOMPARE(f.idc_plainTextEdit_display->placeholderText(),
                 QStringLiteral("计算结果和运行中的问题在此显示"));
        // Covers the widgets that should have no tip as well: tip stays empty for them, and a null
        // string compares equal to an empty one. Exactly four widgets may carry a tip.
        for (QWidget *w : window.findChildren<QWidget *>()) {
            QString tip;
            if (w == f.idc_lineEdit_XF_LK || w == f.idc_lineEdit_XD_LK || w == f.idc_lineEdit_XW_LK)
                tip = compositionTip;
            else if (w == f.idc_pushButton_savedocx)
                tip = saveTip;
            QCOMPARE(w->toolTip(), tip);
        }
    }

    // Texts are translated in the context of the top widget, "MainWindow",
    // except the calculate button's empty tool tip.
    void translationContext()
    {
        MarkingTranslator translator("MainWindow");
        // Must come before setupUi, which looks the texts up while it builds the form.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QMainWindow window;
        ShortcutForm f;
        f.setupUi(&window);
        // Taken out before the checks, because a failing QCOMPARE leaves the slot at once. The
        // marked texts are already stored in the widgets and stay.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(window.windowTitle(), QStringLiteral("T:MainWindow"));
        QCOMPARE(f.idc_pushButton_exit->text(), QStringLiteral("T:退出"));
        QCOMPARE(f.label_7->text(), QStringLiteral("T:摩尔分率  "));
        // In the context "MainWindow" the translator would answer even an empty source with "T:",
        // so an empty tip shows that it was not looked up there.
        QVERIFY(f.idc_pushButton_cal->toolTip().isEmpty());
    }

    // A name given beforehand survives setupUi; "MainWindow" is only filled in where the name is
    // empty. A fixed size sets minimum and maximum alike, so the form's own 992 x 421 is bounded
    // back to 1050 x 500.
    void windowKeepsItsNameAndFixedSize()
    {
        QMainWindow window;
        window.setObjectName(QStringLiteral("page"));
        window.setFixedSize(1050, 500);
        ShortcutForm f;
        f.setupUi(&window);
        QCOMPARE(window.objectName(), QStringLiteral("page"));
        QCOMPARE(window.size(), QSize(1050, 500));
    }
};

// Supplies a main() that creates the application object, without which no widget can be built, and
// then runs the private slots.
QTEST_MAIN(TestShortcutForm)
#include "tst_shortcut_form.moc"
