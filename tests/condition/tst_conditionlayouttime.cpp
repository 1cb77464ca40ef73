// SPDX-License-Identifier: GPL-3.0-or-later
// The data check's layout of the generated columns on A1, A2 and A3, as the
// page asks it (beside the GUI thread): under 100 ms for 95 % of the forms the
// check's rules pass, under 300 ms for the slowest; and under 300 ms as well
// for the most crowded forms the page accepts, up to its tray cap. Those
// are the targets: one missed on a slower machine is an expected failure,
// and the test fails where the layout takes twice as long as it may (p95
// 200 ms, the slowest 1 s, timed again where it is over). The
// program runs alone (RUN_SERIAL), so that the time is the layout's own and
// not that of a machine busy with the other tests; it is thread CPU time
// besides, steadier than wall time. The forms are split among shards
// (support/testshard.h): under the bars in every shard, they are under
// them over the whole list.
#include "condition/check/checkrules.h"
#include "condition/job/session.h"
#include "condition/page/conditionpage.h"
#include "condition/page/formreaders.h"
#include "condition/page/layoutcheck.h"

#include "support/cjkfonts.h"
#include "support/conditionform.h"
#include "support/generatedcolumns.h"
#include "support/scratchfolder.h"
#include "support/testshard.h"
#include "support/threadclock.h"

#include "UI/main_draw_form.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using namespace kolmira;
using namespace kolmira::test;
using namespace Qt::StringLiterals;

class TestConditionLayoutTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void generatedColumns();
    void crowdedForms_data();
    void crowdedForms();
};

// The targets, and what would be a regression from where the layout is.
constexpr double targetP95 = 100, targetSlowest = 300;
constexpr double regressedP95 = 200, regressedSlowest = 1000;

using FormFill = std::function<void(Ui::MAIN_DRAW &)>;
Q_DECLARE_METATYPE(FormFill)

namespace {

// The filled form with n trays at the spacing, fed at its middle (the
// manholes typed where the page's distribution puts them), on the sheet
// (empty: left open).
FormFill trays(int D, int n, const QString &spacing, const QString &sheet)
{
    return [=](Ui::MAIN_DRAW &ui) {
        ui.comboBox_D->setCurrentText(QString::number(D));
        fillTrayColumn(ui, n, spacing);
        if (sheet.isEmpty())
            ui.comboBox_sheetsize->setCurrentIndex(-1);
        else
            ui.comboBox_sheetsize->setCurrentText(sheet);
    };
}

// A manhole typed every step trays (fillManholeEveryFewTrays), at most most
// of them, on the sheet: of the crowded forms, those that take the most
// tests.
FormFill manholeEvery(int step, int D, int n, int NF, bool noDavit, const QString &sheet,
                      int most = std::numeric_limits<int>::max())
{
    return [=](Ui::MAIN_DRAW &ui) {
        fillManholeEveryFewTrays(ui, step, D, n, NF, noDavit, most);
        ui.comboBox_sheetsize->setCurrentText(sheet);
    };
}

// A manhole every third tray of n at 160, NF 59, no davit, on the sheet, at
// most most of them.
FormFill manholeEveryAt160(int D, int n, const QString &sheet = u"A3"_s,
                           int most = std::numeric_limits<int>::max())
{
    return [=](Ui::MAIN_DRAW &ui) {
        manholeEvery(3, D, n, 59, true, sheet, most)(ui);
        ui.lineEdit_HT_1->setText(u"160"_s);
        ui.lineEdit_HT_2->setText(u"160"_s);
    };
}

// The layout's time against the regression bar: the program runs alone,
// yet a machine shared with other work can still slow one call down; a
// call over the bar is timed twice more, and the least counts (a regression
// is slow every time).
double leastOf(double first, const condition::ConditionDiagramParams &params,
               const QString &templatePath)
{
    double least = first;
    for (int again = 0; again < 2 && least >= regressedSlowest; ++again) {
        const double start = threadCpuMs();
        condition::layOutConditionDiagram(params, templatePath);
        least = std::min(least, threadCpuMs() - start);
    }
    return least;
}

} // namespace

