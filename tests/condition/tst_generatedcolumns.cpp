// SPDX-License-Identifier: GPL-3.0-or-later
// The generated columns (tests/support/generatedcolumns.h) as users meet
// them, each on A1, A2 and A3: the forms are the page's own and pass its data
// check's rules; every column is drawn on A1, which holds them all at 1:100;
// the check agrees with the drawing on every sheet, and a refusal names a
// sheet that then draws the column or says that none can; every drawn sheet
// keeps every rule of a legible sheet by the engine's measure and, in a
// class of its own, by ezdxf's. The check's layout of these columns is timed
// on its own (tst_conditionlayouttime), not beside the other tests.
//
// What the labels do not reach yet is written down where it is tested: the
// columns A1 holds at 1:100 that are refused there, the sheets breaking a
// rule that every other sheet keeps (expected failures, so that a mended
// one fails as an unexpected pass and leaves its list), and the rules not
// yet kept on every sheet (rulesNotYetKept: an expected failure on each
// sheet that breaks them).
//
// The columns are split among shards (support/testshard.h, one CTest
// program each, column k in shard k mod n + 1), each drawing its own; the
// reader class's shards ask ezdxf about all their sheets in one request.
#include "condition/check/checkrules.h"
#include "condition/check/manholelist.h"
#include "condition/check/sheetscale.h"
#include "condition/job/columnheights.h"
#include "condition/page/conditionpage.h"
#include "condition/page/formreaders.h"

#include "support/artifacts.h"
#include "support/cjkfonts.h"
#include "support/columnsurvey.h"
#include "support/conditionform.h"
#include "support/conditionsheet.h"
#include "support/ezdxf.h"
#include "support/generatedcolumns.h"
#include "support/readercases.h"
#include "support/resave.h"
#include "support/scratchfolder.h"
#include "support/testshard.h"

#include "UI/main_draw_form.h"

#include <QCryptographicHash>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace kolmira;
using namespace kolmira::test;
using namespace Qt::StringLiterals;

namespace {

// The columns whose drawn sheets are kept as artifacts.
constexpr int keptColumns = 3;

// Columns that A1 holds at 1:100 and whose labels find no legible place
// there, refused on A2 and A3 as well ("可选的图纸都放不下"): none of the
// generated columns now.
const QList<int> refusedOnA1 = {};

// Drawn sheets that break a rule which every other sheet keeps, each
// "column-sheet": none of the generated columns now (181-A3, 243-A3 and
// 196-A1 had a tray number on the other side of the shell from the rest,
// out beyond the column next to the wall).
const QStringList numberOnTheOtherSide = {};

// Drawn sheets whose leaders cross each other more than twice by the
// engine's measure, each "column-sheet": none of the generated columns now
// (285-A3's top head, with two call-outs, four tags, a manhole's size and
// three of the chain's texts, keeps two).
const QStringList leadersCrossedOften = {};

bool listed(const QStringList &list, int index, const QString &sheet)
{
    return list.contains(QString::number(index) + u'-' + sheet);
}

// How the form on the page differs from the generated one, field by field.
QStringList differences(const condition::ConditionFormValues &page,
                        const condition::ConditionFormValues &made)
{
    QStringList out;
    const auto same = [&](const char *name, const auto &a, const auto &b) {
        if (!(a == b))
            out << QString::fromLatin1(name);
    };
    same("D", page.D, made.D);
    same("HT1", page.HT1, made.HT1);
    same("HT2", page.HT2, made.HT2);
    same("HD", page.HD, made.HD);
    same("HB", page.HB, made.HB);
    same("H2", page.H2, made.H2);
    same("manholeList", page.manholeList, made.manholeList);
    same("NR", page.NR, made.NR);
    same("NF", page.NF, made.NF);
    same("NP", page.NP, made.NP);
    same("HF", page.HF, made.HF);
    same("HR", page.HR, made.HR);
    same("DR", page.DR, made.DR);
    same("nozzleDO", page.nozzleDO, made.nozzleDO);
    same("nozzleTh", page.nozzleTh, made.nozzleTh);
    same("nozzleDN", page.nozzleDN, made.nozzleDN);
    same("noTraySizes", page.noTraySizes, made.noTraySizes);
    same("Wd1", page.Wd1, made.Wd1);
    same("Wd2", page.Wd2, made.Wd2);
    same("lw1", page.lw1, made.lw1);
    same("lw2", page.lw2, made.lw2);
    same("hw1", page.hw1, made.hw1);
    same("hw2", page.hw2, made.hw2);
    same("h01", page.h01, made.h01);
    same("h02", page.h02, made.h02);
    same("noWallThickness", page.noWallThickness, made.noWallThickness);
    same("shellTh", page.shellTh, made.shellTh);
    same("topHeadTh", page.topHeadTh, made.topHeadTh);
    same("bottomHeadTh", page.bottomHeadTh, made.bottomHeadTh);
    same("skirtTh", page.skirtTh, made.skirtTh);
    same("noDavit", page.noDavit, made.noDavit);
    same("H1", page.H1, made.H1);
    same("h1", page.h1, made.h1);
    same("sheetSize", page.sheetSize, made.sheetSize);
    return out;
}

} // namespace

