// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram drawing on the CAD engine, without the page: scale
// choice, heights walk, title-block texts, the saved drawing and the ways a
// drawing fails; in a class of their own, the saved drawings as the
// independent reader (ezdxf) reads them.
#include "jobtestsupport.h"

#include "condition/check/checkrules.h"
#include "condition/check/flanges.h"
#include "condition/check/manholelist.h"
#include "condition/check/sheetscale.h"
#include "condition/check/totalheight.h"
#include "condition/drawing/drawingerror.h"
#include "condition/drawing/entities.h"
#include "condition/job/cadthread.h"
#include "condition/job/columnheights.h"
#include "condition/job/labelrules.h"
#include "condition/job/session.h"
#include "condition/job/steps.h"
#include "condition/page/conditionpage.h"
#include "condition/page/formreaders.h"

#include "common/log.h"

#include "cad/render.h"

#include "UI/main_draw_form.h"

#include "support/artifacts.h"
#include "support/conditionform.h"
#include "support/conditionsheet.h"
#include "support/dimensionheights.h"
#include "support/filebytes.h"
#include "support/generatedcolumns.h"
#include "support/readercases.h"
#include "support/resave.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>

using namespace kolmira::condition;
using namespace kolmira::condition::test;
using kolmira::test::dimensionHeightFindings;
using kolmira::test::ezdxfDimensionHeightProblems;
using kolmira::test::fileHash;
using kolmira::test::smallestSheetText;
using kolmira::test::writeFile;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

Q_DECLARE_METATYPE(kolmira::condition::ConditionDiagramParams)
// A change to a filled form, as a user makes it.
using FormChange = std::function<void(Ui::MAIN_DRAW &)>;
Q_DECLARE_METATYPE(FormChange)

namespace {

// The frame of a 12 325 mm column (shell 10 000, skirt 2000, head 325).
TitleBlockParams columnFrame(const QString &sheet, int SCfactor, const QStringList &manholes = {})
{
    return {.SCfactor = SCfactor,
            .sheet_size = sheet,
            .H_Cylinder = 10000,
            .Ha = 2000,
            .H1 = 325,
            .H_TOTAL = 12325,
            .N_RENKONG = manholes,
            .nozzles = {{{57, 3.5, 50}, {89, 4, 80}, {76, 4, 65}, {219, 6, 200}, {168, 6, 150}}},
            .D = 1200};
}

// A short column for walking the trays: ten trays, spacings that tell the
// kinds apart.
ConditionDiagramParams tenTrays(int N_FEED, const QStringList &manholes)
{
    ConditionDiagramParams p;
    p.D = 1200;
    p.HT1 = 400;
    p.HT2 = 450;
    p.HF = 700;
    p.HR = 800;
    p.HD = 1000;
    p.HW = 1500;
    p.Ha = 2000;
    p.H1 = 325;
    p.NP = 10;
    p.N_FEED = N_FEED;
    p.N_RENKONG = manholes;
    p.SR = int(manholes.size());
    return p;
}

// The shell height as the closed formula counts it (2 <= N_FEED <= NP).
double formulaHeight(const ConditionDiagramParams &p)
{
    const ColumnHeights h = columnHeights(p);
    const int N1 = p.N_FEED - 1;
    const int N2 = p.NP - N1;
    const int SR1 = h.SR1;
    const int SR2 = p.SR - SR1;
    if (h.N_RENKONG_int.contains(p.N_FEED))
        return (N1 - 1 - SR1) * p.HT1 + (N2 - SR2) * p.HT2 + p.HF + (p.SR - 1) * p.HR + p.HD + p.HW;
    return (N1 - 1 - SR1) * p.HT1 + (N2 - SR2 - 1) * p.HT2 + p.HF + p.SR * p.HR + p.HD + p.HW;
}

bool isPlaceholder(const QString &text)
{
    static const QRegularExpression field(u"第[一二三四五六七八九十]+个"_s);
    return field.match(text).hasMatch();
}

QStringList numbers(int from, int to, const QString &prefix = QString())
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << prefix + QString::number(i);
    return list;
}

// The rows of the saved drawings, shared by both classes.
void addSavedDrawingRows()
{
    QTest::addColumn<ConditionDiagramParams>("params");
    QTest::addColumn<int>("SCfactor");

    const ConditionDiagramParams typical = typicalColumn();
    QTest::newRow("A2, everything") << typical << 35;
    ConditionDiagramParams a1 = typical;
    a1.sheet_size = u"A1"_s;
    QTest::newRow("A1") << a1 << 25;
    ConditionDiagramParams a3 = typical;
    a3.sheet_size = u"A3"_s;
    QTest::newRow("A3") << a3 << 45;
    ConditionDiagramParams plain = typical;
    plain.checkBox_IF_noDZ_isChecked = true;
    plain.bhsj = WallThicknesses::none();
    plain.tbcc = TraySketchSizes{};
    QTest::newRow("no davit, no walls, tray symbols") << plain << 35;
    ConditionDiagramParams recessed = typical;
    recessed.tbcc.syplx = u"凹形"_s;
    recessed.N_RENKONG = {u"2"_s, u"9"_s, u"20"_s};
    recessed.N_FEED = 2;
    QTest::newRow("recessed pans, feed 2") << recessed << 35;
    ConditionDiagramParams feedTop = typical;
    feedTop.N_FEED = 1;
    feedTop.N_RENKONG = {u"5"_s, u"12"_s, u"18"_s};
    QTest::newRow("feed on tray 1") << feedTop << 35;
    // 120 trays on A1 take 1:100, where their numbers find no free place:
    // a failure ("crowded" below).
    ConditionDiagramParams shortColumn = typical;
    shortColumn.NP = 5;
    shortColumn.N_FEED = 3;
    shortColumn.SR = 1;
    shortColumn.N_RENKONG = {u"3"_s};
    shortColumn.sheet_size = u"A1"_s;
    QTest::newRow("5 trays on A1, too short for every factor") << shortColumn << 20;
    // A deep head puts the call-outs of N4 far above the column: their
    // numbers find room inside the frame at the factor that the height
    // gives.
    const std::pair<QString, int> wideSheets[] = {{u"A1"_s, 30}, {u"A2"_s, 40}, {u"A3"_s, 60}};
    for (const auto &[sheet, factor] : wideSheets) {
        ConditionDiagramParams wide = typical;
        wide.D = 5000;
        // The bottom outlet bends 1.5 R below the lower head: a wide column
        // needs a skirt tall enough to hold it.
        wide.Ha = 4500;
        wide.H1 = 1290;
        wide.h1 = 40;
        wide.sheet_size = sheet;
        wide.checkBox_IF_noDZ_isChecked = true;
        wide.tbcc = TraySketchSizes{};
        QTest::newRow(qPrintable(u"D 5000 on "_s + sheet)) << wide << factor;
    }
    // As tall as A2 holds at 1:100 (ratio 0.797), with a 2500 mm head: the
    // call-outs 3 H1 above it stand inside the frame, and so does the rest.
    ConditionDiagramParams deep = typical;
    deep.sheet_size = u"A2"_s;
    deep.D = 5000;
    deep.H1 = 2500;
    deep.h1 = 40;
    deep.Ha = 4500;
    deep.NP = 80;
    deep.N_FEED = 40;
    deep.SR = 5;
    deep.N_RENKONG = {u"10"_s, u"20"_s, u"40"_s, u"60"_s, u"70"_s};
    QTest::newRow("D 5000, a 2500 mm head, on A2 at 1:100") << deep << 100;
}

} // namespace

class TestJobDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void scaleChoice_data();
    void scaleChoice();
    void chainSpareRowsGiveWay_data();
    void chainSpareRowsGiveWay();
    void crowdedLabelsTakeSmallerScale_data();
    void crowdedLabelsTakeSmallerScale();
    void openSheetTakesLargerSheet();
    void labelsBesideTables_data();
    void labelsBesideTables();
    void chainRetriedInPlaceOfSeveral_data();
    void chainRetriedInPlaceOfSeveral();
    void bestRoundLookedAtWhereLastRunsOut_data();
    void bestRoundLookedAtWhereLastRunsOut();
    void chainTextHeldByOneLabel_data();
    void chainTextHeldByOneLabel();
    void closeTraysOnSmallSheet_data();
    void closeTraysOnSmallSheet();
    void calloutPairUncrossed_data();
    void calloutPairUncrossed();
    void tagClearOfCalloutArrows();
    void nozzleTagsOutsideTheColumn_data();
    void nozzleTagsOutsideTheColumn();
    void trayNumbersLeftToTheirAttempt_data();
    void trayNumbersLeftToTheirAttempt();
    void largestSheetSearchedLonger_data();
    void largestSheetSearchedLonger();
    void tallColumnSentWhereItIsDrawn_data();
    void tallColumnSentWhereItIsDrawn();
    void fewTrayNumbersBesideDavit_data();
    void fewTrayNumbersBesideDavit();
    void chainRowsAtSmallestScale_data();
    void chainRowsAtSmallestScale();
    void chainRowsBeforeSmallerScale_data();
    void chainRowsBeforeSmallerScale();
    void chainRowsAtOnceBeforeSmallerScale_data();
    void chainRowsAtOnceBeforeSmallerScale();
    void chainTextsPlacedWithNeighbours_data();
    void chainTextsPlacedWithNeighbours();
    void lastLookAtOnce_data();
    void lastLookAtOnce();
    void crowdedLeadersUncrossed_data();
    void crowdedLeadersUncrossed();
    void crowdedSheetsKeepRule_data();
    void crowdedSheetsKeepRule();
    void tiesClearOfTrayLeaders();
    void davitTextsOffDavitLines_data();
    void davitTextsOffDavitLines();
    void labelsBesideDavitUncrossed_data();
    void labelsBesideDavitUncrossed();
    void numbersAcrossDavitDimensions_data();
    void numbersAcrossDavitDimensions();
    void numberAcrossDavitFewestLines_data();
    void numberAcrossDavitFewestLines();
    void sizesNearerTheirOwnCircles_data();
    void sizesNearerTheirOwnCircles();
    void sizesOffOtherDimensionLines_data();
    void sizesOffOtherDimensionLines();
    void labelsPlacedAgainOffDimensionLines_data();
    void labelsPlacedAgainOffDimensionLines();
    void tagsNearerTheirOwnParts_data();
    void tagsNearerTheirOwnParts();
    void calloutPairsHangTogether_data();
    void calloutPairsHangTogether();
    void chainInsideOverallHeight_data();
    void chainInsideOverallHeight();
    void overallHeightAlongItsLine_data();
    void overallHeightAlongItsLine();
    void overallHeightAmongManyCrowded_data();
    void overallHeightAmongManyCrowded();
    void crowdedShiftedAlongAPath_data();
    void crowdedShiftedAlongAPath();
    void crowdedShiftedInTheRounds_data();
    void crowdedShiftedInTheRounds();
    void manholeSizeBeforeChainRepairs_data();
    void manholeSizeBeforeChainRepairs();
    void lastLookAsLongAsTheRounds_data();
    void lastLookAsLongAsTheRounds();
    void chainLeadersLeaveTheLine_data();
    void chainLeadersLeaveTheLine();
    void calloutStep();

    void trayWalk_data();
    void trayWalk();
    void trayWalkMatchesFormula();
    void topFeed_data();
    void topFeed();
    void pageHeightMatchesDrawing_data();
    void pageHeightMatchesDrawing();
    void manholeNumbers();

    void titleBlockFieldTexts_data();
    void titleBlockFieldTexts();
    void titleBlockOnSheet_data();
    void titleBlockOnSheet();
    void titleBlockFieldMissing();
    void finalScaling();

    void savedDrawing_data() { addSavedDrawingRows(); }
    void savedDrawing();
    void crowdedAutomaticManholes_data();
    void crowdedAutomaticManholes();
    void resavedAsWritten_data();
    void resavedAsWritten();

    void failures_data();
    void failures();
    void failureLogged();
    void threadSignals_data();
    void threadSignals();
};

void TestJobDrawing::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate()), qPrintable(u"template missing: "_s + runTemplate()));
}

void TestJobDrawing::scaleChoice_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("H_TOTAL");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QString>("problemNames");

    // Ratios 1.218, 0.974, 0.812 miss; 35 gives 0.696.
    QTest::newRow("A1 20000") << u"A1"_s << 20000.0 << 35 << QString();
    QTest::newRow("A1 8210 exactly 0.5") << u"A1"_s << 8210.0 << 20 << QString();
    QTest::newRow("A2 30000") << u"A2"_s << 30000.0 << 70 << QString();
    QTest::newRow("A3 15000") << u"A3"_s << 15000.0 << 50 << QString();
    QTest::newRow("A1 65680 exactly 0.8 at 100") << u"A1"_s << 65680.0 << 100 << QString();
    // Too short for every factor: the largest drawing, not the smallest.
    QTest::newRow("A1 8209 too short") << u"A1"_s << 8209.0 << 20 << QString();
    QTest::newRow("A3 1000 too short") << u"A3"_s << 1000.0 << 20 << QString();
    // Too tall: refused, naming a sheet that holds it.
    QTest::newRow("A3 40000 too tall") << u"A3"_s << 40000.0 << 0 << u"A2"_s;
    QTest::newRow("A3 50000 needs A1") << u"A3"_s << 50000.0 << 0 << u"A1"_s;
    QTest::newRow("A2 50000 needs A1") << u"A2"_s << 50000.0 << 0 << u"A1"_s;
    QTest::newRow("A1 70000 nothing holds it") << u"A1"_s << 70000.0 << 0 << u"都放不下"_s;
    QTest::newRow("A4 unknown sheet") << u"A4"_s << 15000.0 << 0 << u"A4"_s;
    QTest::newRow("nan height") << u"A2"_s << std::nan("") << 0 << u"塔总高"_s;
    QTest::newRow("negative height") << u"A2"_s << -5.0 << 0 << u"塔总高"_s;
    QTest::newRow("infinite height")
        << u"A2"_s << std::numeric_limits<double>::infinity() << 0 << u"塔总高过大"_s;
    QTest::newRow("negative infinite height")
        << u"A2"_s << -std::numeric_limits<double>::infinity() << 0 << u"不是正数"_s;
}

void TestJobDrawing::scaleChoice()
{
    QFETCH(QString, sheet);
    QFETCH(double, H_TOTAL);
    QFETCH(int, factor);
    QFETCH(QString, problemNames);

    const ScaleChoice choice = choose_scfactor(sheet, H_TOTAL);
    QCOMPARE(choice.factor, factor);
    QVERIFY2(!choice.problem.contains(u"inf"_s) && !choice.problem.contains(u"nan"_s),
             qPrintable(choice.problem));
    QCOMPARE(choice.ok(), factor != 0);
    if (factor == 0) {
        QVERIFY2(choice.problem.contains(problemNames), qPrintable(choice.problem));
    } else {
        QVERIFY(choice.problem.isEmpty());
        QCOMPARE(dimensionStyleName(factor), u"jl1-"_s + QString::number(factor));
    }
}

void TestJobDrawing::chainSpareRowsGiveWay_data()
{
    QTest::addColumn<int>("index"); // of the generated columns, on A3
    QTest::addColumn<int>("SCfactor");
    // Wide columns with a manhole every few trays: the two rows the chain
    // is given beyond its fourth take the call-outs past the frame at 1:90.
    // Without them the chain's texts find their places at that scale.
    QTest::newRow("D3400, 54 trays") << 39 << 90;
    QTest::newRow("D4000, 60 trays") << 297 << 90;
    QTest::newRow("D3900, 61 trays") << 98 << 90;
}

void TestJobDrawing::chainSpareRowsGiveWay()
{
    QFETCH(int, index);
    QFETCH(int, SCfactor);
    const ConditionDiagramParams p
        = kolmira::test::onSheet(kolmira::test::generatedColumn(index), u"A3"_s).params;
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.sheetRefusal.isEmpty() && layout.failure.isEmpty(),
             qPrintable(layout.sheetRefusal + layout.failure));
    QCOMPARE(layout.sheet, u"A3"_s);
    QCOMPARE(layout.SCfactor, SCfactor);
}

void TestJobDrawing::crowdedLabelsTakeSmallerScale_data()
{
    QTest::addColumn<int>("D");
    QTest::addColumn<int>("trays");
    QTest::addColumn<int>("HT");
    QTest::addColumn<int>("NF");
    QTest::addColumn<bool>("noDavit");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("SCfactor"); // drawn at, or 0: refused
    QTest::addColumn<QString>("refusal");
    // Wide columns with the page's automatic manholes (22 and 21) on A1,
    // drawn at 1:90, the largest scale their height allows: each manhole's
    // size stands beside its circle in its own space, its tray's number
    // beside the shell. The second, whose first pass takes more than an
    // eighth of the search's budget, has every second round after the first
    // place again only the labels round those crowded.
    QTest::newRow("D3000, 155 trays at 250, A1")
        << 3000 << 155 << 250 << 86 << false << u"A1"_s << 90 << QString();
    QTest::newRow("D4000, 150 trays at 250, no davit, A1")
        << 4000 << 150 << 250 << 130 << true << u"A1"_s << 90 << QString();
    QTest::newRow("D3600, 159 trays at 250, A1")
        << 3600 << 159 << 250 << 107 << false << u"A1"_s << 90 << QString();
    QTest::newRow("D3200, 149 trays at 250, A1")
        << 3200 << 149 << 250 << 149 << false << u"A1"_s << 90 << QString();
    QTest::newRow("D3200, 63 trays at 200, A3")
        << 3200 << 63 << 200 << 1 << false << u"A3"_s << 80 << QString();
    // 2.8 mm from tray to tray at 1:90: tray 95's number found no place
    // there while a tag stood tied from beyond the chain's line, its leader
    // over 20 mm long; with that place kept for a tag that has no other,
    // every label stands at 1:90 (before, at 1:100).
    QTest::newRow("D1600, 158 trays at 250, NF 8, A1")
        << 1600 << 158 << 250 << 8 << false << u"A1"_s << 90 << QString();
    // 4.2 mm from tray to tray at 1:60: tray 2's number stands among the
    // labels round the bottom head (it once found no place there).
    QTest::newRow("D2600, 32 trays at 250, A3")
        << 2600 << 32 << 250 << 3 << false << u"A3"_s << 60 << QString();
    // At 1:70 tray 2's number finds no place; at 1:80 the chain's spare rows
    // take the drawing past the frame, and without them every label stands,
    // the top outlet's call-out above the frame's notes, its leader past
    // their corner.
    QTest::newRow("D4000, 59 trays at 200, NF 53, A3")
        << 4000 << 59 << 200 << 53 << false << u"A3"_s << 80 << QString();
    // A wide, short column at 1:45, the shell leaving the chain's texts two
    // rows on its side: the overall height's line moved out for those longer
    // than their spans would take the call-outs beside it past the frame,
    // and stays where it is (moved, the sheet went to 1:50).
    QTest::newRow("D3000, 11 trays at 450, NF 9, A3")
        << 3000 << 11 << 450 << 9 << false << u"A3"_s << 45 << QString();
    // 1.7 mm from tray to tray at 1:90, a manhole every seven trays: the
    // chain's texts and the manholes' sizes stand at the scale its height
    // gives it (they once crowded it at 1:90 and 1:100).
    QTest::newRow("D2600, 154 trays at 150, NF 9, no davit, A2")
        << 2600 << 154 << 150 << 9 << true << u"A2"_s << 90 << QString();
}

// Labels crowded at a scale: the next smaller scale is tried before the
// sheet is refused.
void TestJobDrawing::crowdedLabelsTakeSmallerScale()
{
    QFETCH(int, D);
    QFETCH(int, trays);
    QFETCH(int, HT);
    QFETCH(int, NF);
    QFETCH(bool, noDavit);
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    QFETCH(QString, refusal);
    ConditionPage page;
    QVERIFY(page.isReady());
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    kolmira::test::fillCrowdedAutomaticColumn(ui);
    ui.comboBox_D->setCurrentText(QString::number(D));
    ui.lineEdit_HT_1->setText(QString::number(HT));
    ui.lineEdit_HT_2->setText(QString::number(HT));
    ui.lineEdit_H2->setText(u"3500"_s);
    ui.spinBox_NP->setValue(trays);
    ui.spinBox_NF->setValue(NF);
    if (ui.checkBox_IF_noDZ->isChecked() != noDavit)
        ui.checkBox_IF_noDZ->click();
    ui.comboBox_sheetsize->setCurrentText(sheet);
    const CheckOutcome rules = evaluateCheck(readFormValues(ui));
    QVERIFY2(rules.dataRight, qPrintable(rules.findings.join(u'\n')));
    const ConditionDiagramParams p = readConditionParams(ui);
    QCOMPARE(p.sheet_size, sheet);
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.failure.isEmpty(), qPrintable(layout.failure));
    if (SCfactor == 0) {
        QVERIFY2(layout.sheetRefusal.startsWith(u"【绘图设置】"_s + refusal),
                 qPrintable(layout.sheetRefusal));
        QVERIFY2(layout.sheetRefusal.endsWith(sheet == u"A1"_s ? u"可选的图纸都放不下"_s
                                                               : u"请改用A1图纸"_s),
                 qPrintable(layout.sheetRefusal));
        return;
    }
    QVERIFY2(layout.sheetRefusal.isEmpty(), qPrintable(layout.sheetRefusal));
    QCOMPARE(layout.sheet, sheet);
    QCOMPARE(layout.SCfactor, SCfactor);
}

