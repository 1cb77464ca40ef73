// SPDX-License-Identifier: GPL-3.0-or-later
// The tray page as the user works it: the start state, the fields that follow
// others (weir length, downcomer width, lw/D, tray division, pitch fields,
// second calming width), the zone pictures, clearing, the busy switch, the
// data check on the page, the help links and the two action hooks.
#include "tray/page/holepictures.h"
#include "tray/page/pagefactory.h"
#include "tray/page/pagehandlers.h"
#include "tray/page/tbmainwindow.h"

#include "common/log.h"

#include "UI/main_draw_tb_form.h"
#include "UI/resourcesmanager.h"
#include "UI/svgdelegate.h"

#include "support/formtest.h"
#include "support/trayform.h"

#include <QtTest>

#include <QListView>
#include <QSvgRenderer>
#include <QSvgWidget>

using namespace kolmira;
using namespace kolmira::tray;
using namespace Qt::StringLiterals;
using kolmira::test::actionControls;
using kolmira::test::fillCleanForm;

namespace {

// The text a derived field shows when the circle gives no real chord for the typed value. It stays
// apart from an empty field, which stands for input that is no usable number at all: 1001 typed as
// Wd on D 1000 gives this text in lw, while "abc" gives nothing.
const QString NoSolution = u"无实数解"_s;

// The page with its hooks answered by the test.
struct Page
{
    tbMainWindow window;
    QStringList boxes;                         // information boxes: "title|text"
    QList<std::pair<QString, QString>> helped; // help requests: section, anchor
    int draws = 0;
    int opens = 0;

    // The hook keeps a pointer to this object, so a Page has to stay where it was built. The box
    // is recorded before its icon is compared; a wrong icon marks the test as failed but only
    // leaves the lambda, and the test body runs on.
    Page()
    {
        window.hooks().dialogs.message = [this](QWidget *, ui::MessageIcon icon,
                                                const QString &title, const QString &text) {
            boxes << title + u'|' + text;
            QCOMPARE(icon, ui::MessageIcon::Information);
        };
    }
    // Kept out of the constructor so that a test can also run with the help hook unset, where the
    // page answers a help link with an information box.
    void withHelp()
    {
        window.hooks().showHelp = [this](const QString &section, const QString &anchor) {
            helped.append({section, anchor});
        };
    }
    Ui::MAIN_DRAW_TB &ui() { return window.ui(); }
};

// QSvgWidget does not tell which file it has loaded, so the path is read from the "picture"
// property set on the widget. A widget without that property gives an empty string, which matches
// no expected path.
QString pictureOf(const QSvgWidget *w)
{
    return w->property("picture").toString();
}

// The four zone pictures (perforated, overflow, calming, dead zone) of a division.
QStringList expectedPictures(const QString &pieces)
{
    // The division only changes the middle of the name: "3" turns 8_2%1tb_kkq.svg into
    // 8_2-3tb_kkq.svg, and the undivided tray uses 8_2tb_kkq.svg. A key that is not in the table
    // also gives an empty suffix, so a misspelt division would be compared with the pictures of
    // the undivided tray.
    const QHash<QString, QString> suffix{{u"整块式"_s, u""_s},
                                         {u"3"_s, u"-3"_s},
                                         {u"4"_s, u"-4"_s},
                                         {u"5"_s, u"-5"_s}};
    const QString s = suffix.value(pieces);
    return {u":/icon/icons/8_2%1tb_kkq.svg"_s.arg(s), u":/icon/icons/8_1%1tb_ylq.svg"_s.arg(s),
            u":/icon/icons/8_3%1tb_adq.svg"_s.arg(s), u":/icon/icons/8_4%1tb_wxq.svg"_s.arg(s)};
}

// The order has to match expectedPictures, because the two lists are compared place by place.
QStringList shownPictures(Ui::MAIN_DRAW_TB &ui)
{
    return {pictureOf(ui.tb_label_kkq), pictureOf(ui.tb_label_ylq), pictureOf(ui.tb_label_adq),
            pictureOf(ui.tb_label_wxq)};
}

// QIcon has no comparison of its own. Both icons are rendered at one fixed size, so that equal
// marks give equal pixels.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(30, 20)).toImage();
}

// One character per tab: x for the error mark, . for the right mark, s for
// the start mark.
QString tabMarks(Ui::MAIN_DRAW_TB &ui)
{
    // The reference marks go through the same rendering as the icons on the tabs. An icon that
    // equals none of the three, a missing one included, becomes a question mark, so it fails the
    // comparison instead of passing for a known mark. "xxxx." reads as four tabs with errors and a
    // fifth that is right.
    const QImage error = iconImage(ResourcesManager::get_icon(ResourcesManager::setup_err));
    const QImage right = iconImage(ResourcesManager::get_icon(ResourcesManager::setup_right));
    const QImage start = iconImage(ResourcesManager::get_icon(ResourcesManager::setup_start));
    QString marks;
    for (int i = 0; i < ui.tb_tabWidget->count(); ++i) {
        const QImage shown = iconImage(ui.tb_tabWidget->tabIcon(i));
        marks += shown == error ? u'x' : shown == right ? u'.' : shown == start ? u's' : u'?';
    }
    return marks;
}

// Types the text key by key, as a user would; each key carries its character,
// full-width digits included.
void type(QLineEdit *field, const QString &text)
{
    // Unlike setText(), key events go through the field's own editing, so each character causes
    // its own change and recalculation. The field has to be enabled, since a disabled widget drops
    // key events; no shown window is needed, as the events go straight to the field.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Whatever is not "lw" counts as Wd. click() is used rather than setChecked() because it sends the
// clicked signal even when the button is already chosen, which the rows that click the same base
// again rely on.
void chooseBase(Ui::MAIN_DRAW_TB &ui, const QString &base)
{
    (base == u"lw" ? ui.tb_radioButton_base_lw : ui.tb_radioButton_base_wd)->click();
}

// The field that chooseBase opens for the same key. The other one is locked and holds a derived
// value.
QLineEdit *baseField(Ui::MAIN_DRAW_TB &ui, const QString &base)
{
    return base == u"lw" ? ui.tb_lineEdit_lw : ui.tb_lineEdit_Wd;
}

} // namespace