// The columns of this program's shard, each surveyed on every sheet
// (support/columnsurvey.h): shared by both classes.
class GeneratedSheets : public QObject
{
    Q_OBJECT

protected:
    // Every sheet of the shard drawn and judged by the engine's measure;
    // withEzdxf, by ezdxf's as well.
    void surveyShard(bool withEzdxf);
    void columnRows();
    void sheetRows(bool drawnOnly);
    const SheetOutcome *outcome(int index, const QString &sheet) const;

    std::unique_ptr<ScratchRunFolder> m_folder;
    QList<GeneratedColumn> m_columns;
    QList<SheetOutcome> m_outcomes;
};

class TestGeneratedColumns : public GeneratedSheets
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listCoversTheRanges();
    void formsAreThePages_data();
    void formsAreThePages();
    void formsPassTheCheck_data();
    void formsPassTheCheck();
    void drawnOnA1_data();
    void drawnOnA1();
    void checkAgreesWithDrawing_data();
    void checkAgreesWithDrawing();
    void legible_data();
    void legible();
    void rulesNotYetKept_data();
    void rulesNotYetKept();
    void leadersCrossAtMostTwice_data();
    void leadersCrossAtMostTwice();
    void acrossDimensionLinesAtMostTwice_data();
    void acrossDimensionLinesAtMostTwice();
    void resavedAsWritten_data();
    void resavedAsWritten();
};

void GeneratedSheets::surveyShard(bool withEzdxf)
{
    useProgramFonts();
    m_folder = std::make_unique<ScratchRunFolder>();
    QVERIFY(m_folder->isValid());
    for (int i = 0; i < generatedColumnCount; ++i)
        if (inTestShard(i))
            m_columns << generatedColumn(i);
    for (const GeneratedColumn &column : std::as_const(m_columns))
        for (const QString &sheet : generatedSheets)
            m_outcomes << surveySheet(column, sheet, m_folder->templatePath(),
                                      m_folder->path(u"%1-%2.dxf"_s.arg(column.index).arg(sheet)));
    if (withEzdxf)
        measureWithEzdxf(m_outcomes);
}

void TestGeneratedColumns::initTestCase()
{
    surveyShard(false);
    for (const SheetOutcome &o : std::as_const(m_outcomes))
        if (o.column.index < keptColumns && o.drawn())
            QVERIFY(keepArtifact(o.drawing.outputPath,
                                 u"工艺条件图-生成%1-%2.dxf"_s.arg(o.column.index).arg(o.sheet())));
}

const SheetOutcome *GeneratedSheets::outcome(int index, const QString &sheet) const
{
    for (const SheetOutcome &o : m_outcomes)
        if (o.column.index == index && o.sheet() == sheet)
            return &o;
    return nullptr;
}

void GeneratedSheets::columnRows()
{
    QTest::addColumn<int>("index");
    for (const GeneratedColumn &c : std::as_const(m_columns))
        QTest::newRow(qPrintable(columnName(c))) << c.index;
}

void GeneratedSheets::sheetRows(bool drawnOnly)
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sheet");
    for (const SheetOutcome &o : std::as_const(m_outcomes))
        if (!drawnOnly || o.drawn())
            QTest::newRow(qPrintable(columnName(o.column))) << o.column.index << o.sheet();
}

