// SPDX-License-Identifier: GPL-3.0-or-later
// The legibility checker of tests/support on small sheets: each red-line it
// draws, and the sheet it signs; the rules of a legible sheet by the
// engine's measure on the fixtures that ezdxf's measure reads too
// (tst_legibilitychecker_ezdxf).
#include "sheetrulefixtures.h"

#include "support/legibility.h"

#include "cad/cad.h"

#include <QtTest>

#include <functional>

using namespace kolmira;
using namespace Qt::StringLiterals;
using cad::Point3;

using Sheet = std::function<void(cad::Block &)>;
// Registered as a meta type so that a drawing function can sit in the test table: addColumn<Sheet>
// and QFETCH pass their values through Qt's type system.
Q_DECLARE_METATYPE(Sheet)

namespace {

// The default height of 3.5 is one the checker accepts: the clear sheet uses it and must come out
// without a finding.
cad::MText *label(cad::Block &b, Point3 at, const QString &text, double height = 3.5)
{
    cad::MText *t = b.addMText(at, 0, text);
    t->setHeight(height);
    return t;
}

} // namespace

class TestLegibilityChecker : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void sheetRules_data();
    void sheetRules();
};

// The coordinates are chosen against the rules set in findings(): an inner border from (2, 8) to
// (98, 98) and a table area from (70, 10) to (98, 30). Each red-line row may break one rule only,
// because findings() accepts exactly one finding.
void TestLegibilityChecker::findings_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QString>("finding"); // the start of the one finding, or ""

    QTest::newRow("clear sheet") << Sheet([](cad::Block &b) {
        label(b, {10, 50, 0}, u"M1"_s);
        label(b, {40, 50, 0}, u"N1"_s);
        b.addCircle({25, 20, 0}, 5);
    }) << QString();
    // The insertion points are 1 apart across and 0.5 up, far less than the text height of 3.5, so
    // the two must overlap. The one finding names the text drawn first.
    QTest::newRow("texts over each other") << Sheet([](cad::Block &b) {
        label(b, {10, 50, 0}, u"2"_s);
        label(b, {11, 50.5, 0}, u"4"_s);
    }) << u"文字重叠: “2”"_s;
    // The insertion point is sqrt(3² + 2²) = 3.6 from the centre of a circle of radius 5. That
    // leaves 1.4 to the outline, too little for a text 3.5 high.
    QTest::newRow("text across a circle") << Sheet([](cad::Block &b) {
        b.addCircle({20, 20, 0}, 5);
        label(b, {23, 22, 0}, u"M6"_s);
    }) << u"文字压圆: “M6”"_s;
    // Here the point is about 4.2 from the centre and the radius is 12, so the text clears the
    // outline. Lying within a circle is no finding by itself.
    QTest::newRow("text inside a circle is fine") << Sheet([](cad::Block &b) {
        b.addCircle({20, 20, 0}, 12);
        label(b, {17, 23, 0}, u"M6"_s);
    }) << QString();
    QTest::newRow("leader through a text") << Sheet([](cad::Block &b) {
        label(b, {20, 42, 0}, u"N4"_s);
        b.addMLeader({10, 40, 0}, {60, 40, 0})->setTextString(u"9"_s);
    }) << u"引线穿过文字: “N4”"_s;
    QTest::newRow("label not at its paper height") << Sheet([](cad::Block &b) {
        label(b, {10, 50, 0}, u"17"_s, 1.3);
    }) << u"字高1.3mm: “17”"_s;
    // The line keeps within the border's 2 to 98 across, but its y of 5 is below the lower edge at
    // 8.
    QTest::newRow("outside the inner border") << Sheet([](cad::Block &b) {
        b.addLine({5, 5, 0}, {95, 5, 0});
    }) << u"超出内框: AcDbLine"_s;
    // Just the last 5 units, from x = 70 to 75, are over the table area: touching it in part is
    // enough.
    QTest::newRow("on the tables") << Sheet([](cad::Block &b) {
        b.addLine({60, 20, 0}, {75, 20, 0});
    }) << u"压在表格上: AcDbLine"_s;
    QTest::newRow("call-out's number on the tables") << Sheet([](cad::Block &b) {
        b.addMLeader({40, 50, 0}, {80, 25, 0})->setTextString(u"9"_s);
    }) << u"压在表格上: AcDbMLeader"_s;
}

void TestLegibilityChecker::findings()
{
    QFETCH(Sheet, sheet);
    QFETCH(QString, finding);
    cad::Document doc;
    cad::Block &ms = doc.modelSpace();
    sheet(ms);
    // The rows give their leaders no text height. Setting the same 3.5 that label() uses keeps a
    // leader row about where things lie, not about the height of the call-out's number.
    for (cad::Entity *e : ms.entities())
        if (auto *m = e->as<cad::MLeader>())
            m->setTextHeight(3.5);
    test::LegibilityRules rules;
    rules.inner = cad::Extents({2, 8, 0}, {98, 98, 0});
    rules.keepOff = {cad::Extents({70, 10, 0}, {98, 30, 0})};
    const QStringList found = test::legibilityFindings(ms, rules);
    if (finding.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    } else {
        // The size is tested first, so first() is not called on an empty list. A second finding
        // fails the row too, and the message then lists them all.
        QVERIFY2(found.size() == 1 && found.first().startsWith(finding),
                 qPrintable(found.join(u'\n')));
    }
}

// A row carries the fixture's index, not the fixture. sheetRules() calls sheetFixtures() again and
// picks by that index, so the list must come in the same order at each call.
void TestLegibilityChecker::sheetRules_data()
{
    QTest::addColumn<int>("row");
    const QList<test::fixtures::SheetFixture> fixtures = test::fixtures::sheetFixtures();
    for (int i = 0; i < fixtures.size(); ++i)
        QTest::newRow(qPrintable(fixtures[i].name)) << i;
}

void TestLegibilityChecker::sheetRules()
{
    QFETCH(int, row);
    const test::fixtures::SheetFixture f = test::fixtures::sheetFixtures().at(row);
    cad::Document doc;
    f.draw(doc);
    const test::SheetRules rules = test::fixtures::rulesFor(f);
    const cad::Block &ms = doc.modelSpace();
    QStringList found;
    // Just the rule the fixture names is run, so whatever the sheet would show under the other
    // rules does not count. A fixture with a new rule needs a branch here, or its row fails.
    if (f.rule == test::sheetrule::gap)
        found = test::labelGapFindings(ms, rules);
    else if (f.rule == test::sheetrule::figure)
        found = test::figureFindings(ms, rules);
    else if (f.rule == test::sheetrule::frame)
        found = test::frameFindings(ms, rules);
    else if (f.rule == test::sheetrule::tag)
        found = test::tagFindings(ms, rules);
    else if (f.rule == test::sheetrule::tie)
        found = test::tieFindings(ms, rules);
    else if (f.rule == test::sheetrule::crossing)
        found = test::crossingFindings(ms, rules);
    else if (f.rule == test::sheetrule::diameter)
        found = test::diameterFindings(ms, rules);
    else if (f.rule == test::sheetrule::circle)
        found = test::circleFindings(ms, rules);
    else
        QFAIL(qPrintable(u"no such rule: "_s + f.rule));
    // An empty expectation needs its own branch: every string contains the empty one, so the test
    // below would accept any single finding.
    if (f.finding.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    } else {
        QVERIFY2(found.size() == 1 && found.first().contains(f.finding, Qt::CaseInsensitive),
                 qPrintable(found.join(u'\n')));
    }
}

QTEST_MAIN(TestLegibilityChecker)
#include "tst_legibilitychecker.moc"
