// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram page with its form: starting state, the derived fields
// kept in step through the wired handlers, the data check on the board and the
// tabs, the busy state and the save dialog.
#include "condition/check/checkrules.h"
#include "condition/page/conditionpage.h"
#include "condition/page/pagehandlers.h"

#include "support/conditionform.h"

#include "common/log.h"

#include "UI/main_draw_form.h"
#include "UI/resourcesmanager.h"

#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <memory>

using namespace kolmira::condition;
using kolmira::ResourcesManager;
using kolmira::test::actionControls;
using kolmira::test::fillValidForm;
using namespace Qt::StringLiterals;

namespace {

// QSvgWidget does not report which file it loaded, so the tests read the resource path from the
// widget's dynamic "picture" property. If that property was never set, the result is an empty
// string, which matches none of the expected paths.
QString pictureOf(const QSvgWidget *widget)
{
    return widget->property("picture").toString();
}

// QIcon has no equality operator, so icons are compared by their pixels. Both sides of a
// comparison must go through this function, because it fixes the size at 16 by 16.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// Reads the entries in display order without touching the selection, so no change signal fires
// while a test looks at the box.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// isEnabled() gives the effective state: a widget inside a disabled group reads as disabled even
// if it was never switched off itself. The result keeps the order of the input, so it can be
// compared with a fixed list such as six times true.
QList<bool> enabledStates(const QList<QWidget *> &widgets)
{
    QList<bool> states;
    for (const QWidget *w : widgets)
        states << w->isEnabled();
    return states;
}

// A save dialog that records how it was asked and answers a fixed path.
struct DialogRecorder
{
    // A default-constructed answer is the empty string, which the page takes as a cancelled
    // dialog. Tests may change it between clicks, because the hook reads it at call time.
    QString answer;
    int calls = 0;
    // Stays null until the first call, and each later call overwrites this and the other recorded
    // arguments. Only the count of calls adds up.
    QWidget *parent = nullptr;
    QString caption, fileName, filter;
    // The snapshot is taken inside the call, the only moment at which a test can see the page
    // while its dialog is open.
    QList<bool> controlsDuringDialog;

    // The returned function holds a pointer to this recorder and a reference to the form. Both
    // must outlive the last save request, so a test keeps its recorder in a local variable for as
    // long as it clicks the draw button.
    kolmira::ui::SaveFileDialog dialog(Ui::MAIN_DRAW &ui)
    {
        return [this, &ui](QWidget *p, const QString &c, const QString &n, const QString &f) {
            ++calls;
            parent = p;
            caption = c;
            fileName = n;
            filter = f;
            controlsDuringDialog = enabledStates(actionControls(ui));
            return answer;
        };
    }
};

} // namespace

// Qt Test runs the private slots in order of declaration, with init() before and cleanup() after
// each test or data row. A slot ending in _data supplies the rows for the slot of the same name
// without that ending. As each run gets a new page, no test depends on values left by another.
class TestConditionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startingState();
    void startingStateWritesNothing();
    void diameterDerivesHead_data();
    void diameterDerivesHead();
    void totalHeightFollowsInputs();
    void totalHeightStaysHonestOnBadLists();
    void automaticManholes();
    void manualManholesIgnorePlateCounts();
    void nozzleSizes();
    void weirLengthFromDowncomerWidth();
    void sameBoxCascade();
    void baseSwitch();
    void partnersFollowDiameter();
    void receivingPanPicture();
    void noTraySizes();
    void wallThickness();
    void davitFollowsDiameter();
    void davitManualAndNone();
    void davitRecordOfBoxes();
    void checkReportOnBoard();
    void checkReportsFormsTheLayoutCannotRead_data();
    void checkReportsFormsTheLayoutCannotRead();
    void checkMarksTabs();
    void checkServesTheWindowMeanwhile();
    void busySwitchCountsNothing();
    void checkButtonLeavesBusyStateAlone();
    void drawWithWrongData();
    void drawCancelledInSaveDialog();
    void drawWithPathChosen();
    void startedJobKeepsPageBusy();
    void cancelForgetsEarlierPath();
    void saveDialogSuffixAndFolder_data();
    void saveDialogSuffixAndFolder();
    void drawSurvivesFailingStarter();
    void helpButtons();
    void cleanInput();

private:
    // Owns the page for one test only; init() fills it and cleanup() destroys it, together with
    // any hooks a test has installed.
    std::unique_ptr<ConditionPage> m_page;
    // Borrowed from the page and valid only between init() and cleanup(). It must not be deleted
    // here.
    Ui::MAIN_DRAW *ui = nullptr;
};

// Runs once before all tests. The resources have to be registered before the first page is built,
// and the last line proves that they are: without them, icon comparisons would only compare empty
// images.
void TestConditionPage::initTestCase()
{
    kolmira::initIconResources();
    kolmira::log::setConsoleEnabled(false);
    QVERIFY(QFile::exists(ResourcesManager::setup_err));
}

// Builds a page with default values, then replaces both dialog hooks before a test can click
// anything. The default save hook returns an empty string, so a test that wants a path has to
// install its own.
void TestConditionPage::init()
{
    m_page = std::make_unique<ConditionPage>();
    ui = &m_page->ui();
    // No real dialog or message box ever opens in these tests.
    m_page->hooks().dialogs.saveFile = [](QWidget *, const QString &, const QString &,
                                          const QString &) { return QString(); };
    m_page->hooks().dialogs.message = [](QWidget *, kolmira::ui::MessageIcon, const QString &,
                                         const QString &) {};
}

void TestConditionPage::cleanup()
{
    // The form lives inside the page, so the pointer is cleared before the page goes and never
    // dangles between two tests.
    ui = nullptr;
    m_page.reset();
}

// Pins the values from which later tests calculate: D 1200 gives h1 25 and H1 1200 / 4 + 25 = 325.
// A change to these defaults also shifts the expected heights, weir lengths and davit sizes
// further down.
void TestConditionPage::startingState()
{
    QVERIFY(m_page->isReady());
    QCOMPARE(m_page->mainDrawWindow()->objectName(), u"MainWindow"_s);
    // The window from the form is never shown; its central widget serves as the page's own, as the
    // next comparison confirms.
    QVERIFY(!m_page->mainDrawWindow()->isVisible());
    QCOMPARE(m_page->centralWidget(), ui->centralwidget);

    QCOMPARE(ui->comboBox_D->currentText(), u"1200"_s);
    QCOMPARE(ui->comboBox_HF->currentText(), u"650"_s);
    QCOMPARE(ui->comboBox_DR->currentText(), u"450"_s);
    QCOMPARE(ui->comboBox_HR->currentText(), u"650"_s);
    QCOMPARE(ui->comboBox_anchor_bolt_spec->currentText(), u"M48X5"_s);
    QVERIFY(ui->checkBox_sta_FT->isChecked());
    QVERIFY(!ui->checkBox_sta_FT->isEnabled());
    QCOMPARE(ui->lineEdit_h1->text(), u"25"_s);
    QVERIFY(!ui->lineEdit_h1->isEnabled());
    QCOMPARE(ui->lineEdit_H1->text(), u"325"_s);
    QVERIFY(!ui->lineEdit_H1->isEnabled());
    // This text, "input incomplete", stands in for a number whenever the total height cannot be
    // computed.
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
    QVERIFY(!ui->lineEdit_H->isEnabled());
    QVERIFY(ui->checkBox_IF_autoDZ->isChecked());
    QVERIFY(ui->checkBox_IF_autoDZ->isEnabled());
    // The davit boxes are locked because the automatic choice is ticked. They still show the size
    // for D 1200, W 500 and S 1000.
    QVERIFY(!ui->comboBox_DZ_useT->isEnabled());
    QVERIFY(!ui->comboBox_DZ_W->isEnabled());
    QVERIFY(!ui->comboBox_DZ_S->isEnabled());
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"500"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1000"_s);
    QCOMPARE(pictureOf(ui->label_tbsvg), ResourcesManager::taban_lw_wd);
    QCOMPARE(pictureOf(ui->label_jygsvg), ResourcesManager::taban_jyg1);
    QVERIFY(ui->label_jygsvg->renderer()->isValid());
    // The six action controls are the ones switched off as a group while the page is busy. All
    // being enabled here means that the page starts idle.
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, true));
    QCOMPARE(m_page->state().conditiondiagram_path, QString());
}