// QtTest runs the private slots in the order of declaration and feeds each one the rows of its
// _data partner, where it has one. The tests share no members: each builds its own page or form,
// so none depends on what another left in the fields.
class TestTrayPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startState();
    void factory();
    void startStateFailureIsLogged();
    void weirAndDowncomer_data();
    void weirAndDowncomer();
    void baseSwitches_data();
    void baseSwitches();
    void diameterChanges_data();
    void diameterChanges();
    void automaticDivision_data();
    void automaticDivision();
    void tickingAutomaticDivision();
    void zonePictures_data();
    void zonePictures();
    void arrangementSwitching_data();
    void arrangementSwitching();
    void calmingWidthCopy();
    void clearing_data();
    void clearing();
    void busySwitch_data();
    void busySwitch();
    void checkButton();
    void actionHooks();
    void helpLinks_data();
    void helpLinks();
    void helpWithoutHook();
    void doubleClickAsksTwice();
    void grabs();
};

void TestTrayPage::initTestCase()
{
    log::setConsoleEnabled(false);
    test::useFormFont();
}

// The state of a page nobody has touched. Other tests start from it without setting it up again,
// for instance from D 1000, an undivided tray and Wd as the base, so a changed default shows here
// first.
void TestTrayPage::startState()
{
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    QVERIFY(page.window.isReady());
    QVERIFY(!page.window.isVisible());
    QCOMPARE(page.window.widget(), ui.centralwidget);

    QCOMPARE(ui.tb_comboBox_D->currentText(), u"1000"_s);
    // The index is checked besides the text, so an entry added or dropped ahead of 1000 in the
    // list is noticed too.
    QCOMPARE(ui.tb_comboBox_D->currentIndex(), 7);
    QCOMPARE(ui.tb_comboBox_sheetsize->currentText(), u"A4"_s);
    QCOMPARE(ui.tb_comboBox_taban_fenkuai->currentText(), u"整块式"_s);
    QCOMPARE(ui.tb_tabWidget->currentIndex(), 0);
    QCOMPARE(shownPictures(ui), expectedPictures(u"整块式"_s));
    // The right path does not prove that the picture could be loaded; the renderer is valid only
    // if it could.
    for (QSvgWidget *w : {ui.tb_label_kkq, ui.tb_label_ylq, ui.tb_label_adq, ui.tb_label_wxq})
        QVERIFY2(w->renderer()->isValid(), qPrintable(pictureOf(w)));
    QCOMPARE(tabMarks(ui), u"sssss"_s);

    // Each of these is closed by a start choice or is filled by the page: lw follows Wd while Wd
    // is the base, t' and h' belong to the isosceles arrangement, and the inlet calming width
    // copies the outlet one while the box for equal widths is ticked.
    for (QLineEdit *locked :
         {ui.tb_lineEdit_lw_BI_D, ui.tb_lineEdit_dysjx_di, ui.tb_lineEdit_dysjx_h,
          ui.tb_lineEdit_jky_behd_Ws, ui.tb_lineEdit_lw, ui.tb_lineEdit_real_holes})
        QVERIFY2(!locked->isEnabled(), qPrintable(locked->objectName()));
    for (QLineEdit *open : {ui.tb_lineEdit_Wd, ui.tb_lineEdit_hole_d0, ui.tb_lineEdit_hole_dstnce,
                            ui.tb_lineEdit_yly_frt_Ws, ui.tb_lineEdit_Wc})
        QVERIFY2(open->isEnabled(), qPrintable(open->objectName()));
    // Nothing was derived for the start diameter.
    QVERIFY(ui.tb_lineEdit_lw_BI_D->text().isEmpty());
    QVERIFY(ui.tb_plainTextEdit_messageboard->toPlainText().isEmpty());
    QVERIFY(!page.window.state().tb_is_data_right);
    QVERIFY(page.window.state().taban_path.isEmpty());

    // The picture drop-downs: captions as the drawing reads them, each with
    // its sketch under Qt::UserRole itself.
    const QList<std::pair<QComboBox *, QStringList>> boxes
        = {{ui.tb_comboBox_hole_layout, {u"正三角顺排"_s, u"正三角叉排"_s, u"等腰三角叉排"_s}},
           {ui.tb_comboBox_yxckp_ab, {u"A"_s, u"B"_s}}};
    // The captions are compared exactly because they are also the keys under which tb_svg_data()
    // holds the sketches. The sketch has to be at Qt::UserRole, with nothing at the role after it,
    // and no icon may be set on the item besides.
    for (const auto &[box, captions] : boxes) {
        QCOMPARE(box->count(), captions.size());
        QCOMPARE(box->currentText(), captions.first());
        for (int i = 0; i < box->count(); ++i) {
            QCOMPARE(box->itemText(i), captions.at(i));
            const QString svg = box->itemData(i, Qt::UserRole).toString();
            QCOMPARE(svg, tb_svg_data().value(captions.at(i)));
            QVERIFY(QSvgRenderer(svg.toUtf8()).isValid());
            QVERIFY(!box->itemData(i, Qt::UserRole + 1).isValid());
            QVERIFY(box->itemIcon(i).isNull());
        }
    }
    // The cast gives null if a box has lost its delegate or carries one of another type. The check
    // ends the test there, so the loop below may use its own casts without testing them again.
    auto *arrangements = qobject_cast<ui::SvgDelegate *>(ui.tb_comboBox_hole_layout->itemDelegate());
    auto *patterns = qobject_cast<ui::SvgDelegate *>(ui.tb_comboBox_yxckp_ab->itemDelegate());
    QVERIFY(arrangements && patterns);
    QCOMPARE(arrangements->size(), 50);
    QCOMPARE(patterns->size(), 70);
    // Every row alike: the sketch in the square of 60 at (5, 5), rows of 180 x 70.
    for (QComboBox *box : {ui.tb_comboBox_hole_layout, ui.tb_comboBox_yxckp_ab}) {
        const auto *delegate = qobject_cast<ui::SvgDelegate *>(box->itemDelegate());
        for (int i = 0; i < box->count(); ++i) {
            // The layout is looked up by the caption of the row. Picture and row measure the same
            // in both boxes; only the size given to the delegate differs, 50 for the arrangements
            // and 70 for the patterns.
            const ui::SvgDelegate::Layout &row = delegate->layoutOf(box->itemText(i));
            QCOMPARE(row.picture, QSize(60, 60));
            QCOMPARE(row.size, delegate->size());
            QCOMPARE(row.entry, QSize(180, 70));
        }
    }

    for (QLabel *link : {ui.label_yiliuqu, ui.label_else}) {
        QVERIFY(link->styleSheet().contains(u"#003e92"));
        QVERIFY(link->styleSheet().contains(u"#0056b3"));
    }
    QVERIFY(ui.tb_tabWidget->tabBar()->styleSheet().contains(u"font-size: 13px"));
}

