// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace kolmira;
using namespace Qt::StringLiterals;

// Pins down how text is read as a number and how numbers are written back as text. Three readers
// (is_number, toNumber and toExactDecimal) are held to one set of accepted and rejected texts,
// while toWholeNumber has a narrower table of its own. The writers are tested for layout, rounding
// and differences, and one test sends written text back through toNumber. For a test with a _data
// partner, QTest fills the table first and then runs the test once per row; QFETCH finds a column
// by its name and type, so both functions must agree on them.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void acceptedNumbers_data();
    void acceptedNumbers();
    void rejectedTexts_data();
    void rejectedTexts();
    void negativeZeroKeepsItsSign();
    void exactDecimals_data();
    void exactDecimals();
    void wholeNumbers_data();
    void wholeNumbers();
    void shortestTextOf_data();
    void shortestTextOf();
    void shortestTextReadsBack();
    void roundHalfEvenOf_data();
    void roundHalfEvenOf();
    void roundedTextOf_data();
    void roundedTextOf();
    void differenceTextOf_data();
    void differenceTextOf();
};

void TestNumberText::acceptedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << u"450"_s << 450.0;
    QTest::newRow("decimal") << u"2.5"_s << 2.5;
    QTest::newRow("blanks around") << u"  150 "_s << 150.0;
    QTest::newRow("tab and newline") << u"\t12\n"_s << 12.0;
    // Blanks are trimmed by their Unicode meaning, not just the ASCII ones: this row and the next
    // two use U+3000, U+00A0 and U+2028.
    QTest::newRow("ideographic space") << u"\u30001.5\u3000"_s << 1.5;
    QTest::newRow("no-break space") << u"1\u00a0"_s << 1.0;
    // The escape takes exactly four hex digits, so this is U+2028 followed by the digit 1.
    QTest::newRow("line separator") << u"\u20281"_s << 1.0;
    QTest::newRow("plus sign") << u"+7"_s << 7.0;
    QTest::newRow("minus sign") << u"-840"_s << -840.0;
    QTest::newRow("exponent") << u"4.5e2"_s << 450.0;
    QTest::newRow("capital exponent, signed") << u"1E+3"_s << 1000.0;
    // A sign, no digit before the point and a negative exponent at once: 0.5 × 10^-3 = 0.0005.
    QTest::newRow("negative exponent") << u"+.5e-3"_s << 0.0005;
    QTest::newRow("trailing point") << u"5."_s << 5.0;
    QTest::newRow("leading point") << u".5"_s << 0.5;
    QTest::newRow("leading zeros") << u"007"_s << 7.0;
    QTest::newRow("underscore") << u"1_000"_s << 1000.0;
    // Underscores are dropped wherever they stand between two digits: mantissa 10.25, exponent 10.
    QTest::newRow("underscores in fraction and exponent") << u"1_0.2_5e1_0"_s << 10.25e10;
    QTest::newRow("full-width digits") << u"１２３"_s << 123.0;
    QTest::newRow("full-width with exponent") << u"１e３"_s << 1000.0;
    QTest::newRow("Arabic-Indic digits") << u"١٢٣.٥"_s << 123.5;
    // This digit takes two UTF-16 units, so a reader that looks at one QChar at a time would miss
    // it.
    QTest::newRow("mathematical digit (outside the BMP)") << u"\U0001D7D9"_s << 1.0;
    // Too small a value is accepted as zero, whereas too large a one is rejected (see the overflow
    // rows of rejectedTexts_data).
    QTest::newRow("underflow reads as zero") << u"1e-400"_s << 0.0;
    QTest::newRow("smallest subnormal") << u"5e-324"_s << 5e-324;
    QTest::newRow("largest double")
        << u"1.7976931348623157e308"_s << std::numeric_limits<double>::max();
}

void TestNumberText::acceptedNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QVERIFY(is_number(text));
    // Checked before the dereference below, since reading an empty optional is undefined.
    const auto parsed = toNumber(text);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, value);
    // The exact reader accepts the same texts.
    QVERIFY(toExactDecimal(text).has_value());
}

