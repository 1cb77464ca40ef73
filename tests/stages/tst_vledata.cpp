// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in VLE systems and the cell texts their points become.
#include "stages/check/vlecells.h"
#include "stages/check/vledata.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace kolmira::stages;

// Slots whose names end in _data fill a table, and Qt Test runs the slot of the plain name once
// per row. systems and names check the catalogue itself, cellTexts the text a single value
// becomes.
class TestVleData : public QObject
{
    Q_OBJECT

private slots:
    void systems_data();
    void systems();
    void names();
    void cellTexts_data();
    void cellTexts();
};

void TestVleData::systems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("cited"); // a part of the source line
    QTest::newRow("乙醇水") << u"乙醇水"_s << 17 << u"Handbook"_s;
    QTest::newRow("甲醇水") << u"甲醇水"_s << 17 << u"Handbook"_s;
    QTest::newRow("苯甲苯") << u"苯甲苯"_s << 19 << u"1991, 19, 56-60"_s;
    QTest::newRow("苯氯苯") << u"苯氯苯"_s << 14 << u"J. Chem. Eng. Data, 2001, 46, 256-260"_s;
}

// Every list runs from (0, 0) to (1, 1), rising strictly in x and y, with y
// above x between the ends except at the ethanol-water azeotrope; no value has
// more than four decimals.
void TestVleData::systems()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    QFETCH(QString, cited);

    // The lookup gives a null pointer for an unknown name. QVERIFY leaves the function on failure,
    // so s is not dereferenced when null.
    const VleSystem *s = findVleSystem(vle_data(), name);
    QVERIFY(s);
    const auto &p = s->equilibrium_data;
    QCOMPARE(int(p.size()), points);
    QCOMPARE(p.front(), std::pair(0.0, 0.0));
    QCOMPARE(p.back(), std::pair(1.0, 1.0));
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto [x, y] = p[i];
        QVERIFY(x >= 0 && x <= 1 && y >= 0 && y <= 1);
        // Rounding to four decimals must give back the identical double. 0.8943 scales to 8943 and
        // divides back to itself, while 0.89435 would come back as 0.8943 or 0.8944 and fail.
        QVERIFY2(std::round(x * 1e4) / 1e4 == x && std::round(y * 1e4) / 1e4 == y,
                 qPrintable(QString::number(i)));
        if (i > 0) {
            QVERIFY(x > p[i - 1].first && y > p[i - 1].second);
        }
        // Index 15 is the last of the 17 ethanol-water points before (1, 1). There x and y are
        // both 0.8943, so the strict y > x test has to skip it.
        const bool azeotrope = name == u"乙醇水"_s && i == 15;
        if (i > 0 && i + 1 < p.size() && !azeotrope)
            QVERIFY2(y > x, qPrintable(QString::number(i)));
    }
    QVERIFY(s->source.contains(cited));
    QVERIFY(!s->source.contains(u'\n'));
}

void TestVleData::names()
{
    const QStringList names = vleSystemNames();
    QCOMPARE(names, (QStringList{u"乙醇水"_s, u"甲醇水"_s, u"苯甲苯"_s, u"苯氯苯"_s}));
    QCOMPARE(defaultVleSystem(), u"乙醇水"_s);
    // Compared before the loop, so that names[i] stays in range.
    QCOMPARE(vle_data().size(), std::size_t(names.size()));
    for (std::size_t i = 0; i < vle_data().size(); ++i)
        QCOMPARE(vle_data()[i].name, names[qsizetype(i)]);
    // Names match exactly.
    QVERIFY(!findVleSystem(vle_data(), u" 乙醇水"_s));
    QVERIFY(!findVleSystem(vle_data(), QString()));
    // The azeotrope and the end of ethanol-water as the table shows them.
    const VleMatrix rows = vleRows(findVleSystem(vle_data(), u"乙醇水"_s)->equilibrium_data);
    // vleRows turns the list of pairs into two rows, x in rows[0] and y in rows[1], so the second
    // index is the point's number.
    QCOMPARE(vleCellText(rows[0][15]), u"0.8943"_s);
    QCOMPARE(vleCellText(rows[1][15]), u"0.8943"_s);
    QCOMPARE(vleCellText(rows[0][16]), u"1.0"_s);
    QCOMPARE(vleCellText(rows[1][1]), u"0.17"_s);
}

// The kind held decides the text as much as the number does: the double 1.0 reads "1.0" and the
// integer 1 reads "1". The small doubles mark where the exponent form begins, 0.0001 still being
// plain and 0.00001 becoming "1e-05".
void TestVleData::cellTexts_data()
{
    QTest::addColumn<VleValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << VleValue(0.0) << u"0.0"_s;
    QTest::newRow("one") << VleValue(1.0) << u"1.0"_s;
    QTest::newRow("0.019") << VleValue(0.019) << u"0.019"_s;
    QTest::newRow("0.0001") << VleValue(0.0001) << u"0.0001"_s;
    QTest::newRow("1e-05") << VleValue(0.00001) << u"1e-05"_s;
    QTest::newRow("1e+20") << VleValue(1e20) << u"1e+20"_s;
    QTest::newRow("negative") << VleValue(-0.5) << u"-0.5"_s;
    QTest::newRow("integer 1") << VleValue(1LL) << u"1"_s;
    QTest::newRow("integer -12") << VleValue(-12LL) << u"-12"_s;
    QTest::newRow("text with blanks") << VleValue(u" 0.5 "_s) << u" 0.5 "_s;
    QTest::newRow("true") << VleValue(true) << u"True"_s;
    QTest::newRow("false") << VleValue(false) << u"False"_s;
}

void TestVleData::cellTexts()
{
    QFETCH(VleValue, value);
    QFETCH(QString, text);
    QCOMPARE(vleCellText(value), text);
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestVleData)
#include "tst_vledata.moc"