void TestTrayPage::factory()
{
    // The page as the shell makes it: ready, the tray kind under its title,
    // and the shell's help navigation behind its help links.
    QList<std::pair<QString, QString>> helped;
    ui::PageHost host;
    host.showHelp = [&helped](const QString &section, const QString &anchor) {
        helped.append({section, anchor});
    };
    ui::PageResult made = makeTrayPage(host);
    QVERIFY2(made.page, qPrintable(made.error));
    QCOMPARE(made.page->kind(), ui::PageKind::Tray);
    QCOMPARE(made.page->title(), u"板式塔塔板布置图"_s);
    QCOMPARE(made.page->widget()->objectName(), u"centralwidget"_s);
    QVERIFY(!made.page->formTabs());
    auto *link = made.page->widget()->findChild<QLabel *>(u"label_else"_s);
    QVERIFY(link);
    // A press alone, without a release, has to be enough. Comparing the whole list also shows that
    // the one press asked exactly once.
    QTest::mousePress(link, Qt::LeftButton);
    QCOMPARE(helped, (QList<std::pair<QString, QString>>{{u"4.2"_s, u"_5"_s}}));
}

void TestTrayPage::startStateFailureIsLogged()
{
    // A form that lacks a starting choice: the start reports failure and
    // says why in the main log, so that start-up can end with an error.
    QTemporaryDir logs;
    QVERIFY(logs.isValid());
    // The log has to be open in the temporary folder before the start runs, since the record
    // written by the failing start is what the test reads back.
    log::resetForTests();
    QVERIFY(log::setup_logging(logs.path()).fileOpen);
    // A bare window and form are used here because a tbMainWindow comes out of its constructor
    // with the start already done. This way the form can be spoilt between setupUi() and
    // tb_init_main_ui().
    QMainWindow host;
    Ui::MAIN_DRAW_TB ui;
    ui.setupUi(&host);
    ui.tb_comboBox_sheetsize->removeItem(3);
    QVERIFY(!tb_init_main_ui(ui));
    log::resetForTests();
    QFile file(logs.filePath(u"dcmain.log"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(file.readAll());
    QVERIFY2(record.contains(u"module_tb - ERROR"), qPrintable(record));
    // The record has to name the widget that lacks its choice, not just say that the start failed.
    QVERIFY2(record.contains(u"tb_comboBox_sheetsize"), qPrintable(record));
}

// The expected values follow from the chord of a circle with R = D/2: lw = 2·sqrt(R² − (R − Wd)²),
// and the other way round Wd = R − sqrt(R² − (lw/2)²). For D 1000 and Wd 100 that is 2·sqrt(250000
// − 160000) = 600. Lengths are rounded to three decimals and the ratio lw/D to five; a whole
// result keeps one decimal, as in "600.0".
void TestTrayPage::weirAndDowncomer_data()
{
    QTest::addColumn<QString>("D");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("Wd");
    QTest::addColumn<QString>("lw");
    QTest::addColumn<QString>("ratio");
    // The typed text is also the expected Wd: the base field keeps what the user wrote, blanks and
    // odd spellings included, and only the other two fields are written by the page. The helper
    // for lw does the same with the columns exchanged.
    auto wd = [](const char *tag, const QString &D, const QString &typed, const QString &lw,
                 const QString &ratio) {
        QTest::newRow(tag) << D << u"Wd"_s << typed << typed << lw << ratio;
    };
    auto lw = [](const char *tag, const QString &D, const QString &typed, const QString &Wd,
                 const QString &ratio) {
        QTest::newRow(tag) << D << u"lw"_s << typed << Wd << typed << ratio;
    };
    wd("Wd 100", u"1000"_s, u"100"_s, u"600.0"_s, u"0.6"_s);
    wd("Wd with blanks", u"1000"_s, u" 100 "_s, u"600.0"_s, u"0.6"_s);
    wd("Wd 0100", u"1000"_s, u"0100"_s, u"600.0"_s, u"0.6"_s);
    wd("Wd 1e2", u"1000"_s, u"1e2"_s, u"600.0"_s, u"0.6"_s);
    wd("Wd 1_00", u"1000"_s, u"1_00"_s, u"600.0"_s, u"0.6"_s);
    wd("Wd in full-width digits", u"1000"_s, u"１００"_s, u"600.0"_s, u"0.6"_s);
    // The ratio comes from the rounded length, not from the exact chord. The chord is 866.0254…,
    // shown as 866.025; 866.025 / 1000 lies just below 0.866025 as a double and rounds down to
    // 0.86602, whereas the exact chord would give 0.86603.
    wd("Wd 250: ratio rounded on the double", u"1000"_s, u"250"_s, u"866.025"_s, u"0.86602"_s);
    wd("Wd at the radius", u"1000"_s, u"500"_s, u"1000.0"_s, u"1.0"_s);
    wd("Wd 0", u"1000"_s, u"0"_s, u"0.0"_s, u"0.0"_s);
    wd("Wd at the diameter", u"1000"_s, u"1000"_s, u"0.0"_s, u"0.0"_s);
    // The first value past the edge: 500² − (500 − 1001)² = 250000 − 251001 is negative, so there
    // is no root. Wd −1 gives the same number from the other side, while 0 and 1000 lie on the
    // edge and give a chord of 0.
    wd("Wd beyond the diameter", u"1000"_s, u"1001"_s, NoSolution, u""_s);
    wd("Wd negative", u"1000"_s, u"-1"_s, NoSolution, u""_s);
    wd("Wd empty", u"1000"_s, u""_s, u""_s, u""_s);
    wd("Wd letters", u"1000"_s, u"abc"_s, u""_s, u""_s);
    wd("Wd nan", u"1000"_s, u"nan"_s, u""_s, u""_s);
    // "inf" can be read as a double, yet it is handled like text that is no number: the results
    // are emptied. The next rows hold finite numbers whose square overflows, and these count as
    // having no solution.
    wd("Wd inf", u"1000"_s, u"inf"_s, u""_s, u""_s);
    wd("Wd whose square overflows", u"1000"_s, u"1e308"_s, NoSolution, u""_s);
    wd("Wd far below zero", u"1000"_s, u"-1e200"_s, NoSolution, u""_s);
    wd("D 2000", u"2000"_s, u"100"_s, u"871.78"_s, u"0.43589"_s);
    wd("D 300", u"300"_s, u"50"_s, u"223.607"_s, u"0.74536"_s);
    lw("lw 800", u"1000"_s, u"800"_s, u"200.0"_s, u"0.8"_s);
    lw("lw 0", u"1000"_s, u"0"_s, u"0.0"_s, u"0.0"_s);
    lw("lw at the diameter", u"1000"_s, u"1000"_s, u"500.0"_s, u"1.0"_s);
    // With lw as the base the ratio needs no root, so it is still shown where Wd has no solution:
    // 1001 / 1000 = 1.001. With Wd as the base the ratio depends on lw and stays empty in that
    // case.
    lw("lw beyond the diameter", u"1000"_s, u"1001"_s, NoSolution, u"1.001"_s);
    // The sign vanishes in the square, so −800 gives the Wd of 800, 500 − sqrt(250000 − 160000) =
    // 200, while the ratio keeps it.
    lw("lw negative", u"1000"_s, u"-800"_s, u"200.0"_s, u"-0.8"_s);
    lw("lw tiny: ratio in exponent form", u"1000"_s, u"0.05"_s, u"0.0"_s, u"5e-05"_s);
    lw("lw whose square overflows", u"1000"_s, u"1e200"_s, NoSolution, u"1e+197"_s);
    // Here the ratio itself, 1e305, would overflow if it were multiplied by 1e5 to round it to
    // five decimals. The expected text asks for a finite result all the same.
    lw("lw near the top of the double range", u"1000"_s, u"1e308"_s, NoSolution, u"1e+305"_s);
    // Typed key by key, this passes through 1 and 12, which both give results. The last key has to
    // take them away again, so the row shows that no stale value stays behind.
    lw("lw not a number", u"1000"_s, u"12a"_s, u""_s, u""_s);
}

void TestTrayPage::weirAndDowncomer()
{
    QFETCH(QString, D);
    QFETCH(QString, base);
    QFETCH(QString, typed);
    QFETCH(QString, Wd);
    QFETCH(QString, lw);
    QFETCH(QString, ratio);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    // Diameter and base are set before the typing: the base decides which field is open, and a
    // locked lw would take no keys.
    ui.tb_comboBox_D->setCurrentText(D);
    chooseBase(ui, base);
    // Every keystroke recomputes; the last one leaves the result.
    QLineEdit *field = baseField(ui, base);
    type(field, typed);
    // Makes sure that every character arrived. A field that refused or changed one would be
    // calculating from another text than the row names.
    QCOMPARE(field->text(), typed);
    QCOMPARE(ui.tb_lineEdit_Wd->text(), Wd);
    QCOMPARE(ui.tb_lineEdit_lw->text(), lw);
    QCOMPARE(ui.tb_lineEdit_lw_BI_D->text(), ratio);
    QCOMPARE(ui.tb_lineEdit_Wd->isEnabled(), base == u"Wd");
    QCOMPARE(ui.tb_lineEdit_lw->isEnabled(), base == u"lw");
}

// A switch makes the derived field the source, and the old source is calculated anew from its
// rounded text. Wd 100 therefore comes back as "100.0", and lw 900 on D 1200 gives Wd 203.137,
// from which lw returns as 899.999 and not 900.
void TestTrayPage::baseSwitches_data()
{
    QTest::addColumn<QString>("D");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("switchTo");
    QTest::addColumn<QString>("Wd");
    QTest::addColumn<QString>("lw");
    QTest::addColumn<QString>("ratio");
    QTest::newRow("Wd 100, then lw is the base")
        << u"1000"_s << u"Wd"_s << u"100"_s << u"lw"_s << u"100.0"_s << u"600.0"_s << u"0.6"_s;
    QTest::newRow("lw 900 on D 1200, then Wd is the base")
        << u"1200"_s << u"lw"_s << u"900"_s << u"Wd"_s << u"203.137"_s << u"899.999"_s << u"0.75"_s;
    // The message now stands in the field that has become the source. It is no number, so Wd and
    // the ratio are emptied, while lw keeps the message because the page does not write the new
    // base here.
    QTest::newRow("no solution in lw stays when lw becomes the base")
        << u"1000"_s << u"Wd"_s << u"1200"_s << u"lw"_s << u""_s << NoSolution << u""_s;
    // Not the mirror image of the row before: the message in Wd is removed when Wd becomes the
    // base. With Wd empty, lw and the ratio are emptied as well, and the 1200 typed earlier is
    // gone.
    QTest::newRow("no solution in Wd is emptied when Wd becomes the base")
        << u"1000"_s << u"lw"_s << u"1200"_s << u"Wd"_s << u""_s << u""_s << u""_s;
    // Clicking the base that is already chosen must not calculate it back from the other field; Wd
    // would then read "100.0" instead of the "100" that was typed.
    QTest::newRow("the chosen base clicked again")
        << u"1000"_s << u"Wd"_s << u"100"_s << u"Wd"_s << u"100"_s << u"600.0"_s << u"0.6"_s;
    QTest::newRow("lw clicked again")
        << u"1000"_s << u"lw"_s << u"800"_s << u"lw"_s << u"200.0"_s << u"800"_s << u"0.8"_s;
}

void TestTrayPage::baseSwitches()
{
    QFETCH(QString, D);
    QFETCH(QString, base);
    QFETCH(QString, typed);
    QFETCH(QString, switchTo);
    QFETCH(QString, Wd);
    QFETCH(QString, lw);
    QFETCH(QString, ratio);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    ui.tb_comboBox_D->setCurrentText(D);
    chooseBase(ui, base);
    baseField(ui, base)->setText(typed);
    chooseBase(ui, switchTo);
    QCOMPARE(ui.tb_lineEdit_Wd->text(), Wd);
    QCOMPARE(ui.tb_lineEdit_lw->text(), lw);
    QCOMPARE(ui.tb_lineEdit_lw_BI_D->text(), ratio);
    QCOMPARE(ui.tb_lineEdit_Wd->isEnabled(), switchTo == u"Wd");
    QCOMPARE(ui.tb_lineEdit_lw->isEnabled(), switchTo == u"lw");
    QVERIFY(ui.tb_radioButton_base_wd->isChecked() != ui.tb_radioButton_base_lw->isChecked());
}

// The base field keeps its text when D changes and the other two follow. With lw 800 and D 2000,
// Wd = 1000 − sqrt(1000² − 400²) = 83.485 and the ratio is 0.4. As the results always start from
// the typed text, going to another D and back loses nothing to rounding.
void TestTrayPage::diameterChanges_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("diameters");
    QTest::addColumn<QString>("Wd");
    QTest::addColumn<QString>("lw");
    QTest::addColumn<QString>("ratio");
    QTest::newRow("Wd base, D 2000")
        << u"Wd"_s << u"100"_s << QStringList{u"2000"_s} << u"100"_s << u"871.78"_s << u"0.43589"_s;
    QTest::newRow("Wd base, D 2000 and back")
        << u"Wd"_s << u"100"_s << QStringList{u"2000"_s, u"1000"_s} << u"100"_s << u"600.0"_s
        << u"0.6"_s;
    QTest::newRow("lw base, D 2000")
        << u"lw"_s << u"800"_s << QStringList{u"2000"_s} << u"83.485"_s << u"800"_s << u"0.4"_s;
    // Half of 800 is more than the radius 350, so no Wd exists, but 800 / 700 = 1.14286 is still
    // shown.
    QTest::newRow("lw base, D smaller than lw")
        << u"lw"_s << u"800"_s << QStringList{u"700"_s} << NoSolution << u"800"_s << u"1.14286"_s;
}

void TestTrayPage::diameterChanges()
{
    QFETCH(QString, base);
    QFETCH(QString, typed);
    QFETCH(QStringList, diameters);
    QFETCH(QString, Wd);
    QFETCH(QString, lw);
    QFETCH(QString, ratio);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    chooseBase(ui, base);
    baseField(ui, base)->setText(typed);
    for (const QString &D : diameters)
        ui.tb_comboBox_D->setCurrentText(D);
    QCOMPARE(ui.tb_lineEdit_Wd->text(), Wd);
    QCOMPARE(ui.tb_lineEdit_lw->text(), lw);
    QCOMPARE(ui.tb_lineEdit_lw_BI_D->text(), ratio);
    // The division follows D only while "自动" is ticked.
    QCOMPARE(ui.tb_comboBox_taban_fenkuai->currentText(), u"整块式"_s);
}

// Apart from the first and last, the rows stand in pairs on both sides of a step: undivided up to
// 800, three pieces from 900 to 1200, four from 1300 to 1600, and five from 1700.
void TestTrayPage::automaticDivision_data()
{
    QTest::addColumn<QString>("D");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("300") << u"300"_s << u"整块式"_s;
    QTest::newRow("800") << u"800"_s << u"整块式"_s;
    QTest::newRow("900") << u"900"_s << u"3"_s;
    QTest::newRow("1200") << u"1200"_s << u"3"_s;
    QTest::newRow("1300") << u"1300"_s << u"4"_s;
    QTest::newRow("1600") << u"1600"_s << u"4"_s;
    QTest::newRow("1700") << u"1700"_s << u"5"_s;
    QTest::newRow("4000") << u"4000"_s << u"5"_s;
}

void TestTrayPage::automaticDivision()
{
    QFETCH(QString, D);
    QFETCH(QString, pieces);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    // Ticked before D is changed, so that the division has to follow the change itself. The box
    // for the pieces is locked from then on, as the page chooses for the user.
    ui.tb_checkBox_IF_auto_tbfk->click();
    // Wd typed first: the pictures change inside the D change, before the
    // weir length follows the new diameter.
    ui.tb_lineEdit_Wd->setText(u"100"_s);
    ui.tb_comboBox_D->setCurrentText(D);
    QCOMPARE(ui.tb_comboBox_taban_fenkuai->currentText(), pieces);
    QVERIFY(!ui.tb_comboBox_taban_fenkuai->isEnabled());
    QCOMPARE(shownPictures(ui), expectedPictures(pieces));
    // Wd 100 has a chord on every diameter of the table, even the smallest: for D 300 it is
    // 2·sqrt(150² − 50²), about 282.8. An empty lw would therefore mean that the recalculation did
    // not happen.
    QVERIFY(!ui.tb_lineEdit_lw->text().isEmpty());
}

void TestTrayPage::tickingAutomaticDivision()
{
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    QComboBox *pieces = ui.tb_comboBox_taban_fenkuai;
    // Unticked, D does not move the division.
    ui.tb_comboBox_D->setCurrentText(u"2000"_s);
    QCOMPARE(pieces->currentText(), u"整块式"_s);
    ui.tb_comboBox_D->setCurrentText(u"1000"_s);

    // Ticking applies the rule at once to the diameter already chosen, here 1000, and does not
    // wait for the next change of D.
    ui.tb_checkBox_IF_auto_tbfk->click();
    QCOMPARE(pieces->currentText(), u"3"_s);
    QVERIFY(!pieces->isEnabled());
    QCOMPARE(shownPictures(ui), expectedPictures(u"3"_s));

    // Unticking hands the box back but keeps the last automatic choice. D 3000 would give five
    // pieces under the rule, so the 3 that stays below shows that the rule is off.
    ui.tb_checkBox_IF_auto_tbfk->click();
    QVERIFY(pieces->isEnabled());
    QCOMPARE(pieces->currentText(), u"3"_s);
    ui.tb_comboBox_D->setCurrentText(u"3000"_s);
    QCOMPARE(pieces->currentText(), u"3"_s);
}

void TestTrayPage::zonePictures_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("整块式") << QStringList{u"整块式"_s};
    QTest::newRow("3") << QStringList{u"3"_s};
    QTest::newRow("4") << QStringList{u"4"_s};
    QTest::newRow("5") << QStringList{u"5"_s};
    // The way back has to be tried separately: the first row names the division the page starts
    // with, so choosing it there changes nothing, while here the pictures of the undivided tray
    // must replace others.
    QTest::newRow("4, then one piece again") << QStringList{u"4"_s, u"整块式"_s};
}