void TestGeneratedColumns::listCoversTheRanges()
{
    // The whole list, the same on every run: its ends and its mixes reach
    // what users type.
    const QList<GeneratedColumn> all = generatedColumns();
    QCOMPARE(all.size(), generatedColumnCount);
    // The list the census of the condition benchmark counted: a change of
    // the generator, or of a table it reads, makes another.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const GeneratedColumn &c : all)
        hash.addData(describeColumn(c.params).toUtf8());
    QCOMPARE(QString::fromLatin1(hash.result().toHex()),
             u"55b616b80c619eb207571f6d8a389ee2f07705d9"_s);
    // The list before the automatic manholes, where the legibility test
    // found its generated forms, is the same as ever.
    QCryptographicHash typed(QCryptographicHash::Sha1);
    for (int i = 0; i < generatedColumnCount; ++i)
        typed.addData(describeColumn(generatedColumn(i, typedManholeMix).params).toUtf8());
    QCOMPARE(QString::fromLatin1(typed.result().toHex()),
             u"2cefb6c91c662828eb08aae4236146ea5401cf55"_s);
    double minD = 1e9, maxD = 0, minHT = 1e9, maxHT = 0;
    int minNP = 1000, maxNP = 0, feedTop = 0, feedBottom = 0, fewest = 99, most = 0;
    int noDavit = 0, split = 0, noWalls = 0, symbols = 0, automatic = 0, closest = 0;
    int mostTyped = 0, overHundred = 0;
    for (const GeneratedColumn &c : all) {
        const condition::ConditionDiagramParams &p = c.params;
        minD = std::min(minD, p.D);
        maxD = std::max(maxD, p.D);
        minHT = std::min({minHT, p.HT1, p.HT2});
        maxHT = std::max({maxHT, p.HT1, p.HT2});
        minNP = std::min(minNP, p.NP);
        maxNP = std::max(maxNP, p.NP);
        overHundred += p.NP > 100;
        feedTop += p.N_FEED == 1;
        feedBottom += p.N_FEED == p.NP;
        fewest = std::min(fewest, p.SR);
        most = std::max(most, p.SR);
        noDavit += p.checkBox_IF_noDZ_isChecked;
        split += p.HT1 != p.HT2;
        noWalls += p.bhsj.empty();
        symbols += p.tbcc.empty();
        closest += p.HT1 == 300 || p.HT2 == 300;
        // The page's own distribution, and the typed lists of 1 to 8.
        if (c.automaticManholes) {
            ++automatic;
            QCOMPARE(c.values.manholeList,
                     condition::manholeListText(condition::autoManholeTrays(p.NP, p.N_FEED)));
        } else {
            mostTyped = std::max(mostTyped, p.SR);
        }
    }
    qInfo("D %g-%g, HT %g-%g, NP %d-%d (%d over 100), manholes %d-%d (typed up to %d), "
          "automatic %d, HT 300 in %d, no davit %d, split %d, no walls %d, symbols %d",
          minD, maxD, minHT, maxHT, minNP, maxNP, overHundred, fewest, most, mostTyped, automatic,
          closest, noDavit, split, noWalls, symbols);
    QCOMPARE(minD, 600.0);
    QVERIFY(maxD >= 3900);
    QCOMPARE(minHT, 300.0);
    QCOMPARE(maxHT, 800.0);
    QVERIFY(minNP <= 12 && maxNP >= 155);
    QVERIFY(overHundred >= 30);
    QVERIFY(feedTop > 0 && feedBottom > 0);
    QCOMPARE(fewest, 1);
    QCOMPARE(mostTyped, 8);
    QVERIFY(most >= 18);
    QCOMPARE(automatic, generatedColumnCount / 3);
    QVERIFY2(closest >= generatedColumnCount / 4, qPrintable(QString::number(closest)));
    for (int share : {noDavit, split, noWalls, symbols})
        QVERIFY2(share > 10 && share < 200, qPrintable(QString::number(share)));
}

void TestGeneratedColumns::formsAreThePages_data()
{
    columnRows();
}

void TestGeneratedColumns::formsAreThePages()
{
    // Typed into a fresh page, the column reads back as generated: the
    // form's values and the drawing's parameters alike.
    QFETCH(int, index);
    const GeneratedColumn column = generatedColumn(index);
    condition::ConditionPage page;
    QVERIFY(page.isReady());
    fillGeneratedColumn(page.ui(), column);
    const QStringList differ = differences(condition::readFormValues(page.ui()), column.values);
    QVERIFY2(differ.isEmpty(), qPrintable(u"the form differs in "_s + differ.join(u", "_s)));
    condition::ConditionDiagramParams read = condition::readConditionParams(page.ui());
    // The davit boxes are not read for a column without a davit; they keep
    // what the page chose before "无吊柱" was ticked.
    if (column.params.checkBox_IF_noDZ_isChecked)
        read.david_size = column.params.david_size;
    QVERIFY2(read == column.params,
             qPrintable(describeColumn(read) + u"\nexpected\n"_s + describeColumn(column.params)));
}

