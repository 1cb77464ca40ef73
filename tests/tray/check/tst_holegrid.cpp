// SPDX-License-Identifier: GPL-3.0-or-later
// The sizing of the sieve-hole lattice: the two counts with their spare
// positions, the floor division of the line count, the trays' worked
// lattices and every way a lattice is refused, the position cap included.
#include "tray/check/holegrid.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace kolmira::tray;
using namespace Qt::StringLiterals;

// Lets QTest columns carry this enum and QFETCH read it back by type. The macro has to stand at
// global scope, which is why it comes before the anonymous namespace and spells out the full name.
Q_DECLARE_METATYPE(kolmira::tray::Arrangement)
Q_DECLARE_METATYPE(kolmira::tray::LatticeProblem)

namespace {

// Ordered comparisons with NaN are false, so a guard such as "spacing <= 0" lets it through. The
// rows using it, like those using infinity, need an explicit finiteness check in the code under
// test.
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_ = std::numeric_limits<double>::infinity();

} // namespace

// Table-driven checks of the two counting functions, the arrangement texts and holeLattice, which
// joins both counts into one result. QTest pairs a slot with its _data slot by name and runs it
// once per row, so renaming one without the other cuts the tie. The counts are pinned alone first,
// which makes a wrong lattice easier to trace. Rows are independent and share no state.
class TestHoleGrid : public QObject
{
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void rows_data();
    void rows();
    void arrangementTexts();
    void lattice_data();
    void lattice();
    void refused_data();
    void refused();
};

// Expected values follow floor((length - diameter) / spacing) + 1 holes that fit, plus two spare
// ones. The remainder is taken over the enlarged count, so it is negative here: for length 100,
// floor(95 / 20) + 1 = 5, plus 2 gives 7, and 100 - 6 * 20 - 5 = -25.
void TestHoleGrid::columns_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("columns"); // 0: nothing
    QTest::addColumn<double>("remaining");

    QTest::newRow("one hole long") << 5.0 << 5.0 << 20.0 << 3 << -40.0;
    QTest::newRow("whole multiple") << 65.0 << 5.0 << 20.0 << 6 << -40.0;
    QTest::newRow("between multiples") << 100.0 << 5.0 << 20.0 << 7 << -25.0;
    // The sign must be tested before the count is formed: the floor of -0.001 / 20 is -1, and
    // adding three would still report two columns.
    QTest::newRow("just short of a hole") << 4.999 << 5.0 << 20.0 << 0 << 0.0;
    QTest::newRow("zero length") << 0.0 << 5.0 << 20.0 << 0 << 0.0;
    QTest::newRow("negative length") << -30.0 << 5.0 << 20.0 << 0 << 0.0;
    QTest::newRow("zero spacing") << 100.0 << 5.0 << 0.0 << 0 << 0.0;
    QTest::newRow("negative spacing") << 100.0 << 5.0 << -20.0 << 0 << 0.0;
    QTest::newRow("nan length") << nan_ << 5.0 << 20.0 << 0 << 0.0;
    QTest::newRow("infinite length") << inf_ << 5.0 << 20.0 << 0 << 0.0;
    // The quotient, about 1e303, is a finite double, so a finiteness check alone does not catch
    // it. The range has to be checked before converting to int, where an out-of-range value is
    // undefined behaviour.
    QTest::newRow("count beyond an int") << 1000.0 << 1.0 << 1e-300 << 0 << 0.0;
}

void TestHoleGrid::columns()
{
    QFETCH(double, length);
    QFETCH(double, diameter);
    QFETCH(double, spacing);
    QFETCH(int, columns);
    QFETCH(double, remaining);

    const auto count = max_circle_count(length, diameter, spacing);
    // Zero columns in the table stands for an empty result; the remainder in such rows is a filler
    // that is not compared.
    QCOMPARE(count.has_value(), columns != 0);
    if (count) {
        QCOMPARE(count->columns, columns);
        QCOMPARE(count->remaining, remaining);
    }
}