void TestTrayPage::zonePictures()
{
    QFETCH(QStringList, choices);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    for (const QString &pieces : choices)
        ui.tb_comboBox_taban_fenkuai->setCurrentText(pieces);
    QCOMPARE(shownPictures(ui), expectedPictures(choices.last()));
    for (QSvgWidget *w : {ui.tb_label_kkq, ui.tb_label_ylq, ui.tb_label_adq, ui.tb_label_wxq})
        QVERIFY2(w->renderer()->isValid(), qPrintable(pictureOf(w)));
}

void TestTrayPage::arrangementSwitching_data()
{
    // t, t' and h' are typed where they are open, then the arrangements are
    // chosen in turn.
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("t");
    QTest::addColumn<bool>("tOpen");
    QTest::addColumn<QString>("tBase");
    QTest::addColumn<QString>("h");
    QTest::addColumn<bool>("isoscelesOpen");
    QTest::newRow("in line to staggered keeps t")
        << QStringList{u"正三角叉排"_s} << u"15"_s << true << u""_s << u""_s << false;
    QTest::newRow("to isosceles: t emptied and locked")
        << QStringList{u"等腰三角叉排"_s} << u""_s << false << u""_s << u""_s << true;
    QTest::newRow("isosceles and back: t open but empty, t' and h' emptied")
        << QStringList{u"等腰三角叉排"_s, u"正三角顺排"_s} << u""_s << true << u""_s << u""_s
        << false;
    // "type" is no arrangement but a step of its own: the test fills t' and h' at that point, when
    // the isosceles arrangement has opened them.
    QTest::newRow("isosceles keeps what is typed there")
        << QStringList{u"等腰三角叉排"_s, u"type"_s} << u""_s << false << u"16"_s << u"8"_s << true;
    QTest::newRow("isosceles values go with the next equilateral choice")
        << QStringList{u"等腰三角叉排"_s, u"type"_s, u"正三角叉排"_s} << u""_s << true << u""_s
        << u""_s << false;
}