void TestNumberText::rejectedTexts_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << u"   "_s;
    QTest::newRow("ideographic space only") << u"\u3000"_s;
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("blank inside") << u"1 5"_s;
    QTest::newRow("decimal comma") << u"1,5"_s;
    // Full-width digits are accepted but the full-width point is not; the decimal point has to be
    // the ASCII one.
    QTest::newRow("full-width decimal point") << u"１．５"_s;
    // Hexadecimal forms are refused although the C library's strtod would read them.
    QTest::newRow("hexadecimal") << u"0x10"_s;
    QTest::newRow("hexadecimal float") << u"0x1p3"_s;
    QTest::newRow("point only") << u"."_s;
    QTest::newRow("sign only") << u"+"_s;
    QTest::newRow("two signs") << u"+-1"_s;
    QTest::newRow("exponent without digits") << u"1e"_s;
    QTest::newRow("exponent sign without digits") << u"1e+"_s;
    QTest::newRow("exponent without mantissa") << u"e5"_s;
    QTest::newRow("fractional exponent") << u"1e5.5"_s;
    QTest::newRow("two points") << u"1.5.5"_s;
    // This row and the next five fix the underscore rule from its other side: an underscore
    // without a digit on both sides spoils the text.
    QTest::newRow("double underscore") << u"1__0"_s;
    QTest::newRow("leading underscore") << u"_1"_s;
    QTest::newRow("trailing underscore") << u"1_"_s;
    QTest::newRow("underscore before point") << u"1_.5"_s;
    QTest::newRow("underscore after point") << u"1._5"_s;
    QTest::newRow("underscore after exponent letter") << u"1e_5"_s;
    // Unicode gives the superscript two a digit value, but it is not a decimal digit.
    QTest::newRow("superscript digit") << u"²"_s;
    // The zero-width space is not white space in Unicode, so it is not trimmed and stays as a
    // stray character.
    QTest::newRow("zero-width space") << u"\u200b1"_s;
    QTest::newRow("information separator") << u"\u001c1"_s;
    QTest::newRow("unit after number") << u"150mm"_s;
    // The words for infinity and not-a-number are refused in any of these spellings, so an
    // accepted text yields a finite value.
    QTest::newRow("inf") << u"inf"_s;
    QTest::newRow("signed infinity") << u"-Infinity"_s;
    QTest::newRow("nan") << u"nan"_s;
    QTest::newRow("NaN with blanks") << u" NaN "_s;
    // The largest double is about 1.798e308; a value beyond it is refused, not turned into
    // infinity.
    QTest::newRow("overflow") << u"1e400"_s;
    QTest::newRow("negative overflow") << u"-2e308"_s;
}

void TestNumberText::rejectedTexts()
{
    QFETCH(QString, text);
    QVERIFY(!is_number(text));
    QVERIFY(!toNumber(text).has_value());
    QVERIFY(!toExactDecimal(text).has_value());
}

void TestNumberText::negativeZeroKeepsItsSign()
{
    const auto zero = toNumber(u"-0"_s);
    QVERIFY(zero.has_value());
    // -0.0 equals 0.0 in a comparison, so the sign bit has to be read directly.
    QVERIFY(std::signbit(*zero));
    // An underflowing value becomes zero and still keeps the minus sign it was typed with.
    const auto tiny = toNumber(u"-1e-400"_s);
    QVERIFY(tiny.has_value());
    QVERIFY(std::signbit(*tiny));
}

// The exact text has one plain form: no exponent, no plus sign, no leading or trailing zeros, no
// underscores and ASCII digits. 1.2e2 therefore comes out as 120 and 1_000.250 as 1000.25.
void TestNumberText::exactDecimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exact");

    QTest::newRow("a decimal no double holds") << u"80.52"_s << u"80.52"_s;
    QTest::newRow("a tenth") << u"0.1"_s << u"0.1"_s;
    QTest::newRow("blanks and full-width digits") << u" ５０ "_s << u"50"_s;
    QTest::newRow("exponent") << u"1.2e2"_s << u"120"_s;
    QTest::newRow("negative exponent, leading point") << u"+.5e-3"_s << u"0.0005"_s;
    QTest::newRow("underscores and trailing zeros") << u"1_000.250"_s << u"1000.25"_s;
    QTest::newRow("leading zeros") << u"007"_s << u"7"_s;
    QTest::newRow("negative") << u"-30.05"_s << u"-30.05"_s;
    // Unlike toNumber, the exact value has no negative zero.
    QTest::newRow("negative zero") << u"-0.0"_s << u"0"_s;
    // 29 digits, where a double holds about 17.
    QTest::newRow("more digits than a double holds")
        << u"12345678901234567890.123456789"_s << u"12345678901234567890.123456789"_s;
    // Doubles near 80 lie about 1.4e-14 apart, so as a double this text would be the same as
    // 80.52.
    QTest::newRow("a hair above a double's neighbour")
        << u"80.520000000000000000001"_s << u"80.520000000000000000001"_s;
    QTest::newRow("tiny but within a double") << u"1e-20"_s << u"0.00000000000000000001"_s;
    // Decimal digits could hold this value, but the exact reader follows toNumber and gives zero.
    QTest::newRow("underflow reads as zero") << u"1e-400"_s << u"0"_s;
}