void TestConditionPage::startingStateWritesNothing()
{
    // No handler ran for the starting values: the nozzle fields stay empty
    // although every DN box shows "10", and board and tabs are untouched.
    for (QLineEdit *field : {ui->lineEdit_tubeN1_DO, ui->lineEdit_tubeN3_Th, ui->lineEdit_tubeN5_DO})
        QCOMPARE(field->text(), QString());
    QCOMPARE(ui->lineEdit_RK_FBU->text(), QString());
    QCOMPARE(ui->plainTextEdit_messageboard->toPlainText(), QString());
    const QImage start = iconImage(QIcon(u":/icon/icons/4_setup_start.svg"_s));
    QCOMPARE(iconImage(ui->tabWidget->tabIcon(0)), start);
}

// The rows take both ends of the range and both sides of the step in h1: 25 up to D 2000, 40 from
// D 2100. H1 is D / 4 + h1, so 2100 gives 525 + 40 = 565.
void TestConditionPage::diameterDerivesHead_data()
{
    QTest::addColumn<QString>("D");
    QTest::addColumn<QString>("h1");
    QTest::addColumn<QString>("H1");
    QTest::newRow("400") << u"400"_s << u"25"_s << u"125"_s;
    QTest::newRow("2000") << u"2000"_s << u"25"_s << u"525"_s;
    QTest::newRow("2100") << u"2100"_s << u"40"_s << u"565"_s;
    QTest::newRow("5000") << u"5000"_s << u"40"_s << u"1290"_s;
}

void TestConditionPage::diameterDerivesHead()
{
    QFETCH(QString, D);
    QFETCH(QString, h1);
    QFETCH(QString, H1);
    ui->comboBox_D->setCurrentText(D);
    QCOMPARE(ui->lineEdit_h1->text(), h1);
    QCOMPARE(ui->lineEdit_H1->text(), H1);
    // Going back to 2000 shows that the fields depend on the current diameter alone. After the
    // 5000 row, h1 has to fall from 40 to 25 again. In the 2000 row this line changes nothing and
    // the values just stay.
    ui->comboBox_D->setCurrentText(u"2000"_s);
    QCOMPARE(ui->lineEdit_h1->text(), u"25"_s);
    QCOMPARE(ui->lineEdit_H1->text(), u"525"_s);
}

// Fills the inputs one at a time, because the height must stay incomplete until the last one is
// there. Each later edit changes a single input, so the difference in the result shows what that
// input contributes.
void TestConditionPage::totalHeightFollowsInputs()
{
    ui->lineEdit_HT_1->setText(u"400"_s);
    ui->lineEdit_HT_2->setText(u"450"_s);
    ui->comboBox_HR->setCurrentText(u"600"_s);
    ui->lineEdit_HD->setText(u"1000"_s);
    ui->lineEdit_HB->setText(u"1500"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
    ui->lineEdit_H2->setText(u"2000"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s); // the list is still empty
    ui->lineEdit_RK_FBU->setText(u"3,10,17"_s);
    // The sum is HD 1000 + HB 1500 + H2 2000 + H1 325 + HF 650, plus two manhole gaps of HR 600,
    // seven gaps of HT1 400 and nine of HT2 450: 5475 + 1200 + 2800 + 4050 = 13525. The manhole at
    // the feed tray, 10, adds nothing of its own because its gap is HF already.
    QCOMPARE(ui->lineEdit_H->text(), u"13525.0"_s);
    ui->lineEdit_RK_FBU->setText(u"3,11,17"_s);
    // With tray 11 in place of tray 10, one more normal gap of 450 becomes a manhole gap of 600,
    // so the height grows by 150.
    QCOMPARE(ui->lineEdit_H->text(), u"13675.0"_s);
    // Full-width commas, as a Chinese input method types them, and a trailing comma are accepted
    // and give the same three trays.
    ui->lineEdit_RK_FBU->setText(u"3，10，17，"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"13525.0"_s);
    // Either spacing field runs the same recomputation.
    ui->lineEdit_HT_2->setText(u"4.5e2 "_s);
    QCOMPARE(ui->lineEdit_H->text(), u"13525.0"_s);
    ui->lineEdit_HT_1->setText(u"450"_s);
    // Seven gaps use HT1, so 50 more on each adds 350: 13525 + 350 = 13875.
    QCOMPARE(ui->lineEdit_H->text(), u"13875.0"_s);
    // The number of manholes must agree with the list. Two against three listed trays counts as
    // incomplete input, and setting it back to 3 restores the height.
    ui->spinBox_NR->setValue(2);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
    ui->spinBox_NR->setValue(3);
    ui->comboBox_HF->setCurrentText(u"700"_s);
    // HF enters the sum once, so going from 650 to 700 adds exactly 50.
    QCOMPARE(ui->lineEdit_H->text(), u"13925.0"_s);
    ui->lineEdit_HT_1->setText(u"abc"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
}

// Starts from a complete form, so the field holds a real height that could wrongly be left
// standing when the list turns bad.
void TestConditionPage::totalHeightStaysHonestOnBadLists()
{
    fillValidForm(*ui);
    QVERIFY(ui->lineEdit_H->text() != u"输入不完整"_s);
    // A list that passes the numeric test but names no trays shows that the
    // input is incomplete instead of the height of the previous list.
    ui->lineEdit_RK_FBU->setText(u"3.5,10,17"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
    ui->lineEdit_RK_FBU->setText(u"3,,10"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
    // "nan" converts to a floating-point number in Qt, so a plain conversion test would let it
    // through. The list is made good again afterwards, which leaves HD as the only reason for the
    // incomplete result.
    ui->lineEdit_HD->setText(u"nan"_s);
    ui->lineEdit_RK_FBU->setText(u"3,10,17"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
}

// The derived list starts from the feed tray NF and steps by 7 both ways within the plate count
// NP. With NP 20 and NF 10 this gives 3, 10 and 17, and the manhole count follows from the length
// of the list.
void TestConditionPage::automaticManholes()
{
    // Values that differ from the derived ones are entered first, so that the click visibly
    // overwrites both the count and the list.
    ui->spinBox_NR->setValue(2);
    ui->lineEdit_RK_FBU->setText(u"5,12"_s);
    ui->checkBox_RKSK_NUMFBU->click();
    QVERIFY(!ui->spinBox_NR->isEnabled());
    QVERIFY(!ui->lineEdit_RK_FBU->isEnabled());
    QCOMPARE(ui->spinBox_NR->value(), 3);
    QCOMPARE(ui->spinBox_NR->text(), u"3"_s);
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"3,10,17"_s);

    ui->spinBox_NF->setValue(11);
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"4,11,18"_s);
    ui->spinBox_NF->setValue(10);
    ui->spinBox_NP->setValue(16);
    QCOMPARE(ui->spinBox_NR->value(), 2);
    // Stepping up from 10 gives 17, which lies above the 16 plates, so that manhole drops out and
    // the count falls to 2.
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"3,10"_s);
    ui->spinBox_NP->setValue(30);
    ui->spinBox_NF->setValue(8);
    QCOMPARE(ui->spinBox_NR->value(), 5);
    // Stepping down from 8 gives tray 1, but the list begins with 2: the lowest manhole is not put
    // on the first tray. Upwards the steps are 15, 22 and 29, the last one within 30 plates.
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"2,8,15,22,29"_s);
    // With no plates there is no manhole: the count is 0, the list is empty and the total height
    // has nothing to work with.
    ui->spinBox_NP->setValue(0);
    ui->spinBox_NF->setValue(0);
    QCOMPARE(ui->spinBox_NR->value(), 0);
    QCOMPARE(ui->lineEdit_RK_FBU->text(), QString());
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);

    // The total height is computed from the derived list.
    ui->spinBox_NP->setValue(20);
    ui->spinBox_NF->setValue(10);
    ui->lineEdit_HT_1->setText(u"400"_s);
    ui->lineEdit_HT_2->setText(u"450"_s);
    ui->comboBox_HR->setCurrentText(u"600"_s);
    ui->lineEdit_HD->setText(u"1000"_s);
    ui->lineEdit_HB->setText(u"1500"_s);
    ui->lineEdit_H2->setText(u"2000"_s);
    QCOMPARE(ui->lineEdit_H->text(), u"13525.0"_s);

    // Unticking keeps the derived values, now editable.
    ui->checkBox_RKSK_NUMFBU->click();
    QVERIFY(ui->spinBox_NR->isEnabled());
    QVERIFY(ui->lineEdit_RK_FBU->isEnabled());
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"3,10,17"_s);
}