// With the sheet left open, a smaller sheet whose labels crowd at the scale
// its height gives it is left for the next larger one, which takes the
// column at its own scale: no smaller scale is tried there first. D2000
// with 80 trays at 150 and a manhole every three trays crowds A3 at 1:100;
// A2 draws it at 1:70.
void TestJobDrawing::openSheetTakesLargerSheet()
{
    ConditionPage page;
    QVERIFY(page.isReady());
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    ui.comboBox_D->setCurrentText(u"2000"_s);
    ui.lineEdit_HT_1->setText(u"150"_s);
    ui.lineEdit_HT_2->setText(u"150"_s);
    ui.spinBox_NP->setValue(80);
    ui.spinBox_NF->setValue(29);
    ui.lineEdit_H2->setText(u"3500"_s);
    if (ui.checkBox_RKSK_NUMFBU->isChecked())
        ui.checkBox_RKSK_NUMFBU->click();
    ui.spinBox_NR->setValue(27);
    ui.lineEdit_RK_FBU->setText(
        u"2,5,8,11,14,17,20,23,26,29,32,35,38,41,44,47,50,53,56,59,62,65,68,71,74,77,80"_s);
    if (!ui.checkBox_IF_noDZ->isChecked())
        ui.checkBox_IF_noDZ->click();
    ui.comboBox_sheetsize->setCurrentIndex(-1);
    const CheckOutcome rules = evaluateCheck(readFormValues(ui));
    QVERIFY2(rules.dataRight, qPrintable(rules.findings.join(u'\n')));
    const ConditionDiagramParams p = readConditionParams(ui);
    QVERIFY(p.sheet_size.isEmpty());
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.sheetRefusal.isEmpty() && layout.failure.isEmpty(),
             qPrintable(layout.sheetRefusal + layout.failure));
    QCOMPARE(layout.sheet, u"A2"_s);
    QCOMPARE(layout.SCfactor, 70);
    QVERIFY2(layout.work.attempts <= 2, qPrintable(QString::number(layout.work.attempts)));
}

// A call-out or a dimension whose box reaches onto the frame's tables while
// its lines and texts stay off them lies inside the drawing area: a
// call-out's leader past the tables' corner to a number above them. Their
// lines get no more slack than the outline's.
void TestJobDrawing::labelsBesideTables_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("onto"); // a dimension's: its extension lines onto the tables, mm
    QTest::addColumn<bool>("inside");

    // The tables: x 100..200, y 0..100 (a dimension's: up to where its
    // extension lines reach, and onto); the inner border 0..200 by 0..200.
    QTest::newRow("call-out over the tables' corner")
        << u"callout"_s << QPointF(10, 90) << QPointF(110, 150) << 0.0 << true;
    QTest::newRow("call-out across the tables")
        << u"callout"_s << QPointF(10, 10) << QPointF(150, 120) << 0.0 << false;
    QTest::newRow("call-out's number on the tables")
        << u"callout"_s << QPointF(10, 150) << QPointF(110, 101) << 0.0 << false;
    QTest::newRow("line over the tables' corner, by its box")
        << u"line"_s << QPointF(10, 90) << QPointF(110, 150) << 0.0 << false;
    // A horizontal dimension above the tables, its extension lines down to
    // beyond its line.
    QTest::newRow("extension lines short of the tables")
        << u"dimension"_s << QPointF(110, 150) << QPointF(140, 110) << -0.1 << true;
    QTest::newRow("extension lines 0.4 mm onto the tables")
        << u"dimension"_s << QPointF(110, 150) << QPointF(140, 110) << 0.4 << false;
}

void TestJobDrawing::labelsBesideTables()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(double, onto);
    QFETCH(bool, inside);

    cad::Document doc;
    cad::Block &ms = doc.modelSpace();
    const cad::Point3 a{from.x(), from.y(), 0}, b{to.x(), to.y(), 0};
    cad::Entity *label = nullptr;
    double tablesTop = 100;
    if (kind == u"callout"_s) {
        cad::MLeader *m = ms.addMLeader(a, b);
        m->setTextString(u"9"_s);
        m->setTextHeight(3.5);
        label = m;
    } else if (kind == u"line"_s) {
        label = ms.addLine(a, b);
    } else {
        // Measured from a along x to b's x, its line at b's y.
        cad::Dimension *d = ms.addDimRotated(a, {b.x, a.y, 0}, b, 0);
        const cad::DimensionGeometry g = d->geometry();
        QVERIFY(g.hasExtension1 && g.ext1End.y < b.y);
        tablesTop = g.ext1End.y + onto;
        label = d;
    }
    const SheetAreas areas{cad::Extents({0, 0, 0}, {200, 200, 0}),
                           cad::Extents({100, 0, 0}, {200, tablesTop, 0})};
    QCOMPARE(entityInsideDrawingArea(*label, areas), inside);
}

// A column at HT 150 on the sheet, as the user fills the form: its
// manholes typed, or none for the page's own; no sheet, the choice left
// open.
static ConditionDiagramParams columnAt150(const QString &D, int NP, int NF, bool noDavit,
                                          const QString &manholes, const QString &sheet,
                                          const QString &HT2 = u"150"_s,
                                          const QString &HT1 = u"150"_s)
{
    ConditionPage page;
    if (!page.isReady())
        return {};
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    ui.comboBox_D->setCurrentText(D);
    ui.lineEdit_HT_1->setText(HT1);
    ui.lineEdit_HT_2->setText(HT2);
    ui.lineEdit_H2->setText(u"3500"_s);
    ui.spinBox_NP->setValue(NP);
    ui.spinBox_NF->setValue(NF);
    // As the user clicks them: the page puts the manholes in.
    if (ui.checkBox_RKSK_NUMFBU->isChecked() != manholes.isEmpty())
        ui.checkBox_RKSK_NUMFBU->click();
    if (!manholes.isEmpty()) {
        ui.spinBox_NR->setValue(int(manholes.count(u',')) + 1);
        ui.lineEdit_RK_FBU->setText(manholes);
    }
    if (ui.checkBox_IF_noDZ->isChecked() != noDavit)
        ui.checkBox_IF_noDZ->click();
    if (sheet.isEmpty())
        ui.comboBox_sheetsize->setCurrentIndex(-1);
    else
        ui.comboBox_sheetsize->setCurrentText(sheet);
    return readConditionParams(ui);
}

// The columns of a form at HT 150 (columnAt150), and the form of the row.
static QString manholesEvery(int step, int trays)
{
    return kolmira::test::manholeTraysEvery(step, trays, 30).join(u',');
}

static void addColumnsAt150()
{
    QTest::addColumn<QString>("D");
    QTest::addColumn<int>("NP");
    QTest::addColumn<int>("NF");
    QTest::addColumn<bool>("noDavit");
    QTest::addColumn<QString>("manholes"); // typed, or none: the page's
    QTest::addColumn<QString>("sheet");
}

static ConditionDiagramParams rowsColumnAt150(const QString &HT2 = u"150"_s,
                                              const QString &HT1 = u"150"_s)
{
    QFETCH(QString, D);
    QFETCH(int, NP);
    QFETCH(int, NF);
    QFETCH(bool, noDavit);
    QFETCH(QString, manholes);
    QFETCH(QString, sheet);
    return columnAt150(D, NP, NF, noDavit, manholes, sheet, HT2, HT1);
}

// The columns of a form at HT 150 (addColumnsAt150), the scale its sheet
// draws it at and the most layouts that take (drawnOnSheetAtScale).
static void addColumnsDrawnAtScale()
{
    addColumnsAt150();
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<int>("attempts");
}

// The row's column laid out on its sheet (its trays at HT): drawn there at
// SCfactor, in at most attempts layouts; the layout in laidOut where given.
static void drawnOnSheetAtScale(const QString &HT = u"150"_s, SheetLayout *laidOut = nullptr)
{
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    QFETCH(int, attempts);

    const ConditionDiagramParams p = rowsColumnAt150(HT, HT);
    QCOMPARE(p.sheet_size, sheet);
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.drawable(), qPrintable(layout.sheetRefusal + layout.failure));
    QCOMPARE(layout.sheet, sheet);
    QCOMPARE(layout.SCfactor, SCfactor);
    QVERIFY2(layout.work.attempts <= attempts, qPrintable(QString::number(layout.work.attempts)));
    // Its attempts in turn, each with its tests, the last the one drawn.
    const QList<AttemptWork> &each = layout.work.each;
    QCOMPARE(each.size(), qsizetype(layout.work.attempts));
    QCOMPARE(each.last().outcome, u"drawn"_s);
    QCOMPARE(each.last().sheet, sheet);
    QCOMPARE(each.last().SCfactor, SCfactor);
    QVERIFY(each.last().crowded.isEmpty());
    long long tests = 0;
    for (const AttemptWork &a : each) {
        QVERIFY(!a.outcome.isEmpty());
        tests += a.tests;
    }
    QCOMPARE(tests, layout.work.tests);
    if (laidOut)
        *laidOut = layout;
}

// A chain text crowded at 1:100 where one label alone holds its places (a
// tag tied out beyond the chain's line level with its manhole's span): that
// label moved on down its whole list, the sheet is drawn. Each at HT 150 was
// refused after four or five layouts, but D4000, drawn in four (with the
// tray numbers kept to one side and four rows more, its overall height's
// text then beyond the places round its line's middle); D1900 now takes
// two layouts without it. Those at HT 160 are refused without it, after
// four layouts at 1:100.
void TestJobDrawing::chainTextHeldByOneLabel_data()
{
    addColumnsDrawnAtScale();
    QTest::addColumn<QString>("HT");

    QTest::newRow("D1900, 76 trays, NF 59, A3")
        << u"1900"_s << 76 << 59 << false << manholesEvery(3, 76) << u"A3"_s << 100 << 1
        << u"150"_s;
    QTest::newRow("D2000, 74 trays, NF 59, A3")
        << u"2000"_s << 74 << 59 << false << manholesEvery(3, 74) << u"A3"_s << 100 << 1
        << u"150"_s;
    QTest::newRow("D2000, 74 trays, NF 40, A3")
        << u"2000"_s << 74 << 40 << false << manholesEvery(3, 74) << u"A3"_s << 100 << 1
        << u"150"_s;
    QTest::newRow("D3400, 72 trays, NF 20, no davit, A3")
        << u"3400"_s << 72 << 20 << true << manholesEvery(3, 72) << u"A3"_s << 100 << 3 << u"150"_s;
    QTest::newRow("D3300, 74 trays, NF 20, A3")
        << u"3300"_s << 74 << 20 << false << manholesEvery(3, 74) << u"A3"_s << 100 << 3
        << u"150"_s;
    QTest::newRow("D4000, 76 trays, NF 24, no davit, A3")
        << u"4000"_s << 76 << 24 << true << manholesEvery(3, 76) << u"A3"_s << 100 << 3 << u"150"_s;
    QTest::newRow("D3100, 78 trays, NF 59, HT 160, A3")
        << u"3100"_s << 78 << 59 << false << manholesEvery(3, 78) << u"A3"_s << 100 << 2
        << u"160"_s;
    QTest::newRow("D3400, 76 trays, NF 59, HT 160, no davit, A3")
        << u"3400"_s << 76 << 59 << true << manholesEvery(3, 76) << u"A3"_s << 100 << 3 << u"160"_s;
}

void TestJobDrawing::chainTextHeldByOneLabel()
{
    QFETCH(QString, HT);
    drawnOnSheetAtScale(HT);
}

// The chain's texts crowded at 1:100, and no tray numbers (a manhole every
// third tray at HT 140 to 160): laid out once more in place of the layouts
// with more rows beyond the chain's line and the tray numbers kept to one
// side that would follow. With no manhole's size crowded, the chain's texts
// are placed before the tags. (With sizes crowded too, the sheet has at once
// as many rows as the texts' places run in, the tray numbers to one side,
// and a longer search; the columns that came to that, D2000 with 150 trays
// on A2 and D3400 with 72 on A3, now have their sizes shifted along a path
// and are drawn by their first layout, as no other column tried comes to it:
// crowdedShiftedAlongAPath.) Each took three to six layouts, the most of
// them the last with all the rows and the tray numbers to one side. Where
// the layout in place of the others leaves labels crowded, they follow as
// they would have (two rows more, in one layout more; D600 with 82 trays at
// 140 came to that, and now has its texts shifted along a path and is drawn
// by its first layout, as no column tried comes to it). Where no tag stands
// beyond the chain's line, the texts placed first would find the rows as
// they did, and the layouts follow at once: D3600 with 88 trays at 145 and
// a manhole every fourth tray is drawn by the second, with two rows more.
// (The columns here before are drawn by their first layout now:
// crowdedShiftedInTheRounds.)
void TestJobDrawing::chainRetriedInPlaceOfSeveral_data()
{
    addColumnsDrawnAtScale();
    QTest::addColumn<QString>("HT");
    // "chain first" or "no retry"
    QTest::addColumn<QString>("drawnBy");

    QTest::newRow("D1900, 82 trays, NF 10, HT 140, A3")
        << u"1900"_s << 82 << 10 << false << manholesEvery(3, 82) << u"A3"_s << 100 << 2 << u"140"_s
        << u"chain first"_s;
    QTest::newRow("D1900, 82 trays, NF 10, HT 140, no davit, A3")
        << u"1900"_s << 82 << 10 << true << manholesEvery(3, 82) << u"A3"_s << 100 << 2 << u"140"_s
        << u"chain first"_s;
    QTest::newRow("D1200, 152 trays, NF 59, HT 140, A2")
        << u"1200"_s << 152 << 59 << false << manholesEvery(3, 152) << u"A2"_s << 100 << 2
        << u"140"_s << u"chain first"_s;
    // A manhole every fourth tray from the third.
    const QString everyFourth = u"3,7,11,15,19,23,27,31,35,39,43,47,51,55,59,63,67,71,75,79,83,87"_s;
    QTest::newRow("D3600, 88 trays, NF 8, HT 145, a manhole every fourth tray, A3")
        << u"3600"_s << 88 << 8 << false << everyFourth << u"A3"_s << 100 << 2 << u"145"_s
        << u"no retry"_s;
    QTest::newRow("D3600, 88 trays, NF 8, HT 145, a manhole every fourth tray, no davit, A3")
        << u"3600"_s << 88 << 8 << true << everyFourth << u"A3"_s << 100 << 2 << u"145"_s
        << u"no retry"_s;
}

void TestJobDrawing::chainRetriedInPlaceOfSeveral()
{
    QFETCH(QString, HT);
    QFETCH(QString, drawnBy);
    QFETCH(int, attempts);
    SheetLayout layout;
    drawnOnSheetAtScale(HT, &layout);
    if (QTest::currentTestFailed())
        return;
    const QList<AttemptWork> &each = layout.work.each;
    QCOMPARE(each.size(), qsizetype(attempts));
    QCOMPARE(each.first().outcome, u"crowded"_s);
    QCOMPARE(each.first().chainExtraRows, 0);
    QVERIFY(!each.first().oneSide && !each.first().chainFirst);
    const AttemptWork &retry = each[1];
    if (drawnBy == u"no retry") {
        QCOMPARE(retry.chainExtraRows, labels::chainSpareRows);
        QVERIFY(!retry.oneSide && !retry.chainFirst);
    } else {
        QCOMPARE(retry.chainExtraRows, 0);
        QVERIFY(!retry.oneSide && retry.chainFirst);
    }
}

// The search's last round running out of its budget halfway through its
// pass, the labels after that left without a place: the best round's
// crowded labels are still looked at once more, and placed. Each was laid
// out three times, the search of the first two ending with their best
// round's labels crowded as they stood (D1900: "160", "650" and "∅450").
void TestJobDrawing::bestRoundLookedAtWhereLastRunsOut_data()
{
    addColumnsDrawnAtScale();
    QTest::addColumn<QString>("HT");

    QTest::newRow("D3300, 80 trays, NF 59, no davit, A3")
        << u"3300"_s << 80 << 59 << true << manholesEvery(3, 80) << u"A3"_s << 100 << 1 << u"150"_s;
    QTest::newRow("D1900, 80 trays, NF 59, HT 160, A3")
        << u"1900"_s << 80 << 59 << false << manholesEvery(3, 80) << u"A3"_s << 100 << 1
        << u"160"_s;
}

void TestJobDrawing::bestRoundLookedAtWhereLastRunsOut()
{
    QFETCH(QString, HT);
    drawnOnSheetAtScale(HT);
}

// The chain's texts alone crowded at a scale a smaller one follows: the
// same scale again with more rows first, for twice as many texts as at the
// smallest scale, and no more rows where the rows given last left more
// crowded. A manhole every few trays at HT 150.
void TestJobDrawing::chainRowsBeforeSmallerScale_data()
{
    addColumnsDrawnAtScale();

    // 1:90 left eight chain texts crowded, two rows more placed them all
    // (1:100 left three or more with any rows, and the sheet was refused).
    QTest::newRow("eight chain texts at 1:90, A3")
        << u"2200"_s << 66 << 63 << false
        << u"2,5,8,11,14,17,20,23,26,29,32,35,38,41,44,47,50,53,56,59,62,65"_s << u"A3"_s << 90
        << 2;
    // One left crowded at 1:90, and one with two rows more: four rows more
    // placed it. Was refused, the rows stopped where they left as many
    // crowded (1:100 left thirteen).
    QTest::newRow("one chain text at 1:90, as crowded with two rows more, A2")
        << u"2000"_s << 122 << 65 << false << manholesEvery(3, 122) << u"A2"_s << 90 << 3;
}

// More chain texts crowded at the smallest scale than the rows given take
// one apiece, or as many after two rows more as before them: the rows run
// the chain's whole length, and the sheet is laid out again with them
// rather than refused. A manhole every third tray at HT 150. Each was
// refused for its chain texts ("150", "650") when the rows were given for
// at most four, and not again where two more left as many.
void TestJobDrawing::chainRowsAtSmallestScale_data()
{
    addColumnsDrawnAtScale();

    // Nine crowded at 1:100, placed with two rows more.
    QTest::newRow("nine chain texts, A3")
        << u"3000"_s << 76 << 20 << false << manholesEvery(3, 76) << u"A3"_s << 100 << 2;
    // Nine crowded, then one with two rows more and one with four, placed
    // with the tray numbers kept to one side.
    QTest::newRow("nine chain texts, then to one side, A3")
        << u"3100"_s << 74 << 20 << true << manholesEvery(3, 74) << u"A3"_s << 100 << 4;
    // One crowded, with two rows more and with four, placed with the tray
    // numbers kept to one side.
    QTest::newRow("one chain text, as crowded with more rows, A3")
        << u"3600"_s << 74 << 20 << false << manholesEvery(3, 74) << u"A3"_s << 100 << 4;
    // Each was refused after one layout that left nine labels crowded, the
    // overall height's text or a manhole's size among the chain's.
    QTest::newRow("with the overall height's text, A3")
        << u"1400"_s << 80 << 20 << false << manholesEvery(3, 80) << u"A3"_s << 100 << 2;
    QTest::newRow("with a manhole's size, A3")
        << u"2900"_s << 78 << 20 << false << manholesEvery(3, 78) << u"A3"_s << 100 << 2;
    // Each was refused where a layout left chain texts and manholes' sizes
    // crowded, more than the tray numbers are kept to one side for.
    QTest::newRow("with manholes' sizes, more than to one side, A2")
        << u"1900"_s << 146 << 59 << false << manholesEvery(3, 146) << u"A2"_s << 100 << 2;
    QTest::newRow("with manholes' sizes, more than to one side, no davit, A2")
        << u"1900"_s << 146 << 59 << true << manholesEvery(3, 146) << u"A2"_s << 100 << 2;
}

void TestJobDrawing::chainRowsAtSmallestScale()
{
    drawnOnSheetAtScale();
}