void TestTrayPage::arrangementSwitching()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, t);
    QFETCH(bool, tOpen);
    QFETCH(QString, tBase);
    QFETCH(QString, h);
    QFETCH(bool, isoscelesOpen);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    // Entered while the start arrangement keeps t open. Whether this 15 survives is what the
    // expected t of each row tells.
    ui.tb_lineEdit_hole_dstnce->setText(u"15"_s);
    for (const QString &choice : choices) {
        if (choice == u"type") {
            ui.tb_lineEdit_dysjx_di->setText(u"16"_s);
            ui.tb_lineEdit_dysjx_h->setText(u"8"_s);
        } else {
            ui.tb_comboBox_hole_layout->setCurrentText(choice);
            // setCurrentText() silently does nothing when a list that cannot be edited lacks the
            // text. This check keeps a misspelt choice from passing as a switch that changed no
            // field.
            QCOMPARE(ui.tb_comboBox_hole_layout->currentText(), choice);
        }
    }
    QCOMPARE(ui.tb_lineEdit_hole_dstnce->text(), t);
    QCOMPARE(ui.tb_lineEdit_hole_dstnce->isEnabled(), tOpen);
    QCOMPARE(ui.tb_lineEdit_dysjx_di->text(), tBase);
    QCOMPARE(ui.tb_lineEdit_dysjx_h->text(), h);
    QCOMPARE(ui.tb_lineEdit_dysjx_di->isEnabled(), isoscelesOpen);
    QCOMPARE(ui.tb_lineEdit_dysjx_h->isEnabled(), isoscelesOpen);
}

