// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a legible sheet by ezdxf's measure (tests/support/
// sheetcheck.py) on the fixtures the engine's measure judges in
// tst_legibilitychecker: each sheet saved by the engine, all of them read in
// one batch, each red-line found and each sound sheet signed.
#include "sheetrulefixtures.h"

#include "support/ezdxf.h"
#include "support/legibility.h"

#include "cad/cad.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kolmira;
using namespace Qt::StringLiterals;

// initTestCase() does all the saving and checking once, and the rows then just look up their
// answer. Fixture, file and answer are tied together by the fixture's index alone.
class TestLegibilityCheckerEzdxf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sheetRules_data();
    void sheetRules();

private:
    // The folder lives as long as the test object, so the saved sheets are there when the batch
    // reads them.
    QTemporaryDir m_dir;
    QList<test::SheetAnswer> m_answers;
};

// A skip or a failure here keeps the rows from running, so sheetRules() can count on a full
// m_answers.
void TestLegibilityCheckerEzdxf::initTestCase()
{
    if (!test::ezdxfAvailable())
        QSKIP("ezdxf is not installed");
    QVERIFY(m_dir.isValid());
    QList<test::SheetCheck> checks;
    const QList<test::fixtures::SheetFixture> fixtures = test::fixtures::sheetFixtures();
    // The fixtures marked engineOnly are saved and checked as well. Leaving them out here would
    // shift the answers after them against the fixture indexes.
    for (int i = 0; i < fixtures.size(); ++i) {
        cad::Document doc;
        fixtures[i].draw(doc);
        const QString file = m_dir.filePath(u"%1.dxf"_s.arg(i));
        doc.saveAs(file);
        checks << test::SheetCheck{file,
                                   test::sheetRulesJson(test::fixtures::rulesFor(fixtures[i])),
                                   {fixtures[i].rule}};
    }
    m_answers = test::ezdxfCheckSheets(checks);
    // One answer for each fixture is what makes m_answers.at(row) valid for every row.
    QCOMPARE(m_answers.size(), fixtures.size());
}

// Passing over a fixture leaves a gap and does not renumber: with the third of four marked
// engineOnly, the rows are 0, 1 and 3.
void TestLegibilityCheckerEzdxf::sheetRules_data()
{
    QTest::addColumn<int>("row");
    const QList<test::fixtures::SheetFixture> fixtures = test::fixtures::sheetFixtures();
    for (int i = 0; i < fixtures.size(); ++i)
        if (!fixtures[i].engineOnly)
            QTest::newRow(qPrintable(fixtures[i].name)) << i;
}

void TestLegibilityCheckerEzdxf::sheetRules()
{
    QFETCH(int, row);
    const test::fixtures::SheetFixture f = test::fixtures::sheetFixtures().at(row);
    const test::SheetAnswer &a = m_answers.at(row);
    // The error comes first: a sheet that could not be read must not pass as sound for having no
    // findings.
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    const QStringList found = a.findings.value(f.rule);
    if (f.finding.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    } else {
        QVERIFY2(found.size() == 1 && found.first().contains(f.finding, Qt::CaseInsensitive),
                 qPrintable(found.join(u'\n')));
    }
}

QTEST_MAIN(TestLegibilityCheckerEzdxf)
#include "tst_legibilitychecker_ezdxf.moc"