// Chain texts crowded where the rows beyond the chain's line are full
// (each longer than its span, a manhole every third tray at 150), placed
// again with their neighbours along the chain: the sheet is drawn, in
// fewer layouts. Each was refused, or drawn only after more layouts and at
// a smaller scale, when a crowded text was placed again alone.
void TestJobDrawing::chainTextsPlacedWithNeighbours_data()
{
    addColumnsDrawnAtScale();

    // Refused after two layouts ("150" crowded eleven times).
    QTest::newRow("D2400, 78 trays, no davit, A3")
        << u"2400"_s << 78 << 18 << true << manholesEvery(3, 78) << u"A3"_s << 100 << 1;
    // Refused after five layouts.
    QTest::newRow("D1800, 79 trays, A3")
        << u"1800"_s << 79 << 47 << false << manholesEvery(3, 79) << u"A3"_s << 100 << 2;
    // Refused after four layouts ("150" and "650").
    QTest::newRow("D2200, 77 trays, no davit, A3")
        << u"2200"_s << 77 << 59 << true << manholesEvery(3, 77) << u"A3"_s << 100 << 2;
    // Drawn at 1:100 after four layouts.
    QTest::newRow("D1400, 71 trays, no davit, A3")
        << u"1400"_s << 71 << 43 << true << manholesEvery(3, 71) << u"A3"_s << 90 << 1;
}

void TestJobDrawing::chainTextsPlacedWithNeighbours()
{
    drawnOnSheetAtScale();
}

void TestJobDrawing::chainRowsBeforeSmallerScale()
{
    drawnOnSheetAtScale();
}

// The chain's texts filling three rows beyond its line: the search is given
// its spare rows at once, not a layout later. A manhole every third tray at
// HT 150.
void TestJobDrawing::chainRowsAtOnceBeforeSmallerScale_data()
{
    addColumnsDrawnAtScale();

    // Was refused after five layouts: 1:90 left chain texts and the overall
    // height's text crowded, 1:100 two chain texts, with two rows more ten
    // (the manholes' sizes), and with the tray numbers kept to one side
    // twelve; the refusal named 1:90 and A1.
    QTest::newRow("refused after 1:100, A2")
        << u"3300"_s << 112 << 20 << false << manholesEvery(3, 112) << u"A2"_s << 90 << 1;
    // Was drawn at 1:100 after three layouts: 1:90 left nine crowded, 1:100
    // ten, and two rows more placed them.
    QTest::newRow("drawn at 1:100 after 1:90, A2")
        << u"3500"_s << 120 << 85 << false << manholesEvery(3, 120) << u"A2"_s << 90 << 1;
    // Was drawn in two layouts: one chain text crowded, then two rows more.
    QTest::newRow("one chain text, A2")
        << u"2000"_s << 124 << 65 << true << manholesEvery(3, 124) << u"A2"_s << 90 << 1;
    // At the smallest scale as well: was drawn in two layouts, eleven chain
    // texts crowded, then two rows more.
    QTest::newRow("smallest scale, A3")
        << u"1200"_s << 74 << 20 << true << manholesEvery(3, 74) << u"A3"_s << 100 << 1;
}

void TestJobDrawing::chainRowsAtOnceBeforeSmallerScale()
{
    drawnOnSheetAtScale();
}

// The sheet drawn for p, read back; none, failure telling why, where none
// was drawn.
static DrawingCensus drawnSheet(const ConditionDiagramParams &p, QString &failure)
{
    ScratchRunFolder folder;
    const QString out = folder.path(u"generated.dxf"_s);
    const DrawOutcome outcome = drawConditionDiagram(p, conditionTemplatePath(), out);
    if (!outcome.saved) {
        failure = outcome.reason;
        return {};
    }
    return census(out);
}

// The rules the sheet drawn for p is checked by, at the scale it was drawn.
static kolmira::test::SheetRules drawnSheetRules(const DrawingCensus &c,
                                                 const ConditionDiagramParams &p)
{
    const cad::Block &ms = c.doc->modelSpace();
    return kolmira::test::conditionSheetRules(p, kolmira::test::drawnScaleFactor(ms), p.sheet_size,
                                              ms);
}

// The engine's findings on the sheet drawn for p, by rule; failure tells
// why none was drawn.
static QMap<QString, QStringList> sheetFindings(const ConditionDiagramParams &p, QString &failure)
{
    const DrawingCensus c = drawnSheet(p, failure);
    if (!c.doc)
        return {};
    const cad::Block &ms = c.doc->modelSpace();
    return kolmira::test::conditionEngineFindings(p, kolmira::test::drawnScaleFactor(ms),
                                                  p.sheet_size, ms);
}

// A generated column on sheet.
static ConditionDiagramParams generatedParams(int index, const QString &sheet)
{
    return kolmira::test::onSheet(kolmira::test::generatedColumn(index), sheet).params;
}

// And on a generated column drawn on sheet.
static QMap<QString, QStringList> generatedSheetFindings(int index, const QString &sheet,
                                                         QString &failure)
{
    return sheetFindings(generatedParams(index, sheet), failure);
}

// What the readers measure on the sheet drawn for generated column index on
// sheet; none, failure telling why, where none was drawn.
static std::optional<kolmira::test::SheetMeasures> generatedSheetMeasures(int index,
                                                                          const QString &sheet,
                                                                          QString &failure)
{
    const ConditionDiagramParams p = generatedParams(index, sheet);
    const DrawingCensus c = drawnSheet(p, failure);
    if (!c.doc)
        return std::nullopt;
    return kolmira::test::sheetMeasures(c.doc->modelSpace(), drawnSheetRules(c, p));
}

// The leaders across other dimensions' lines proper (not their extension
// lines) on a sheet, each kind with its count: none on a clean sheet.
static QStringList acrossDimensionLines(const kolmira::test::SheetMeasures &m)
{
    QStringList across;
    for (auto it = m.dimensionCrossingsBy.cbegin(); it != m.dimensionCrossingsBy.cend(); ++it)
        if (it.key().endsWith(u"× 尺寸线"_s) && it.value() > 0)
            across << it.key() + u": "_s + QString::number(it.value());
    return across;
}

// Trays 1.5 mm apart on A3 at 1:100, the numbers beside the shell in one
// run: the columns that keep the leaders between them as far apart as they
// should be reach past the frame's inner border on the left and past the
// chain's line on the right. The run stands in fewer columns, its leaders
// passing closer together, and the column is drawn on the sheet chosen,
// with no leader across another and every rule of a legible sheet kept but
// the two the generated columns' crowded corners break as well (a leader
// across another dimension's lines, a manhole's size nearer another part).
// Before, its outer column's numbers were left crowded and the sheet
// refused ("板号排不开…请改用A2图纸"), or, the choice left open, the column
// went on A2. Where the numbers all find places, a run keeps its columns:
// only an attempt that left numbers crowded is made again so.
void TestJobDrawing::closeTraysOnSmallSheet_data()
{
    addColumnsAt150();
    QTest::addColumn<QString>("HT");   // both spacings
    QTest::addColumn<int>("SCfactor"); // as drawn on A3
    QTest::newRow("D1600, 154 trays, two manholes")
        << u"1600"_s << 154 << 116 << true << u"54,62"_s << u"A3"_s << u"150"_s << 100;
    QTest::newRow("D1200, 107 trays, the page's manholes")
        << u"1200"_s << 107 << 38 << false << QString() << u"A3"_s << u"150"_s << 100;
    QTest::newRow("D2000, 126 trays, ten manholes at the feed")
        << u"2000"_s << 126 << 79 << false << u"74,75,76,77,78,79,80,81,82,83"_s << u"A3"_s
        << u"150"_s << 100;
    QTest::newRow("D1400, 120 trays, fourteen manholes at the top, sheet left open")
        << u"1400"_s << 120 << 83 << true << u"2,3,4,5,6,7,8,9,10,11,12,13,14,15"_s << QString()
        << u"150"_s << 100;
    // Wide columns: the run's fifth column reaches past the frame, and its
    // numbers beside the call-outs at the top find no place in four columns
    // or five.
    QTest::newRow("D2800, 143 trays, five manholes at the bottom")
        << u"2800"_s << 143 << 9 << false << u"139,140,141,142,143"_s << u"A3"_s << u"150"_s << 100;
    QTest::newRow("D2400, 119 trays, thirteen manholes at the bottom, sheet left open")
        << u"2400"_s << 119 << 39 << false
        << u"107,108,109,110,111,112,113,114,115,116,117,118,119"_s << QString() << u"150"_s << 100;
    // Beside so wide a shell on A3, trays 1.5 mm apart at 1:100, the run's
    // columns reach past the frame's inner border on the left, and on the right
    // the chain's line stands too near the wall for a three-digit number where
    // a run's leaders fan out. A number with no other place stands alone next to
    // the wall, closer than the fan, its leader still long enough to be seen:
    // the sheet is drawn, legible by every rule but those the generated
    // columns' crowded corners break as well. Before, two or three numbers were
    // left crowded and the sheet refused ("板号排不开…请改用A2图纸").
    QTest::newRow("D3000, 112 trays, the page's manholes, no davit, A3")
        << u"3000"_s << 112 << 56 << true << QString() << u"A3"_s << u"150"_s << 100;
    QTest::newRow("D3600, 113 trays, the page's manholes, no davit, A3")
        << u"3600"_s << 113 << 42 << true << QString() << u"A3"_s << u"150"_s << 100;
    // Trays 1.6 mm apart beside so wide a shell on A3: the run's fourth column
    // reaches past the frame as well. Laid out closer, in three columns, the two
    // leaders through a column's gap pass as near the numbers above and below
    // as a leader may, still apart from each other, and the number of the tray
    // above each manhole, with no place on the right where the chain's
    // extension line runs level with it, has one on the left. Before, those
    // numbers found none ("A3图纸上按1:100板号排不开（第18、25、32、39、46块板等…）").
    QTest::newRow("D3600, 104 trays at 160, the page's manholes, no davit, A3")
        << u"3600"_s << 104 << 26 << true << QString() << u"A3"_s << u"160"_s << 100;
    QTest::newRow("D3800, 112 trays at 160, the page's manholes, A3")
        << u"3800"_s << 112 << 56 << false << QString() << u"A3"_s << u"160"_s << 100;
    QTest::newRow("D4000, 104 trays at 160, the page's manholes, no davit, A3")
        << u"4000"_s << 104 << 52 << true << QString() << u"A3"_s << u"160"_s << 100;
    // A run of two-digit numbers beside a column of more than a hundred trays,
    // 1.5 mm apart on A3 beside so wide a shell: laid out closer, its four
    // columns are as wide as its own numbers, not as the three-digit ones
    // further down, and stand inside the frame, beside the davit at the top as
    // well. Before, the fourth reached past the frame's inner border and the
    // sheet was refused ("板号排不开（第4、11块板…）", "（第18块板…）").
    QTest::newRow("D4000, 166 trays, a manhole at the feed, A3")
        << u"4000"_s << 166 << 63 << false << u"63"_s << u"A3"_s << u"150"_s << 100;
    QTest::newRow("D3600, 154 trays, two pairs of manholes, A3")
        << u"3600"_s << 154 << 99 << false << u"30,31,60,61"_s << u"A3"_s << u"150"_s << 100;
    // A few tray numbers crowded beside the davit at the top of a wide column:
    // at the next smaller scale more of them crowd, their trays closer, yet
    // smaller still their runs take more columns and the sheet is drawn. Before,
    // a smaller scale that crowded more was not stepped down from, and the sheet
    // was refused ("A3图纸上按1:60板号排不开（第5块板…），请改用A2图纸").
    QTest::newRow("D4000, 40 trays, the page's manholes, A3")
        << u"4000"_s << 40 << 20 << false << QString() << u"A3"_s << u"150"_s << 80;
}

// The column laid out on the sheet at the scale, and drawn there: legible
// by every rule of the engine's but those let pass, no leader crossing
// another.
static void drawnLegiblyAt(const ConditionDiagramParams &p, const QString &sheet, int SCfactor,
                           const QStringList &letPass)
{
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.failure.isEmpty(), qPrintable(layout.failure));
    QVERIFY2(layout.sheetRefusal.isEmpty(), qPrintable(layout.sheetRefusal));
    QCOMPARE(layout.sheet, sheet);
    QCOMPARE(layout.SCfactor, SCfactor);
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const cad::Block &ms = c.doc->modelSpace();
    QCOMPARE(kolmira::test::drawnScaleFactor(ms), SCfactor);
    ConditionDiagramParams onSheet = p;
    onSheet.sheet_size = sheet;
    using namespace kolmira::test;
    const QMap<QString, QStringList> findings = conditionEngineFindings(onSheet, SCfactor, sheet,
                                                                        ms);
    QStringList broken;
    for (auto it = findings.cbegin(); it != findings.cend(); ++it)
        if (!letPass.contains(it.key()))
            for (const QString &f : it.value())
                broken << it.key() + u": "_s + f;
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
    QCOMPARE(sheetMeasures(ms, drawnSheetRules(c, onSheet)).leaderCrossings, 0);
}

void TestJobDrawing::closeTraysOnSmallSheet()
{
    QFETCH(QString, HT);
    QFETCH(int, SCfactor);
    drawnLegiblyAt(rowsColumnAt150(HT, HT), u"A3"_s, SCfactor,
                   {kolmira::test::sheetrule::crossing, kolmira::test::sheetrule::diameter});
}

// A call-out's pair, the second number hung from the first's landing: with
// the landing right above the arrow, the first's leader ran down across the
// second's landing, two leaders crossing on the only generated sheets whose
// leaders crossed at all (at the skirt of the first, above the head of the
// second). Such places are not the pair's.
void TestJobDrawing::calloutPairUncrossed_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("generated column 59 (D1900, 19 trays at 550/650), A3") << 59 << u"A3"_s;
    QTest::newRow("generated column 230, A2") << 230 << u"A2"_s;
}

void TestJobDrawing::calloutPairUncrossed()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QString failure;
    const auto m = generatedSheetMeasures(index, sheet, failure);
    QVERIFY2(m, qPrintable(failure));
    QCOMPARE(m->leaderCrossings, 0);
}

// A nozzle's call-out ends on its flange at the axis, and its tag stands
// beyond the flange above the axis. Where that place is taken (generated
// column 77: D900, 39 trays at 300, the feed on tray 1 close under N3, A1),
// "N3" stood just under the arrow of call-out 11, which a checker reads as
// N3's tie from that call-out's number, 46 mm off. A tag keeps a
// millimetre off the arrows that stay on their parts.
void TestJobDrawing::tagClearOfCalloutArrows()
{
    QString failure;
    const QStringList ties = generatedSheetFindings(77, u"A1"_s, failure)
                                 .value(kolmira::test::sheetrule::tie);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(ties.isEmpty(), qPrintable(ties.join(u'\n')));
}

// A nozzle's tag whose place beside its flange is taken stands tied to it
// outside the column where a place there is clear, not in the shell among
// the trays (where it reads as a tray's or an inner part's, its tie across
// the wall) nor in the top head. On these sheets "N2" stood tied inside the
// shell one to two trays above its nozzle, and "T2" in the head.
void TestJobDrawing::nozzleTagsOutsideTheColumn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("generated column 48, A1") << 48 << u"A1"_s;
    QTest::newRow("generated column 58, A1") << 58 << u"A1"_s;
    QTest::newRow("generated column 217, A1") << 217 << u"A1"_s;
    QTest::newRow("generated column 270, A1") << 270 << u"A1"_s;
    QTest::newRow("generated column 76, A3") << 76 << u"A3"_s;
}

void TestJobDrawing::nozzleTagsOutsideTheColumn()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const ConditionDiagramParams p = generatedParams(index, sheet);
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const ColumnHeights h = columnHeights(p);
    const double SC = std::max(kolmira::test::drawnScaleFactor(c.doc->modelSpace()), 1);
    const double wall = (h.R + p.bhsj.cylinder_th()) / SC;
    const double head = (p.H1 + p.bhsj.cylinder_th()) / SC;
    static const QRegularExpression nozzleTag(u"^(N[1235]|T\\d|L\\d)$"_s);
    int tags = 0;
    for (const cad::Entity *e : c.doc->modelSpace().entities()) {
        const auto *t = e->as<cad::MText>();
        if (!t || !nozzleTag.match(t->textString()).hasMatch())
            continue;
        ++tags;
        const cad::Extents box = t->extents();
        const double x = std::clamp(0.0, box.min().x, box.max().x) / wall;
        const bool across = box.min().x < wall && box.max().x > -wall;
        const bool inColumn = across && box.min().y < head * std::sqrt(std::max(0.0, 1 - x * x));
        QVERIFY2(!inColumn, qPrintable(u"%1 (%2, %3)"_s.arg(t->textString())
                                           .arg(box.center().x, 0, 'f', 1)
                                           .arg(box.center().y, 0, 'f', 1)));
    }
    QCOMPARE(tags, 7);
}

// Where a round leaves only a few tray numbers crowded and another attempt
// at the sheet is for them (their runs in fewer columns, or them kept to one
// side), the rounds end at half the search's budget: that attempt places
// them, or the sheet is refused, without the rest of it, which rounds
// passing them round among the labels beside the shell spend all of.
void TestJobDrawing::trayNumbersLeftToTheirAttempt_data()
{
    addColumnsAt150();
    QTest::addColumn<QString>("drawnOn"); // or empty: refused
    QTest::addColumn<QString>("refusal"); // how a refusal ends
    QTest::addColumn<long long>("tests"); // of the check's layouts, at most

    // Two layouts on A3 each: the runs closer, in columns as wide as their
    // own two-digit numbers, place tray 4's and 11's numbers beside the
    // davit of the first and tray 18's of the second. In columns as wide as
    // the three-digit numbers the fourth reached past the frame's inner
    // border: four layouts on A3 left them crowded, then A2 was asked
    // ("请改用A2图纸"), after 957 449 and 981 587 tests (the rounds of each
    // layout of the first ran on for 1 105 234 before they ended at half the
    // budget).
    QTest::newRow("D4000, 166 trays, a manhole at the feed, A3")
        << u"4000"_s << 166 << 63 << false << u"63"_s << u"A3"_s << u"A3"_s << QString()
        << 100'000LL;
    QTest::newRow("D3600, 154 trays, two pairs of manholes, A3")
        << u"3600"_s << 154 << 99 << false << u"30,31,60,61"_s << u"A3"_s << u"A3"_s << QString()
        << 100'000LL;
    // Was drawn after 934 099 tests.
    QTest::newRow("D1400, 120 trays, fourteen manholes at the top, sheet left open")
        << u"1400"_s << 120 << 83 << true << u"2,3,4,5,6,7,8,9,10,11,12,13,14,15"_s << QString()
        << u"A3"_s << QString() << 850'000LL;
}

void TestJobDrawing::trayNumbersLeftToTheirAttempt()
{
    QFETCH(QString, drawnOn);
    QFETCH(QString, refusal);
    QFETCH(long long, tests);
    const ConditionDiagramParams p = rowsColumnAt150();
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.failure.isEmpty(), qPrintable(layout.failure));
    QVERIFY2(layout.work.tests <= tests, qPrintable(QString::number(layout.work.tests)));
    if (drawnOn.isEmpty()) {
        QVERIFY2(layout.sheetRefusal.endsWith(refusal), qPrintable(layout.sheetRefusal));
    } else {
        QVERIFY2(layout.sheetRefusal.isEmpty(), qPrintable(layout.sheetRefusal));
        QCOMPARE(layout.sheet, drawnOn);
    }
}

// A manhole every few trays, from the second, as many as the page takes.

// The first search of the labels on A1, which no larger sheet follows, is
// three times as long as on another sheet: there it places labels that the
// attempts after a shorter one (more rows beyond the chain's line, the
// numbers kept to one side) leave crowded. A column drawn there is drawn;
// one too tall for the sheet chosen is sent there.
void TestJobDrawing::largestSheetSearchedLonger_data()
{
    addColumnsAt150();
    QTest::addColumn<QString>("HT2");
    QTest::addColumn<QString>("drawnOn"); // or empty: refused
    QTest::addColumn<QString>("refusal"); // how a refusal ends
    // Was refused after four layouts on A1 and 5 630 866 tests:
    // "A1图纸上按1:100尺寸的标注排不开（3×150=450的标注无处可放…），可选的图纸都放不下".
    QTest::newRow("D1800, 185 trays, a manhole every fourth at 300, no davit, sheet left open")
        << u"1800"_s << 185 << 93 << true << manholesEvery(4, 185) << QString() << u"300"_s
        << u"A1"_s << QString();
    // Too tall for A2 at 1:100; was told "可选的图纸都放不下" after three
    // layouts on A1 left chain texts crowded.
    QTest::newRow("D1600, 188 trays, a manhole every third at 200, A2")
        << u"1600"_s << 188 << 105 << false << manholesEvery(3, 188) << u"A2"_s << u"200"_s
        << QString() << u"请改用A1图纸"_s;
}