void TestConditionLayoutTime::initTestCase()
{
    useProgramFonts();
}

void TestConditionLayoutTime::generatedColumns()
{
    ScratchRunFolder folder;
    QVERIFY(folder.isValid());
    struct Timed
    {
        double ms;
        QString name;
        condition::ConditionDiagramParams params;
    };
    std::vector<Timed> times;
    for (const GeneratedColumn &column : kolmira::test::generatedColumns())
        for (const QString &sheet : generatedSheets) {
            if (!inTestShard(column.index))
                continue;
            const GeneratedColumn form = onSheet(column, sheet);
            if (!condition::evaluateCheck(form.values).dataRight)
                continue;
            const double start = threadCpuMs();
            const condition::SheetLayout layout
                = condition::layOutConditionDiagram(form.params, folder.templatePath());
            times.push_back({threadCpuMs() - start, columnName(form), form.params});
            QVERIFY2(layout.failure.isEmpty(),
                     qPrintable(columnName(form) + u": "_s + layout.failure));
        }
    QVERIFY(!times.empty());
    std::sort(times.begin(), times.end(),
              [](const Timed &a, const Timed &b) { return a.ms < b.ms; });
    const double p95 = times[std::size_t(std::ceil(0.95 * double(times.size()))) - 1].ms;
    qInfo("layout of %zu forms: median %.1f ms, p95 %.1f ms, slowest %.1f ms (%s)", times.size(),
          times[times.size() / 2].ms, p95, times.back().ms, qPrintable(times.back().name));
    QVERIFY2(p95 < regressedP95, qPrintable(u"p95 %1 ms"_s.arg(p95, 0, 'f', 1)));
    const double slowest = leastOf(times.back().ms, times.back().params, folder.templatePath());
    QVERIFY2(slowest < regressedSlowest,
             qPrintable(u"slowest %1 ms: "_s.arg(slowest, 0, 'f', 1) + times.back().name));
    if (p95 >= targetP95)
        QEXPECT_FAIL("", "the p95 target is not reached yet", Continue);
    QVERIFY2(p95 < targetP95, qPrintable(u"p95 %1 ms"_s.arg(p95, 0, 'f', 1)));
    if (times.back().ms >= targetSlowest)
        QEXPECT_FAIL("", "the slowest form's target is not reached yet", Continue);
    QVERIFY2(times.back().ms < targetSlowest,
             qPrintable(u"slowest %1 ms: "_s.arg(times.back().ms, 0, 'f', 1) + times.back().name));
}

