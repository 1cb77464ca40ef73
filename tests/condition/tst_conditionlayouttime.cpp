// SPDX-License-Identifier: GPL-3.0-or-later
// The data check's layout of the generated columns on A1, A2 and A3, as the
// page asks it on the GUI thread: under 100 ms for 95 % of the forms the
// check's rules pass, under 300 ms for the slowest. The program runs alone
// (RUN_SERIAL), so that the time is the layout's own and not that of a
// machine busy with the other tests; it is thread CPU time besides, steadier
// than wall time.
#include "condition/check/checkrules.h"
#include "condition/job/session.h"

#include "support/cjkfonts.h"
#include "support/generatedcolumns.h"
#include "support/scratchfolder.h"
#include "support/threadclock.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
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
};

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
    };
    std::vector<Timed> times;
    for (const GeneratedColumn &column : kolmira::test::generatedColumns())
        for (const QString &sheet : generatedSheets) {
            const GeneratedColumn form = onSheet(column, sheet);
            if (!condition::evaluateCheck(form.values).dataRight)
                continue;
            const double start = threadCpuMs();
            const condition::SheetLayout layout
                = condition::layOutConditionDiagram(form.params, folder.templatePath());
            times.push_back({threadCpuMs() - start, columnName(form)});
            QVERIFY2(layout.failure.isEmpty(),
                     qPrintable(columnName(form) + u": "_s + layout.failure));
        }
    QVERIFY(!times.empty());
    std::sort(times.begin(), times.end(),
              [](const Timed &a, const Timed &b) { return a.ms < b.ms; });
    const double p95 = times[std::size_t(std::ceil(0.95 * double(times.size()))) - 1].ms;
    qInfo("layout of %zu forms: median %.1f ms, p95 %.1f ms, slowest %.1f ms (%s)", times.size(),
          times[times.size() / 2].ms, p95, times.back().ms, qPrintable(times.back().name));
    QVERIFY2(p95 < 100, qPrintable(u"p95 %1 ms"_s.arg(p95, 0, 'f', 1)));
    QVERIFY2(times.back().ms < 300,
             qPrintable(u"slowest %1 ms: "_s.arg(times.back().ms, 0, 'f', 1) + times.back().name));
}

QTEST_MAIN(TestConditionLayoutTime)
#include "tst_conditionlayouttime.moc"