// Half a pitch and half a hole come off the height before dividing, and the same two spares are
// added. For 300, 5 and 10: floor((300 - 5 - 2.5) / 10) = 29, plus 3 gives 32, and the remainder
// is 300 - 31 * 10 - 5 = -15.
void TestHoleGrid::rows_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("lines"); // 0: nothing
    QTest::addColumn<double>("remainder");

    // The smallest height that holds a line: 7.5 - 5 - 2.5 is exactly 0, and zero must count as
    // fitting.
    QTest::newRow("exactly one line") << 7.5 << 5.0 << 10.0 << 3 << -17.5;
    QTest::newRow("just short of a line") << 7.4 << 5.0 << 10.0 << 0 << 0.0;
    QTest::newRow("300 5 10") << 300.0 << 5.0 << 10.0 << 32 << -15.0;
    // 1.0 // 0.1 is 9: the stored 0.1 lies above a tenth. Flooring the
    // rounded quotient 10.0 would give 13.
    QTest::newRow("stored tenth") << 1.1 << 0.1 << 0.1 << 12 << 1.1 - 11 * 0.1 - 0.1;
    QTest::newRow("zero pitch") << 300.0 << 5.0 << 0.0 << 0 << 0.0;
    QTest::newRow("nan height") << nan_ << 5.0 << 10.0 << 0 << 0.0;
    QTest::newRow("infinite pitch") << 300.0 << 5.0 << inf_ << 0 << 0.0;
    QTest::newRow("count beyond an int") << 1000.0 << 1.0 << 1e-300 << 0 << 0.0;
}

void TestHoleGrid::rows()
{
    QFETCH(double, height);
    QFETCH(double, diameter);
    QFETCH(double, pitch);
    QFETCH(int, lines);
    QFETCH(double, remainder);

    const auto count = max_circle_rows(height, diameter, pitch);
    QCOMPARE(count.has_value(), lines != 0);
    if (count) {
        QCOMPARE(count->n_max, lines);
        QCOMPARE(count->remainder, remainder);
    }
}

void TestHoleGrid::arrangementTexts()
{
    // The round trip proves that the two functions agree with each other; the literals below pin
    // the actual wording, which a round trip alone would not notice changing.
    for (Arrangement a : {Arrangement::StaggeredEquilateral, Arrangement::InLineEquilateral,
                          Arrangement::StaggeredIsosceles})
        QCOMPARE(arrangementFromText(arrangementText(a)), a);
    QCOMPARE(arrangementText(Arrangement::StaggeredEquilateral), u"正三角叉排"_s);
    QCOMPARE(arrangementText(Arrangement::InLineEquilateral), u"正三角顺排"_s);
    QCOMPARE(arrangementText(Arrangement::StaggeredIsosceles), u"等腰三角叉排"_s);
    // A common prefix of two valid texts, so matching must be on the whole string.
    QVERIFY(!arrangementFromText(u"正三角"_s));
    QVERIFY(!arrangementFromText(QString()));
}

