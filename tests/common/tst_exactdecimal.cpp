// SPDX-License-Identifier: GPL-3.0-or-later
// Exact decimal arithmetic on typed numbers: carries and borrows across the
// limbs, operands of far apart magnitudes, signs, and the order of results
// that a double gets wrong (0.1 + 0.2 against 0.3).
#include "common/exactdecimal.h"
#include "common/numbertext.h"

#include <QtTest>

#include <climits>

using namespace kolmira;
using namespace Qt::StringLiterals;

namespace {

// Stops the whole program on a text that is no number, so a slip in a table is not taken for a
// wrong result. QVERIFY cannot do this here, as it returns without a value.
ExactDecimal typed(const QString &text)
{
    const auto value = toExactDecimal(text);
    if (!value)
        qFatal("not a number: %s", qPrintable(text));
    return *value;
}

} // namespace

class TestExactDecimal : public QObject
{
    Q_OBJECT

private slots:
    void arithmetic_data();
    void arithmetic();
    void wholeNumbers_data();
    void wholeNumbers();
};

// The results are compared as text, so they must be in the form text() gives: no exponent, no
// zeros at the end of the fraction, and a plain 0 for zero.
void TestExactDecimal::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("order"); // of a against b

    // 30 × 50.52 is 1515.60; the expected text drops the last zero.
    QTest::newRow("zone widths that meet")
        << u"30"_s << u"50.52"_s << u"80.52"_s << u"-20.52"_s << u"1515.6"_s << -1;
    QTest::newRow("a carry into a new limb")
        << u"999999999"_s << u"1"_s << u"1000000000"_s << u"999999998"_s << u"999999999"_s << 1;
    // Adding the negative number takes the borrow through every digit, down to 0.000000001. The
    // product moves all nine decimals before the point and leaves a whole number.
    QTest::newRow("a borrow across a limb")
        << u"1000000000"_s << u"-999999999.999999999"_s << u"0.000000001"_s
        << u"1999999999.999999999"_s << u"-999999999999999999"_s << 1;
    // The sum needs 41 digits, from 10^20 down to 10^-20, with none lost between, while the
    // product comes back to exactly 1.
    QTest::newRow("far apart magnitudes")
        << u"1e-20"_s << u"1e20"_s << u"100000000000000000000.00000000000000000001"_s
        << u"-99999999999999999999.99999999999999999999"_s << u"1"_s << -1;
    QTest::newRow("more digits than a double holds")
        << u"123456789012345678901234567890"_s << u"987654321098765432109876543210"_s
        << u"1111111110111111111011111111100"_s << u"-864197532086419753208641975320"_s
        << u"121932631137021795226185032733622923332237463801111263526900"_s << -1;
    QTest::newRow("opposite signs cancel")
        << u"-2.5"_s << u"2.5"_s << u"0"_s << u"-5"_s << u"-6.25"_s << -1;
    QTest::newRow("both negative")
        << u"-0.5"_s << u"-0.25"_s << u"-0.75"_s << u"-0.25"_s << u"0.125"_s << -1;
    QTest::newRow("a tenth and a fifth")
        << u"0.1"_s << u"0.2"_s << u"0.3"_s << u"-0.1"_s << u"0.02"_s << -1;
    // 1.50 and 15e-1 have different digits and exponents but one value, so they must compare as
    // equal and their difference must be 0.
    QTest::newRow("equal values written apart")
        << u"1.50"_s << u"15e-1"_s << u"3"_s << u"0"_s << u"2.25"_s << 0;
}

// Each row checks the three operations and then the comparison in two ways, by <=> and by the sign
// of the difference.
void TestExactDecimal::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    QFETCH(QString, product);
    QFETCH(int, order);

    const ExactDecimal x = typed(a), y = typed(b);
    QCOMPARE((x + y).text(), sum);
    QCOMPARE((x - y).text(), difference);
    QCOMPARE((x * y).text(), product);
    const auto expected = order < 0   ? std::strong_ordering::less
                          : order > 0 ? std::strong_ordering::greater
                                      : std::strong_ordering::equal;
    QVERIFY((x <=> y) == expected);
    // The sum is exactly what it reads: it equals the typed text of its value.
    QVERIFY(x + y == typed(sum));
    // For 30 and 50.52 the difference is -20.52 and its sign -1, the same as the order. The column
    // must therefore hold exactly -1, 0 or 1, though the mapping above would take any int.
    QCOMPARE((x - y).signum(), order);
}

void TestExactDecimal::wholeNumbers_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << u"0"_s;
    QTest::newRow("negative") << -7 << u"-7"_s;
    QTest::newRow("largest int") << INT_MAX << u"2147483647"_s;
    // The magnitude 2147483648 is one more than an int holds, so the sign cannot be taken off by
    // negating the int.
    QTest::newRow("smallest int") << INT_MIN << u"-2147483648"_s;
}

void TestExactDecimal::wholeNumbers()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(ExactDecimal(value).text(), text);
    // A number made from an int and one read from text must be equal as values, not just print
    // alike.
    QVERIFY(ExactDecimal(value) == typed(text));
}

QTEST_GUILESS_MAIN(TestExactDecimal)
#include "tst_exactdecimal.moc"