void TestNumberText::exactDecimals()
{
    QFETCH(QString, text);
    QFETCH(QString, exact);
    const auto value = toExactDecimal(text);
    QVERIFY(value.has_value());
    QCOMPARE(value->text(), exact);
}

void TestNumberText::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qlonglong>("value");

    QTest::newRow("plain") << u"17"_s << true << 17LL;
    QTest::newRow("leading zero") << u"03"_s << true << 3LL;
    QTest::newRow("blanks around") << u" 10 "_s << true << 10LL;
    QTest::newRow("signs") << u"-3"_s << true << -3LL;
    QTest::newRow("plus") << u"+3"_s << true << 3LL;
    QTest::newRow("underscore") << u"1_0"_s << true << 10LL;
    QTest::newRow("full-width") << u"３"_s << true << 3LL;
    // The way the number is written decides, not its value: a point or an exponent is refused even
    // where the value is whole.
    QTest::newRow("decimal point") << u"3.0"_s << false << 0LL;
    QTest::newRow("fraction") << u"3.5"_s << false << 0LL;
    QTest::newRow("exponent") << u"1e3"_s << false << 0LL;
    QTest::newRow("empty") << QString() << false << 0LL;
    QTest::newRow("blank") << u" "_s << false << 0LL;
    QTest::newRow("double underscore") << u"1__0"_s << false << 0LL;
    QTest::newRow("inf") << u"inf"_s << false << 0LL;
    // Twenty digits, while the largest long long has nineteen; the text is refused instead of
    // wrapping round.
    QTest::newRow("beyond long long") << u"99999999999999999999"_s << false << 0LL;
}

void TestNumberText::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qlonglong, value);
    const auto parsed = toWholeNumber(text);
    QCOMPARE(parsed.has_value(), accepted);
    // The rejected rows carry a 0 just to fill the column; there is no parsed value to compare it
    // with.
    if (accepted)
        QCOMPARE(*parsed, value);
}

void TestNumberText::shortestTextOf_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole height") << 13525.0 << u"13525.0"_s;
    QTest::newRow("zero") << 0.0 << u"0.0"_s;
    QTest::newRow("negative zero") << -0.0 << u"-0.0"_s;
    QTest::newRow("tenth") << 0.1 << u"0.1"_s;
    // The sum is not the double nearest to 0.3, so the shortest text that identifies it needs 17
    // digits.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << u"0.30000000000000004"_s;
    // The lower switch of layout: 0.0001 is still written out, 5e-05 takes an exponent of at least
    // two digits.
    QTest::newRow("small fixed") << 0.0001 << u"0.0001"_s;
    QTest::newRow("small exponent") << 5e-05 << u"5e-05"_s;
    QTest::newRow("exponent with mantissa") << 1.5e-07 << u"1.5e-07"_s;
    // The upper switch of layout: 1e15 is written out with its ".0", 1e16 takes an exponent.
    QTest::newRow("largest fixed") << 1e15 << u"1000000000000000.0"_s;
    QTest::newRow("first exponent") << 1e16 << u"1e+16"_s;
    QTest::newRow("large with digits") << 123456789012345678.0 << u"1.2345678901234568e+17"_s;
    QTest::newRow("three-digit exponent") << 1e300 << u"1e+300"_s;
    QTest::newRow("negative") << -663.325 << u"-663.325"_s;
    QTest::newRow("root two") << std::sqrt(2.0) << u"1.4142135623730951"_s;
    QTest::newRow("smallest subnormal") << 5e-324 << u"5e-324"_s;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << u"inf"_s;
    QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << u"-inf"_s;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"nan"_s;
}

void TestNumberText::shortestTextOf()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(shortestText(value), text);
}

void TestNumberText::shortestTextReadsBack()
{
    // Whatever the layout, the text must read back to the very same double.
    const double values[] = {1.0 / 3.0,
                             2.0 / 3.0e-9,
                             9007199254740993.0,
                             1e-5,
                             0.001,
                             1234.5678,
                             6.02214076e23,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max()};
    for (const double v : values) {
        // The values fall on both sides of the layout switches, so toNumber has to read the fixed
        // form and the exponent form alike.
        const auto back = toNumber(shortestText(v));
        QVERIFY2(back.has_value(), qPrintable(shortestText(v)));
        QCOMPARE(*back, v);
    }
}