// The start is Ws1 + Wd - D / 2 + remaining / 2 + d0 / 2. For "in line" that is 70 + 150 - 500 -
// 15 + 2.5 = -292.5. Positions are rows * (2 * columns - 1), here 36 * 79. The qint64 casts are
// needed because QTest checks a value's type against its column.
void TestHoleGrid::lattice_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("Wc");
    QTest::addColumn<double>("Wd");
    QTest::addColumn<double>("Ws1");
    QTest::addColumn<double>("Ws2");
    QTest::addColumn<double>("d0");
    QTest::addColumn<double>("t");      // equilateral pitch
    QTest::addColumn<double>("tPrime"); // isosceles base
    QTest::addColumn<double>("hPrime"); // isosceles height
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("rowSpacing");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<double>("startX");
    QTest::addColumn<qint64>("positions");

    // D 1000, Wd 150, Ws 70, Wc 50, d0 5: the band is 560 wide, R − Wc 450.
    QTest::newRow("staggered") << Arrangement::StaggeredEquilateral << 1000.0 << 50.0 << 150.0
                               << 70.0 << 70.0 << 5.0 << 15.0 << 0.0 << 0.0 << 25.980762113533157
                               << 7.5 << 24 << 62 << -42.55752861126257 << -298.7787643056313
                               << qint64(62 * 47);
    // In line, the spacing is t itself and the row spacing t * sqrt(3) / 2; the staggered row
    // above has t * sqrt(3) and t / 2 instead.
    QTest::newRow("in line") << Arrangement::InLineEquilateral << 1000.0 << 50.0 << 150.0 << 70.0
                             << 70.0 << 5.0 << 15.0 << 0.0 << 0.0 << 15.0 << 12.990381056766578
                             << 40 << 36 << -30.0 << -292.5 << qint64(36 * 79);
    // The spacing is twice hPrime and the row spacing half of tPrime, giving 16 and 8. The odd t
    // of 99 would shift the counts if it were read.
    QTest::newRow("isosceles") << Arrangement::StaggeredIsosceles << 1000.0 << 50.0 << 150.0 << 70.0
                               << 70.0 << 5.0 << 99.0 << 16.0 << 8.0 << 16.0 << 8.0 << 37 << 58
                               << -21.0 << -288.0 << qint64(58 * 73);
    // Unequal zones: the band takes twice the narrower one; the start keeps
    // to the left zone.
    QTest::newRow("left zone wider")
        << Arrangement::StaggeredEquilateral << 1000.0 << 50.0 << 150.0 << 90.0 << 70.0 << 5.0
        << 15.0 << 0.0 << 0.0 << 25.980762113533157 << 7.5 << 24 << 62 << -42.55752861126257
        << -278.7787643056313 << qint64(62 * 47);
    QTest::newRow("right zone wider")
        << Arrangement::StaggeredEquilateral << 1000.0 << 50.0 << 150.0 << 70.0 << 90.0 << 5.0
        << 15.0 << 0.0 << 0.0 << 25.980762113533157 << 7.5 << 24 << 62 << -42.55752861126257
        << -298.7787643056313 << qint64(62 * 47);
    // The largest lattice under the cap.
    QTest::newRow("just under the cap")
        << Arrangement::InLineEquilateral << 4000.0 << 50.0 << 400.0 << 60.0 << 60.0 << 1.0 << 3.74
        << 0.0 << 0.0 << 3.74 << 3.2389350101538006 << 826 << 604 << -6.5 << -1542.75
        << qint64(997204);
}

void TestHoleGrid::lattice()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(double, D);
    QFETCH(double, Wc);
    QFETCH(double, Wd);
    QFETCH(double, Ws1);
    QFETCH(double, Ws2);
    QFETCH(double, d0);
    QFETCH(double, t);
    QFETCH(double, tPrime);
    QFETCH(double, hPrime);

    const LatticeOutcome outcome = holeLattice(arrangement, D, Wc, Wd, Ws1, Ws2, d0, t, tPrime,
                                               hPrime);
    // QVERIFY leaves the function on failure, so the lattice is not read from a refused outcome.
    QVERIFY(outcome.ok());
    const HoleLattice &l = outcome.lattice;
    QCOMPARE(l.arrangement, arrangement);
    // QTEST looks up the expected value in the named column itself, so these columns have no
    // QFETCH above.
    QTEST(l.pitches.spacing, "spacing");
    QTEST(l.pitches.rowSpacing, "rowSpacing");
    QTEST(l.columns, "columns");
    QTEST(l.rows, "rows");
    QTEST(l.remaining_len, "remaining");
    QTEST(l.startX, "startX");
    QTEST(l.positions(), "positions");
}

