// SPDX-License-Identifier: GPL-3.0-or-later
// The values the condition page derives from its inputs, without a form:
// head heights, total height, the manhole list, nozzle sizes and the
// weir-length / downcomer-width conversion.
#include "condition/check/manholelist.h"
#include "condition/check/totalheight.h"
#include "condition/check/tubesize.h"
#include "drafting/traysketch.h"

#include "common/main_draw_choices.h"

#include <QtTest>

using namespace kolmira::condition;
using namespace kolmira::drafting;
using namespace Qt::StringLiterals;

namespace {

// The column of the worked example: 20 trays, feed on tray 10, three manholes.
HeightInputs exampleColumn()
{
    // The four heights HD, HB, H2 and H1 add up to 4825. With 7 × 400 + 9 × 450 + 2 × 600 + 650 =
    // 8700 for the 19 spacings the total is 13525. Rows below change one field of this column at a
    // time where they can, so a differing result points at that field.
    HeightInputs in;
    in.HT1 = u"400"_s;
    in.HT2 = u"450"_s;
    in.HD = u"1000"_s;
    in.HB = u"1500"_s;
    in.H2 = u"2000"_s;
    in.H1 = u"325"_s;
    in.h1 = u"25"_s;
    in.manholeList = u"3,10,17"_s;
    in.NP = 20;
    in.NF = 10;
    in.NR = 3;
    in.HF = 650;
    in.HR = 600;
    return in;
}

} // namespace

// The column type of a data row has to be known to Qt's meta-type system, because addColumn stores
// the struct by its type and QFETCH takes it out again.
Q_DECLARE_METATYPE(kolmira::condition::HeightInputs)

class TestDerivedValues : public QObject
{
    Q_OBJECT

private slots:
    void standardHeadOf_data();
    void standardHeadOf();
    void totalHeight_data();
    void totalHeight();
    void manholeViews();
    void autoManholes_data();
    void autoManholes();
    void tubeSizes_data();
    void tubeSizes();
    void tubeTableCoversForm();
    void flanges();
    void weirLength_data();
    void weirLength();
    void downcomerWidth_data();
    void downcomerWidth();
};

void TestDerivedValues::standardHeadOf_data()
{
    QTest::addColumn<int>("D");
    QTest::addColumn<int>("h1");
    QTest::addColumn<int>("H1");
    // H1 is a quarter of the diameter plus h1: 400 / 4 + 25 = 125.
    QTest::newRow("400") << 400 << 25 << 125;
    QTest::newRow("1200") << 1200 << 25 << 325;
    QTest::newRow("2000") << 2000 << 25 << 525;
    // The straight flange grows from 25 to 40 above D 2000, so 2000 and 2100 hold the two sides of
    // that step: 500 + 25 = 525 and 525 + 40 = 565.
    QTest::newRow("2100") << 2100 << 40 << 565;
    QTest::newRow("5000") << 5000 << 40 << 1290;
}

void TestDerivedValues::standardHeadOf()
{
    QFETCH(int, D);
    QFETCH(int, h1);
    QFETCH(int, H1);
    const HeadHeights head = standardHead(D);
    QCOMPARE(head.h1, h1);
    QCOMPARE(head.H1, H1);
}