// Here the list is typed by hand, so it belongs to the user and changes to NP and NF must not
// rewrite it. The count stays at its starting value of 3 although the list names two trays.
void TestConditionPage::manualManholesIgnorePlateCounts()
{
    ui->lineEdit_RK_FBU->setText(u"5,12"_s);
    ui->spinBox_NP->setValue(30);
    ui->spinBox_NF->setValue(15);
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"5,12"_s);
    QCOMPARE(ui->spinBox_NR->value(), 3);
}

// A change of DN looks up outside diameter and wall thickness for that nozzle alone. Typed values
// last until the nozzle's own DN changes next.
void TestConditionPage::nozzleSizes()
{
    ui->comboBox_tubeN1_DN->setCurrentText(u"100"_s);
    QCOMPARE(ui->lineEdit_tubeN1_DO->text(), u"114"_s);
    QCOMPARE(ui->lineEdit_tubeN1_Th->text(), u"6"_s);
    // The box shows 10 from the start, and setting a combo box to its current text emits no change
    // signal. Only the detour through 100 makes the handler run for 10 and write 17 and 2.5.
    ui->comboBox_tubeN1_DN->setCurrentText(u"10"_s);
    QCOMPARE(ui->lineEdit_tubeN1_DO->text(), u"17"_s);
    QCOMPARE(ui->lineEdit_tubeN1_Th->text(), u"2.5"_s);

    ui->comboBox_tubeN2_DN->setCurrentText(u"100"_s);
    ui->lineEdit_tubeN2_DO->setText(u"120"_s);
    ui->comboBox_tubeN1_DN->setCurrentText(u"2000"_s);
    QCOMPARE(ui->lineEdit_tubeN1_DO->text(), u"2032"_s);
    QCOMPARE(ui->lineEdit_tubeN1_Th->text(), u"16"_s);
    QCOMPARE(ui->lineEdit_tubeN2_DO->text(), u"120"_s); // typed value kept
    // A new DN for the same nozzle replaces the typed 120 with the table value for 125.
    ui->comboBox_tubeN2_DN->setCurrentText(u"125"_s);
    QCOMPARE(ui->lineEdit_tubeN2_DO->text(), u"140"_s);
    QCOMPARE(ui->lineEdit_tubeN2_Th->text(), u"6"_s);

    ui->comboBox_tubeN3_DN->setCurrentText(u"900"_s);
    QCOMPARE(ui->lineEdit_tubeN3_DO->text(), u"914"_s);
    QCOMPARE(ui->lineEdit_tubeN3_Th->text(), u"12"_s);
    QCOMPARE(ui->lineEdit_tubeN4_DO->text(), QString());
    QCOMPARE(ui->lineEdit_tubeN5_Th->text(), QString());
    ui->comboBox_tubeN5_DN->setCurrentText(u"1200"_s);
    QCOMPARE(ui->lineEdit_tubeN5_DO->text(), u"1220"_s);
    QCOMPARE(ui->lineEdit_tubeN5_Th->text(), u"15"_s);
}

// The weir is a chord of the column's circle, lw = 2 * sqrt(Wd * (D - Wd)). For D 1200 and Wd 100
// that is 2 * sqrt(110000) = 663.325.
void TestConditionPage::weirLengthFromDowncomerWidth()
{
    ui->lineEdit_Wd1->setText(u"100"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), u"663.325"_s);
    // Blanks around the number are ignored: 2 * sqrt(150 * 1050) = 793.725.
    ui->lineEdit_Wd1->setText(u" 150 "_s);
    QCOMPARE(ui->lineEdit_lw1->text(), u"793.725"_s);
    // A width above the diameter makes the product under the root negative, and the field says "no
    // real solution". Text that is not a number empties the field instead.
    ui->lineEdit_Wd1->setText(u"1300"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), u"无实数解"_s);
    ui->lineEdit_Wd1->setText(u"abc"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), QString());
    // At half the diameter the chord is the diameter itself, 1200.0. Computed fields keep one
    // decimal even when the value is whole.
    ui->lineEdit_Wd2->setText(u"600"_s);
    QCOMPARE(ui->lineEdit_lw2->text(), u"1200.0"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), QString()); // section 1 untouched
}

