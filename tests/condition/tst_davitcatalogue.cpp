// SPDX-License-Identifier: GPL-3.0-or-later
#include "condition/check/davitcatalogue.h"

#include "common/main_draw_choices.h"

#include <QtTest>

#include <set>

using namespace kolmira::condition;
using namespace Qt::StringLiterals;

// Checks the davit table against fixed rows and then the lookups built on it. A key made by
// davitKey, or a bare pair of numbers, goes into findDavit, which yields a row or nothing, while
// chooseDavit turns a column diameter into such a pair. The last test joins the two, so a choice
// that has no row in the table is caught. The form's own lists of diameters and arm lengths are
// read as well, which ties the table to what a user can pick.
class TestDavitCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void catalogueOrderAndKeys();
    void firstAndLastRows();
    // Qt Test runs the slot ending in _data first and then calls its partner once per row, so the
    // two names must stay paired.
    void rowsOfEachPipe_data();
    void rowsOfEachPipe();
    void sameOverhangDifferentMass();
    void missingKeys_data();
    void missingKeys();
    void lookupReturnsCopy();
    void armLengthsMatchForm();
    void choiceByDiameter_data();
    void choiceByDiameter();
    void choiceAlwaysNamesARow();
};

void TestDavitCatalogue::catalogueOrderAndKeys()
{
    const auto &rows = david_sta_size();
    QCOMPARE(rows.size(), std::size_t(40));
    std::set<QString> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DavitRecord &r = rows[i];
        // Numbers count from 1 while i counts from 0: rows[0] must carry HG/T21639-1 and rows[39]
        // HG/T21639-40.
        QCOMPARE(r.No, u"HG/T21639-"_s + QString::number(i + 1));
        QCOMPARE(r.key(), u"常温吊柱W="_s + QString::number(int(r.W)) + u" S="_s
                              + QString::number(int(r.S)));
        keys.insert(r.key());
        // S falls back to a lower value where W changes from 500 to 1000, so the order is checked
        // just between neighbours of equal W.
        if (i > 0 && rows[i - 1].W == r.W)
            QVERIFY2(rows[i - 1].S < r.S, qPrintable(r.No)); // ascending S within one W
    }
    // The set drops duplicates. A size equal to the row count therefore proves that no two rows
    // share a key, without which a lookup by key would be ambiguous.
    QCOMPARE(keys.size(), std::size_t(40));
    // Indexes 25 and 26 sit on either side of the change of W: 26 rows for 500, then 14 for 1000,
    // the same counts as the two arm-length lists below.
    QCOMPARE(rows[25].W, 500.0);
    QCOMPARE(rows[26].W, 1000.0);
}

void TestDavitCatalogue::firstAndLastRows()
{
    QCOMPARE(davitKey(500, 800), u"常温吊柱W=500 S=800"_s);
    const auto first = findDavit(u"常温吊柱W=500 S=800"_s);
    QVERIFY(first);
    QCOMPARE(first->No, u"HG/T21639-1"_s);
    QCOMPARE(first->L, 3150.0);
    QCOMPARE(first->H, 900.0);
    QCOMPARE(first->OD, 168.0);
    QCOMPARE(first->Th, 10.0);
    QCOMPARE(first->R, 740.0);
    QCOMPARE(first->e, 250.0);
    QCOMPARE(first->l, 110.0);
    QCOMPARE(first->mass, 236.0);
    QCOMPARE(first->A1, 20.0);
    QCOMPARE(first->A2, 190.0);
    QCOMPARE(first->A17, 400.0);
    QCOMPARE(first->A25, 20.0);

    const auto last = findDavit(1000, 3000);
    QVERIFY(last);
    QCOMPARE(last->No, u"HG/T21639-40"_s);
    QCOMPARE(last->OD, 273.0);
    QCOMPARE(last->Th, 14.0);
    QCOMPARE(last->A11, 14.0);
    QCOMPARE(last->A25, 24.0);
    QCOMPARE(last->mass, 895.0);
    QCOMPARE(last->A34, 290.0);
    QCOMPARE(last->A35, 120.0);
}

void TestDavitCatalogue::rowsOfEachPipe_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("S");
    // The 17 values must stand in the order in which rowsOfEachPipe gathers them, since the lists
    // are compared by position and not by name.
    QTest::addColumn<QList<double>>(
        "values"); // OD R e l A2 A4 A5 A7 A8 A9 A10 A14 A16 A17 A18 A20 A24

    QTest::newRow("168 pipe (row 11)")
        << 500 << 2000 << QList<double>{168, 740, 250, 110, 190, 18,  190, 244, 80,
                                        50,  150, 250, 18,  400, 250, 295, 240};
    QTest::newRow("219 pipe (row 12)")
        << 500 << 2200 << QList<double>{219, 935, 300, 120, 210, 20,  241, 294, 90,
                                        60,  165, 300, 20,  500, 300, 346, 300};
    QTest::newRow("273 pipe (row 35)")
        << 1000 << 2000 << QList<double>{273, 1300, 350, 130, 250, 20,  295, 339, 100,
                                         70,  185,  350, 20,  575, 350, 400, 350};
}