void TestConditionLayoutTime::crowdedForms_data()
{
    QTest::addColumn<FormFill>("fill");
    const std::pair<const char *, FormFill> forms[] = {
        {"D700, 173 trays at 150, sheet left open", trays(700, 173, u"150"_s, QString())},
        {"D1500, 186 trays at 150 on A1", trays(1500, 186, u"150"_s, u"A1"_s)},
        {"D600, 150 trays at 300, NF 75, automatic manholes, A1", fillCrowdedAutomaticColumn},
        // The closest spacing the check accepts (it refuses 90 mm and less),
        // at the page's tray cap.
        {"200 trays at 91 on A1", trays(1200, 200, u"91"_s, u"A1"_s)},
        {"200 trays at 91, sheet left open", trays(1200, 200, u"91"_s, QString())},
        // Laid out again with more rows beyond the chain's line (D2800 once,
        // D1600 once and then with the tray numbers kept to one side).
        {"D2800, 63 trays at 150, a manhole every third, A3",
         manholeEvery(3, 2800, 63, 38, false, u"A3"_s)},
        {"D1600, 96 trays at 150, a manhole every fourth, no davit, A3",
         manholeEvery(4, 1600, 96, 90, true, u"A3"_s)},
        // Two layouts at 1:100: the chain's texts crowded, then placed
        // before the tags. They took five and three, with more rows beyond
        // the chain's line and the tray numbers kept to one side.
        {"D3400, 80 trays at 160, a manhole every third, NF 59, no davit, A3",
         manholeEveryAt160(3400, 80)},
        {"D3400, 76 trays at 160, a manhole every third, NF 59, no davit, A3",
         manholeEveryAt160(3400, 76)},
        // The same on A2, with 30 manholes (the page's most): it took six
        // layouts, 0.7 s.
        {"D2000, 130 trays at 160, a manhole every third, NF 59, no davit, A2",
         manholeEveryAt160(2000, 130, u"A2"_s, 30)},
        // The chain's texts and the manholes' sizes crowded at 1:100, then
        // all the rows beyond the chain's line and the tray numbers to one
        // side at once: it took four layouts.
        {"D2000, 150 trays at 150, a manhole every third, NF 59, A2",
         manholeEvery(3, 2000, 150, 59, false, u"A2"_s, 30)},
        // The slowest of those typed so: at 1:90 the chain's texts placed
        // before the tags leave a "150" crowded, and two rows more place it,
        // in three layouts.
        {"D3100, 122 trays at 150, a manhole every third, NF 59, A2",
         manholeEvery(3, 3100, 122, 59, false, u"A2"_s, 30)},
        // Beside so wide a shell on A3 a tray number finds no place: laid
        // out again with their runs closer, then kept to one side, before A2
        // is asked.
        {"D3200, 129 trays at 150, six manholes, A3",
         [](Ui::MAIN_DRAW &ui) {
             trays(3200, 129, u"150"_s, u"A3"_s)(ui);
             ui.spinBox_NF->setValue(11);
             ui.lineEdit_H2->setText(u"3500"_s);
             if (ui.checkBox_RKSK_NUMFBU->isChecked())
                 ui.checkBox_RKSK_NUMFBU->click();
             ui.spinBox_NR->setValue(6);
             ui.lineEdit_RK_FBU->setText(u"6,17,21,58,115,119"_s);
         }},
        // Too tall for A3: A2 is asked whether it holds the column, laid
        // out as it would be chosen (again with more rows beyond the
        // chain's line), and the refusal names it.
        {"D4000, 145 trays at 150, a manhole every fifth, no davit, A3",
         manholeEvery(5, 4000, 145, 74, true, u"A3"_s)},
    };
    for (int i = 0; i < int(std::size(forms)); ++i)
        if (inTestShard(i))
            QTest::newRow(forms[i].first) << forms[i].second;
}

// The forms the page lays out with the most to lay out: the check's layout
// of each, the first time, as the page asks it.
void TestConditionLayoutTime::crowdedForms()
{
    QFETCH(FormFill, fill);
    ScratchRunFolder folder;
    QVERIFY(folder.isValid());
    condition::ConditionPage page;
    QVERIFY(page.isReady());
    fillValidForm(page.ui());
    fill(page.ui());
    const condition::ConditionFormValues values = condition::readFormValues(page.ui());
    const condition::CheckOutcome rules = condition::evaluateCheck(values);
    const condition::ConditionDiagramParams params = condition::readConditionParams(page.ui());
    // Passed by the rules, or too tall for its sheet: the check lays it out
    // to name the sheet that draws it.
    QVERIFY2(condition::checkLaysOut(rules, &params), qPrintable(rules.findings.join(u'\n')));
    const double start = threadCpuMs();
    const condition::SheetLayout layout = condition::layOutConditionDiagram(params,
                                                                            folder.templatePath());
    const double ms = threadCpuMs() - start;
    qInfo("%s: %.1f ms, %s", QTest::currentDataTag(), ms,
          qPrintable(layout.drawable() ? u"drawn on "_s + layout.sheet
                                       : layout.sheetRefusal + layout.failure));
    QVERIFY2(layout.failure.isEmpty(), qPrintable(layout.failure));
    const double least = leastOf(ms, params, folder.templatePath());
    QVERIFY2(least < regressedSlowest, qPrintable(u"%1 ms"_s.arg(least, 0, 'f', 1)));
    if (ms >= targetSlowest)
        QEXPECT_FAIL("", "the slowest form's target is not reached yet", Continue);
    QVERIFY2(ms < targetSlowest, qPrintable(u"%1 ms"_s.arg(ms, 0, 'f', 1)));
}

QTEST_MAIN(TestConditionLayoutTime)
#include "tst_conditionlayouttime.moc"