// Ticking the box copies Wd1 at once and locks Wd2. From then on a single edit of Wd1 has to
// update three fields.
void TestConditionPage::sameBoxCascade()
{
    ui->lineEdit_Wd1->setText(u"100"_s);
    ui->checkBox_IF_Wdsame->setChecked(true);
    QCOMPARE(ui->lineEdit_Wd2->text(), u"100"_s);
    QVERIFY(!ui->lineEdit_Wd2->isEnabled());
    QCOMPARE(ui->lineEdit_lw2->text(), u"663.325"_s);

    // Wd2 takes the copy first, then lw2 follows it, then lw1: when each of
    // the later two changes, the one before it has already changed.
    QStringList seenAtLw2, seenAtLw1;
    // Connected only after the first values are in place, so the lists record the next edit alone.
    // textChanged fires only on a real change, so exactly one round of entries also shows that no
    // field passes through an intermediate value.
    connect(ui->lineEdit_lw2, &QLineEdit::textChanged, this,
            [&] { seenAtLw2 << ui->lineEdit_Wd2->text() << ui->lineEdit_lw1->text(); });
    connect(ui->lineEdit_lw1, &QLineEdit::textChanged, this,
            [&] { seenAtLw1 << ui->lineEdit_lw2->text(); });
    ui->lineEdit_Wd1->setText(u"150"_s);
    // When lw2 changes, Wd2 already holds 150 while lw1 still has the old 663.325.
    QCOMPARE(seenAtLw2, (QStringList{u"150"_s, u"663.325"_s}));
    QCOMPARE(seenAtLw1, QStringList{u"793.725"_s});
    QCOMPARE(ui->lineEdit_Wd2->text(), u"150"_s);
    QCOMPARE(ui->lineEdit_lw2->text(), u"793.725"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), u"793.725"_s);

    // Unticking only unlocks Wd2; the copied value stays as a starting point for editing.
    ui->checkBox_IF_Wdsame->setChecked(false);
    QVERIFY(ui->lineEdit_Wd2->isEnabled());
    QCOMPARE(ui->lineEdit_Wd2->text(), u"150"_s);
}

// The base decides which of the two quantities is given and which is computed. Switching it swaps
// the locked fields and clears the "same" box of the side that is now computed.
void TestConditionPage::baseSwitch()
{
    ui->lineEdit_Wd1->setText(u"100"_s);
    ui->checkBox_IF_Wdsame->setChecked(true);

    ui->radioButton_base_lw->click();
    QVERIFY(!ui->checkBox_IF_Wdsame->isChecked());
    QVERIFY(!ui->checkBox_IF_Wdsame->isEnabled());
    QVERIFY(!ui->lineEdit_Wd1->isEnabled());
    QVERIFY(!ui->lineEdit_Wd2->isEnabled());
    QVERIFY(ui->lineEdit_lw1->isEnabled());
    QVERIFY(ui->lineEdit_lw2->isEnabled());
    QVERIFY(ui->checkBox_IF_lwsame->isEnabled());
    // The weir lengths are now the given values; the widths follow them at once.
    QCOMPARE(ui->lineEdit_lw1->text(), u"663.325"_s);
    // The width was typed as "100" and now reads "100.0", which shows that it has been computed
    // back from the weir length.
    QCOMPARE(ui->lineEdit_Wd1->text(), u"100.0"_s);
    QCOMPARE(ui->lineEdit_Wd2->text(), u"100.0"_s);

    ui->lineEdit_lw1->setText(u"840"_s);
    // The inverse is Wd = (D - sqrt(D * D - lw * lw)) / 2. For 840 that is (1200 - 856.971) / 2 =
    // 171.514.
    QCOMPARE(ui->lineEdit_Wd1->text(), u"171.514"_s);
    // A chord cannot be longer than the diameter, so 1300 against D 1200 has no solution. Section
    // 1 keeps its own result.
    ui->lineEdit_lw2->setText(u"1300"_s);
    QCOMPARE(ui->lineEdit_Wd2->text(), u"无实数解"_s);
    QCOMPARE(ui->lineEdit_Wd1->text(), u"171.514"_s);

    ui->checkBox_IF_lwsame->setChecked(true);
    QCOMPARE(ui->lineEdit_lw2->text(), u"840"_s);
    QCOMPARE(ui->lineEdit_Wd2->text(), u"171.514"_s);
    QVERIFY(!ui->lineEdit_lw2->isEnabled());

    ui->radioButton_base_wd->click();
    QVERIFY(!ui->checkBox_IF_lwsame->isChecked());
    QVERIFY(!ui->checkBox_IF_lwsame->isEnabled());
    QVERIFY(!ui->lineEdit_lw1->isEnabled());
    QVERIFY(!ui->lineEdit_lw2->isEnabled());
    QVERIFY(ui->lineEdit_Wd1->isEnabled());
    QVERIFY(ui->lineEdit_Wd2->isEnabled());
    QVERIFY(ui->checkBox_IF_Wdsame->isEnabled());
    // The widths are the given values again: the weir lengths follow them
    // (171.514 is rounded, so its chord is 839.999, not the 840 once typed).
    QCOMPARE(ui->lineEdit_lw1->text(), u"839.999"_s);

    // Clicking the button already chosen runs nothing.
    QSignalSpy toggles(ui->radioButton_base_lw, &QAbstractButton::toggled);
    ui->radioButton_base_wd->click();
    QCOMPARE(toggles.count(), 0);
}

// A new diameter recomputes the weir lengths of both sections from the given widths. For D 1000,
// width 100 gives 2 * sqrt(90000) = 600, and 500, half the diameter, gives 1000.
void TestConditionPage::partnersFollowDiameter()
{
    ui->lineEdit_Wd1->setText(u"100"_s);
    ui->lineEdit_Wd2->setText(u"500"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), u"663.325"_s);
    ui->comboBox_D->setCurrentText(u"1000"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), u"600.0"_s);
    QCOMPARE(ui->lineEdit_lw2->text(), u"1000.0"_s);
    QCOMPARE(ui->lineEdit_Wd1->text(), u"100"_s); // the given values stay
}

// The picture depends on two inputs: the flat pan has one picture without and one with the box
// ticked, and the concave pan has a third.
void TestConditionPage::receivingPanPicture()
{
    ui->checkBox_IF_jky->setChecked(false);
    QCOMPARE(pictureOf(ui->label_jygsvg), ResourcesManager::taban_jyg1);
    ui->checkBox_IF_jky->setChecked(true);
    QCOMPARE(pictureOf(ui->label_jygsvg), ResourcesManager::taban_jyg2);
    // The box is left unticked before the change to the concave pan. That it comes back ticked
    // with the flat pan shows that the handler sets it and does not restore the earlier state.
    ui->checkBox_IF_jky->setChecked(false);
    ui->comboBox_syplx->setCurrentText(u"凹形"_s);
    QVERIFY(!ui->checkBox_IF_jky->isChecked());
    QVERIFY(!ui->checkBox_IF_jky->isEnabled());
    QCOMPARE(pictureOf(ui->label_jygsvg), ResourcesManager::taban_jyg3);
    ui->comboBox_syplx->setCurrentText(u"平形"_s);
    QVERIFY(ui->checkBox_IF_jky->isChecked());
    QVERIFY(ui->checkBox_IF_jky->isEnabled());
    QCOMPARE(pictureOf(ui->label_jygsvg), ResourcesManager::taban_jyg2);
    QVERIFY(ui->label_jygsvg->renderer()->isValid());
}