void TestGeneratedColumns::formsPassTheCheck_data()
{
    sheetRows(false);
}

void TestGeneratedColumns::formsPassTheCheck()
{
    // Only the layout can refuse a generated form; on A2 and A3 the check's
    // rules may still find the column too tall for the sheet.
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o);
    if (sheet == u"A1"_s) {
        QVERIFY2(o->checkFindings.isEmpty(), qPrintable(o->checkFindings.join(u'\n')));
        return;
    }
    // The check's height rule sends the user to A1; where A1's layout
    // refuses the column, it says that no sheet holds it.
    if (refusedOnA1.contains(index))
        QEXPECT_FAIL("", "refused on A1 for its labels", Abort);
    QVERIFY2(onlySheetSizeFindings(o->checkFindings), qPrintable(o->checkFindings.join(u'\n')));
}

void TestGeneratedColumns::drawnOnA1_data()
{
    columnRows();
}

void TestGeneratedColumns::drawnOnA1()
{
    QFETCH(int, index);
    const SheetOutcome *o = outcome(index, u"A1"_s);
    QVERIFY(o);
    const double height = condition::columnHeights(o->column.params).H_TOTAL;
    if (!condition::choose_scfactor(u"A1"_s, height).ok())
        QSKIP("A1 does not hold the column at 1:100");
    if (refusedOnA1.contains(index))
        QEXPECT_FAIL("", "its labels find no legible place on A1 yet", Abort);
    QVERIFY2(o->drawn(), qPrintable(describeColumn(o->column.params) + u"\n"_s + o->drawing.reason));
}

void TestGeneratedColumns::checkAgreesWithDrawing_data()
{
    sheetRows(false);
}

void TestGeneratedColumns::checkAgreesWithDrawing()
{
    // "✅数据合理" is never followed by a failed drawing, nor a refusal by a
    // drawing; a refusal sends the user to a sheet that draws the column, or
    // says that no sheet can, never round in a circle.
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o);
    const QString form = describeColumn(o->column.params) + u"\n"_s;
    if (o->checkPasses()) {
        QVERIFY2(o->drawn(),
                 qPrintable(form + u"the check passes, the drawing fails: "_s + o->drawing.reason));
        QCOMPARE(o->layout.sheet, sheet);
        QCOMPARE(o->SCfactor, o->layout.SCfactor);
        return;
    }
    QVERIFY2(!o->drawn(),
             qPrintable(form + u"the check refuses, the drawing draws: "_s + o->refusal()));
    const QString named = sheetNamedBy(o->refusal());
    if (named.isEmpty()) {
        QVERIFY2(refusesEverySheet(o->refusal()),
                 qPrintable(form + u"the refusal names no sheet: "_s + o->refusal()));
        for (const QString &other : generatedSheets) {
            const SheetOutcome *there = outcome(index, other);
            QVERIFY2(there && !there->drawn(),
                     qPrintable(form + u"no sheet, says the check, yet "_s + other
                                + u" draws it: "_s + o->refusal()));
        }
        return;
    }
    const SheetOutcome *there = outcome(index, named);
    QVERIFY2(there && there->drawn(),
             qPrintable(form + o->refusal() + u"\nand then on "_s + named + u": "_s
                        + (there ? there->drawing.reason : QString())));
}

void TestGeneratedColumns::legible_data()
{
    sheetRows(true);
}

void TestGeneratedColumns::legible()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn());
    const QStringList engine = findingLines(findingsAmong(o->engine,
                                                          kolmira::test::rulesNotYetKept(), false),
                                            3);
    if (listed(numberOnTheOtherSide, index, sheet))
        QEXPECT_FAIL("", "a rule kept on every other sheet", Abort);
    QVERIFY2(engine.isEmpty(), qPrintable(describeColumn(o->column.params)
                                          + u"\nby the engine's measure:\n"_s + engine.join(u'\n')));
}