void TestDerivedValues::totalHeight_data()
{
    QTest::addColumn<HeightInputs>("inputs");
    QTest::addColumn<QString>("height");

    // One HF spacing lies at the feed tray. The HT1 count is 10 - 2 - 1 = 7 and the HT2 count 20 -
    // 10 - 2 + 1 = 9, which with 2 HR and the HF makes the 19 gaps between 20 trays.
    const HeightInputs base = exampleColumn();
    // SR1 1, SR2 2, feed tray listed: 7 HT1, 9 HT2, 2 HR and one HF spacing.
    QTest::newRow("feed tray listed") << base << u"13525.0"_s;

    // With tray 11 in place of 10 one HT2 spacing becomes an HR one, so the total rises by 600 -
    // 450 = 150.
    HeightInputs notListed = base;
    notListed.manholeList = u"3,11,17"_s; // 7 HT1, 8 HT2, 3 HR
    QTest::newRow("feed tray not listed") << notListed << u"13675.0"_s;

    // The trailing separator must not count as a fourth item, or the list would no longer agree
    // with NR 3.
    HeightInputs wide = base;
    wide.manholeList = u"3，10，17，"_s;
    QTest::newRow("full-width separators, trailing one") << wide << u"13525.0"_s;

    HeightInputs leading = base;
    leading.manholeList = u",3,10,17"_s;
    QTest::newRow("leading separator") << leading << u"13525.0"_s;

    // 4.5e2 is read as 450. Seven HT1 spacings of 450 instead of 400 add 350, and 13525 becomes
    // 13875.
    HeightInputs exponent = base;
    exponent.HT1 = u"4.5e2"_s; // 7 more mm on each of the 7 HT1 spacings
    QTest::newRow("exponent form") << exponent << u"13875.0"_s;

    // A blank after a separator makes the whole list unusable, although the next row shows that
    // one in front of the first number is accepted.
    HeightInputs blankFeed = base;
    blankFeed.manholeList = u"3, 10,17"_s;
    QTest::newRow("blank inside the list") << blankFeed << incompleteHeightText;

    HeightInputs blankFirst = base;
    blankFirst.manholeList = u" 10,17"_s;
    // NR has to follow the list, which now holds two trays; a stale 3 would give the incomplete
    // text instead.
    blankFirst.NR = 2;
    // " 10" is tray 10, the feed tray, as the drawing reads it.
    // HT1: 10-2-0 = 8; HT2: 20-10-2+1 = 9; HR 1; HF 1.
    QTest::newRow("blank before the feed tray") << blankFirst << u"13325.0"_s;

    // Every way of writing tray 10 lists the feed tray.
    HeightInputs wideDigits = base;
    wideDigits.manholeList = u"３,１０,１７"_s;
    QTest::newRow("full-width digits") << wideDigits << u"13525.0"_s;
    HeightInputs leadingZero = base;
    leadingZero.manholeList = u"3,010,17"_s;
    QTest::newRow("leading zero") << leadingZero << u"13525.0"_s;

    HeightInputs empty = base;
    empty.manholeList.clear();
    QTest::newRow("empty list") << empty << incompleteHeightText;
    // The row above already holds its own copy, so the variable can be changed and used again.
    // Both rows give the same text, which shows that an empty list is refused even when its length
    // agrees with NR.
    empty.NR = 0;
    QTest::newRow("empty list, NR 0") << empty << incompleteHeightText;

    HeightInputs count = base;
    count.NR = 2;
    QTest::newRow("count differs from NR") << count << incompleteHeightText;

    HeightInputs first = base;
    // A manhole on tray 1 has no tray spacing above it and is refused, though the count agrees
    // with NR.
    first.manholeList = u"1,10,17"_s;
    QTest::newRow("tray 1 listed") << first << incompleteHeightText;

    HeightInputs letters = base;
    letters.HT1 = u"abc"_s;
    QTest::newRow("letters") << letters << incompleteHeightText;

    HeightInputs blankHT2 = base;
    blankHT2.HT2.clear();
    QTest::newRow("empty spacing") << blankHT2 << incompleteHeightText;

    HeightInputs noFlange = base;
    // h1 doesn't enter the sum separately, since H1 already contains it, but the height is still
    // withheld while the field is empty.
    noFlange.h1.clear();
    QTest::newRow("no straight flange") << noFlange << incompleteHeightText;

    HeightInputs nan = base;
    nan.HD = u"nan"_s;
    QTest::newRow("not-a-number word") << nan << incompleteHeightText;

    HeightInputs infinite = base;
    infinite.HB = u"inf"_s;
    QTest::newRow("infinity word") << infinite << incompleteHeightText;

    HeightInputs fraction = base;
    fraction.manholeList = u"3.5,10,17"_s;
    QTest::newRow("fractional tray") << fraction << incompleteHeightText;

    HeightInputs gap = base;
    // Counting the empty item this list has three entries, as NR asks, so it's the missing number
    // that is refused and not the count.
    gap.manholeList = u"3,,10"_s;
    QTest::newRow("empty item") << gap << incompleteHeightText;

    HeightInputs decimalValue = base;
    decimalValue.HD = u"1000.25"_s;
    QTest::newRow("fractional height") << decimalValue << u"13525.25"_s;

    // The feed on tray 1 enters under the top space: no spacing is HF, the
    // 19 spacings are 17 HT2 and 2 HR, as the drawing lays them out.
    HeightInputs feedOnTop = base;
    // 17 × 450 + 2 × 600 = 8850, and 8850 + 4825 = 13675. HF is set to 800 so that it would show
    // up in the total if it were added by mistake.
    feedOnTop.NF = 1;
    feedOnTop.HF = 800;
    feedOnTop.manholeList = u"8,15"_s;
    feedOnTop.NR = 2;
    QTest::newRow("feed on tray 1") << feedOnTop << u"13675.0"_s;

    // Each number is finite, their sum is not.
    HeightInputs overflow = base;
    // Twice 1e308 exceeds the largest double, about 1.8e308. The result has its own text because
    // the inputs are complete and just their sum fails.
    overflow.HD = overflow.HB = u"1e308"_s;
    QTest::newRow("sum beyond the range of numbers") << overflow << tooLargeHeightText;
}