// Switching the two groups off and on must not unlock the weir lengths, which stay computed while
// the widths are the base. The box that does this lies outside the groups, otherwise it could not
// be unticked again.
void TestConditionPage::noTraySizes()
{
    ui->checkBox_IF_no_tbcc->setChecked(true);
    QVERIFY(!ui->groupBox_tblx->isEnabled());
    QVERIFY(!ui->groupBox_ylzzcc->isEnabled());
    QVERIFY(ui->checkBox_IF_no_tbcc->isEnabled());
    ui->checkBox_IF_no_tbcc->setChecked(false);
    QVERIFY(ui->groupBox_tblx->isEnabled());
    QVERIFY(ui->groupBox_ylzzcc->isEnabled());
    QVERIFY(!ui->lineEdit_lw1->isEnabled());
    QVERIFY(!ui->lineEdit_lw2->isEnabled());
    QVERIFY(!ui->checkBox_IF_lwsame->isEnabled());
    QVERIFY(ui->lineEdit_Wd1->isEnabled());
}

// Real key presses are used first, because the copy has to follow each character: the other three
// fields show "1" before they show "12".
void TestConditionPage::wallThickness()
{
    QTest::keyClicks(ui->lineEdit_cylinder_th, u"1"_s);
    for (QLineEdit *f : {ui->lineEdit_head_th1, ui->lineEdit_head_th2, ui->lineEdit_skirt_th})
        QCOMPARE(f->text(), u"1"_s);
    QTest::keyClicks(ui->lineEdit_cylinder_th, u"2"_s);
    for (QLineEdit *f : {ui->lineEdit_head_th1, ui->lineEdit_head_th2, ui->lineEdit_skirt_th}) {
        QCOMPARE(f->text(), u"12"_s);
        QVERIFY(!f->isEnabled());
    }
    ui->checkBox_IF_Thsame->setChecked(false);
    ui->lineEdit_head_th1->setText(u"14"_s);
    // With the box unticked, the copies are independent: head_th1 keeps its own 14 and head_th2
    // the last copied 12.
    ui->lineEdit_cylinder_th->setText(u"10"_s);
    QCOMPARE(ui->lineEdit_head_th1->text(), u"14"_s);
    QCOMPARE(ui->lineEdit_head_th2->text(), u"12"_s);
    QVERIFY(ui->lineEdit_skirt_th->isEnabled());
    // Ticking again copies the current 10 at once and overwrites the 14 typed in between.
    ui->checkBox_IF_Thsame->setChecked(true);
    for (QLineEdit *f : {ui->lineEdit_head_th1, ui->lineEdit_head_th2, ui->lineEdit_skirt_th}) {
        QCOMPARE(f->text(), u"10"_s);
        QVERIFY(!f->isEnabled());
    }
    ui->checkBox_IF_no_th->setChecked(true);
    QVERIFY(!ui->groupBox_6->isEnabled());
    QVERIFY(!ui->lineEdit_cylinder_th->isEnabled());
    QVERIFY(!ui->checkBox_IF_Thsame->isEnabled());
    ui->lineEdit_cylinder_th->setText(u"abc"_s); // copied even while the group is off
    QCOMPARE(ui->lineEdit_skirt_th->text(), u"abc"_s);
    ui->checkBox_IF_no_th->setChecked(false);
    QVERIFY(ui->lineEdit_cylinder_th->isEnabled());
    // The group is on again, but this field stays locked because the "same thickness" box is still
    // ticked.
    QVERIFY(!ui->lineEdit_head_th1->isEnabled());
}

// In automatic mode the diameter sets W, a change of W refills the arm lengths S, and then the
// fitting S is chosen. The order matters, since refilling resets the selection to the first item.
void TestConditionPage::davitFollowsDiameter()
{
    ui->comboBox_D->setCurrentText(u"1700"_s);
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"500"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1400"_s);
    // Between D 1700 and 1800 the width changes from 500 to 1000 and the list shrinks from 26 to
    // 14 arm lengths. Going back to 1700 must bring the longer list back.
    ui->comboBox_D->setCurrentText(u"1800"_s);
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"1000"_s);
    QCOMPARE(ui->comboBox_DZ_S->count(), 14);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1500"_s);
    ui->comboBox_D->setCurrentText(u"1700"_s);
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"500"_s);
    QCOMPARE(ui->comboBox_DZ_S->count(), 26);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1400"_s);
    ui->comboBox_D->setCurrentText(u"1500"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1300"_s);
    ui->comboBox_D->setCurrentText(u"3500"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"2800"_s);
    ui->comboBox_D->setCurrentText(u"5000"_s);
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"1000"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"3000"_s);
    // No standard davit fits D 600: W goes back to 500, S stays at the first item.
    ui->comboBox_D->setCurrentText(u"600"_s);
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"500"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"800"_s);
    // Setting W to the text it shows does not refill the arm lengths.
    ui->comboBox_DZ_S->setCurrentText(u"1200"_s);
    ui->comboBox_D->setCurrentText(u"700"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1200"_s);
}

// Covers the three davit modes. In manual mode a change of W still refills S, but no length is
// chosen for it, so the first item stays: 1000 for W 1000, 800 for W 500.
void TestConditionPage::davitManualAndNone()
{
    ui->checkBox_IF_autoDZ->click(); // manual
    QVERIFY(ui->comboBox_DZ_W->isEnabled());
    QVERIFY(ui->comboBox_DZ_S->isEnabled());
    ui->comboBox_DZ_W->setCurrentText(u"1000"_s);
    QCOMPARE(ui->comboBox_DZ_S->count(), 14);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"1000"_s);
    ui->comboBox_DZ_W->setCurrentText(u"500"_s);
    QCOMPARE(itemsOf(ui->comboBox_DZ_S).size(), 26);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"800"_s);
    ui->comboBox_D->setCurrentText(u"3000"_s); // manual: W and S stay
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"500"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"800"_s);

    // "No davit" locks all the davit boxes, including the automatic choice.
    ui->checkBox_IF_noDZ->click();
    QVERIFY(!ui->checkBox_IF_autoDZ->isChecked());
    for (QWidget *w :
         QList<QWidget *>{ui->checkBox_IF_autoDZ, ui->comboBox_DZ_useT, ui->comboBox_DZ_W,
                          ui->comboBox_DZ_S, ui->comboBox_29, ui->comboBox_30})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));

    ui->checkBox_IF_noDZ->click(); // back to the automatic choice, never manual
    QVERIFY(ui->checkBox_IF_autoDZ->isChecked());
    QVERIFY(ui->checkBox_IF_autoDZ->isEnabled());
    QVERIFY(!ui->comboBox_DZ_W->isEnabled());
    // Returning to automatic applies the diameter set meanwhile: D 3000 gives W 1000 and S 2400,
    // replacing the manual 500 and 800.
    QCOMPARE(ui->comboBox_DZ_W->currentText(), u"1000"_s);
    QCOMPARE(ui->comboBox_DZ_S->currentText(), u"2400"_s);
    QVERIFY(!ui->comboBox_29->isEnabled()); // the unit boxes stay off
    QVERIFY(!ui->comboBox_30->isEnabled());
}