void TestJobDrawing::largestSheetSearchedLonger()
{
    QFETCH(QString, HT2);
    QFETCH(QString, drawnOn);
    QFETCH(QString, refusal);
    const ConditionDiagramParams p = rowsColumnAt150(HT2);
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.failure.isEmpty(), qPrintable(layout.failure));
    if (drawnOn.isEmpty()) {
        QVERIFY2(layout.sheetRefusal.endsWith(refusal), qPrintable(layout.sheetRefusal));
        return;
    }
    QVERIFY2(layout.sheetRefusal.isEmpty(), qPrintable(layout.sheetRefusal));
    QCOMPARE(layout.sheet, drawnOn);
    QCOMPARE(layout.work.attempts, 1);
}

// A column too tall for the sheet chosen: the larger sheet asked answers as
// it would chosen, with the same further layouts for a crowded chain, and
// the refusal sends the user to the first sheet that, chosen, draws it.
// Before, the sheet asked was laid out once or twice without them: the
// refusal could name A1 where A2 draws the column, or A2 where A2, chosen,
// refuses it.
void TestJobDrawing::tallColumnSentWhereItIsDrawn_data()
{
    addColumnsAt150();
    QTest::addColumn<QString>("drawnOn");
    // Were sent to A1.
    QTest::newRow("D4000, 145 trays, a manhole every fifth, no davit, A3")
        << u"4000"_s << 145 << 74 << true << manholesEvery(5, 145) << u"A3"_s << u"A2"_s;
    QTest::newRow("D1400, 134 trays, a manhole every fourth, no davit, A3")
        << u"1400"_s << 134 << 24 << true << manholesEvery(4, 134) << u"A3"_s << u"A2"_s;
    QTest::newRow("D3200, 143 trays, a manhole every fifth, no davit, A3")
        << u"3200"_s << 143 << 13 << true << manholesEvery(5, 143) << u"A3"_s << u"A2"_s;
    // Was sent to A1: A2 refused it chosen (chain texts and the overall
    // height's text crowded at 1:90, and chain texts or the manholes' sizes
    // at 1:100). A2 draws it at 1:90, the chain given its spare rows at once.
    QTest::newRow("D3300, 112 trays, a manhole every third, A3")
        << u"3300"_s << 112 << 20 << false << manholesEvery(3, 112) << u"A3"_s << u"A2"_s;
    // Was sent to A1: on A2 chain texts stayed crowded at 1:100, and more
    // with two rows more. A2 draws it at 1:100.
    QTest::newRow("D3200, 122 trays, a manhole every third, A3")
        << u"3200"_s << 122 << 20 << false << manholesEvery(3, 122) << u"A3"_s << u"A2"_s;
}

void TestJobDrawing::tallColumnSentWhereItIsDrawn()
{
    QFETCH(QString, drawnOn);
    ConditionDiagramParams p = rowsColumnAt150();
    const SheetLayout refused = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure));
    QVERIFY2(refused.sheetRefusal.contains(u"按最小比例1:100仍超出"_s + p.sheet_size),
             qPrintable(refused.sheetRefusal));
    QVERIFY2(refused.sheetRefusal.endsWith(u"请改用"_s + drawnOn + u"图纸"_s),
             qPrintable(refused.sheetRefusal));
    // The sheets between refuse it chosen, for their labels.
    const QStringList sheets = {u"A3"_s, u"A2"_s, u"A1"_s};
    for (qsizetype i = sheets.indexOf(p.sheet_size) + 1; i < sheets.indexOf(drawnOn); ++i) {
        ConditionDiagramParams between = p;
        between.sheet_size = sheets[i];
        const SheetLayout crowded = layOutConditionDiagram(between, runTemplate());
        QVERIFY2(crowded.failure.isEmpty(), qPrintable(crowded.failure));
        QVERIFY2(crowded.sheetRefusal.startsWith(u"【绘图设置】"_s + sheets[i] + u"图纸上"_s),
                 qPrintable(sheets[i] + u": "_s + crowded.sheetRefusal));
    }
    p.sheet_size = drawnOn;
    const SheetLayout drawn = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(drawn.failure.isEmpty(), qPrintable(drawn.failure));
    QVERIFY2(drawn.sheetRefusal.isEmpty(), qPrintable(drawn.sheetRefusal));
    QCOMPARE(drawn.sheet, drawnOn);
}

// A tray number or two at a scale where the trays stand closer than a
// number is high, beside the davit of a wide column, which takes every
// column's place of theirs there (on its pipe, or across its dimensions'
// lines): one stands off the columns, between the pipe and the dimensions,
// and the sheet is drawn at that scale. Before, those numbers had no place
// there and the next smaller scale (1:80) was taken for them; before that,
// a smaller scale was taken to bring them only closer, and the sheet was
// refused.
void TestJobDrawing::fewTrayNumbersBesideDavit_data()
{
    addColumnsAt150();
    QTest::addColumn<int>("SCfactor");
    // Was refused: "A3图纸上按1:70板号排不开（第3块板…），请改用A2图纸";
    // then drawn at 1:80.
    QTest::newRow("D3000, 72 trays, the page's manholes, A3")
        << u"3000"_s << 72 << 18 << false << QString() << u"A3"_s << 70;
    QTest::newRow("D3000, 64 trays, the page's manholes, A3")
        << u"3000"_s << 64 << 32 << false << QString() << u"A3"_s << 70;
}

void TestJobDrawing::fewTrayNumbersBesideDavit()
{
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    // Legible but for the leaders across the davit's dimension lines, which
    // a number beyond the davit takes where it has no other place.
    drawnLegiblyAt(rowsColumnAt150(), sheet, SCfactor, {kolmira::test::sheetrule::crossing});
}

// A round that leaves a few labels crowded has the last look at them at
// once. Where it places them the sheet holds the column: the data check
// ends there, and the drawing, whose rounds go on, is drawn on that sheet
// at that scale. Before, the rounds went on for the check too, each
// leaving a label or two crowded, and the look came at the end of the
// budget only for the round that left fewest.
void TestJobDrawing::lastLookAtOnce_data()
{
    QTest::addColumn<QString>("D");
    QTest::addColumn<QString>("HT1");
    QTest::addColumn<QString>("HT2");
    QTest::addColumn<int>("NP");
    QTest::addColumn<int>("NF");
    QTest::addColumn<QString>("manholes");
    QTest::addColumn<bool>("noDavit");
    QTest::addColumn<QString>("sheet");   // chosen, or empty: left open
    QTest::addColumn<QString>("drawnOn"); // the sheet drawn, or empty: refused
    QTest::addColumn<int>("SCfactor");    // drawn at
    QTest::addColumn<QString>("refusal"); // how a refusal ends
    QTest::addColumn<long long>("tests"); // of the check's layouts, at most

    // Was drawn on A2 at 1:60, after 1 575 516 tests and 3 layouts.
    QTest::newRow("D2200, 47 trays at 350, 21 manholes, sheet open")
        << u"2200"_s << u"350"_s << u"350"_s << 47 << 12
        << u"2,5,8,10,13,18,20,21,23,24,25,27,30,31,32,36,37,39,40,44,46"_s << false << QString()
        << u"A3"_s << 90 << QString() << 1'000'000LL;
    // Was drawn on A1 at 1:60, after 1 550 411 tests.
    QTest::newRow("D900, 89 trays at 300, 20 manholes, sheet open")
        << u"900"_s << u"300"_s << u"300"_s << 89 << 60
        << u"5,7,24,25,26,28,31,33,36,38,39,43,45,46,60,73,76,79,82,89"_s << false << QString()
        << u"A2"_s << 90 << QString() << 500'000LL;
    // Too tall for A3: A2 answers whether it holds the column. It took 4
    // layouts there (1:90 and 1:100, the tray numbers on either side and
    // on one), 5 316 799 tests.
    QTest::newRow("D1200, 77 trays at 700/200, 20 manholes, A3")
        << u"1200"_s << u"700"_s << u"200"_s << 77 << 32
        << u"1,3,6,7,14,15,19,30,31,32,34,41,43,46,50,51,53,61,74,75"_s << true << u"A3"_s
        << QString() << 0 << u"请改用A2图纸"_s << 1'000'000LL;
}

void TestJobDrawing::lastLookAtOnce()
{
    QFETCH(QString, D);
    QFETCH(QString, HT1);
    QFETCH(QString, HT2);
    QFETCH(int, NP);
    QFETCH(int, NF);
    QFETCH(QString, manholes);
    QFETCH(bool, noDavit);
    QFETCH(QString, sheet);
    QFETCH(QString, drawnOn);
    QFETCH(int, SCfactor);
    QFETCH(QString, refusal);
    QFETCH(long long, tests);

    ConditionPage page;
    QVERIFY(page.isReady());
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    ui.comboBox_D->setCurrentText(D);
    ui.lineEdit_HT_1->setText(HT1);
    ui.lineEdit_HT_2->setText(HT2);
    ui.spinBox_NP->setValue(NP);
    ui.spinBox_NF->setValue(NF);
    if (ui.checkBox_RKSK_NUMFBU->isChecked())
        ui.checkBox_RKSK_NUMFBU->click();
    ui.spinBox_NR->setValue(int(manholes.count(u',')) + 1);
    ui.lineEdit_RK_FBU->setText(manholes);
    if (ui.checkBox_IF_noDZ->isChecked() != noDavit)
        ui.checkBox_IF_noDZ->click();
    if (sheet.isEmpty())
        ui.comboBox_sheetsize->setCurrentIndex(-1);
    else
        ui.comboBox_sheetsize->setCurrentText(sheet);
    const CheckOutcome rules = evaluateCheck(readFormValues(ui));
    QVERIFY2(rules.dataRight || !refusal.isEmpty(), qPrintable(rules.findings.join(u'\n')));
    const ConditionDiagramParams p = readConditionParams(ui);
    QCOMPARE(p.sheet_size, sheet);
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.failure.isEmpty(), qPrintable(layout.failure));
    QVERIFY2(layout.work.tests <= tests, qPrintable(QString::number(layout.work.tests)));
    if (drawnOn.isEmpty()) {
        QVERIFY2(layout.sheetRefusal.endsWith(refusal), qPrintable(layout.sheetRefusal));
        return;
    }
    QVERIFY2(layout.sheetRefusal.isEmpty(), qPrintable(layout.sheetRefusal));
    QCOMPARE(layout.sheet, drawnOn);
    QCOMPARE(layout.SCfactor, SCfactor);
    // The drawing comes to the check's sheet and scale, and keeps the
    // crossing rule there.
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const cad::Block &ms = c.doc->modelSpace();
    QCOMPARE(kolmira::test::drawnScaleFactor(ms), SCfactor);
    ConditionDiagramParams drawn = p;
    drawn.sheet_size = drawnOn;
    const QStringList crossings = kolmira::test::leadersCrossing(
        kolmira::test::conditionEngineFindings(drawn, SCfactor, drawnOn, ms)
            .value(kolmira::test::sheetrule::crossing));
    QVERIFY2(crossings.size() <= 2, qPrintable(crossings.join(u'\n')));
}

void TestJobDrawing::crowdedLeadersUncrossed_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("most"); // crossings of leaders
    // A crowded chain: texts laid out in rows before the other labels were
    // placed had "300" tied across "650" and "7×300=2100", and call-out 13
    // across "300"'s tie.
    QTest::newRow("D3400, 54 trays, A3") << 39 << u"A3"_s << 0;
    // 19 automatic manholes, each with its size between the chain's texts:
    // the repair spends the search's budget, and the labels that still
    // cross were then never placed again (8 crossings, 7 of them a
    // manhole's size tied across "6×300=1800").
    QTest::newRow("D3500, 132 trays, A1") << 26 << u"A1"_s << 2;
    // Under the top head, T2 stood above call-out 5's leader, tied down
    // across it: beside its nozzle was N3, and beside N3's M1, whose place
    // in the shell above its circle lay past where a tag moved aside looked.
    QTest::newRow("T2 under call-out 5, A1") << 37 << u"A1"_s << 0;
    // T2 again, tied down across call-out 5's leader: the place beyond the
    // chain's line, level with its nozzle, came free only once the labels
    // round it had been untangled, and no label was placed alone again then.
    QTest::newRow("T2 beyond the chain's line, A2") << 199 << u"A2"_s << 0;
    // Tray 3's number, in its run's second column on the left, left the top
    // manhole's size only a place tied down across tray 2's leader; alone
    // on the right next to the wall it leaves the size its place.
    QTest::newRow("a tray number on the other side, A1") << 185 << u"A1"_s << 0;
    // Under the top head a label that crossed another had its places that
    // labels block tried only in part: each try moves a chain of labels,
    // and the label's share of the untangling was spent before the try
    // that frees it.
    QTest::newRow("D2400, 75 trays, A3") << 120 << u"A3"_s << 0;
    QTest::newRow("D1700, 44 trays at 800, A2") << 119 << u"A2"_s << 0;
    // 21 automatic manholes at 350: every second manhole's size stood tied
    // out beyond the chain's line, across a chain text's tie, as its place
    // on its line to the left ran through the tray number in the shell
    // beside the circle, whose places beside the shell lie far down its
    // list.
    QTest::newRow("D3900, 148 trays, A1") << 89 << u"A1"_s << 0;
    // One crossing left once the labels were untangled: a label that
    // crosses looked down its whole list only where more than two were
    // left. Between the lower manholes of D2500 with 150 trays at 300 and
    // the automatic manholes, M22's and M23's sizes, moved right of the
    // shell, crossed each other's leaders; on D800 with 140 trays, a
    // call-out's leader from the top head's corner crossed another.
    QTest::newRow("one crossing left, D2500, 150 trays, A1") << 266 << u"A1"_s << 0;
    QTest::newRow("one crossing left, D800, 140 trays, A1") << 43 << u"A1"_s << 0;
    // And one that only moving up to three labels for one untangles.
    QTest::newRow("one crossing left, three labels moved, A2") << 178 << u"A2"_s << 0;
}

void TestJobDrawing::crowdedLeadersUncrossed()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QFETCH(int, most);
    QString failure;
    const QMap<QString, QStringList> all = generatedSheetFindings(index, sheet, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Leaders across each other; one across a dimension's line is counted
    // apart ("引线穿过别的尺寸线").
    const QStringList crossings = kolmira::test::leadersCrossing(
        all.value(kolmira::test::sheetrule::crossing));
    QVERIFY2(crossings.size() <= most, qPrintable(crossings.join(u'\n')));
}

void TestJobDrawing::crowdedSheetsKeepRule_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("rule"); // the engine's, kolmira::test::sheetrule
    using namespace kolmira::test;
    // The tie rule: each tag tied by at most 15 mm, nearer its own part than
    // any other, no other label's leader ending at it. A call-out whose
    // arrow moves along its part to a tag's side counts that leader's end
    // as the tag's tie, as a tag placed at a call-out's arrow does. Placed
    // again without it, the labels under the top head left T2, tied down to
    // its nozzle, nearer M1 than the nozzle.
    QTest::newRow("T2 under the top head, A3") << 222 << u"A3"_s << sheetrule::tie;
    // N4 beside the top nozzle, where its call-out's leader ends: its places
    // clear of that leader, a little higher, all stand behind the davit's
    // call-out, which moves for it (a 52 mm tie by that leader before).
    QTest::newRow("N4 at the top nozzle's call-out, A1") << 232 << u"A1"_s << sheetrule::tie;
    // N3 and T2 on nozzles close together under the top head: the nearer
    // another part a tag stands, the more its place costs. N3 stood above
    // T2's nozzle, its tie past it to its own; it stands below its own.
    QTest::newRow("N3 below its nozzle, T2 above, A3") << 76 << u"A3"_s << sheetrule::tie;
    // A wide column with a manhole every few trays: the chain's line right
    // of the shell leaves its tags no short tie there (one is 10 mm wide,
    // the line 10 mm off the shell). Eleven were tied 19-22 mm from beyond
    // the line; they stand left of the shell, tied level with their
    // circles, between the tray numbers' leaders.
    QTest::newRow("tags tied from left of the shell, A1") << 185 << u"A1"_s << sheetrule::tie;
    // The same at 450 on a wider column: the leaders level with the circles
    // left of the shell stand among the tray numbers and the sizes' lines.
    // "M10"-"M14" stand beside the wall there, untied; "M12" was tied
    // 24.8 mm from beyond the chain's line.
    QTest::newRow("tags beside the wall left of the shell, A1") << 170 << u"A1"_s << sheetrule::tie;
    // Automatic manholes on wide columns: a place beyond the chain's line
    // stands near the wall beside the circle, yet its leader runs to the
    // circle. "M10" was tied 25.6 mm from there, and "M11" 21.8 mm; the
    // leader's own length is what bounds a tie.
    QTest::newRow("M10 tied from beyond the chain's line, A3") << 290 << u"A3"_s << sheetrule::tie;
    QTest::newRow("M11 tied from beyond the chain's line, A1") << 248 << u"A1"_s << sheetrule::tie;
    // A leader still crossing once the labels were untangled: untangled
    // once more, each label moved with up to three in its way, not two.
    // Before, "M16" stayed tied 19.8 mm on D2300 with 149 trays at 300.
    QTest::newRow("M16 with three labels moved, A1") << 194 << u"A1"_s << sheetrule::tie;
    // The labels with a late cost untangled once more, each with up to
    // three moved for it, at its places with less of that cost. Under the
    // top head "M1" stood tied down past the davit's foot, nearer M2's
    // circle than its own, and "N3" a tenth of a millimetre nearer T2's
    // nozzle than its own.
    QTest::newRow("M1 off M2, the davit beside it, A3") << 156 << u"A3"_s << sheetrule::tie;
    QTest::newRow("N3 off T2 under the top head, A3") << 95 << u"A3"_s << sheetrule::tie;
    // Four moved for one: "M10"-"M12" of automatic manholes every seven
    // trays at 300 on A2 were tied 17-18 mm from beyond the chain's line;
    // they stand beside the wall left of the shell, the tray numbers there
    // moved out.
    QTest::newRow("M10 beside the wall, four labels moved, A2") << 206 << u"A2"_s << sheetrule::tie;
    // The diameter rule: each manhole's size on its line or tied to it,
    // nearer its manhole than any other part. The manhole in the bottom
    // space, level with N5 and L1, its size tied up to the right: nearer its
    // circle by the readers' wide box than by the engine's narrower one,
    // which stood nearer L1's face.
    QTest::newRow("the bottom space's size beside L1, A1") << 44 << u"A1"_s << sheetrule::diameter;
    // On a wide column drawn small, the last manhole among the trays, its
    // size out on its line left of the shell with N5 below it, nearer N5
    // by the engine's box: it stands inside the shell under its circle.
    QTest::newRow("a size out on its line over N5, A3") << 24 << u"A3"_s << sheetrule::diameter;
    // A manhole's size placed again once every label stands took a place
    // 17 mm from N2's face and 24 mm from its circle, costing no more than
    // one a hair nearer N2: a place costs the more, the nearer that part.
    QTest::newRow("a size nearer N2, A1") << 248 << u"A1"_s << sheetrule::diameter;
    // The top manhole's size tied from beyond the davit stood nearer N4's
    // flange than its circle; untangled with the labels with a late cost,
    // it is tied from below the davit's foot, "M1" moved into the shell.
    QTest::newRow("the top manhole's size off N4, A2") << 99 << u"A2"_s << sheetrule::diameter;
    // The last manhole among the trays, its size out on its line far left
    // of the shell, nearer N5's face below it (24 mm) than its circle
    // (34 mm): its places nearer the circle are held by the tray numbers
    // beside the shell, which move on for it only at more than a tag's
    // late cost. It is tied from just above its line, among them.
    QTest::newRow("a size out on its line past N5, A2") << 5 << u"A2"_s << sheetrule::diameter;
    // The skirt manhole's size out on its line left of the skirt hung 2 mm
    // under the line drawn on to it, off its row by half its height: it
    // stands inside the skirt above its circle.
    QTest::newRow("the skirt's size in its row, A3") << 214 << u"A3"_s << sheetrule::diameter;
    // The crossing rule: no leader across another's or across another
    // dimension's line but twice. The skirt manhole's size out on its line
    // left of the skirt crossed the skirt's height: it stands inside the
    // skirt above its circle.
    QTest::newRow("the skirt's size off the skirt's height, A1")
        << 53 << u"A1"_s << sheetrule::crossing;
    // The top manhole's size tied from below the davit's foot, its leader
    // across the davit's height: the search weighed a leader across the
    // davit's dimension as across a leader alone, never as across a
    // dimension's line. It is tied from beside the foot.
    QTest::newRow("the top manhole's size off the davit's height, A2")
        << 252 << u"A2"_s << sheetrule::crossing;
}