void TestDerivedValues::totalHeight()
{
    QFETCH(HeightInputs, inputs);
    QFETCH(QString, height);
    QCOMPARE(totalHeightText(inputs), height);
}

void TestDerivedValues::manholeViews()
{
    // The separators, full-width or not, are dropped and the digits joined: 3, 10 and 17 become
    // 31017.
    QCOMPARE(manholeDigitText(u"3，10,17"_s), u"31017"_s);
    QVERIFY(manholeListIsNumeric(u"3，10,17"_s));
    QVERIFY(!manholeListIsNumeric(u"3, 10"_s));
    QVERIFY(!manholeListIsNumeric(QString()));
    QVERIFY(!manholeListIsNumeric(u",，"_s));
    // A fraction passes this check although totalHeightText refuses it, so a numeric list is not
    // yet a list of valid trays.
    QVERIFY(manholeListIsNumeric(u"3.5,10"_s));

    // One separator is taken off each end while the empty item in the middle stays. The next line
    // shows that blanks are not trimmed at all.
    QCOMPARE(manholeTrimmedItems(u",3,,10，"_s), (QStringList{u"3"_s, QString(), u"10"_s}));
    QCOMPARE(manholeTrimmedItems(u" 3,10 "_s), (QStringList{u" 3"_s, u"10 "_s}));
    // The raw split keeps the empty item in front of a leading separator.
    QCOMPARE(manholeRawItems(u",1"_s), (QStringList{QString(), u"1"_s}));
    QCOMPARE(manholeRawItems(u"3，10"_s), (QStringList{u"3"_s, u"10"_s}));
}

void TestDerivedValues::autoManholes_data()
{
    QTest::addColumn<int>("NP");
    QTest::addColumn<int>("NF");
    QTest::addColumn<QString>("list");

    // Trays are counted in sevens both ways from the feed tray: 10 - 7 = 3 and 10 + 7 = 17. The
    // next steps, -4 and 24, fall outside the column.
    QTest::newRow("20/10") << 20 << 10 << u"3,10,17"_s;
    // Going up from 8 the count reaches tray 1, which is moved to 2, in line with tray 1 being
    // refused in a manhole list.
    QTest::newRow("30/8, tray 1 moved to 2") << 30 << 8 << u"2,8,15,22,29"_s;
    // Feed tray 0 still starts the count but isn't listed itself.
    QTest::newRow("20/0") << 20 << 0 << u"7,14"_s;
    // A feed tray beyond NP is listed and counted upwards from: 25, 18, 11, 4. Below it there is
    // nothing left to add.
    QTest::newRow("20/25, beyond NP") << 20 << 25 << u"4,11,18,25"_s;
    QTest::newRow("5/1") << 5 << 1 << u"2"_s;
    QTest::newRow("0/0") << 0 << 0 << QString();
    QTest::newRow("20/20") << 20 << 20 << u"6,13,20"_s;
    QTest::newRow("20/11") << 20 << 11 << u"4,11,18"_s;
    QTest::newRow("16/10") << 16 << 10 << u"3,10"_s;
    QTest::newRow("20/1") << 20 << 1 << u"2,8,15"_s;
    QTest::newRow("200/200") << 200 << 200
                             << u"4,11,18,25,32,39,46,53,60,67,74,81,88,95,102,109,116,123,130,"
                                "137,144,151,158,165,172,179,186,193,200"_s;
}

void TestDerivedValues::autoManholes()
{
    QFETCH(int, NP);
    QFETCH(int, NF);
    QFETCH(QString, list);
    QCOMPARE(manholeListText(autoManholeTrays(NP, NF)), list);
}

void TestDerivedValues::tubeSizes_data()
{
    QTest::addColumn<double>("DN");
    QTest::addColumn<double>("outside");
    QTest::addColumn<double>("wall");
    QTest::newRow("10") << 10.0 << 17.0 << 2.5;
    QTest::newRow("15") << 15.0 << 21.0 << 2.5;
    QTest::newRow("20") << 20.0 << 27.0 << 2.5;
    QTest::newRow("100") << 100.0 << 114.0 << 6.0;
    QTest::newRow("125") << 125.0 << 140.0 << 6.0;
    QTest::newRow("300") << 300.0 << 325.0 << 10.0;
    QTest::newRow("900") << 900.0 << 914.0 << 12.0;
    QTest::newRow("1200") << 1200.0 << 1220.0 << 15.0;
    QTest::newRow("2000") << 2000.0 << 2032.0 << 16.0;
}

void TestDerivedValues::tubeSizes()
{
    QFETCH(double, DN);
    QFETCH(double, outside);
    QFETCH(double, wall);
    const auto size = tubeSizeFor(DN);
    QVERIFY(size);
    QCOMPARE(size->outside, outside);
    QCOMPARE(size->wall, wall);
}