void TestConditionPage::davitRecordOfBoxes()
{
    // The record is looked up from what the boxes show. It has to be verified before use, because
    // a selection without a matching record leaves nothing to read from.
    const auto record = get_david_size(*ui);
    QVERIFY(record);
    QCOMPARE(record->No, u"HG/T21639-3"_s); // W 500, S 1000 at D 1200
    // The new diameter first moves the boxes to W 1000 and S 3000, and the second lookup then
    // finds a different record.
    ui->comboBox_D->setCurrentText(u"5000"_s);
    QCOMPARE(get_david_size(*ui)->No, u"HG/T21639-40"_s);
}

// Runs the check on the blank form, on a valid one and on one that only earns a prompt. Errors
// make the result false; prompts are printed but leave it true.
void TestConditionPage::checkReportOnBoard()
{
    ui->pushButton_check->click();
    const QString board = ui->plainTextEdit_messageboard->toPlainText();
    QVERIFY(!m_page->state().is_data_right);
    // The position must be above zero, because the time stamp comes before this heading. The text
    // in front of it is then matched as the stamp.
    const qsizetype header = board.indexOf(u"\nℹ️数据检查完成,结果如下：\n"_s);
    QVERIFY(header > 0);
    // The stamp in asctime layout: "Mon Dec  1 09:05:07 2026".
    QVERIFY(
        QRegularExpression(u"^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$"_s)
            .match(board.left(header))
            .hasMatch());
    QVERIFY(board.contains(u"    ❌1.【主要尺寸】精馏段塔板间距HT1中含有非数字(或空)\n"_s));
    QVERIFY(board.endsWith(
        u"\n    ⚠️提示：【主要接管】接管的公称直径均为默认值,请确认"_s));

    fillValidForm(*ui);
    ui->pushButton_check->click();
    QVERIFY(m_page->state().is_data_right);
    QVERIFY(ui->plainTextEdit_messageboard->toPlainText().endsWith(
        u"\nℹ️数据检查完成,结果如下：\n       ✅数据合理\n"_s));

    // The davit prompt when no standard davit fits.
    ui->comboBox_D->setCurrentText(u"700"_s);
    ui->lineEdit_Wd1->setText(u"100"_s); // lw follows the new diameter anyway
    ui->pushButton_check->click();
    QVERIFY(m_page->state().is_data_right);
    QVERIFY(ui->plainTextEdit_messageboard->toPlainText().endsWith(davitUnsuitablePrompt));
    // Once no davit is wanted, its fit no longer matters, so the prompt disappears and the plain
    // success line closes the report.
    ui->checkBox_IF_noDZ->click();
    ui->pushButton_check->click();
    QVERIFY(ui->plainTextEdit_messageboard->toPlainText().endsWith(u"✅数据合理\n"_s));
}

// A form whose rules fail where the layout's reading of it would fail too
// (a manhole list with no tray number in it, on a sheet chosen): the check
// reports the rules on the board, as for any other wrong form.
void TestConditionPage::checkReportsFormsTheLayoutCannotRead_data()
{
    QTest::addColumn<QString>("manholes");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("finding");
    const QString notNumbers = u"❌1.【主要尺寸】人孔/手孔分布中含有除','的非数字(或空)"_s;
    QTest::newRow("letters, A1") << u"a,b"_s << u"A1"_s << notNumbers;
    // "3.5,10" consists of numbers and so passes the first test of the list, but a tray number
    // must be whole. It therefore reaches a different finding from the letters.
    QTest::newRow("a fraction, A3")
        << u"3.5,10"_s << u"A3"_s << u"【主要尺寸】人孔/手孔分布的塔板序号只能为整数"_s;
    // The null string stands for a sheet box with nothing selected.
    QTest::newRow("letters, sheet open") << u"a,b"_s << QString() << notNumbers;
}

void TestConditionPage::checkReportsFormsTheLayoutCannotRead()
{
    QFETCH(QString, manholes);
    QFETCH(QString, sheet);
    QFETCH(QString, finding);
    fillValidForm(*ui);
    // The count matches the two entries in each list, so a mismatch in number cannot be what the
    // check reports.
    ui->spinBox_NR->setValue(2);
    ui->lineEdit_RK_FBU->setText(manholes);
    if (sheet.isEmpty())
        ui->comboBox_sheetsize->setCurrentIndex(-1);
    else
        ui->comboBox_sheetsize->setCurrentText(sheet);
    // Emptied so that the text read below can only come from this click.
    ui->plainTextEdit_messageboard->clear();
    ui->pushButton_check->click();
    const QString board = ui->plainTextEdit_messageboard->toPlainText();
    QVERIFY(!m_page->state().is_data_right);
    QVERIFY2(board.contains(u"数据检查完成,结果如下"_s), qPrintable(board));
    QVERIFY2(board.contains(finding), qPrintable(board));
}

// Each of the six tabs carries the mark of its own findings: right, error, or "changed" for a
// prompt without an error.
void TestConditionPage::checkMarksTabs()
{
    const QImage right = iconImage(QIcon(ResourcesManager::setup_right));
    const QImage err = iconImage(QIcon(ResourcesManager::setup_err));
    const QImage changed = iconImage(QIcon(ResourcesManager::setup_changed));
    QVERIFY(!right.isNull());
    // The three images must differ from each other, otherwise the comparisons of marks below would
    // pass whatever the tabs showed.
    QVERIFY(right != err && err != changed && right != changed);
    auto marks = [this] {
        QList<QImage> images;
        for (int i = 0; i < 6; ++i)
            images << iconImage(ui->tabWidget->tabIcon(i));
        return images;
    };

    ui->pushButton_check->click();
    // The untouched form has errors on four tabs. The second tab also earns the prompt about
    // default nozzles, but the error mark outweighs it.
    QCOMPARE(marks(), (QList<QImage>{err, err, err, right, err, right}));
    fillValidForm(*ui);
    ui->pushButton_check->click();
    QCOMPARE(marks(), (QList<QImage>(6, right)));
    // All five nozzles go back to the default DN 10. Their sizes are filled in by the handlers, so
    // this raises only the prompt and the second tab shows "changed".
    for (QComboBox *dn : {ui->comboBox_tubeN1_DN, ui->comboBox_tubeN2_DN, ui->comboBox_tubeN3_DN,
                          ui->comboBox_tubeN4_DN, ui->comboBox_tubeN5_DN})
        dn->setCurrentText(u"10"_s);
    // An HD of 100 breaks a rule of the first tab, so one report holds an error and a prompt on
    // separate tabs.
    ui->lineEdit_HD->setText(u"100"_s);
    ui->pushButton_check->click();
    QCOMPARE(marks(), (QList<QImage>{err, changed, right, right, right, right}));
    // Editing does not change the marks or the result until the next check.
    ui->lineEdit_HD->setText(u"1000"_s);
    QCOMPARE(marks().at(0), err);
    QVERIFY(!m_page->state().is_data_right);
}