// A rule kept on a crowded sheet where the labels once broke it.
void TestJobDrawing::crowdedSheetsKeepRule()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QFETCH(QString, rule);
    QString failure;
    const QMap<QString, QStringList> all = generatedSheetFindings(index, sheet, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QStringList broken = all.value(rule);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
}

void TestJobDrawing::davitTextsOffDavitLines_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    // The texts' leaders across other dimensions' lines on the sheet.
    QTest::addColumn<int>("across");
    // The davit's dimension of its support distance stood about 2 mm inside
    // that of its arm's height on the sheet, too close for its text between
    // them: the text stood beyond the outer line, its leader across it. It
    // stood in its row just beyond its line's lower end, with no leader, and
    // stands between the two lines now that they stand a figure apart.
    QTest::newRow("D2900, 51 trays, A1") << 1 << u"A1"_s << 0;
    // The places beyond its line's ends come before those lifted off its
    // line, which the search looked at only so far: the text stood beyond
    // the outer line again.
    QTest::newRow("D1200, 35 trays, A3") << 12 << u"A3"_s << 0;
    QTest::newRow("D1400, 61 trays with the page's manholes, A2") << 104 << u"A2"_s << 0;
    // At 1:100 the lower support stands within the text's half-width of its
    // line's end: clear of it, the text would stand under the end of the
    // arm height's line, reading as that dimension's. It stood tied across
    // that line, with no room between the two.
    QTest::newRow("D1500, 80 trays, A1") << 0 << u"A1"_s << 0;
    // The head's "450" of the chain stands beyond the overall height's line,
    // its leader across that line: the call-outs' leaders from the head and
    // the nozzles hold the row between the two lines there.
    QTest::newRow("D1700, 44 trays, A2") << 119 << u"A2"_s << 1;
    QTest::newRow("D1200, 21 trays, A3") << 42 << u"A3"_s << 0;
}

// No dimension's text has a leader across another dimension's line but
// where the row says (an extension line may stand in its way elsewhere on
// the sheet).
void TestJobDrawing::davitTextsOffDavitLines()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QFETCH(int, across);
    QString failure;
    const auto m = generatedSheetMeasures(index, sheet, failure);
    QVERIFY2(m, qPrintable(failure));
    QCOMPARE(m->dimensionCrossingsBy.value(u"尺寸文字 × 尺寸线"_s), across);
}

// The davit's upright dimensions stood a millimetre or two beyond it, and
// the labels at its levels that go out on that side were tied back across
// both lines: the top trays' numbers, the top manhole's size on its line
// drawn on, the support distance's own figure across the arm height's line
// (davitTextsOffDavitLines has that alone). With the lines stood off the
// davit those labels stand between it and them, and on these sheets no
// leader crosses another dimension's line.
void TestJobDrawing::labelsBesideDavitUncrossed_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    QTest::newRow("two tray numbers, D2900, 80 trays, A3") << 3 << u"A3"_s;
    QTest::newRow("the top manhole's size, D1900, 148 trays, A1") << 9 << u"A1"_s;
    QTest::newRow("numbers and the size, D1000, 76 trays, A1") << 7 << u"A1"_s;
    QTest::newRow("every kind, D1300, A3") << 285 << u"A3"_s;
}

// The row's generated sheet measured into m, and no label's leader across
// another dimension's line on it.
static void rowsSheetOffDimensionLines(std::optional<kolmira::test::SheetMeasures> &m)
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QString failure;
    m = generatedSheetMeasures(index, sheet, failure);
    QVERIFY2(m, qPrintable(failure));
    const QStringList across = acrossDimensionLines(*m);
    QVERIFY2(across.isEmpty(), qPrintable(across.join(u", "_s)));
}

void TestJobDrawing::labelsBesideDavitUncrossed()
{
    std::optional<kolmira::test::SheetMeasures> m;
    rowsSheetOffDimensionLines(m);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m->leaderCrossings, 0);
}

// A wide column's top trays' numbers stand in columns out beyond the davit,
// and its dimensions, stood off it, stand among them: a number's leader
// crosses their lines there, at a clear angle, as it crosses the davit's.
// Each dimension of the davit is the davit's wherever its line stands: the
// sheet is legible by every rule but those the generated columns' crowded
// corners break as well (by the tray numbers' rule, such a leader met "a
// dimension's line" beyond the davit's box).
void TestJobDrawing::numbersAcrossDavitDimensions_data()
{
    addColumnsAt150();
    QTest::addColumn<QString>("HT");   // both spacings
    QTest::addColumn<int>("SCfactor"); // as drawn on the sheet
    QTest::newRow("D3600, 120 trays, the page's manholes, A1")
        << u"3600"_s << 120 << 60 << false << QString() << u"A1"_s << u"150"_s << 60;
    QTest::newRow("D4000, 120 trays at 200, the page's manholes, A2")
        << u"4000"_s << 120 << 60 << false << QString() << u"A2"_s << u"200"_s << 90;
}

void TestJobDrawing::numbersAcrossDavitDimensions()
{
    QFETCH(QString, HT);
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    drawnLegiblyAt(rowsColumnAt150(HT, HT), sheet, SCfactor,
                   {kolmira::test::sheetrule::crossing, kolmira::test::sheetrule::diameter});
}

// Tray numbers beside the davit's foot on random forms, the places on the
// other side of the column held by a number there: the number whose leader
// crosses fewer of the davit's lines from beyond them stands out there, the
// other beside the wall on the other side. Before, the number that came
// first kept the other side, and the one beyond the davit had its leader
// stepped across the upright dimensions' lines under their arrows (D4100:
// tray 5 beyond, tray 7 beside the wall; now tray 5's leader passes under
// the lines' ends, and tray 7 stands with the others).
void TestJobDrawing::numberAcrossDavitFewestLines_data()
{
    QTest::addColumn<QString>("form"); // widget=value fields on the filled form
    QTest::addColumn<int>("most");     // tray numbers' leaders across dimension lines proper
    QTest::newRow("D4100, 161 trays at 150/450, A1")
        << u"comboBox_D=#37 lineEdit_HT_1=150 lineEdit_HT_2=450 spinBox_NP=161 "_s
           "spinBox_NF=84 comboBox_DR=#0 comboBox_HR=#12 comboBox_HF=#7 "
           "comboBox_tubeN5_DN=#14 lineEdit_HD=1000 checkBox_IF_noDZ=0 comboBox_DZ_W=#1 "
           "checkBox_IF_autoDZ=1 comboBox_sheetsize=#0 checkBox_RKSK_NUMFBU=0 spinBox_NR=2 "
           "lineEdit_RK_FBU=19,152"
        << 0;
    QTest::newRow("D3000, 162 trays at 200, A2")
        << u"comboBox_D=#26 lineEdit_HT_1=200 lineEdit_HT_2=200 spinBox_NP=162 "_s
           "spinBox_NF=46 comboBox_DR=#1 comboBox_HR=#10 comboBox_HF=#3 checkBox_IF_noDZ=0 "
           "checkBox_IF_no_tbcc=0 lineEdit_HB=500 comboBox_sheetsize=#1 "
           "checkBox_RKSK_NUMFBU=0 spinBox_NR=8 lineEdit_RK_FBU=4,36,48,78,90,108,130,138"
        << 1;
    QTest::newRow("D3700, 43 trays at 350/450, the sheet open")
        << u"comboBox_D=#33 lineEdit_HT_1=350 lineEdit_HT_2=450 spinBox_NP=43 spinBox_NF=6 "_s
           "comboBox_DR=#2 comboBox_HR=#9 comboBox_HF=#5 comboBox_tubeN1_DN=#3 "
           "comboBox_tubeN5_DN=#14 lineEdit_HD=600 lineEdit_HB=3000 checkBox_IF_noDZ=0 "
           "checkBox_IF_jky=0 comboBox_sheetsize=#-1 checkBox_RKSK_NUMFBU=0 spinBox_NR=5 "
           "lineEdit_RK_FBU=4,11,16,18,37"
        << 2;
    QTest::newRow("D3300, 132 trays at 200/300, A1")
        << u"comboBox_D=#29 lineEdit_HT_1=200 lineEdit_HT_2=300 spinBox_NP=132 "_s
           "spinBox_NF=32 comboBox_DR=#2 comboBox_HR=#15 comboBox_HF=#0 "
           "comboBox_tubeN3_DN=#7 comboBox_tubeN4_DN=#3 lineEdit_HB=3000 "
           "checkBox_IF_noDZ=0 checkBox_IF_autoDZ=1 checkBox_sta_FT=1 lineEdit_HB=600 "
           "comboBox_sheetsize=#0 checkBox_RKSK_NUMFBU=1"
        << 1;
}

void TestJobDrawing::numberAcrossDavitFewestLines()
{
    QFETCH(QString, form);
    QFETCH(int, most);
    ConditionPage page;
    QVERIFY(page.isReady());
    kolmira::test::fillValidForm(page.ui());
    const std::optional<QString> unknown = kolmira::test::setFields(*page.widget(),
                                                                    form.split(u' '));
    QVERIFY2(!unknown, qPrintable(unknown.value_or(QString())));
    const ConditionDiagramParams p = readConditionParams(page.ui());
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const kolmira::test::SheetMeasures m = kolmira::test::sheetMeasures(c.doc->modelSpace(),
                                                                        drawnSheetRules(c, p));
    int across = 0;
    for (auto it = m.dimensionCrossingsBy.cbegin(); it != m.dimensionCrossingsBy.cend(); ++it)
        if (it.key() == u"板号 × 尺寸线"_s || it.key() == u"其他 × 尺寸线"_s)
            across += it.value();
    QCOMPARE_LE(across, most);
}

void TestJobDrawing::sizesOffOtherDimensionLines_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    // The skirt manhole's size, too long for the narrow skirt, stood out on
    // the left beyond the skirt's height line, its line drawn on across that
    // line: nearer the circle, between the skirt and the chain's line on the
    // right, it had no line under it and read as no manhole's, and was no
    // place at all. It stands there on its line drawn on.
    QTest::newRow("D700 with the page's manholes, A1") << 17 << u"A1"_s;
    QTest::newRow("D600, 54 trays with the page's manholes, A3") << 146 << u"A3"_s;
    QTest::newRow("D600, 146 trays with the page's manholes, A1") << 254 << u"A1"_s;
    QTest::newRow("D700, 61 trays with the page's manholes, A3") << 68 << u"A3"_s;
    // The skirt manhole's size on the left, its line drawn on across the
    // skirt's height, 4 mm beyond the skirt: it stands between the two with
    // the line stood off the skirt.
    QTest::newRow("skirt's height, D1100, A2") << 38 << u"A2"_s;
    QTest::newRow("skirt's height, D700, A2") << 147 << u"A2"_s;
    QTest::newRow("skirt's height, D800, A3") << 44 << u"A3"_s;
}

// No manhole's size has its leader, or its line drawn on, across another
// dimension's line.
void TestJobDrawing::sizesOffOtherDimensionLines()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QString failure;
    const auto m = generatedSheetMeasures(index, sheet, failure);
    QVERIFY2(m, qPrintable(failure));
    QCOMPARE(m->dimensionCrossingsBy.value(u"人孔直径 × 尺寸线"_s), 0);
}

void TestJobDrawing::labelsPlacedAgainOffDimensionLines_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    // A text placed while its place beside its own line was held, tied
    // across the overall height's line from beyond it, and the place freed
    // later: "450" of N2's level, "550" of the lower N2's.
    QTest::newRow("a level's height, #139 on A2") << 139 << u"A2"_s;
    QTest::newRow("a level's height, #210 on A2") << 210 << u"A2"_s;
    // The head's height, its place above the chain's end held by the head's
    // call-out until that took its arrow up the head.
    QTest::newRow("the head's height, #58 on A1") << 58 << u"A1"_s;
    // A tag tied across the chain's line.
    QTest::newRow("a tag, #185 on A1") << 185 << u"A1"_s;
}

// No label stands tied across another dimension's line where a place across
// none came free once the labels stood.
void TestJobDrawing::labelsPlacedAgainOffDimensionLines()
{
    std::optional<kolmira::test::SheetMeasures> m;
    rowsSheetOffDimensionLines(m);
}

void TestJobDrawing::tagsNearerTheirOwnParts_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    // "N3" stood tied nearer M1's circle than its own flange, T2 and the
    // head's call-outs round it; the labels moved for it, the call-out's arrow
    // taken along its part among them, it stands beside its flange.
    QTest::newRow("N3 under the top head, #3 on A3") << 3 << u"A3"_s;
}

// A tag stands nearer its own part than any other part it could name.
void TestJobDrawing::tagsNearerTheirOwnParts()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const ConditionDiagramParams p = generatedParams(index, sheet);
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const QStringList findings = kolmira::test::tieFindings(c.doc->modelSpace(),
                                                            drawnSheetRules(c, p));
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
}

void TestJobDrawing::sizesNearerTheirOwnCircles_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    // M2's "∅450" stood tied between M1's circle and its own, 1.6 mm from
    // either by the engine's box and 0.2 mm nearer M1's by ezdxf's.
    QTest::newRow("D1900, 95 trays with the page's manholes, A1") << 197 << u"A1"_s;
}

// Every manhole's size stands nearer its own circle than any other part by
// half a millimetre at least, so that it reads as its manhole's in every
// reader's font.
void TestJobDrawing::sizesNearerTheirOwnCircles()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const ConditionDiagramParams p = generatedParams(index, sheet);
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    kolmira::test::SheetRules rules = drawnSheetRules(c, p);
    rules.gapTolerance = -0.5;
    const QStringList findings = kolmira::test::diameterFindings(c.doc->modelSpace(), rules);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
}

void TestJobDrawing::calloutPairsHangTogether_data()
{
    QTest::addColumn<int>("index"); // of the generated columns; -1: the page's crowded column
    QTest::addColumn<QString>("sheet");
    // N4's numbers stand above the column's top, beside the overall
    // height's line moved out for the chain's rows: the second number went
    // out with the line, the first stayed, and "10" pointed at nothing.
    QTest::newRow("D600, 150 trays with the page's manholes, A1") << -1 << u"A1"_s;
}

// Each nozzle's second number hangs from its first one's landing, wherever
// the labels' search and the chain's rows take them.
void TestJobDrawing::calloutPairsHangTogether()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    ConditionDiagramParams p;
    if (index < 0) {
        ConditionPage page;
        QVERIFY(page.isReady());
        kolmira::test::fillValidForm(page.ui());
        kolmira::test::fillCrowdedAutomaticColumn(page.ui());
        page.ui().comboBox_sheetsize->setCurrentText(sheet);
        p = readConditionParams(page.ui());
    } else {
        p = generatedParams(index, sheet);
    }
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    QHash<QString, const cad::MLeader *> byNumber;
    for (const cad::Entity *e : c.doc->modelSpace().entities())
        if (const auto *m = e->as<cad::MLeader>())
            byNumber.insert(m->textString(), m);
    for (const auto &[first, second] : {std::pair{6, 7}, {9, 10}, {11, 12}, {13, 14}, {15, 16}}) {
        const cad::MLeader *a = byNumber.value(QString::number(first));
        const cad::MLeader *b = byNumber.value(QString::number(second));
        QVERIFY2(a && b, qPrintable(QString::number(first)));
        QVERIFY2(cad::distance2(b->arrowPoint(), a->landingPoint()) < 1e-3,
                 qPrintable(u"%1 hangs at (%2, %3), %4 lands at (%5, %6)"_s.arg(second)
                                .arg(b->arrowPoint().x)
                                .arg(b->arrowPoint().y)
                                .arg(first)
                                .arg(a->landingPoint().x)
                                .arg(a->landingPoint().y)));
    }
}

void TestJobDrawing::chainInsideOverallHeight_data()
{
    QTest::addColumn<int>("index"); // of the generated columns
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("most"); // texts beyond the overall height's line
    // Automatic manholes every seven trays at 300 on A1, drawn at 1:60: the
    // shell leaves the chain two rows on its side, where only the texts
    // that fit their spans may stand, and "6×300=1800" is longer than its
    // span. The overall height's line stayed one row beyond the chain's,
    // and ten texts were tied across it from the rows beyond.
    QTest::newRow("D3800, 87 trays at 300, A1") << 131 << u"A1"_s << 0;
    // Five manholes between 30 trays at 300 and 700 on A3, at 1:70: six
    // texts stood beyond.
    QTest::newRow("D2800, 30 trays, A3") << 195 << u"A3"_s << 0;
    // A manhole every seven trays at 350 on A1, at 1:70: fourteen stood
    // beyond. Where call-outs' leaders cross the chain's rows (at the feed,
    // at the bottom), the texts there have none of them left.
    QTest::newRow("D700, 91 trays at 350, A1") << 299 << u"A1"_s << 2;
    // Call-outs' leaders cross the chain's rows where their parts stand
    // level with a span: the texts there were tied across the overall
    // height's line from a row beyond it, though a call-out moved a little
    // along would leave them a row inside. Untangled once more for their
    // crossings of the line, "5×300=1500", the top space's "1200" and the
    // skirt's "2100" stand inside; the top head's "200" beside N4's and the
    // head's call-outs still beyond.
    QTest::newRow("D700, 115 trays at 300, A1") << 33 << u"A1"_s << 1;
    // The top head's "200", at 1:45 with nine automatic manholes.
    QTest::newRow("D700, 61 trays at 300, A1") << 68 << u"A1"_s << 0;
}

// The heights of a drawn sheet: the dimensions right of the axis along it,
// the overall height the longest of them and the chain's those inside its
// line.
struct DrawnHeights
{
    const cad::Dimension *overall = nullptr;
    QList<const cad::Dimension *> chain;
};

static DrawnHeights drawnHeights(const cad::Block &ms)
{
    QList<const cad::Dimension *> heights;
    DrawnHeights h;
    const auto length = [](const cad::Dimension &d) {
        const cad::DimensionGeometry g = d.geometry();
        return std::abs(g.foot1.y - g.foot2.y);
    };
    for (const cad::Entity *e : ms.entities()) {
        const auto *d = e->as<cad::Dimension>();
        if (!d)
            continue;
        const cad::DimensionGeometry g = d->geometry();
        if (std::abs(g.foot1.x - g.foot2.x) > 1e-6 || g.foot1.x <= 0)
            continue;
        heights << d;
        if (!h.overall || length(*d) > length(*h.overall))
            h.overall = d;
    }
    if (!h.overall)
        return h;
    const double line = h.overall->geometry().foot1.x;
    for (const cad::Dimension *d : std::as_const(heights))
        if (d != h.overall && d->geometry().foot1.x < line)
            h.chain << d;
    return h;
}

// Every text of the height chain stands between the chain's line and the
// overall height's, where the sheet has room for the rows they take.
void TestJobDrawing::chainInsideOverallHeight()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QFETCH(int, most);
    const ConditionDiagramParams p = generatedParams(index, sheet);
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const DrawnHeights heights = drawnHeights(c.doc->modelSpace());
    QVERIFY(heights.overall);
    const double line = heights.overall->geometry().foot1.x;
    QStringList beyond;
    for (const cad::Dimension *d : heights.chain) {
        const cad::DimensionGeometry g = d->geometry();
        if (g.textMiddle.x > line)
            beyond << u"“%1” at (%2, %3)"_s.arg(g.text)
                          .arg(g.textMiddle.x, 0, 'f', 1)
                          .arg(g.textMiddle.y, 0, 'f', 1);
    }
    QVERIFY(heights.chain.size() > 10);
    QVERIFY2(beyond.size() <= most,
             qPrintable(u"the overall height's line at %1: "_s.arg(line, 0, 'f', 1)
                        + beyond.join(u", "_s)));
}

// The overall height's text where the chain's texts, each longer than its
// span, take every place round the middle of its line and the rows either
// side of it (a manhole every third tray at 150 on A3): on its line further
// along, where the chain beside it is clear. Such forms were refused for the
// overall height's text alone.
void TestJobDrawing::overallHeightAlongItsLine_data()
{
    addColumnsDrawnAtScale();

    QTest::newRow("D3700, 74 trays, A3")
        << u"3700"_s << 74 << 8 << false << manholesEvery(3, 74) << u"A3"_s << 100 << 1;
    QTest::newRow("D4000, 80 trays, A3")
        << u"4000"_s << 80 << 8 << false << manholesEvery(3, 80) << u"A3"_s << 100 << 1;
    // D2800, 80 trays, NF 8, no davit, was drawn so with four rows more for
    // the chain; it is drawn in two layouts now, its overall height's text
    // 27 mm off the middle. D4000 with 78 trays, NF 20, no davit, has its
    // chain's texts shifted so that its text stands 17 mm off the middle.
    QTest::newRow("D3900, 80 trays, NF 20, no davit, A3")
        << u"3900"_s << 80 << 20 << true << manholesEvery(3, 80) << u"A3"_s << 100 << 1;
}