void TestDavitCatalogue::rowsOfEachPipe()
{
    QFETCH(int, W);
    QFETCH(int, S);
    QFETCH(QList<double>, values);
    const auto r = findDavit(W, S);
    QVERIFY(r);
    const QList<double> actual{r->OD, r->R,   r->e,   r->l,   r->A2,  r->A4,  r->A5,  r->A7, r->A8,
                               r->A9, r->A10, r->A14, r->A16, r->A17, r->A18, r->A20, r->A24};
    QCOMPARE(actual, values);
    // Relations that hold across the three pipes, whatever the single numbers: 168 + 22 = 190, 219
    // + 22 = 241 and 273 + 22 = 295.
    QCOMPARE(r->A5, r->OD + 22);
    QCOMPARE(r->A18, r->e);
    QCOMPARE(r->A11, r->Th);
}

void TestDavitCatalogue::sameOverhangDifferentMass()
{
    // S 1000 occurs under both values of W, in rows 3 and 27, so S alone doesn't identify a row.
    const auto light = findDavit(500, 1000);
    const auto heavy = findDavit(1000, 1000);
    QVERIFY(light && heavy);
    QCOMPARE(light->No, u"HG/T21639-3"_s);
    QCOMPARE(heavy->No, u"HG/T21639-27"_s);
    QCOMPARE(light->OD, 168.0);
    QCOMPARE(heavy->OD, 219.0);
    QCOMPARE(light->e, 250.0);
    QCOMPARE(heavy->e, 300.0);
}

void TestDavitCatalogue::missingKeys_data()
{
    QTest::addColumn<QString>("key");
    // A well-formed key is not enough. S 800 exists with W 500, but the rows for W 1000 start at S
    // 1000 and end at 3000.
    QTest::newRow("W 1000, S 800") << davitKey(1000, 800);
    QTest::newRow("W 1000, S 5000") << davitKey(1000, 5000);
    QTest::newRow("W 1000, S 3200") << davitKey(1000, 3200);
    // S 0 is what chooseDavit gives for diameters 400 to 700, and it must not match a row.
    QTest::newRow("S 0 of an unsuited diameter") << davitKey(500, 0);
    QTest::newRow("empty") << QString();
}

void TestDavitCatalogue::missingKeys()
{
    QFETCH(QString, key);
    QVERIFY(!findDavit(key).has_value());
}

void TestDavitCatalogue::lookupReturnsCopy()
{
    // The optional is deliberately not const: its row is overwritten and the same key looked up
    // again, which shows that callers can't alter the table through a result.
    auto r = findDavit(500, 800);
    QVERIFY(r);
    r->OD = 1;
    r->No = u"changed"_s;
    const auto again = findDavit(500, 800);
    QCOMPARE(again->OD, 168.0);
    QCOMPARE(again->No, u"HG/T21639-1"_s);
}

void TestDavitCatalogue::armLengthsMatchForm()
{
    namespace choices = kolmira::ui::main_draw;
    QStringList light;
    for (const int s : choices::davitArmLengths500)
        light << QString::number(s);
    QStringList heavy;
    for (const int s : choices::davitArmLengths1000)
        heavy << QString::number(s);
    QCOMPARE(davitArmLengths(u"500"_s), light);
    QCOMPARE(davitArmLengths(u"1000"_s), heavy);
    // 26 and 14 add up to the 40 rows of the table.
    QCOMPARE(light.size(), 26);
    QCOMPARE(heavy.size(), 14);
    // Any text but "500" is the heavy list, as the lifting-mass box has only two.
    QCOMPARE(davitArmLengths(QString()), heavy);
}

void TestDavitCatalogue::choiceByDiameter_data()
{
    QTest::addColumn<int>("D");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("S");

    // Both ends of a band are included and the step is 100, so {400, 700} yields four test rows.
    struct Band
    {
        int from, to, W, S;
    };
    const Band bands[] = {
        {400, 700, 500, 0},       {800, 900, 500, 800},     {1000, 1000, 500, 900},
        {1100, 1200, 500, 1000},  {1300, 1300, 500, 1100},  {1400, 1400, 500, 1200},
        {1500, 1600, 500, 1300},  {1700, 1700, 500, 1400},  {1800, 1800, 1000, 1500},
        {1900, 2100, 1000, 1600}, {2200, 2300, 1000, 1800}, {2400, 2600, 1000, 2000},
        {2700, 2900, 1000, 2200}, {3000, 3200, 1000, 2400}, {3300, 3400, 1000, 2600},
        {3500, 3700, 1000, 2800}, {3800, 5000, 1000, 3000},
    };
    int covered = 0;
    for (const Band &band : bands) {
        for (int D = band.from; D <= band.to; D += 100) {
            QTest::addRow("D %d", D) << D << band.W << band.S;
            ++covered;
        }
    }
    // From 400 to 5000 in steps of 100 there are (5000 - 400) / 100 + 1 = 47 diameters. A gap or
    // an overlap between the bands would change the count.
    QCOMPARE(covered, 47); // every diameter the form offers
}

void TestDavitCatalogue::choiceByDiameter()
{
    QFETCH(int, D);
    QFETCH(int, W);
    QFETCH(int, S);
    const DavitChoice choice = chooseDavit(D);
    QCOMPARE(choice.W, W);
    QCOMPARE(choice.S, S);
    QCOMPARE(choice.fits(), S != 0);
}

void TestDavitCatalogue::choiceAlwaysNamesARow()
{
    // Diameters without a davit are passed over, as their S 0 has no row to find.
    for (const int D : kolmira::ui::main_draw::columnDiameters) {
        const DavitChoice choice = chooseDavit(D);
        if (choice.fits())
            QVERIFY2(findDavit(choice.W, choice.S), qPrintable(QString::number(D)));
    }
}

QTEST_APPLESS_MAIN(TestDavitCatalogue)
#include "tst_davitcatalogue.moc"