// The check's layout may take a while on a tall column: the window is served
// meanwhile (a timer due fires before the answer is on the board), under a
// busy cursor that is gone once the answer is.
void TestConditionPage::checkServesTheWindowMeanwhile()
{
    fillValidForm(*ui);
    ui->plainTextEdit_messageboard->setPlainText(u"before"_s);
    bool served = false;
    bool busy = false;
    QString boardMeanwhile;
    // A timer with zero delay fires only when events are processed. No event loop runs in this
    // function, so it can fire before the checks below only if the click itself processes events.
    QTimer::singleShot(0, this, [&] {
        served = true;
        busy = QGuiApplication::overrideCursor()
               && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        boardMeanwhile = ui->plainTextEdit_messageboard->toPlainText();
    });
    ui->pushButton_check->click();
    QVERIFY(served);
    QVERIFY(busy);
    // The old text is still there while the check works: the board is written once the answer is
    // known and not emptied beforehand.
    QCOMPARE(boardMeanwhile, u"before"_s);
    // Override cursors are stacked in Qt, so a null pointer here shows that each one set during
    // the check has been removed again.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(m_page->state().is_data_right);
    QVERIFY(ui->plainTextEdit_messageboard->toPlainText().contains(u"数据检查完成"_s));
}

// The switch sets a state and does not count calls: after two calls with 2, a single 0 makes the
// page idle. Both 1 and 2 disable the six controls.
void TestConditionPage::busySwitchCountsNothing()
{
    const QList<QWidget *> controls = actionControls(*ui);
    set_control_ifdisabled(*ui, 2);
    QCOMPARE(enabledStates(controls), QList<bool>(6, false));
    // Inputs, help buttons and tabs stay usable while busy.
    for (QWidget *w :
         QList<QWidget *>{ui->lineEdit_HT_1, ui->pushButton_how_H, ui->pushButton_how_set_kfbb,
                          ui->tabWidget, ui->plainTextEdit_messageboard, ui->comboBox_D})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    set_control_ifdisabled(*ui, 2);
    set_control_ifdisabled(*ui, 0);
    QCOMPARE(enabledStates(controls), QList<bool>(6, true));
    set_control_ifdisabled(*ui, 1);
    QCOMPARE(enabledStates(controls), QList<bool>(6, false));
}

void TestConditionPage::checkButtonLeavesBusyStateAlone()
{
    set_control_ifdisabled(*ui, 2);
    // The handler is called directly because click() has no effect on a disabled button. The check
    // must not enable controls that another action has switched off.
    m_page->pushbutton_check_on_clicked();
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, false));
    set_control_ifdisabled(*ui, 0);
    ui->pushButton_check->click();
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, true));
}

// Drawing runs the data check first. On errors it stops before the save dialog and before the
// starter, so both counters stay at 0 and the page remains idle.
void TestConditionPage::drawWithWrongData()
{
    DialogRecorder recorder;
    m_page->hooks().dialogs.saveFile = recorder.dialog(*ui);
    int started = 0;
    m_page->hooks().start_cad_thread = [&started] {
        ++started;
        return false;
    };
    ui->pushButton_draw->click();
    QCOMPARE(recorder.calls, 0);
    QCOMPARE(started, 0);
    const QString board = ui->plainTextEdit_messageboard->toPlainText();
    QVERIFY(board.contains(u"\nℹ️数据检查完成,结果如下：\n    ❌1."_s));
    // The refusal is added below the full report under its own time stamp, so the user can still
    // read what has to be corrected. The dots are escaped because they are literal text.
    QVERIFY(QRegularExpression(
                u"⚠️提示：【主要接管】接管的公称直径均为默认值,请确认\n"
                "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n"
                "\\.\\.\\.\\.\\.\\.❌数据检查不通过，不可以绘制\\.\\.\\.\\.\\.\\.$"_s)
                .match(board)
                .hasMatch());
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, true));
}

void TestConditionPage::drawCancelledInSaveDialog()
{
    fillValidForm(*ui);
    DialogRecorder recorder; // answers "": cancelled
    m_page->hooks().dialogs.saveFile = recorder.dialog(*ui);
    int started = 0;
    m_page->hooks().start_cad_thread = [&started] {
        ++started;
        return false;
    };
    ui->pushButton_draw->click();

    QCOMPARE(recorder.calls, 1);
    QCOMPARE(recorder.caption, u"选择文件保存位置"_s);
    // The first dialog of a session starts in the user's documents folder,
    // or in the home folder where there is none: always an absolute path.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(recorder.fileName, QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath())
                                    .filePath(u"工艺条件图.dxf"_s));
    QCOMPARE(recorder.filter, u"图形文件 (*.dxf)"_s);
    // The dialog belongs to the window that really contains the page, not to the hidden window
    // from the form.
    QCOMPARE(recorder.parent, ui->centralwidget->window());
    // Busy while the dialog is open, idle again afterwards.
    QCOMPARE(recorder.controlsDuringDialog, QList<bool>(6, false));
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, true));
    QCOMPARE(started, 0);
    // A cancelled dialog leaves no path, and without a path no job is started.
    QCOMPARE(m_page->state().conditiondiagram_path, QString());

    // The dialog replaced the check report: only its own lines remain.
    const QString board = ui->plainTextEdit_messageboard->toPlainText();
    QVERIFY2(QRegularExpression(
                 u"^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}"
                 "\n\\.\\.\\.\\.\\.\\.ℹ️选择保存位置\\.\\.\\.\\.\\.\\.\n"
                 "\n\\.\\.\\.\\.\\.\\.ℹ️取消选择保存位置\\.\\.\\.\\.\\.\\.\n"
                 "\n\\.\\.\\.\\.\\.\\.ℹ️取消绘制\\.\\.\\.\\.\\.\\.$"_s)
                 .match(board)
                 .hasMatch(),
             qPrintable(board));
    QVERIFY(!board.contains(u"数据检查完成"_s));
}

// Inside the starter the page must already hold the path and be busy, since the job reads its
// target from the page state. The values are therefore captured there and compared after the
// click.
void TestConditionPage::drawWithPathChosen()
{
    fillValidForm(*ui);
    DialogRecorder recorder;
    recorder.answer = u"/tmp/out/工艺条件图.dxf"_s;
    m_page->hooks().dialogs.saveFile = recorder.dialog(*ui);
    QList<bool> controlsAtStart;
    QString pathAtStart;
    m_page->hooks().start_cad_thread = [&] {
        controlsAtStart = enabledStates(actionControls(*ui));
        pathAtStart = m_page->state().conditiondiagram_path;
        return false; // no job: the request ends here
    };
    ui->pushButton_draw->click();
    QCOMPARE(pathAtStart, recorder.answer);
    QCOMPARE(controlsAtStart, QList<bool>(6, false));
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, true));
    const QString board = ui->plainTextEdit_messageboard->toPlainText();
    QVERIFY(board.contains(
        u"\n......ℹ️选择保存位置......\n\n......✅选择完成......\n"_s));
    QVERIFY(
        board.endsWith(u"\n......✅数据检查通过，正在绘制工艺条件图（请勿进行其他操作）......"_s));
}