void TestJobDrawing::overallHeightAlongItsLine()
{
    drawnOnSheetAtScale();
    if (QTest::currentTestFailed())
        return;
    const ConditionDiagramParams p = rowsColumnAt150();
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const DrawnHeights heights = drawnHeights(c.doc->modelSpace());
    QVERIFY(heights.overall);
    const cad::DimensionGeometry g = heights.overall->geometry();
    // On its line with no leader, as a dimension's text reads as its own,
    // and beyond the places round the middle (30 mm either way).
    QVERIFY(!g.hasTextLeader);
    QVERIFY2(std::abs(g.textMiddle.x - g.foot1.x) < g.textHeight,
             qPrintable(u"%1 off the line"_s.arg(g.textMiddle.x - g.foot1.x)));
    const double off = std::abs(g.textMiddle.y - (g.foot1.y + g.foot2.y) / 2);
    QVERIFY2(off > 30.0, qPrintable(u"%1 from the middle"_s.arg(off)));
}

// The same where more labels stay crowded than the last look takes (the
// chain's texts and a call-out's number with it, at 1:90 on A2): it takes
// such a place all the same, and the layout with more rows for the chain
// draws the sheet at that scale. Each was refused after four layouts.
void TestJobDrawing::overallHeightAmongManyCrowded_data()
{
    addColumnsDrawnAtScale();

    QTest::newRow("D3500, 110 trays, NF 65, A2")
        << u"3500"_s << 110 << 65 << false << manholesEvery(3, 110) << u"A2"_s << 90 << 2;
    QTest::newRow("D3500, 122 trays, NF 80, A2")
        << u"3500"_s << 122 << 80 << false << manholesEvery(3, 122) << u"A2"_s << 90 << 2;
}

void TestJobDrawing::overallHeightAmongManyCrowded()
{
    drawnOnSheetAtScale();
}

// Labels crowded where each place left is held by one label that took
// another's: a manhole's size tied into the next manhole's row beside its
// circle, that one's into the next, the last with no place left (a manhole
// every second tray at 250: each size's own row under its line is crossed
// by the tray below, and beyond the odd trays' numbers its line drawn out to
// the left has room for only some). Each back beside its own circle or out
// on its line, the sheet is drawn by its first layout. D3100 with 96 trays
// was refused on A2 and D3000 with 170 on A1, so on any sheet; D3700 at 140
// took five layouts and 0.65 s, D4000 at 140 two, and D2000 with 150 trays
// on A2 two, the second with every row beyond the chain's line. And chain
// texts crowded beside a manhole every third tray at 140 and 160, shifted
// along a path before the last look passes them round among the rows:
// D2000 with 72 trays at 160 took two layouts, the second with the chain's
// texts first, D3000 with 76 trays two, the second with two rows more, D600
// with 82 three, and D3800 with 82 trays five, the last with every row
// beyond the chain's line and the tray numbers to one side (no column tried
// comes to that layout now).
void TestJobDrawing::crowdedShiftedAlongAPath_data()
{
    addColumnsDrawnAtScale();
    QTest::addColumn<QString>("HT");

    QTest::newRow("D3100, 96 trays, NF 72, HT 250, a manhole every second tray, A2")
        << u"3100"_s << 96 << 72 << false << manholesEvery(2, 96) << u"A2"_s << 100 << 1
        << u"250"_s;
    QTest::newRow("D3000, 170 trays, NF 95, HT 250, a manhole every second tray, A1")
        << u"3000"_s << 170 << 95 << false << manholesEvery(2, 170) << u"A1"_s << 100 << 1
        << u"250"_s;
    QTest::newRow("D3700, 82 trays, NF 59, HT 140, A3")
        << u"3700"_s << 82 << 59 << false << manholesEvery(3, 82) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D4000, 76 trays, NF 59, HT 140, A3")
        << u"4000"_s << 76 << 59 << false << manholesEvery(3, 76) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D2000, 150 trays, NF 59, A2")
        << u"2000"_s << 150 << 59 << false << manholesEvery(3, 150) << u"A2"_s << 100 << 1
        << u"150"_s;
    QTest::newRow("D2000, 72 trays, NF 59, HT 160, no davit, A3")
        << u"2000"_s << 72 << 59 << true << manholesEvery(3, 72) << u"A3"_s << 100 << 1 << u"160"_s;
    QTest::newRow("D3000, 76 trays, NF 20, HT 140, A3")
        << u"3000"_s << 76 << 20 << false << manholesEvery(3, 76) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D3000, 76 trays, NF 20, HT 140, no davit, A3")
        << u"3000"_s << 76 << 20 << true << manholesEvery(3, 76) << u"A3"_s << 100 << 1 << u"140"_s;
    QTest::newRow("D600, 82 trays, NF 59, HT 140, A3")
        << u"600"_s << 82 << 59 << false << manholesEvery(3, 82) << u"A3"_s << 100 << 1 << u"140"_s;
    QTest::newRow("D3800, 82 trays, NF 70, HT 140, A3")
        << u"3800"_s << 82 << 70 << false << manholesEvery(3, 82) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D3800, 82 trays, NF 70, HT 140, no davit, A3")
        << u"3800"_s << 82 << 70 << true << manholesEvery(3, 82) << u"A3"_s << 100 << 1 << u"140"_s;
}

void TestJobDrawing::crowdedShiftedAlongAPath()
{
    QFETCH(QString, HT);
    drawnOnSheetAtScale(HT);
}

// Chain texts a round leaves crowded beside a manhole every third tray at
// 140 to 160, each held by the text next to it, shifted along a path in the
// round: the sheet is drawn by its first layout. The rounds passed them
// round among the rows, and the layouts after them did the same: D1900
// with 72 trays at 160, D1100 and D2100 with 76 at 140 and D1200 with 154
// at 140 took two layouts, the second with the chain's texts first or with
// two rows more; D4000 with 80 trays at 145 three and 0.3 s, and D3900 with
// 82 at 140 four and 0.4 s, the last with four rows more and the tray
// numbers to one side.
void TestJobDrawing::crowdedShiftedInTheRounds_data()
{
    addColumnsDrawnAtScale();
    QTest::addColumn<QString>("HT");

    QTest::newRow("D1900, 72 trays, NF 40, HT 160, A3")
        << u"1900"_s << 72 << 40 << false << manholesEvery(3, 72) << u"A3"_s << 100 << 1
        << u"160"_s;
    QTest::newRow("D1900, 72 trays, NF 40, HT 160, no davit, A3")
        << u"1900"_s << 72 << 40 << true << manholesEvery(3, 72) << u"A3"_s << 100 << 1 << u"160"_s;
    QTest::newRow("D1100, 76 trays, NF 40, HT 140, A3")
        << u"1100"_s << 76 << 40 << false << manholesEvery(3, 76) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D1200, 154 trays, NF 59, HT 140, A2")
        << u"1200"_s << 154 << 59 << false << manholesEvery(3, 154) << u"A2"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D2100, 76 trays, NF 40, HT 140, A3")
        << u"2100"_s << 76 << 40 << false << manholesEvery(3, 76) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D2100, 76 trays, NF 40, HT 140, no davit, A3")
        << u"2100"_s << 76 << 40 << true << manholesEvery(3, 76) << u"A3"_s << 100 << 1 << u"140"_s;
    QTest::newRow("D4000, 80 trays, NF 59, HT 145, A3")
        << u"4000"_s << 80 << 59 << false << manholesEvery(3, 80) << u"A3"_s << 100 << 1
        << u"145"_s;
    QTest::newRow("D4000, 80 trays, NF 59, HT 145, no davit, A3")
        << u"4000"_s << 80 << 59 << true << manholesEvery(3, 80) << u"A3"_s << 100 << 1 << u"145"_s;
    QTest::newRow("D3900, 82 trays, NF 70, HT 140, A3")
        << u"3900"_s << 82 << 70 << false << manholesEvery(3, 82) << u"A3"_s << 100 << 1
        << u"140"_s;
    QTest::newRow("D3900, 82 trays, NF 70, HT 140, no davit, A3")
        << u"3900"_s << 82 << 70 << true << manholesEvery(3, 82) << u"A3"_s << 100 << 1 << u"140"_s;
}

void TestJobDrawing::crowdedShiftedInTheRounds()
{
    QFETCH(QString, HT);
    drawnOnSheetAtScale(HT);
}

// A manhole's size crowded with chain texts once every label stands: the
// last look repairs it before them (along a crowded chain one repair of a
// chain text took most of the look's tests). Refused after eight layouts
// when it came after them; drawn at the sheet's own scale.
void TestJobDrawing::manholeSizeBeforeChainRepairs_data()
{
    addColumnsDrawnAtScale();

    QTest::newRow("D3200, 118 trays, NF 80, A2")
        << u"3200"_s << 118 << 80 << false << manholesEvery(3, 118) << u"A2"_s << 90 << 3;
}

void TestJobDrawing::manholeSizeBeforeChainRepairs()
{
    drawnOnSheetAtScale();
}

// The last look at a few labels left crowded takes as many tests as the
// rounds took. A quarter as many left the last chain text or two crowded
// layout after layout, each time another: these were refused, or drawn
// only after seven layouts at a smaller scale. A manhole every third tray
// at 150.
void TestJobDrawing::lastLookAsLongAsTheRounds_data()
{
    addColumnsDrawnAtScale();

    // Was drawn at 1:100 after seven layouts. Its texts fill three rows:
    // given the spare rows at once, it leaves one crowded, which two rows
    // more place.
    QTest::newRow("D3300, 122 trays, NF 65, A2")
        << u"3300"_s << 122 << 65 << false << manholesEvery(3, 122) << u"A2"_s << 90 << 2;
    // Was refused after five layouts, at 1:100 with two and four rows more
    // for the chain and with the tray numbers to one side.
    QTest::newRow("D2400, 80 trays, NF 20, A3")
        << u"2400"_s << 80 << 20 << false << manholesEvery(3, 80) << u"A3"_s << 100 << 1;
    QTest::newRow("D3200, 73 trays, NF 48, A3")
        << u"3200"_s << 73 << 48 << false << manholesEvery(3, 73) << u"A3"_s << 100 << 4;
    // Was refused after four layouts.
    QTest::newRow("D3500, 80 trays, NF 33, no davit, A3")
        << u"3500"_s << 80 << 33 << true << manholesEvery(3, 80) << u"A3"_s << 100 << 2;
}

void TestJobDrawing::lastLookAsLongAsTheRounds()
{
    drawnOnSheetAtScale();
}

// A chain text tied from off its span leaves the chain's line at a clear
// angle. Slid far along the row just off the line, its leader ran along the
// line past the other spans, read as drawn on it and crossed their texts'
// leaders; and such places, dozens to a text, cost the search its budget
// on a chain with a manhole every few trays: the first two sheets were
// refused. Standing out in the rows beyond the line, those texts have their
// leaders cross one another; once every label stands, the untangling has
// the share such a sheet needs to move them where they cross fewer. Before,
// it ran out with most of them as the search left them.
void TestJobDrawing::chainLeadersLeaveTheLine_data()
{
    addColumnsAt150();
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<int>("most"); // leaders crossing leaders
    // Refused after four layouts: "A3图纸上按1:100尺寸的标注排不开…，请改用A2图纸".
    // Then drawn with 37 crossings.
    QTest::newRow("D4000, 72 trays, a manhole every third, no davit, A3")
        << u"4000"_s << 72 << 45 << true << manholesEvery(3, 72) << u"A3"_s << 100 << 22;
    // Refused after three layouts, 1:90 leaving eight labels crowded and
    // 1:100 fifteen: "A2图纸上按1:90尺寸的标注排不开…，请改用A1图纸".
    QTest::newRow("D2800, 119 trays, a manhole every third, A2")
        << u"2800"_s << 119 << 68 << false << manholesEvery(3, 119) << u"A2"_s << 90 << 6;
    // Drawn with 64 crossings.
    QTest::newRow("D900, 78 trays, a manhole every third, A3")
        << u"900"_s << 78 << 71 << false << manholesEvery(3, 78) << u"A3"_s << 100 << 30;
}

void TestJobDrawing::chainLeadersLeaveTheLine()
{
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    QFETCH(int, most);
    const ConditionDiagramParams p = rowsColumnAt150();
    const SheetLayout layout = layOutConditionDiagram(p, runTemplate());
    QVERIFY2(layout.drawable(), qPrintable(layout.sheetRefusal + layout.failure));
    QCOMPARE(layout.sheet, sheet);
    QCOMPARE(layout.SCfactor, SCfactor);
    QString failure;
    const DrawingCensus c = drawnSheet(p, failure);
    QVERIFY2(c.doc, qPrintable(failure));
    const cad::Block &ms = c.doc->modelSpace();
    const DrawnHeights heights = drawnHeights(ms);
    int tied = 0;
    QStringList along;
    for (const cad::Dimension *d : heights.chain) {
        const cad::DimensionGeometry g = d->geometry();
        if (!g.hasTextLeader)
            continue;
        ++tied;
        const cad::Point3 leader = g.textLeader[1] - g.textLeader[0];
        const double sine = std::abs(cad::cross2(cad::unit2(g.foot2 - g.foot1), leader))
                            / cad::length2(leader);
        if (!(sine >= kolmira::condition::labels::clearAngleSine))
            along << u"“%1” at (%2, %3), %4°"_s.arg(g.text)
                         .arg(g.textMiddle.x, 0, 'f', 1)
                         .arg(g.textMiddle.y, 0, 'f', 1)
                         .arg(std::asin(std::min(sine, 1.0)) * 180 / std::numbers::pi, 0, 'f', 1);
    }
    QVERIFY(tied > 10);
    QVERIFY2(along.isEmpty(), qPrintable(along.join(u", "_s)));
    const int crossings = sheetMeasures(ms, drawnSheetRules(c, p)).leaderCrossings;
    QVERIFY2(crossings <= most, qPrintable(QString::number(crossings)));
}