// While the box is ticked, the inlet width follows the outlet width key by key and is locked.
// Unticking opens it with the copied value and cuts the link; ticking again copies at once, so the
// 70 kept there gives way to 80.
void TestTrayPage::calmingWidthCopy()
{
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    QLineEdit *ws = ui.tb_lineEdit_yly_frt_Ws;
    QLineEdit *inlet = ui.tb_lineEdit_jky_behd_Ws;
    type(ws, u"7"_s);
    QCOMPARE(inlet->text(), u"7"_s);
    type(ws, u"0"_s);
    QCOMPARE(inlet->text(), u"70"_s);
    QVERIFY(!inlet->isEnabled());

    ui.checkBox_IF_auto_ws_same->click();
    QVERIFY(inlet->isEnabled());
    QCOMPARE(inlet->text(), u"70"_s);
    ws->setText(u"80"_s);
    QCOMPARE(inlet->text(), u"70"_s);

    ui.checkBox_IF_auto_ws_same->click();
    QVERIFY(!inlet->isEnabled());
    QCOMPARE(inlet->text(), u"80"_s);
    // The text is copied as it stands, not as a number, so input that is not valid also reaches
    // the second field; judging it is left to the data check.
    ws->setText(u"abc"_s);
    QCOMPARE(inlet->text(), u"abc"_s);
}

void TestTrayPage::clearing_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("sameWidths");
    QTest::addColumn<QString>("arrangement");
    QTest::newRow("Wd base, widths equal") << u"Wd"_s << true << u"正三角叉排"_s;
    QTest::newRow("lw base, widths equal") << u"lw"_s << true << u"正三角顺排"_s;
    QTest::newRow("Wd base, widths apart") << u"Wd"_s << false << u"等腰三角叉排"_s;
    QTest::newRow("lw base, widths apart") << u"lw"_s << false << u"等腰三角叉排"_s;
}