void TestNumberText::roundHalfEvenOf_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("rounded");

    // The stored binary value decides, not the typed digits: 2.675 is held as 2.67499999..., which
    // is nearer to 2.67.
    QTest::newRow("2.675 is stored below the tie") << 2.675 << 2 << 2.67;
    // 0.125 is 1/8 and held exactly, midway between 0.12 and 0.13; the even last digit wins. In
    // the next row 0.375 goes up to 0.38 by the same rule.
    QTest::newRow("0.125 is an exact tie, to even") << 0.125 << 2 << 0.12;
    QTest::newRow("0.375 is an exact tie, to even") << 0.375 << 2 << 0.38;
    QTest::newRow("0.0625 to three places") << 0.0625 << 3 << 0.062;
    QTest::newRow("0.0635 is stored above the tie") << 0.0635 << 3 << 0.064;
    QTest::newRow("2.5 to whole") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5 to whole") << 3.5 << 0 << 4.0;
    QTest::newRow("chord length") << 663.32495807108 << 3 << 663.325;
    QTest::newRow("already exact") << 600.0 << 3 << 600.0;
    QTest::newRow("negative") << -1.0005 << 3 << -1.0;
    QTest::newRow("large value") << 1e300 << 2 << 1e300;
    // 10^400 is beyond a double, so scaling by a power of ten would overflow here; the value has
    // to come back unchanged.
    QTest::newRow("many places keep the value") << 5e-324 << 400 << 5e-324;
    // -1 is treated as 0 places, giving 3; rounding to tens would give 0.
    QTest::newRow("negative places count as none") << 2.6 << -1 << 3.0;
}

void TestNumberText::roundHalfEvenOf()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, rounded);
    QCOMPARE(roundHalfEven(value, places), rounded);
}

void TestNumberText::roundedTextOf_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The chord of a circle of radius 600 at distance 500 from its centre: 2 × sqrt(110000) =
    // 663.32495..., to three places 663.325.
    QTest::newRow("663.325") << 2.0 * std::sqrt(600.0 * 600.0 - 500.0 * 500.0) << u"663.325"_s;
    QTest::newRow("whole") << 600.0 << u"600.0"_s;
    QTest::newRow("two") << 2.0 << u"2.0"_s;
    // Rounded to 0.400 and then written without the closing zeros.
    QTest::newRow("four tenths") << 0.39999998 << u"0.4"_s;
    QTest::newRow("tiny to zero") << 0.0001 << u"0.0"_s;
    QTest::newRow("tie to even") << 0.0625 << u"0.062"_s;
    QTest::newRow("negative tiny keeps sign") << -0.0001 << u"-0.0"_s;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"nan"_s;
}

void TestNumberText::roundedTextOf()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(roundedText(value, 3), text);
}

void TestNumberText::differenceTextOf_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("text");

    // The binary differences: 1.2000000000000002, 1.4700000000000002,
    // 2.3, 0.19999999999999996.
    QTest::newRow("2.2 - 1") << 2.2 << 1.0 << u"1.2"_s;
    QTest::newRow("2.47 - 1") << 2.47 << 1.0 << u"1.47"_s;
    QTest::newRow("3.3 - 1") << 3.3 << 1.0 << u"2.3"_s;
    QTest::newRow("1.2 - 1") << 1.2 << 1.0 << u"0.2"_s;
    // The longer fraction of the two operands sets the places: 3 has none, 0.125 has three, so
    // 2.875 keeps three.
    QTest::newRow("places of the subtrahend") << 3.0 << 0.125 << u"2.875"_s;
    QTest::newRow("whole") << 3.0 << 1.0 << u"2.0"_s;
    QTest::newRow("exponent form") << 1.00005 << 1.0 << u"5e-05"_s;
    // The binary difference is 2.220446049250313e-16; the sixteen typed decimals leave just the 2.
    QTest::newRow("next to 1") << 1.0000000000000002 << 1.0 << u"2e-16"_s;
    QTest::newRow("negative") << 0.1 << 0.3 << u"-0.2"_s;
    // The 1 is far below the precision of a double this large, and the text stays that of 1e300.
    QTest::newRow("large") << 1e300 << 1.0 << u"1e+300"_s;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0 << u"nan"_s;
}

// A difference a hand calculation writes: the typed digits less the others.
void TestNumberText::differenceTextOf()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, text);
    QCOMPARE(differenceText(a, b), text);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