// D1600 with 60 trays at 450 on A3 (1:100), manholes on trays 3, 13, 23,
// 30, 40 and 50: its leaders cross at most twice, as on every generated
// sheet. Placed again once every label stands, tray 2's number moved on
// from under the davit for another label, its leader across M1's tie where
// both leave the shell: the conflict test leaves a tray number's leader
// that room to leave the wall, and the count of crossings did not see it.
void TestJobDrawing::tiesClearOfTrayLeaders()
{
    ConditionPage page;
    QVERIFY(page.isReady());
    Ui::MAIN_DRAW &ui = page.ui();
    kolmira::test::fillValidForm(ui);
    ui.comboBox_D->setCurrentText(u"1600"_s);
    ui.spinBox_NP->setValue(60);
    ui.spinBox_NF->setValue(30);
    ui.spinBox_NR->setValue(6);
    ui.lineEdit_RK_FBU->setText(u"3,13,23,30,40,50"_s);
    ui.lineEdit_RK_FBU->editingFinished();
    ui.comboBox_sheetsize->setCurrentText(u"A3"_s);
    const ConditionDiagramParams params = readConditionParams(ui);
    QCOMPARE(params.N_RENKONG.size(), 6);
    QString failure;
    const QMap<QString, QStringList> all = sheetFindings(params, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QStringList crossings = kolmira::test::leadersCrossing(
        all.value(kolmira::test::sheetrule::crossing));
    QVERIFY2(crossings.size() <= 2, qPrintable(crossings.join(u'\n')));
}

void TestJobDrawing::calloutStep()
{
    QCOMPARE(delta_y_mlead(u"A1"_s), 10);
    QCOMPARE(delta_y_mlead(u"A2"_s), 7);
    QCOMPARE(delta_y_mlead(u"A3"_s), 5);
    QCOMPARE(delta_y_mlead(u"B5"_s), 7);
}

void TestJobDrawing::trayWalk_data()
{
    QTest::addColumn<int>("N_FEED");
    QTest::addColumn<QStringList>("manholes");
    QTest::addColumn<double>("H_Cylinder");
    QTest::addColumn<int>("SR1");
    QTest::addColumn<double>("feedGapLevel"); // nan: no tray over the feed tray
    QTest::addColumn<QString>("gaps");        // the spaces below trays 1 to 9
    QTest::addColumn<double>("feedNozzle");   // where N2 enters

    // HT1 400, HT2 450, HF 700, HR 800, HD 1000, HW 1500.
    QTest::newRow("feed 5, manholes 5 and 8")
        << 5 << QStringList{u"5"_s, u"8"_s} << 3 * 400.0 + 4 * 450.0 + 700 + 800 + 1000 + 1500 << 0
        << -1000.0 - 3 * 400 << u"400 400 400 700 450 450 800 450 450"_s << -1000.0 - 3 * 400 - 350;
    QTest::newRow("feed 5, manholes 3 and 8")
        << 5 << QStringList{u"3"_s, u"8"_s} << 2 * 400.0 + 4 * 450.0 + 700 + 2 * 800 + 1000 + 1500
        << 1 << -1000.0 - 400 - 800 - 400 << u"400 800 400 700 450 450 800 450 450"_s
        << -1000.0 - 400 - 800 - 400 - 350;
    QTest::newRow("no manholes") << 5 << QStringList{} << 3 * 400.0 + 5 * 450.0 + 700 + 1000 + 1500
                                 << 0 << -1000.0 - 3 * 400
                                 << u"400 400 400 700 450 450 450 450 450"_s
                                 << -1000.0 - 3 * 400 - 350;
    QTest::newRow("blank list item")
        << 5 << QStringList{QString()} << 3 * 400.0 + 5 * 450.0 + 700 + 1000 + 1500 << 0
        << -1000.0 - 3 * 400 << u"400 400 400 700 450 450 450 450 450"_s << -1000.0 - 3 * 400 - 350;
    // No rectifying section: no feed space; the shell holds what the trays
    // hold, and N2 enters the top space halfway between N3 and tray 1.
    QTest::newRow("feed 1") << 1 << QStringList{u"4"_s} << 8 * 450.0 + 800 + 1000 + 1500 << 0
                            << std::nan("") << u"450 450 800 450 450 450 450 450 450"_s << -750.0;
    QTest::newRow("feed 2") << 2 << QStringList{} << 700 + 8 * 450.0 + 1000 + 1500 << 0 << -1000.0
                            << u"700 450 450 450 450 450 450 450 450"_s << -1350.0;
    QTest::newRow("feed 10 = NP") << 10 << QStringList{u"2"_s}
                                  << 800 + 7 * 400.0 + 700 + 1000 + 1500 << 1
                                  << -1000.0 - 800 - 7 * 400
                                  << u"800 400 400 400 400 400 400 400 700"_s
                                  << -1000.0 - 800 - 7 * 400 - 350;
}

void TestJobDrawing::trayWalk()
{
    QFETCH(int, N_FEED);
    QFETCH(QStringList, manholes);
    QFETCH(double, H_Cylinder);
    QFETCH(int, SR1);
    QFETCH(double, feedGapLevel);
    QFETCH(QString, gaps);
    QFETCH(double, feedNozzle);

    const ConditionDiagramParams p = tenTrays(N_FEED, manholes);
    const ColumnHeights h = columnHeights(p);
    QCOMPARE(h.trays.size(), std::size_t(10));
    QStringList shown;
    double level = -p.HD;
    for (const TrayPass &tray : h.trays) {
        QCOMPARE(tray.level, level);
        level -= tray.gap;
        if (tray.N < 10)
            shown << QString::number(tray.gap);
    }
    QCOMPARE(shown.join(u' '), gaps);
    QCOMPARE(h.H_Cylinder, H_Cylinder);
    QCOMPARE(h.H_TOTAL, H_Cylinder + p.H1 + p.Ha);
    QCOMPARE(h.SR1, SR1);
    QCOMPARE(h.R, 600.0);
    QCOMPARE(h.feedGapLevel.has_value(), !std::isnan(feedGapLevel));
    if (h.feedGapLevel)
        QCOMPARE(*h.feedGapLevel, feedGapLevel);
    QVERIFY(h.feedNozzle);
    QCOMPARE(h.feedNozzle->y, feedNozzle);
    // The last tray sits HW above the bottom tangent line.
    QCOMPARE(h.trays.back().level, -H_Cylinder + p.HW);
}

// For every column the data check lets through, the walk and the closed
// formula of the shell height agree.
void TestJobDrawing::trayWalkMatchesFormula()
{
    const QList<QStringList> lists = {{},
                                      {u"2"_s},
                                      {u"3"_s, u"10"_s, u"17"_s},
                                      {u"2"_s, u"9"_s, u"20"_s},
                                      {u"5"_s, u"6"_s, u"7"_s},
                                      {u"11"_s, u"10"_s, u"12"_s},
                                      {u" 8"_s, u"3"_s, u"19"_s, u"14"_s}};
    for (const QStringList &list : lists) {
        for (int NF = 2; NF <= 20; ++NF) {
            ConditionDiagramParams p = tenTrays(NF, list);
            p.NP = 20;
            const ColumnHeights h = columnHeights(p);
            QVERIFY2(std::abs(h.H_Cylinder - formulaHeight(p)) < 1e-9,
                     qPrintable(u"NF %1, list %2: walk %3, formula %4"_s.arg(NF)
                                    .arg(list.join(u','))
                                    .arg(h.H_Cylinder)
                                    .arg(formulaHeight(p))));
            const double formulaLevel = -p.HD - (h.N1 - 1 - h.SR1) * p.HT1 - h.SR1 * p.HR;
            QVERIFY(h.feedGapLevel);
            QCOMPARE(*h.feedGapLevel, formulaLevel);
        }
    }
}

void TestJobDrawing::topFeed_data()
{
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<bool>("davit");
    QTest::addColumn<bool>("left");   // N2 enters from the left-hand wall
    QTest::addColumn<bool>("spaced"); // its call-out's tip 6 mm from N3's

    // The default form fed on tray 1: HD 1000, N3 DN 65 at -500, N2 DN 80
    // halfway down to tray 1 at -750.
    QTest::newRow("room at its level") << 35 << true << false << true;
    QTest::newRow("lower, the tips on the axes") << 50 << true << false << true;
    QTest::newRow("lower, the tips on the flanges' ends") << 80 << true << false << true;
    QTest::newRow("just over tray 1") << 90 << true << false << true;
    QTest::newRow("from the left, no davit there") << 100 << false << true << true;
    // The davit stands on the left: as low as 50 mm over tray 1 allow.
    QTest::newRow("under a davit, too short a space") << 100 << true << false << false;
}

// Fed on tray 1, N2 enters the top space under N3, low enough for the
// call-outs' tips (at their axes, or 10 mm short of their flanges' rims
// where the axes are too close) to stand 6 mm apart on the sheet, its
// flange clear of tray 1; or from the other wall.
void TestJobDrawing::topFeed()
{
    QFETCH(int, SCfactor);
    QFETCH(bool, davit);
    QFETCH(bool, left);
    QFETCH(bool, spaced);

    ConditionDiagramParams p = typicalColumn();
    p.N_FEED = 1;
    p.checkBox_IF_noDZ_isChecked = !davit;
    ColumnHeights h = columnHeights(p);
    placeTopFeed(h, p, SCfactor);
    QVERIFY(h.feedNozzle);
    QCOMPARE(h.feedNozzle->left, left);
    const double y = h.feedNozzle->y;
    QVERIFY(y <= -750.0);
    const double n3 = -p.HD / 2;
    const double apart = 6.0 * SCfactor;
    if (left) {
        QCOMPARE(y, -750.0);
        return;
    }
    const double n2Rim = falanSize(p.N(2).DN)->do_f / 2;
    QVERIFY2(y - n2Rim >= -p.HD + 10, qPrintable(QString::number(y)));
    const double ends = (n3 + falanSize(p.N(3).DN)->do_f / 2 - 10) - (y - n2Rim + 10);
    QCOMPARE(n3 - y >= apart || ends >= apart, spaced);
}

void TestJobDrawing::pageHeightMatchesDrawing_data()
{
    QTest::addColumn<QString>("list");
    for (const QString &list :
         {u"2"_s, u"3,10,17"_s, u"３,１０,１７"_s, u"3,010,17"_s, u"03,9,020"_s, u"3，11，17，"_s,
          u" 10,17"_s, u"11,10,12"_s, u"5,6,7"_s})
        QTest::newRow(qPrintable(list)) << list;
}

// The form's "塔总高H" and the drawing's overall height are one number for
// every list the check lets through, however its numbers are written.
void TestJobDrawing::pageHeightMatchesDrawing()
{
    QFETCH(QString, list);
    const QStringList items = manholeTrimmedItems(list);
    int checked = 0;
    for (int NF = 2; NF <= 20; ++NF) {
        ConditionFormValues v = initialFormValues();
        v.HT1 = u"400"_s;
        v.HT2 = u"450"_s;
        v.HD = u"1000"_s;
        v.HB = u"1500"_s;
        v.H2 = u"2000"_s;
        v.H1 = u"325"_s;
        v.h1 = u"25"_s;
        v.sheetSize = u"A1"_s;
        v.manholeList = list;
        v.NR = int(items.size());
        v.NF = NF;
        v.HF = v.HR = 700;
        v.nozzleDO.fill(u"114"_s);
        v.nozzleTh.fill(u"6"_s);
        v.nozzleDN.fill(u"100"_s);
        v.noTraySizes = v.noWallThickness = true;
        const CheckOutcome outcome = evaluateCheck(v);
        if (!outcome.dataRight)
            continue;
        ++checked;
        ConditionDiagramParams p = tenTrays(NF, items);
        p.NP = 20;
        p.HF = p.HR = 700;
        const HeightInputs in{.HT1 = v.HT1,
                              .HT2 = v.HT2,
                              .HD = v.HD,
                              .HB = v.HB,
                              .H2 = v.H2,
                              .H1 = v.H1,
                              .h1 = v.h1,
                              .manholeList = list,
                              .NP = 20,
                              .NF = NF,
                              .NR = v.NR,
                              .HF = 700,
                              .HR = 700};
        const std::optional<double> page = totalHeight(in);
        QVERIFY2(page, qPrintable(u"NF %1"_s.arg(NF)));
        QCOMPARE(*page, columnHeights(p).H_TOTAL);
    }
    QVERIFY(checked > 0);
}

void TestJobDrawing::manholeNumbers()
{
    QCOMPARE(manholeTrayNumbers({u" 8"_s, u"3"_s, u"5"_s}), (QList<int>{3, 5, 8}));
    QCOMPARE(manholeTrayNumbers({}), QList<int>{});
    for (const QString &bad : {u"3.0"_s, u"x"_s, u"1e3"_s, u"99999999999"_s}) {
        QVERIFY_THROWS_EXCEPTION(DrawingError, manholeTrayNumbers({u"4"_s, bad}));
        try {
            manholeTrayNumbers({bad});
        } catch (const DrawingError &e) {
            QVERIFY2(e.message().contains(bad), qPrintable(e.message()));
        }
    }
}

void TestJobDrawing::titleBlockFieldTexts_data()
{
    QTest::addColumn<QStringList>("manholes");
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("davit");

    const QStringList three{u"3"_s, u"10"_s, u"17"_s};
    QTest::newRow("manhole count") << three << 50 << u"第五个"_s << u"6"_s << true;
    QTest::newRow("manhole range") << three << 50 << u"第三十五个"_s << u"M1-6"_s << true;
    QTest::newRow("no manhole trays") << QStringList{} << 50 << u"第五个"_s << u"3"_s << true;
    QTest::newRow("no manhole trays, range")
        << QStringList{} << 50 << u"第三十五个"_s << u"M1-3"_s << true;
    QTest::newRow("N1 pipe") << three << 50 << u"第十九个"_s << u"∅57×3.5"_s << true;
    QTest::newRow("N1 class") << three << 50 << u"第二十五个"_s << u"Class150 DN50"_s << true;
    QTest::newRow("N1 flange") << three << 50 << u"第三十个"_s << u"法兰PL50-150FF"_s << true;
    QTest::newRow("N5 pipe") << three << 50 << u"第二十三个"_s << u"∅168.3×7.11"_s << true;
    QTest::newRow("N5 flange") << three << 50 << u"第三十四个"_s << u"法兰PL150-150FF"_s << true;
    QTest::newRow("head") << three << 50 << u"第二十四个"_s << u"椭圆封头DN1200"_s << true;
    QTest::newRow("pipe of whole sizes") << three << 50 << u"第二十个"_s << u"∅89×4"_s << true;
    QTest::newRow("bolt size") << three << 50 << u"第三十六个"_s << u"M48×5"_s << true;
    QTest::newRow("bolt count") << three << 50 << u"第三十七个"_s << u"8"_s << true;
    QTest::newRow("davit") << three << 50 << u"第三十八个"_s << u"W=500 S=800"_s << true;
    QTest::newRow("davit count") << three << 50 << u"第三十九个"_s << u"1"_s << true;
    QTest::newRow("no davit") << three << 50 << u"第三十八个"_s << u"—"_s << false;
    QTest::newRow("no davit, count") << three << 50 << u"第三十九个"_s << u"—"_s << false;
    QTest::newRow("scale") << three << 35 << u"第四个"_s << u"1:35"_s << true;
}

void TestJobDrawing::titleBlockFieldTexts()
{
    QFETCH(QStringList, manholes);
    QFETCH(int, SCfactor);
    QFETCH(QString, placeholder);
    QFETCH(QString, text);
    QFETCH(bool, davit);

    const QList<TitleBlockField> fields = titleBlockFields(
        {.SCfactor = SCfactor,
         .N_RENKONG = manholes,
         .nozzles
         = {{{57.0, 3.5, 50.0}, {89, 4, 80}, {76, 4, 65}, {219, 6, 200}, {168.3, 7.11, 150.0}}},
         .D = 1200.0,
         .anchor_bolt_spec = davit ? u"M48X5"_s : QString(),
         .davit = davit ? std::optional(*findDavit(500, 800)) : std::nullopt});
    QCOMPARE(fields.size(), 23);
    const QStringList order{u"第三十五个"_s, u"第二十五个"_s, u"第二十六个"_s, u"第二十七个"_s,
                            u"第二十八个"_s, u"第二十九个"_s, u"第十九个"_s,   u"第二十个"_s,
                            u"第二十一个"_s, u"第二十二个"_s, u"第二十三个"_s, u"第三十个"_s,
                            u"第三十一个"_s, u"第三十二个"_s, u"第三十三个"_s, u"第三十四个"_s,
                            u"第二十四个"_s, u"第四个"_s,     u"第五个"_s,     u"第三十六个"_s,
                            u"第三十七个"_s, u"第三十八个"_s, u"第三十九个"_s};
    QStringList seen;
    QString found;
    for (const TitleBlockField &field : fields) {
        seen << field.placeholder;
        if (field.placeholder == placeholder)
            found = field.text;
    }
    QCOMPARE(seen, order);
    QCOMPARE(found, text);
}

void TestJobDrawing::titleBlockOnSheet_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("SCfactor");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    // H_Cylinder 10000, Ha 2000, H1 325: H_TOTAL 12325, the column's middle
    // at -12000 + 6162.5.
    QTest::newRow("A1 at 35") << u"A1"_s << 35 << 675.0 << (-10000.0 - 2000 + 325 + 150 + 300) / 2;
    QTest::newRow("A1 at 50") << u"A1"_s << 50 << 675.0 << (-10000.0 - 2000 + 325 + 150 + 300) / 2;
    QTest::newRow("A2 at 50") << u"A2"_s << 50 << -104.0 * 50 << -12000.0 + 6162.5 - 290 * 50;
    QTest::newRow("A3 at 50") << u"A3"_s << 50 << -73.0 * 50 << -12000.0 + 6162.5 - 190 * 50;
}

// The frame lands at the sheet's insertion point, SCfactor times its size,
// exploded into model space with its fields filled and the mark exploded.
void TestJobDrawing::titleBlockOnSheet()
{
    QFETCH(QString, sheet);
    QFETCH(int, SCfactor);
    QFETCH(double, x);
    QFETCH(double, y);

    cad::Document doc;
    doc.blocks().add(u"kmr"_s, &doc).addCircle({0, 0, 0}, 1);
    for (const QString &name : {u"c1"_s, u"c2"_s, u"c3"_s}) {
        cad::Block &frame = doc.blocks().add(name, &doc);
        frame.addLine({0, 0, 0}, {10, 0, 0});
        frame.addText(u"第四个"_s, {0, 0, 0}, 3.5);
        frame.addMText({1, 1, 0}, 0, u"比例 第五个 张"_s);
        frame.insertBlock({2, 2, 0}, u"kmr"_s, 1, 1, 1, 0);
    }
    cad::Block &ms = doc.modelSpace();
    ms.addMText({0, 0, 0}, 0, u"第四个"_s)->erase(); // erased texts are left alone
    cad::Text *unrelated = ms.addText(u"第 1 张"_s, {5, 5, 0}, 2);

    set_tukuang_rep(ms, doc, columnFrame(sheet, SCfactor, {u"3"_s}));

    QList<cad::TextEntity *> texts;
    int references = 0, circles = 0, lines = 0;
    for (cad::Entity *e : ms.entities()) {
        if (auto *t = e->as<cad::TextEntity>())
            texts << t;
        references += e->as<cad::BlockReference>() ? 1 : 0;
        circles += e->as<cad::Circle>() ? 1 : 0;
        if (auto *l = e->as<cad::Line>()) {
            ++lines;
            QCOMPARE(l->startPoint().x, x);
            QCOMPARE(l->startPoint().y, y);
            QCOMPARE(l->endPoint().x, x + 10.0 * SCfactor);
        }
    }
    QCOMPARE(references, 0);
    QCOMPARE(circles, 1);
    QCOMPARE(lines, 1);
    QCOMPARE(texts.size(), 3);
    QCOMPARE(unrelated->textString(), u"第 1 张"_s);
    bool scaleSeen = false, countSeen = false;
    for (cad::TextEntity *t : std::as_const(texts)) {
        if (t->textString() == u"1:"_s + QString::number(SCfactor)) {
            scaleSeen = true;
            QCOMPARE(t->insertionPoint().x, x);
            QCOMPARE(t->height(), 3.5 * SCfactor);
        }
        // A text holding a field becomes the field's text as a whole.
        countSeen = countSeen || t->textString() == u"4"_s;
    }
    QVERIFY(scaleSeen);
    QVERIFY(countSeen);
}

void TestJobDrawing::titleBlockFieldMissing()
{
    // A frame without the block of the sheet fails the drawing.
    cad::Document doc;
    QVERIFY_THROWS_EXCEPTION(cad::CadError,
                             set_tukuang_rep(doc.modelSpace(), doc, columnFrame(u"A2"_s, 50)));
    QVERIFY_THROWS_EXCEPTION(DrawingError,
                             set_tukuang_rep(doc.modelSpace(), doc, columnFrame(u"A0"_s, 50)));
}

void TestJobDrawing::finalScaling()
{
    cad::Document doc;
    cad::DimStyle &style = doc.dimStyles().add(u"jl1-50"_s, &doc.activeTextStyle());
    style.setLinearFactor(50);
    doc.setActiveDimStyle(style);
    cad::Block &ms = doc.modelSpace();
    cad::Line *line = ms.addLine({1000, -2000, 0}, {0, 0, 0});
    cad::AlignedDimension *shell = ms.addDimAligned({600, 0, 0}, {600, -5000, 0}, {1600, -2500, 0});
    cad_scaling(ms, 50, {0, 0, 0});
    QCOMPARE(line->startPoint(), (cad::Point3{20, -40, 0}));
    QCOMPARE(shell->measurement(), 100.0);
    QCOMPARE(shell->measurementText(), u"5000"_s);
    QVERIFY_THROWS_EXCEPTION(DrawingError, cad_scaling(ms, 0, {0, 0, 0}));
}

// The whole drawing, saved and read back: every layer, the right counts, no
// field left unfilled, dimensions in full-size millimetres, the sheet's scale
// in the title block, and everything inside the frame.
void TestJobDrawing::savedDrawing()
{
    QFETCH(ConditionDiagramParams, params);
    QFETCH(int, SCfactor);

    ScratchRunFolder folder;
    const QString out = folder.path(u"工艺条件图.dxf"_s);
    const DrawOutcome outcome = drawConditionDiagram(params, conditionTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    QCOMPARE(outcome.outputPath, out);
    QVERIFY(QFile::exists(out));

    const DrawingCensus c = census(out);
    const QStringList heights = dimensionHeightFindings(c.doc->modelSpace());
    QVERIFY2(heights.isEmpty(), qPrintable(heights.join(u'\n')));
    for (const QString &layer : {u"设备轮廓线"_s, u"中心线"_s, u"标注"_s, u"文本"_s})
        QVERIFY2(c.byLayer.value(layer) > 0, qPrintable(layer));
    QCOMPARE(c.byLayer.value(u"虚线"_s) > 0, !params.checkBox_IF_noDZ_isChecked);
    QCOMPARE(c.count(u"AcDbBlockReference"_s), params.tbcc.empty() ? params.NP : 0);

    const ColumnHeights h = columnHeights(params);
    int manholesBetween = 0;
    for (const TrayPass &tray : h.trays)
        manholesBetween += tray.manholeBelow ? 1 : 0;
    const int manholes = manholesBetween + 3;
    QCOMPARE(manholesBetween, int(params.N_RENKONG.size()));

    // Tray numbers, manhole and nozzle tags, each once on the text layer.
    QStringList labels;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        if (e->layer() == u"文本" && e->as<cad::MText>())
            labels << e->textString();
    for (const QString &label : numbers(1, params.NP) + numbers(1, manholes, u"M"_s))
        QVERIFY2(labels.count(label) == 1, qPrintable(label));
    // The feed nozzle on every feed tray, the first one included.
    for (const QString &tag :
         {u"N1"_s, u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"T1"_s, u"T2"_s, u"L1"_s})
        QVERIFY2(labels.count(tag) == 1, qPrintable(tag));

    // Call-outs: 1 to 16, without the davit's 8.
    QStringList callouts = numbers(1, 16);
    if (params.checkBox_IF_noDZ_isChecked)
        callouts.removeAll(u"8"_s);
    QCOMPARE(c.calloutTexts, callouts);

    // Dimensions: the spacings but the last, one per manhole, the eight
    // overall ones (the skirt on both sides); the davit adds three of its own.
    // Where the spacings' texts do not fit, a run of n equal ones is one
    // dimension "n×HT=total" that stands for all of them.
    static const QRegularExpression run(u"^(\\d+)×(\\d+)=(\\d+)$"_s);
    int joined = 0;
    QStringList steps;
    for (const QString &text : c.dimensionTexts) {
        const QRegularExpressionMatch m = run.match(text);
        if (!m.hasMatch())
            continue;
        QCOMPARE(m.captured(1).toInt() * m.captured(2).toInt(), m.captured(3).toInt());
        QVERIFY(m.captured(1).toInt() >= 3);
        joined += m.captured(1).toInt() - 1;
        steps << m.captured(2);
    }
    QCOMPARE(c.count(u"AcDbAlignedDimension"_s), params.NP - 1 - joined + manholes + 8);
    QCOMPARE(c.count(u"AcDbRotatedDimension"_s), params.checkBox_IF_noDZ_isChecked ? 0 : 3);
    const auto full = [](double mm) { return QString::number(mm, 'g', 12); };
    QVERIFY(c.dimensionTexts.contains(full(h.H_TOTAL)));
    // Diameters carry the sign.
    QVERIFY(c.dimensionTexts.contains(u"∅"_s + full(params.D)));
    QVERIFY(c.dimensionTexts.contains(full(params.HD)));
    QVERIFY(c.dimensionTexts.contains(full(params.HW)));
    QVERIFY(c.dimensionTexts.contains(full(params.Ha)));
    QCOMPARE(c.dimensionTexts.count(u"∅"_s + full(params.R_RENKONG * 2)), manholes);
    for (const TrayPass &tray : h.trays)
        if (tray.N < params.NP)
            QVERIFY2(c.dimensionTexts.contains(full(tray.gap)) || steps.contains(full(tray.gap)),
                     qPrintable(full(tray.gap)));

    for (const QString &text : c.texts + c.calloutTexts)
        QVERIFY2(!isPlaceholder(text), qPrintable(text));
    QVERIFY2(c.texts.contains(u"1:"_s + QString::number(SCfactor)),
             qPrintable(c.texts.filter(QRegularExpression(u"^1:\\d+$"_s)).join(u' ')));
    QVERIFY(c.texts.contains(u"M1-"_s + QString::number(manholes)));

    // Reduced to the sheet: the frame is paper-sized and holds everything.
    cad::Extents frame;
    cad::Extents rest;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        (e->layer() == u"图框" ? frame : rest).add(e->extents());
    const double paperHeight = params.sheet_size == u"A1"   ? 841
                               : params.sheet_size == u"A2" ? 594
                                                            : 420;
    QVERIFY2(std::abs(frame.height() - paperHeight) < 1.0,
             qPrintable(QString::number(frame.height())));
    // Everything lies inside the inner border and off the tables.
    // The frame: its lines, and its single-line texts (the column's labels
    // are multi-line texts).
    const auto inFrame = [](cad::Entity *e) { return e->layer() == u"图框" || e->as<cad::Text>(); };
    QList<cad::Entity *> frameParts;
    for (cad::Entity *e : c.doc->modelSpace().entities())
        if (inFrame(e))
            frameParts << e;
    const SheetAreas areas = sheetAreas(frameParts, params.sheet_size);
    const SheetMargins margins = sheetMargins(params.sheet_size);
    QCOMPARE(areas.inner.min().x - frame.min().x, margins.binding);
    QCOMPARE(frame.max().y - areas.inner.max().y, margins.other);
    QVERIFY(!areas.tables.isEmpty());
    for (cad::Entity *e : c.doc->modelSpace().entities()) {
        if (inFrame(e))
            continue;
        const cad::Extents box = e->extents();
        QVERIFY2(insideDrawingArea(box, areas, 0.5),
                 qPrintable(u"%1 %2,%3 .. %4,%5 outside the drawing area"_s.arg(e->entityName())
                                .arg(box.min().x)
                                .arg(box.min().y)
                                .arg(box.max().x)
                                .arg(box.max().y)));
    }
    // The saved view shows the drawing's extents.
    QVERIFY(c.doc->view().height > paperHeight * 0.9);
    const QStringList findings = figureAndTipFindings(out, c.doc->modelSpace(), false);
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));

    const QByteArray artifacts = qgetenv("KOLMIRA_ARTIFACTS_DIR");
    if (!artifacts.isEmpty() && QTest::currentDataTag() == QByteArray("A2, everything")) {
        const QString dir = QString::fromLocal8Bit(artifacts);
        QDir().mkpath(dir);
        const QString copy = QDir(dir).filePath(u"工艺条件图.dxf"_s);
        QFile::remove(copy);
        QVERIFY(QFile::copy(out, copy));
        cad::renderImage(*c.doc, QSize(1600, 2262)).save(QDir(dir).filePath(u"工艺条件图.png"_s));
    }
}