// Clearing empties the fields and leaves everything else: the choices in the boxes, which fields
// are open, and the result of the last check. The rows vary the base, the arrangement and the tick
// because these decide which fields are locked.
void TestTrayPage::clearing()
{
    QFETCH(QString, base);
    QFETCH(bool, sameWidths);
    QFETCH(QString, arrangement);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    ui.tb_comboBox_D->setCurrentText(u"1400"_s);
    ui.tb_comboBox_sheetsize->setCurrentText(u"A2"_s);
    chooseBase(ui, base);
    baseField(ui, base)->setText(u"200"_s);
    if (!sameWidths)
        ui.checkBox_IF_auto_ws_same->click();
    ui.tb_comboBox_hole_layout->setCurrentText(arrangement);
    const QList<QLineEdit *> typed{ui.tb_lineEdit_hole_d0,    ui.tb_lineEdit_hole_dstnce,
                                   ui.tb_lineEdit_dysjx_di,   ui.tb_lineEdit_dysjx_h,
                                   ui.tb_lineEdit_yly_frt_Ws, ui.tb_lineEdit_jky_behd_Ws,
                                   ui.tb_lineEdit_Wc,         ui.tb_lineEdit_real_holes};
    // setText() also reaches locked fields, so every field has something to lose, whatever the row
    // has closed.
    for (QLineEdit *field : typed)
        field->setText(u"12"_s);
    // Run before clearing so that board and tabs hold a result; without it, the later comparisons
    // would only set an empty board and the start marks against themselves.
    ui.tb_pushButton_check->click();
    const QString board = ui.tb_plainTextEdit_messageboard->toPlainText();
    const QString marks = tabMarks(ui);

    const QList<QLineEdit *> all = ui.centralwidget->findChildren<QLineEdit *>();
    QHash<QLineEdit *, bool> enabled;
    for (QLineEdit *field : all)
        enabled.insert(field, field->isEnabled());

    ui.tb_pushButton_clean_input->click();
    for (QLineEdit *field : all) {
        // findChildren() also returns line edits that sit inside other widgets, such as an
        // editable combo box. Only the form's own entry fields are to be emptied; the diameter and
        // the other choices must survive.
        if (!field->objectName().startsWith(u"tb_lineEdit"))
            continue;
        // This covers the derived fields too. Emptying one field sets off the calculation of
        // others, so a number or message written halfway through the clearing would show up here.
        QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(field->isEnabled(), enabled.value(field));
    }
    QCOMPARE(ui.tb_plainTextEdit_messageboard->toPlainText(), board);
    QCOMPARE(tabMarks(ui), marks);
    QCOMPARE(ui.tb_comboBox_D->currentText(), u"1400"_s);
    QCOMPARE(ui.tb_comboBox_sheetsize->currentText(), u"A2"_s);
    QCOMPARE(ui.tb_comboBox_hole_layout->currentText(), arrangement);
    QCOMPARE(ui.checkBox_IF_auto_ws_same->isChecked(), sameWidths);
    QCOMPARE(ui.tb_radioButton_base_lw->isChecked(), base == u"lw");
}

// Mode 0 frees the controls and any other value locks them. The modes of a row are applied in
// turn, and the flag tells the state after the last one.
void TestTrayPage::busySwitch_data()
{
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<bool>("busy");
    QTest::newRow("busy") << QList<int>{2} << true;
    QTest::newRow("any non-zero mode") << QList<int>{1} << true;
    QTest::newRow("busy twice") << QList<int>{2, 2} << true;
    QTest::newRow("busy, then idle") << QList<int>{2, 0} << false;
}

void TestTrayPage::busySwitch()
{
    QFETCH(QList<int>, modes);
    QFETCH(bool, busy);
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    for (int mode : modes)
        tb_set_control_ifdisabled(ui, mode);
    // Busy and enabled have to be opposites, so the one comparison serves the rows of both kinds.
    for (QWidget *control : actionControls(ui))
        QVERIFY2(control->isEnabled() != busy, qPrintable(control->objectName()));
    // The inputs stay usable while a job runs.
    for (QWidget *input :
         QList<QWidget *>{ui.tb_lineEdit_Wd, ui.tb_comboBox_D, ui.tb_comboBox_hole_layout,
                          ui.tb_radioButton_base_lw, ui.tb_checkBox_IF_auto_tbfk, ui.label_else})
        QVERIFY2(input->isEnabled(), qPrintable(input->objectName()));
}

// First the check on an untouched form, which must fail, then on a filled one, which must pass.
// Both run on the same page, so the second also shows that error marks and the stored result are
// replaced.
void TestTrayPage::checkButton()
{
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    ui.tb_pushButton_check->click();
    QString board = ui.tb_plainTextEdit_messageboard->toPlainText();
    QStringList lines = board.split(u'\n');
    // The line reads like "Thu Jan  5 09:03:07 2023": a day below ten is filled up with a blank,
    // hence the blank in the class ahead of the digit. value(0) gives an empty string on an empty
    // list, so a silent board fails the match instead of stopping the program.
    QVERIFY2(QRegularExpression(
                 u"^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$"_s)
                 .match(lines.value(0))
                 .hasMatch(),
             qPrintable(lines.value(0)));
    QCOMPARE(lines.value(1), u"ℹ️数据检查完成,结果如下："_s);
    QCOMPARE(lines.value(2), u"    ❌1.【开孔区】孔径d0中含有非数字(或空)"_s);
    // Time and heading make two lines. The text ends with a line break, and split() turns that
    // into one more, empty, piece: 2 + 7 + 1 = 10.
    QCOMPARE(lines.size(), 2 + 7 + 1); // seven findings and the closing line break
    QCOMPARE(tabMarks(ui), u"xxxx."_s);
    QVERIFY(!page.window.state().tb_is_data_right);
    for (QWidget *control : actionControls(ui))
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

    // Mended, the same tabs turn right again.
    fillCleanForm(ui);
    ui.tb_pushButton_check->click();
    board = ui.tb_plainTextEdit_messageboard->toPlainText();
    // Only the end is compared, since the time written above it differs from run to run.
    QVERIFY2(board.endsWith(
                 u"\nℹ️数据检查完成,结果如下：\n       ✅数据合理\n"_s),
             qPrintable(board));
    QCOMPARE(tabMarks(ui), u"....."_s);
    QVERIFY(page.window.state().tb_is_data_right);
    // Editing afterwards does not reset the result; the next check does.
    ui.tb_lineEdit_Wc->clear();
    QVERIFY(page.window.state().tb_is_data_right);
}

// The page looks up the hooks when a button is pressed, not when it is built: they are installed
// after the first presses here, and one is exchanged later, with effect on the next press each
// time.
void TestTrayPage::actionHooks()
{
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    // Not installed: a press does nothing.
    ui.tb_pushButton_draw->click();
    ui.tb_pushButton_opendrawpic->click();
    QVERIFY(ui.tb_plainTextEdit_messageboard->toPlainText().isEmpty());
    for (QWidget *control : actionControls(ui))
        QVERIFY(control->isEnabled());

    page.window.hooks().tb_pushbutton_draw_on_clicked = [&page] { ++page.draws; };
    page.window.hooks().tb_pushbutton_opendrawpic_on_clicked = [&page] { ++page.opens; };
    ui.tb_pushButton_draw->click();
    QCOMPARE(page.draws, 1);
    QCOMPARE(page.opens, 0);
    ui.tb_pushButton_opendrawpic->click();
    QCOMPARE(page.opens, 1);
    // A hook that throws ends its own press only.
    page.window.hooks().tb_pushbutton_draw_on_clicked = [] { throw std::runtime_error("boom"); };
    // The exception has to be caught inside the page. If it left the click, it would end this test
    // before the second button is pressed; the count of 2 shows that the other hook still works.
    ui.tb_pushButton_draw->click();
    ui.tb_pushButton_opendrawpic->click();
    QCOMPARE(page.opens, 2);
}