void TestDerivedValues::tubeTableCoversForm()
{
    const auto &choices = kolmira::ui::main_draw::nominalDiameters;
    // The sizes are compared first because a failed QCOMPARE leaves the test; the loop can then
    // index both tables with the same i.
    QCOMPARE(tube_size().size(), choices.size());
    for (std::size_t i = 0; i < choices.size(); ++i)
        QCOMPARE(tube_size()[i].DN, double(choices[i]));
    // A diameter between two table rows gives nothing rather than its nearest neighbour.
    QVERIFY(!tubeSizeFor(12).has_value());
}

void TestDerivedValues::flanges()
{
    QVERIFY(hasStandardFlange(10));
    QVERIFY(hasStandardFlange(1000));
    // These nominal diameters have a pipe size but no flange, so the two lookups can't stand in
    // for each other.
    for (const double dn : {1200.0, 1400.0, 1600.0, 1800.0, 2000.0})
        QVERIFY(!hasStandardFlange(dn));
    QVERIFY(!hasStandardFlange(12));
}

void TestDerivedValues::weirLength_data()
{
    QTest::addColumn<QString>("Wd");
    QTest::addColumn<double>("D");
    QTest::addColumn<QString>("lw");

    // The chord at depth Wd is 2 · sqrt(Wd · (D - Wd)): 100 · 1100 = 110000, whose root doubled is
    // 663.325. Results carry at most three decimals and at least one.
    QTest::newRow("100") << u"100"_s << 1200.0 << u"663.325"_s;
    QTest::newRow("150 with blanks") << u" 150 "_s << 1200.0 << u"793.725"_s;
    QTest::newRow("radius") << u"600"_s << 1200.0 << u"1200.0"_s;
    QTest::newRow("diameter") << u"1200"_s << 1200.0 << u"0.0"_s;
    QTest::newRow("zero") << u"0"_s << 1200.0 << u"0.0"_s;
    QTest::newRow("D 1000, 500") << u"500"_s << 1000.0 << u"1000.0"_s;
    QTest::newRow("D 400, tiny") << u"0.0001"_s << 400.0 << u"0.4"_s;
    // Beyond the diameter D - Wd turns negative, and for a negative Wd the product does too. There
    // is no real root, which is reported in words, whereas text that isn't a finite number gives
    // an empty string.
    QTest::newRow("beyond the diameter") << u"1300"_s << 1200.0 << noRealSolutionText;
    QTest::newRow("negative") << u"-1"_s << 1200.0 << noRealSolutionText;
    QTest::newRow("huge") << u"1e300"_s << 1200.0 << noRealSolutionText;
    QTest::newRow("letters") << u"abc"_s << 1200.0 << QString();
    QTest::newRow("empty") << QString() << 1200.0 << QString();
    QTest::newRow("not-a-number word") << u"nan"_s << 1200.0 << QString();
    QTest::newRow("infinity word") << u"inf"_s << 1200.0 << QString();
}

void TestDerivedValues::weirLength()
{
    QFETCH(QString, Wd);
    QFETCH(double, D);
    QFETCH(QString, lw);
    QCOMPARE(weirLengthText(Wd, D), lw);
}

void TestDerivedValues::downcomerWidth_data()
{
    QTest::addColumn<QString>("lw");
    QTest::addColumn<double>("D");
    QTest::addColumn<QString>("Wd");

    // 600 - sqrt(600² - 420²) = 600 - 428.486 = 171.514. The half chord is squared, so -840 gives
    // the same width.
    QTest::newRow("840") << u"840"_s << 1200.0 << u"171.514"_s;
    QTest::newRow("-840") << u"-840"_s << 1200.0 << u"171.514"_s;
    // The conversion returns the width on the near side of the centre, at most D / 2. Widths 0 and
    // 1200 both have chord 0, so a width above the radius doesn't survive a round trip.
    QTest::newRow("diameter") << u"1200"_s << 1200.0 << u"600.0"_s;
    // The width is about 0.00005 here and rounds to zero, which is still written with one decimal.
    QTest::newRow("half a millimetre") << u"0.5"_s << 1200.0 << u"0.0"_s;
    QTest::newRow("beyond the diameter") << u"1300"_s << 1200.0 << noRealSolutionText;
    QTest::newRow("letters") << u"x"_s << 1200.0 << QString();
}

void TestDerivedValues::downcomerWidth()
{
    QFETCH(QString, lw);
    QFETCH(double, D);
    QFETCH(QString, Wd);
    QCOMPARE(downcomerWidthText(lw, D), Wd);
}

QTEST_APPLESS_MAIN(TestDerivedValues)
#include "tst_derivedvalues.moc"