void TestHoleGrid::refused_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("Wc");
    QTest::addColumn<double>("Wd");
    QTest::addColumn<double>("Ws");
    QTest::addColumn<double>("d0");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("tPrime");
    QTest::addColumn<double>("hPrime");
    QTest::addColumn<LatticeProblem>("problem");

    const auto iso = Arrangement::StaggeredIsosceles;
    const auto inLine = Arrangement::InLineEquilateral;
    using P = LatticeProblem;
    // A pitch 0.01 smaller than in the largest accepted lattice gives 828 columns and 606 rows, so
    // 606 * 1655 = 1002930 positions against 997204 there.
    QTest::newRow("just over the cap")
        << inLine << 4000.0 << 50.0 << 400.0 << 60.0 << 1.0 << 3.73 << 0.0 << 0.0 << P::TooLarge;
    // The counting functions return nothing both for a count beyond int and for no fit;
    // holeLattice must still tell them apart and report TooLarge.
    QTest::newRow("counts beyond an int")
        << inLine << 4000.0 << 50.0 << 400.0 << 60.0 << 1e-9 << 1e-290 << 0.0 << 0.0 << P::TooLarge;
    // The band is 1000 - 2 * 300 - 2 * 198 = 4, below the hole's 5.
    QTest::newRow("band narrower than a hole") << inLine << 1000.0 << 50.0 << 300.0 << 198.0 << 5.0
                                               << 15.0 << 0.0 << 0.0 << P::NoColumnFits;
    QTest::newRow("band of no width") << inLine << 1000.0 << 50.0 << 400.0 << 100.0 << 5.0 << 15.0
                                      << 0.0 << 0.0 << P::NoColumnFits;
    // R − Wc = 5 is less than half a line pitch and half a hole.
    QTest::newRow("no line inside the edge zone")
        << inLine << 1000.0 << 495.0 << 150.0 << 70.0 << 5.0 << 15.0 << 0.0 << 0.0 << P::NoRowFits;
    // Half the row spacing far exceeds the 450 available, while the column count still succeeds
    // with the spares. The row reason must win over any overflow in the remaining length.
    QTest::newRow("huge pitch") << inLine << 1000.0 << 50.0 << 150.0 << 70.0 << 5.0 << 1e308 << 0.0
                                << 0.0 << P::NoRowFits;
    QTest::newRow("zero pitch") << inLine << 1000.0 << 50.0 << 150.0 << 70.0 << 5.0 << 0.0 << 0.0
                                << 0.0 << P::NonPositivePitch;
    QTest::newRow("negative pitch") << inLine << 1000.0 << 50.0 << 150.0 << 70.0 << 5.0 << -15.0
                                    << 0.0 << 0.0 << P::NonPositivePitch;
    // The isosceles lattice reads t' and h' only.
    QTest::newRow("isosceles without its triangle") << iso << 1000.0 << 50.0 << 150.0 << 70.0 << 5.0
                                                    << 15.0 << 0.0 << 0.0 << P::NonPositivePitch;
    // A finite in-line pitch that sends the start of the lines to infinity.
    QTest::newRow("isosceles height near the top of the range")
        << iso << 1000.0 << 50.0 << 150.0 << 70.0 << 5.0 << 0.0 << 16.0 << 8e307 << P::NotANumber;
    QTest::newRow("zero hole") << inLine << 1000.0 << 50.0 << 150.0 << 70.0 << 0.0 << 15.0 << 0.0
                               << 0.0 << P::NonPositiveHole;
    QTest::newRow("nan edge zone")
        << inLine << 1000.0 << nan_ << 150.0 << 70.0 << 5.0 << 15.0 << 0.0 << 0.0 << P::NotANumber;
    QTest::newRow("infinite diameter")
        << inLine << inf_ << 50.0 << 150.0 << 70.0 << 5.0 << 15.0 << 0.0 << 0.0 << P::NotANumber;
    // Finite lengths whose band overflows.
    QTest::newRow("band overflows")
        << inLine << 1e308 << 50.0 << -1e308 << 70.0 << 5.0 << 15.0 << 0.0 << 0.0 << P::NotANumber;
}

// One Ws serves both zones, so the band is D - 2 * Wd - 2 * Ws. The exact reason is compared,
// which also fixes which check wins when several could apply.
void TestHoleGrid::refused()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(double, D);
    QFETCH(double, Wc);
    QFETCH(double, Wd);
    QFETCH(double, Ws);
    QFETCH(double, d0);
    QFETCH(double, t);
    QFETCH(double, tPrime);
    QFETCH(double, hPrime);

    const LatticeOutcome outcome = holeLattice(arrangement, D, Wc, Wd, Ws, Ws, d0, t, tPrime,
                                               hPrime);
    QTEST(outcome.problem, "problem");
    QVERIFY(!outcome.ok());
}

// Runs without creating an application object, so a test added here that needs an event loop would
// require a different main macro.
QTEST_APPLESS_MAIN(TestHoleGrid)
#include "tst_holegrid.moc"