void TestTrayPage::helpLinks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("overflow zone, left button")
        << u"label_yiliuqu"_s << int(Qt::LeftButton) << u"_1"_s;
    QTest::newRow("overflow zone, right button")
        << u"label_yiliuqu"_s << int(Qt::RightButton) << u"_1"_s;
    QTest::newRow("overflow zone, middle button")
        << u"label_yiliuqu"_s << int(Qt::MiddleButton) << u"_1"_s;
    QTest::newRow("drawing settings, left button")
        << u"label_else"_s << int(Qt::LeftButton) << u"_5"_s;
    QTest::newRow("drawing settings, right button")
        << u"label_else"_s << int(Qt::RightButton) << u"_5"_s;
}

// The link answers the press, whichever button is used. The release that follows must not ask
// again, and with a help hook installed no information box may appear.
void TestTrayPage::helpLinks()
{
    QFETCH(QString, label);
    QFETCH(int, button);
    QFETCH(QString, anchor);
    Page page;
    page.withHelp();
    auto *link = page.window.findChild<QLabel *>(label);
    QVERIFY(link);
    QTest::mousePress(link, Qt::MouseButton(button));
    QCOMPARE(page.helped.size(), 1);
    QCOMPARE(page.helped.first(), std::make_pair(u"4.2"_s, anchor));
    QTest::mouseRelease(link, Qt::MouseButton(button));
    QCOMPARE(page.helped.size(), 1);
    QVERIFY(page.boxes.isEmpty());

    // Any other key asks for the chapter without an anchor.
    page.window.on_help_label_clicked(u"other"_s);
    QCOMPARE(page.helped.last(), std::make_pair(u"4.2"_s, QString()));
}

// withHelp() is left out on purpose. The two entries in the list show one box for each link, and
// the message hook in Page has checked the icon of both.
void TestTrayPage::helpWithoutHook()
{
    Page page;
    for (QLabel *link : {page.ui().label_yiliuqu, page.ui().label_else})
        QTest::mousePress(link, Qt::LeftButton);
    QCOMPARE(page.boxes, (QStringList{u"提示|帮助功能暂不可用"_s, u"提示|帮助功能暂不可用"_s}));
}

void TestTrayPage::doubleClickAsksTwice()
{
    // A double click the way the window system delivers it: each of its two
    // presses asks for the help.
    Page page;
    page.withHelp();
    // The page's widget is shown inside a tab widget, so that the click has a real window to
    // arrive at. addTab() takes the widget over from the page, which is why it has to be given
    // back at the end.
    QTabWidget shell;
    shell.addTab(page.window.widget(), u"板式塔塔板布置图"_s);
    shell.resize(790, 760);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    QLabel *link = page.ui().label_yiliuqu;
    // Sent to the window rather than to the label, so Qt itself finds the widget under the point.
    // The position is mapped only after the window is exposed, when the layout has placed the
    // link.
    QTest::mouseDClick(shell.windowHandle(), Qt::LeftButton, {},
                       link->mapTo(&shell, link->rect().center()));
    QCOMPARE(page.helped.size(), 2);
    // removeTab() takes the page out of the tabs but leaves it a child of the tab widget's inner
    // stack, which would delete it with the shell. Setting it as the central widget again returns
    // ownership to the page's window before the shell goes, as the shell is destroyed first.
    shell.removeTab(0);
    page.window.setCentralWidget(page.ui().centralwidget);
}

void TestTrayPage::grabs()
{
    // What the user sees of each tab and of the two open picture lists,
    // written to the test's folder and, for a look by eye, to the artefacts
    // folder when one is named.
    Page page;
    Ui::MAIN_DRAW_TB &ui = page.ui();
    QTabWidget shell;
    shell.addTab(page.window.widget(), u"板式塔塔板布置图"_s);
    shell.resize(790, 760);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    // A failed check in here only leaves the lambda: the test is marked as failed, but the
    // remaining pictures are still taken.
    auto save = [](const QPixmap &shot, const QString &name) {
        QVERIFY2(test::keepPicture(shot, name), qPrintable(name));
    };
    const QStringList tabs{u"溢流区"_s, u"开孔区"_s, u"安定区"_s, u"无效区"_s, u"绘图设置"_s};
    // The names stand in the order of the tabs, because the loop goes by index and the name only
    // enters the file name. Events are processed after each switch so that the new tab is laid out
    // before it is grabbed.
    for (int i = 0; i < tabs.size(); ++i) {
        ui.tb_tabWidget->setCurrentIndex(i);
        QCoreApplication::processEvents();
        save(shell.grab(), u"塔板页-"_s + tabs.at(i) + u".png"_s);
    }
    const QList<std::pair<QComboBox *, QString>> lists{{ui.tb_comboBox_hole_layout, u"孔排列"_s},
                                                       {ui.tb_comboBox_yxckp_ab, u"圆心孔"_s}};
    for (const auto &[box, name] : lists) {
        // The box has to lie on the tab in front before its list is opened, so the tab that holds
        // it is chosen first.
        ui.tb_tabWidget->setCurrentWidget(box == ui.tb_comboBox_yxckp_ab ? ui.tb_tab_5
                                                                         : ui.tb_tab_2);
        box->showPopup();
        // The open list is a window of its own, which a grab of the shell would not contain. It is
        // waited for and grabbed separately.
        QWidget *popup = box->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // Every row is 70 high, and the list wide enough for sketch and caption.
        QCOMPARE(box->view()->visualRect(box->model()->index(0, 0)).height(), 70);
        QVERIFY(box->view()->width() >= 180);
        save(popup->grab(), u"塔板页-"_s + name + u".png"_s);
        box->hidePopup();
    }
    // As in doubleClickAsksTwice, the widget goes back to its window before the shell is
    // destroyed.
    shell.removeTab(0);
    page.window.setCentralWidget(ui.centralwidget);
}

// Supplies main() with an application object, which the widgets need. The include after it brings
// in the code moc generates for the class; as the class is declared in a source file and not in a
// header, the program would not link without it.
QTEST_MAIN(TestTrayPage)
#include "tst_traypage.moc"