// The page's crowded form: D600, 150 trays at 300 mm fed at tray 75, its
// 21 manholes where the page puts them, on A1 (1:90, 3.3 mm a tray), and
// the same column with another feed, diameter or manholes typed every fifth
// tray: drawn, every rule of a legible sheet kept by the engine's measure;
// the first kept with its picture for a person to look at; the rules the
// labels do not keep on every sheet yet reported apart.
void TestJobDrawing::crowdedAutomaticManholes_data()
{
    QTest::addColumn<FormChange>("change");
    QTest::addColumn<int>("manholes");
    QTest::addColumn<QString>("kept");
    // Every manhole's size on its line or tied to it, nearest its manhole.
    QTest::addColumn<bool>("sizesRead");
    // The column's diameter across the skirt's foot, below it: at its own
    // level the tray numbers and the manholes' sizes beside the shell leave
    // it no place near its line, and a tie from there runs out across the
    // chain's lines.
    QTest::addColumn<bool>("sizeAtFoot");
    const auto set = [](QSpinBox *Ui::MAIN_DRAW::*box, int value) {
        return FormChange([=](Ui::MAIN_DRAW &ui) { (ui.*box)->setValue(value); });
    };
    const auto diameter = [](int D) {
        return FormChange(
            [=](Ui::MAIN_DRAW &ui) { ui.comboBox_D->setCurrentText(QString::number(D)); });
    };
    QTest::newRow("NF 75") << FormChange([](Ui::MAIN_DRAW &) {}) << 21
                           << u"工艺条件图-D600-150层-A1"_s << false << true;
    QTest::newRow("NF 1") << set(&Ui::MAIN_DRAW::spinBox_NF, 1) << 22 << QString() << false << true;
    QTest::newRow("NF 140") << set(&Ui::MAIN_DRAW::spinBox_NF, 140) << 21 << QString() << false
                            << true;
    QTest::newRow("D800") << diameter(800) << 21 << QString() << false << true;
    QTest::newRow("D1600") << diameter(1600) << 21 << QString() << false << true;
    // Wide columns whose manholes' spaces take their sizes, once the tray
    // numbers there stand beside the shell: refused once for tray 148's
    // number, and for the sizes. On the second every size reads as its own
    // manhole's (on the first the top head's stands nearer M1).
    QTest::newRow("D3600, NF 114, no davit") << FormChange([](Ui::MAIN_DRAW &ui) {
        ui.comboBox_D->setCurrentText(u"3600"_s);
        ui.spinBox_NF->setValue(114);
        ui.lineEdit_H2->setText(u"3500"_s);
        if (!ui.checkBox_IF_noDZ->isChecked())
            ui.checkBox_IF_noDZ->click();
    }) << 22 << QString() << false << true;
    QTest::newRow("D4000, 155 trays, NF 115") << FormChange([](Ui::MAIN_DRAW &ui) {
        ui.comboBox_D->setCurrentText(u"4000"_s);
        ui.spinBox_NP->setValue(155);
        ui.spinBox_NF->setValue(115);
        ui.lineEdit_H2->setText(u"3500"_s);
    }) << 22 << QString() << true << true;
    // A wide column at 200 with a manhole every seven trays, the sheet left
    // open: on A1 at 1:90 one tag ("M17") has no place within 20 mm of its
    // circle, every other label moved aside. It is tied from beyond the
    // chain's line, and the column is drawn on A1 rather than refused on
    // every sheet.
    QTest::newRow("D2600, 193 trays at 200, NF 121, no davit, sheet open")
        << FormChange([](Ui::MAIN_DRAW &ui) {
               ui.comboBox_D->setCurrentText(u"2600"_s);
               ui.lineEdit_HT_1->setText(u"200"_s);
               ui.lineEdit_HT_2->setText(u"200"_s);
               ui.spinBox_NP->setValue(193);
               ui.spinBox_NF->setValue(121);
               ui.lineEdit_H2->setText(u"2200"_s);
               if (!ui.checkBox_IF_noDZ->isChecked())
                   ui.checkBox_IF_noDZ->click();
               ui.comboBox_sheetsize->setCurrentIndex(-1);
           })
        << 28 << QString() << false << true;
    QTest::newRow("30 typed manholes") << FormChange([](Ui::MAIN_DRAW &ui) {
        ui.checkBox_RKSK_NUMFBU->click();
        QStringList every5;
        for (int tray = 3; tray < 150; tray += 5)
            every5 << QString::number(tray);
        ui.spinBox_NR->setValue(int(every5.size()));
        ui.lineEdit_RK_FBU->setText(every5.join(u','));
        ui.lineEdit_RK_FBU->editingFinished();
    }) << 30 << QString() << false << true;
}

void TestJobDrawing::crowdedAutomaticManholes()
{
    QFETCH(FormChange, change);
    QFETCH(int, manholes);
    QFETCH(QString, kept);
    QFETCH(bool, sizesRead);
    QFETCH(bool, sizeAtFoot);
    ConditionPage page;
    QVERIFY(page.isReady());
    kolmira::test::fillValidForm(page.ui());
    kolmira::test::fillCrowdedAutomaticColumn(page.ui());
    change(page.ui());
    const CheckOutcome rules = evaluateCheck(readFormValues(page.ui()));
    QVERIFY2(rules.dataRight, qPrintable(rules.findings.join(u'\n')));
    const ConditionDiagramParams params = readConditionParams(page.ui());
    QCOMPARE(params.SR, manholes);

    ScratchRunFolder folder;
    const QString name = kept.isEmpty() ? u"crowded"_s : kept;
    const QString out = folder.path(name + u".dxf"_s);
    const DrawOutcome outcome = drawConditionDiagram(params, conditionTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    const DrawingCensus c = census(out);
    if (!kept.isEmpty())
        QVERIFY(kolmira::test::keepArtifact(out, name + u".dxf"_s));
    if (!kept.isEmpty() && !qEnvironmentVariableIsEmpty("KOLMIRA_ARTIFACTS_DIR")) {
        cad::Extents frame;
        for (cad::Entity *e : c.doc->modelSpace().entities())
            if (e->layer() == u"图框")
                frame.add(e->extents());
        QVERIFY(!frame.isEmpty());
        const QString png = folder.path(name + u".png"_s);
        QVERIFY(cad::renderImage(*c.doc, QSize(int(3000 * frame.width() / frame.height()), 3000))
                    .save(png));
        QVERIFY(kolmira::test::keepArtifact(png, name + u".png"_s));
    }
    const cad::Block &ms = c.doc->modelSpace();
    const QMap<QString, QStringList> all
        = kolmira::test::conditionEngineFindings(params, kolmira::test::drawnScaleFactor(ms),
                                                 params.sheet_size, ms);
    if (sizesRead)
        QVERIFY2(all.value(kolmira::test::sheetrule::diameter).isEmpty(),
                 qPrintable(all.value(kolmira::test::sheetrule::diameter).join(u'\n')));
    // The column's diameter: below the skirt's foot.
    double foot = std::numeric_limits<double>::infinity();
    for (const cad::Entity *e : ms.entities())
        if (e->layer() == draw::outlineLayer())
            foot = std::min(foot, e->extents().min().y);
    const QString columnSize = u"∅"_s + QString::number(params.D);
    QList<double> sizeTops;
    for (const kolmira::test::SheetText &t :
         kolmira::test::sheetTexts(ms, kolmira::test::LegibilityRules{}))
        if (t.text == columnSize)
            sizeTops << t.box.max().y;
    QCOMPARE(sizeTops.size(), 1);
    QCOMPARE(sizeTops.front() < foot, sizeAtFoot);
    const QStringList &notYet = kolmira::test::rulesNotYetKept();
    const QStringList findings
        = kolmira::test::findingLines(kolmira::test::findingsAmong(all, notYet, false), 5);
    // The manhole at tray 3 has its call-out among the top nozzles', and two
    // of their tips stand closer than the tips keep on every other sheet.
    QEXPECT_FAIL("30 typed manholes", "two call-outs' tips at the top stand too close", Continue);
    QVERIFY2(findings.isEmpty(), qPrintable(u"\n"_s + findings.join(u'\n')));
    kolmira::test::verifyRulesNotYetKept(all, 5);
}

void TestJobDrawing::resavedAsWritten_data()
{
    QTest::addColumn<ConditionDiagramParams>("params");

    const ConditionDiagramParams typical = typicalColumn();
    for (const QString &sheet : {u"A1"_s, u"A2"_s, u"A3"_s}) {
        ConditionDiagramParams p = typical;
        p.sheet_size = sheet;
        QTest::newRow(qPrintable(u"the default form on "_s + sheet)) << p;
    }
    ConditionDiagramParams plain = typical;
    plain.checkBox_IF_noDZ_isChecked = true;
    plain.bhsj = WallThicknesses::none();
    plain.tbcc = TraySketchSizes{};
    QTest::newRow("no davit, no walls, tray symbols") << plain;
    // A tall column, whose dimensions' lines once read back a digit apart.
    ConditionDiagramParams tall = typical;
    tall.D = 2400;
    tall.NP = 80;
    tall.HT1 = tall.HT2 = 500;
    tall.N_FEED = 40;
    tall.SR = 4;
    tall.N_RENKONG = {u"10"_s, u"30"_s, u"50"_s, u"70"_s};
    tall.HD = 1500;
    tall.HW = 2000;
    tall.Ha = 3000;
    tall.H1 = 625;
    tall.h1 = 40;
    const DavitChoice davit = chooseDavit(2400);
    tall.david_size = findDavit(davit.W, davit.S).value_or(DavitRecord{});
    tall.tbcc.Wd1 = tall.tbcc.Wd2 = 360;
    tall.tbcc.lw1 = tall.tbcc.lw2 = 1710;
    tall.sheet_size = u"A1"_s;
    QTest::newRow("D2400, 80 trays HT500, A1") << tall;
}

// A sheet the job saved, opened in the engine's viewer and saved again, is
// the same file: nothing the engine reads back is drawn anew a digit apart.
void TestJobDrawing::resavedAsWritten()
{
    QFETCH(ConditionDiagramParams, params);
    ScratchRunFolder folder;
    const QString out = folder.path(u"工艺条件图.dxf"_s);
    const DrawOutcome outcome = drawConditionDiagram(params, conditionTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    const QString difference = kolmira::test::resaveDifference(out);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestJobDrawing::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonHolds");

    QTest::newRow("missing template") << u"missing template"_s << u"c - COPY.dxf"_s;
    QTest::newRow("missing dimension style") << u"missing style"_s << u"jl1-35"_s;
    QTest::newRow("missing frame") << u"missing frame"_s << u"c2"_s;
    QTest::newRow("missing tray block") << u"missing tray block"_s << u"奇数板"_s;
    QTest::newRow("missing layer") << u"missing layer"_s << u"中心线"_s;
    QTest::newRow("unwritable path") << u"unwritable"_s << u"afile"_s;
    QTest::newRow("too tall on A3") << u"too tall"_s << u"A3"_s;
    // 95 mm apart at 1:100 the trays stand 0.95 mm apart on the sheet.
    QTest::newRow("200 trays on A3: tray numbers crowded at 1:100")
        << u"crowded"_s << u"【绘图设置】A3图纸上按1:100板号排不开"_s;
    QTest::newRow("output is the template") << u"template output"_s << u"模板"_s;
    QTest::newRow("output is another template") << u"tray template output"_s << u"模板"_s;
    QTest::newRow("nozzle without flange") << u"no flange"_s << u"1200"_s;
    QTest::newRow("manhole item not whole") << u"manhole item"_s << u"3.0"_s;
    QTest::newRow("no output path") << u"no path"_s << u"保存位置"_s;
}

// Every failure names its reason, writes nothing and leaves an older file
// at the output path as it was.
void TestJobDrawing::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, reasonHolds);

    ScratchRunFolder folder(kind != u"missing template");
    ConditionDiagramParams params = typicalColumn();
    QString out = folder.path(u"old.dxf"_s);
    const QByteArray older = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    QVERIFY(writeFile(out, older));
    const QByteArray templateHash = fileHash(folder.templatePath());

    if (kind == u"missing style") {
        QVERIFY(folder.rewriteTemplate("jl1-35", "jl1-3x"));
    } else if (kind == u"missing frame") {
        QVERIFY(folder.rewriteTemplate("\nc2\n", "\ncX\n"));
    } else if (kind == u"missing tray block") {
        QVERIFY(folder.rewriteTemplate("奇数板", "奇数块"));
        params.tbcc = TraySketchSizes{};
    } else if (kind == u"missing layer") {
        QVERIFY(folder.rewriteTemplate("中心线", "中心轴"));
    } else if (kind == u"unwritable") {
        QVERIFY(writeFile(folder.path(u"afile"_s), "x"));
        out = folder.path(u"afile/out.dxf"_s);
    } else if (kind == u"too tall") {
        params.sheet_size = u"A3"_s;
        params.NP = 150;
        params.N_FEED = 75;
    } else if (kind == u"crowded") {
        params.NP = 200;
        params.N_FEED = 100;
        params.HT1 = params.HT2 = 95;
        params.N_RENKONG.clear();
        for (int tray = 10; tray < 200; tray += 20)
            params.N_RENKONG << QString::number(tray);
        params.SR = int(params.N_RENKONG.size());
        params.sheet_size = u"A3"_s;
        // A top space that makes the column 31 m tall: 1:100 on A3.
        params.HD = std::round(params.HD + 31000 - columnHeights(params).H_TOTAL);
    } else if (kind == u"template output") {
        out = folder.path(u"zelbo//c - COPY.dxf"_s);
    } else if (kind == u"tray template output") {
        out = u"zelbo/./c-tb.dxf"_s;
    } else if (kind == u"no flange") {
        params.N(3).DN = 1200;
    } else if (kind == u"manhole item") {
        params.N_RENKONG = {u"3.0"_s, u"10"_s, u"17"_s};
    } else if (kind == u"no path") {
        out.clear();
    }
    const QByteArray templateAfterSetup = fileHash(folder.templatePath());

    const DrawOutcome outcome = drawConditionDiagram(params, conditionTemplatePath(), out);
    QVERIFY(!outcome.saved);
    QVERIFY2(outcome.reason.contains(reasonHolds), qPrintable(outcome.reason));
    QCOMPARE(fileHash(folder.path(u"old.dxf"_s)),
             QCryptographicHash::hash(older, QCryptographicHash::Sha256));
    const QStringList files = kind == u"unwritable" ? QStringList{u"afile"_s, u"old.dxf"_s}
                                                    : QStringList{u"old.dxf"_s};
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), files);
    if (kind != u"missing template") {
        QCOMPARE(fileHash(folder.templatePath()), templateAfterSetup);
        if (templateAfterSetup == templateHash)
            QCOMPARE(QDir(folder.path(u"zelbo"_s)).entryList(QDir::Files).size(), 3);
    }
}

void TestJobDrawing::failureLogged()
{
    ScratchRunFolder folder(false);
    kolmira::log::resetForTests();
    QVERIFY(kolmira::log::setup_logging(u"Log"_s).fileOpen);
    const DrawOutcome outcome = drawConditionDiagram(typicalColumn(), conditionTemplatePath(),
                                                     folder.path(u"x.dxf"_s));
    QVERIFY(!outcome.saved);
    kolmira::log::resetForTests();
    QFile log(folder.path(u"Log/dcmain.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(u" - module - ERROR - 工艺条件图：绘制过程出错: "_s + outcome.reason),
             qPrintable(text));
}

void TestJobDrawing::threadSignals_data()
{
    QTest::addColumn<bool>("withTemplate");
    QTest::newRow("success") << true;
    QTest::newRow("failure") << false;
}

// Start first, then exactly one outcome; the reason and the saved path are
// there when the outcome arrives.
void TestJobDrawing::threadSignals()
{
    QFETCH(bool, withTemplate);
    ScratchRunFolder folder(withTemplate);
    const QString out = folder.path(u"t.dxf"_s);
    CADThread job(typicalColumn(), out);
    QStringList order;
    connect(
        &job, &CADThread::start_signal, this, [&] { order << u"start"_s; }, Qt::DirectConnection);
    connect(
        &job, &CADThread::draw_successed_signal, this,
        [&] { order << u"success:"_s + job.savedPath(); }, Qt::DirectConnection);
    connect(
        &job, &CADThread::draw_failed_signal, this,
        [&] { order << u"failure:"_s + job.failureReason(); }, Qt::DirectConnection);
    job.start();
    QVERIFY(job.wait(60000));
    QCOMPARE(order.size(), 2);
    QCOMPARE(order.first(), u"start"_s);
    if (withTemplate) {
        QCOMPARE(order.last(), u"success:"_s + out);
        QVERIFY(job.failureReason().isEmpty());
        QVERIFY(job.elapsedMsecs() >= 0);
    } else {
        QVERIFY2(order.last().startsWith(u"failure:"_s) && order.last().contains(u"c - COPY.dxf"_s),
                 qPrintable(order.last()));
        QVERIFY(job.savedPath().isEmpty());
        QVERIFY(!QFile::exists(out));
    }
}

// The saved drawings as the independent reader (ezdxf) reads them.
class TestJobDrawingReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedDrawingReadByEzdxf_data() { addSavedDrawingRows(); }
    void savedDrawingReadByEzdxf();
};

void TestJobDrawingReaders::initTestCase()
{
    kolmira::log::setConsoleEnabled(false);
    QVERIFY2(QFile::exists(runTemplate()), qPrintable(u"template missing: "_s + runTemplate()));
    if (!ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
}

// The saved drawing passes the audit; ezdxf reads every dimension text at
// its style's height, none too small to print, and no line through a
// dimension's text or a tray number.
void TestJobDrawingReaders::savedDrawingReadByEzdxf()
{
    QFETCH(ConditionDiagramParams, params);

    ScratchRunFolder folder;
    const QString out = folder.path(u"工艺条件图.dxf"_s);
    const DrawOutcome outcome = drawConditionDiagram(params, conditionTemplatePath(), out);
    QVERIFY2(outcome.saved, qPrintable(outcome.reason));
    QCOMPARE(auditProblems(out), QString());
    QString error;
    const QString styled = ezdxfDimensionHeightProblems(out, smallestSheetText, &error);
    QVERIFY2(!styled.isNull(), qPrintable(error));
    QVERIFY2(styled.isEmpty(), qPrintable(styled));
    const QString through = kolmira::test::ezdxfLinesThroughFigures(out);
    QVERIFY2(through.isEmpty(), qPrintable(u"\n"_s + through));
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestJobDrawing, TestJobDrawingReaders)
#include "tst_job_drawing.moc"