void TestConditionPage::startedJobKeepsPageBusy()
{
    fillValidForm(*ui);
    DialogRecorder recorder;
    recorder.answer = u"/tmp/out/工艺条件图.dxf"_s;
    m_page->hooks().dialogs.saveFile = recorder.dialog(*ui);
    // Returning true means that a job is running. The click then leaves the controls disabled;
    // false would have made the page idle again at once.
    m_page->hooks().start_cad_thread = [] { return true; };
    ui->pushButton_draw->click();
    // The job's end signal, not the click, makes the page idle again.
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, false));
}

void TestConditionPage::cancelForgetsEarlierPath()
{
    fillValidForm(*ui);
    DialogRecorder recorder;
    recorder.answer = u"/tmp/a.dxf"_s;
    m_page->hooks().dialogs.saveFile = recorder.dialog(*ui);
    ui->pushButton_draw->click();
    QCOMPARE(m_page->state().conditiondiagram_path, u"/tmp/a.dxf"_s);
    // The recorder now answers like a cancelled dialog. The empty answer replaces the stored path,
    // so a later step cannot write to the file chosen before.
    recorder.answer.clear();
    ui->pushButton_draw->click();
    QCOMPARE(m_page->state().conditiondiagram_path, QString());
    // The clean button leaves the path alone.
    recorder.answer = u"/tmp/b.dxf"_s;
    ui->pushButton_draw->click();
    ui->pushButton_clean_input->click();
    QCOMPARE(m_page->state().conditiondiagram_path, u"/tmp/b.dxf"_s);
}

void TestConditionPage::saveDialogSuffixAndFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("path");
    // The suffix is added only where it is missing, and upper or lower case does not matter. In
    // "塔A.v2" the part after the dot belongs to the name, so ".dxf" is appended and does not
    // replace it.
    QTest::newRow("typed without suffix") << u"/tmp/out/塔A"_s << u"/tmp/out/塔A.dxf"_s;
    QTest::newRow("suffix in capitals") << u"/tmp/out/塔A.DXF"_s << u"/tmp/out/塔A.DXF"_s;
    QTest::newRow("other suffix") << u"/tmp/out/塔A.v2"_s << u"/tmp/out/塔A.v2.dxf"_s;
}

void TestConditionPage::saveDialogSuffixAndFolder()
{
    QFETCH(QString, answer);
    QFETCH(QString, path);
    fillValidForm(*ui);
    DialogRecorder recorder;
    recorder.answer = answer;
    m_page->hooks().dialogs.saveFile = recorder.dialog(*ui);
    m_page->hooks().start_cad_thread = [] { return false; };
    ui->pushButton_draw->click();
    QCOMPARE(m_page->state().conditiondiagram_path, path);
    // Nothing was written there (no job ran): the next dialog starts where the
    // first did, also after a cancelled one, and never in a folder that may
    // not exist.
    const QString first = recorder.fileName;
    QVERIFY(QFileInfo(first).isAbsolute());
    // The suggested folder has to exist on disk. "/tmp/out" from the answers may not, so an
    // accepted answer alone must not become the next starting folder.
    QVERIFY(QFileInfo(QFileInfo(first).absolutePath()).isDir());
    recorder.answer.clear();
    ui->pushButton_draw->click();
    QCOMPARE(recorder.fileName, first);
    ui->pushButton_draw->click();
    QCOMPARE(recorder.fileName, first);
}

void TestConditionPage::drawSurvivesFailingStarter()
{
    fillValidForm(*ui);
    m_page->hooks().dialogs.saveFile = [](QWidget *, const QString &, const QString &,
                                          const QString &) { return u"/tmp/c.dxf"_s; };
    // The page has to catch the exception itself, as Qt does not support exceptions passing
    // through its signal delivery. The request then ends as if no job had started, with the
    // controls enabled again.
    m_page->hooks().start_cad_thread = []() -> bool { throw std::runtime_error("no template"); };
    ui->pushButton_draw->click();
    QCOMPARE(enabledStates(actionControls(*ui)), QList<bool>(6, true));
}

// Without a help hook, the button falls back to a message box saying that help is not available.
// With the hook installed, it passes a section and an anchor.
void TestConditionPage::helpButtons()
{
    QStringList shown;
    m_page->hooks().dialogs.message = [&shown](QWidget *parent, kolmira::ui::MessageIcon icon,
                                               const QString &title, const QString &text) {
        QVERIFY(parent);
        QCOMPARE(icon, kolmira::ui::MessageIcon::Information);
        shown << title << text;
    };
    ui->pushButton_how_H->click();
    QCOMPARE(shown, (QStringList{u"提示"_s, u"帮助功能不可用"_s}));
    QCOMPARE(ui->plainTextEdit_messageboard->toPlainText(), QString());

    QStringList asked;
    m_page->hooks().showHelp = [&asked](const QString &section, const QString &anchor) {
        asked << section << anchor;
    };
    ui->pushButton_how_set_kfbb->click();
    ui->pushButton_how_H->click();
    QCOMPARE(asked, (QStringList{u"3.2"_s, u"_1.4"_s, u"3.3"_s, u"_1"_s}));
    // The count is still the two strings of the first message, so the fallback did not run in
    // addition to the hook.
    QCOMPARE(shown.size(), 2);
}

// Clearing removes what the user typed and lets the handlers bring the computed fields into line.
// Selections such as D and the nozzle DN stay, which is why H1 still reads 325 and DN still 50.
void TestConditionPage::cleanInput()
{
    fillValidForm(*ui);
    ui->checkBox_IF_Thsame->setChecked(true);
    ui->pushButton_clean_input->click();
    for (QLineEdit *f :
         {ui->lineEdit_HT_1, ui->lineEdit_HT_2, ui->lineEdit_HD, ui->lineEdit_HB, ui->lineEdit_H2,
          ui->lineEdit_RK_FBU, ui->lineEdit_tubeN1_DO, ui->lineEdit_tubeN5_Th, ui->lineEdit_Wd1,
          ui->lineEdit_Wd2, ui->lineEdit_hw1, ui->lineEdit_h02, ui->lineEdit_cylinder_th,
          ui->lineEdit_skirt_th})
        QVERIFY2(f->text().isEmpty(), qPrintable(f->objectName()));
    // Derived fields follow their cleared inputs; head heights stay.
    QCOMPARE(ui->lineEdit_lw1->text(), QString());
    QCOMPARE(ui->lineEdit_H->text(), u"输入不完整"_s);
    QCOMPARE(ui->lineEdit_H1->text(), u"325"_s);
    QCOMPARE(ui->comboBox_tubeN1_DN->currentText(), u"50"_s);

    // Automatic manholes keep their list; the lw base clears the weir lengths.
    ui->checkBox_RKSK_NUMFBU->click();
    // With the weir lengths as the given values, clearing has to empty lw1, and the width computed
    // from it, 171.514 for 840, goes with it.
    ui->radioButton_base_lw->click();
    ui->lineEdit_lw1->setText(u"840"_s);
    ui->pushButton_clean_input->click();
    QCOMPARE(ui->lineEdit_RK_FBU->text(), u"3,10,17"_s);
    QCOMPARE(ui->lineEdit_lw1->text(), QString());
    QCOMPARE(ui->lineEdit_Wd1->text(), QString());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT defined in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestConditionPage)
#include "tst_conditionpage.moc"