void TestGeneratedColumns::leadersCrossAtMostTwice_data()
{
    sheetRows(true);
}

// However crowded, a sheet's leaders cross each other at most twice; their
// crossings of dimension lines are counted apart, by the crossing rule.
void TestGeneratedColumns::leadersCrossAtMostTwice()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn());
    const QStringList crossings = leadersCrossing(o->engine.value(sheetrule::crossing));
    if (listed(leadersCrossedOften, index, sheet))
        QEXPECT_FAIL("", "its leaders cross more than twice", Abort);
    QVERIFY2(crossings.size() <= 2,
             qPrintable(describeColumn(o->column.params) + u'\n' + crossings.join(u'\n')));
}

void TestGeneratedColumns::acrossDimensionLinesAtMostTwice_data()
{
    sheetRows(true);
}

// And their crossings of each other and of other dimensions' lines proper
// together, by the engine's measure: at most two on a sheet (a tray
// number's leader beyond the davit crossed both its upright dimensions'
// lines, a tag tied across the chain's line a third, on 268-A3).
void TestGeneratedColumns::acrossDimensionLinesAtMostTwice()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn());
    QVERIFY2(o->engineMeasures.crossingsProper() <= 2,
             qPrintable(describeColumn(o->column.params) + u'\n'
                        + o->engine.value(sheetrule::crossing).join(u'\n')));
}

void TestGeneratedColumns::rulesNotYetKept_data()
{
    sheetRows(true);
}

void TestGeneratedColumns::rulesNotYetKept()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn());
    verifyRulesNotYetKept(o->engine, 3);
}

void TestGeneratedColumns::resavedAsWritten_data()
{
    sheetRows(true);
}

// Every drawn sheet, opened in the engine's viewer and saved again, is the
// same file.
void TestGeneratedColumns::resavedAsWritten()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn());
    const QString difference = resaveDifference(o->drawing.outputPath);
    QVERIFY2(difference.isEmpty(),
             qPrintable(describeColumn(o->column.params) + u"\n"_s + difference));
}

// The same sheets as the independent reader (ezdxf) measures them.
class TestGeneratedColumnsReaders : public GeneratedSheets
{
    Q_OBJECT

private slots:
    void initTestCase();
    void legibleByEzdxf_data() { sheetRows(true); }
    void legibleByEzdxf();
    void rulesNotYetKeptByEzdxf_data() { sheetRows(true); }
    void rulesNotYetKeptByEzdxf();
    void crossingsCountedAlike_data() { sheetRows(true); }
    void crossingsCountedAlike();
};

void TestGeneratedColumnsReaders::initTestCase()
{
    if (!ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
    surveyShard(true);
}

void TestGeneratedColumnsReaders::legibleByEzdxf()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn() && o->measuredByEzdxf);
    QVERIFY2(o->ezdxfError.isEmpty(), qPrintable(o->ezdxfError));
    const QStringList read = findingLines(findingsAmong(o->ezdxf, kolmira::test::rulesNotYetKept(),
                                                        false),
                                          3);
    if (listed(numberOnTheOtherSide, index, sheet))
        QEXPECT_FAIL("", "a rule kept on every other sheet", Abort);
    QVERIFY2(read.isEmpty(), qPrintable(describeColumn(o->column.params)
                                        + u"\nby ezdxf's measure:\n"_s + read.join(u'\n')));
}

void TestGeneratedColumnsReaders::rulesNotYetKeptByEzdxf()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn() && o->measuredByEzdxf);
    verifyRulesNotYetKept(o->ezdxf, 3);
}

// The crossings are geometry alone, no text's box: both measures count the
// same on every sheet.
void TestGeneratedColumnsReaders::crossingsCountedAlike()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    const SheetOutcome *o = outcome(index, sheet);
    QVERIFY(o && o->drawn() && o->measuredByEzdxf);
    QVERIFY2(o->ezdxfError.isEmpty(), qPrintable(o->ezdxfError));
    QCOMPARE(o->ezdxfMeasures.leaderCrossings, o->engineMeasures.leaderCrossings);
    QCOMPARE(o->ezdxfMeasures.dimensionCrossings, o->engineMeasures.dimensionCrossings);
}

KOLMIRA_TEST_MAIN_WITH_READERS(QApplication, TestGeneratedColumns, TestGeneratedColumnsReaders)
#include "tst_generatedcolumns.moc"
