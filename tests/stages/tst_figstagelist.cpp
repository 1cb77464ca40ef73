// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a drawn construction: the summary, the stage list with its
// feed and reboiler lines, subscript labels for any number of stages, and
// the 4-place values.
#include "stages/check/figstagelist.h"

#include <QtTest>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

class TestFigStageList : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void noStrippingStage();
    void labels_data();
    void labels();
    void values_data();
    void values();
};

void TestFigStageList::workedExample()
{
    const EquilData steps{{0.84375, 0.95},
                          {2.0 / 3, 0.90625},
                          {0.40625, 0.78125},
                          {0.15625, 0.5},
                          {0.03125, 0.1875}};
    QCOMPARE(figResultText(2, 2),
             u"\n......✅图解完成！......\n理论板数(不包括再沸器)：4块,其中精馏段：2块,"
             "提馏段(包括进料板、不包括再沸器)：2块;进料板在第3块"_s);
    QCOMPARE(figListHeader(), u"\n塔板分布如下：\n"_s);
    QCOMPARE(figStageList(steps, 2), u"理论塔板1,(x₁,y₁)=(0.8438,0.95)\n"
                                     "理论塔板2,(x₂,y₂)=(0.6667,0.9062)\n"
                                     "理论塔板3(进料板),(x₃,y₃)=(0.4062,0.7812)\n"
                                     "理论塔板4,(x₄,y₄)=(0.1562,0.5)\n"
                                     "再沸器出口,(x₅,y₅)=(0.0312,0.1875)\n"_s);
}

// The feed stage is also the last: it is written as the reboiler's line.
void TestFigStageList::noStrippingStage()
{
    const EquilData steps{{0.8, 0.9}, {0.6, 0.8}, {0.05, 0.6}};
    QCOMPARE(figResultText(2, 0),
             u"\n......✅图解完成！......\n理论板数(不包括再沸器)：2块,其中精馏段：2块,"
             "提馏段(包括进料板、不包括再沸器)：0块;进料板在第3块"_s);
    const QString list = figStageList(steps, 2);
    QVERIFY(!list.contains(u"进料板"_s));
    QVERIFY(list.endsWith(u"再沸器出口,(x₃,y₃)=(0.05,0.6)\n"_s));
}

void TestFigStageList::labels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastLine");

    QTest::newRow("61 stages") << 61 << u"再沸器出口,(x₆₁,y₆₁)=(0.1,0.2)\n"_s;
    QTest::newRow("62 stages") << 62 << u"再沸器出口,(x₆₂,y₆₂)=(0.1,0.2)\n"_s;
    QTest::newRow("1001 stages") << 1001 << u"再沸器出口,(x₁₀₀₁,y₁₀₀₁)=(0.1,0.2)\n"_s;
}

// Every stage gets its label, however long the list.
void TestFigStageList::labels()
{
    QFETCH(int, count);
    QFETCH(QString, lastLine);
    const EquilData steps(count, FigPoint{0.1, 0.2});
    const QString list = figStageList(steps, 0);
    QCOMPARE(list.count(u'\n'), count);
    QVERIFY(list.startsWith(u"理论塔板1(进料板),(x₁,y₁)=(0.1,0.2)\n"_s));
    QVERIFY(list.contains(u"理论塔板60,(x₆₀,y₆₀)"_s));
    QVERIFY(list.endsWith(lastLine));
}

void TestFigStageList::values_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Exact ties go to the even digit; 0.12345 is stored just above its tie.
    QTest::newRow("0.84375") << 0.84375 << u"0.8438"_s;
    QTest::newRow("0.90625") << 0.90625 << u"0.9062"_s;
    QTest::newRow("0.03125") << 0.03125 << u"0.0312"_s;
    QTest::newRow("0.12345") << 0.12345 << u"0.1235"_s;
    QTest::newRow("1") << 1.0 << u"1.0"_s;
    QTest::newRow("0.95") << 0.95 << u"0.95"_s;
    QTest::newRow("0.00004") << 0.00004 << u"0.0"_s;
    QTest::newRow("0.00005 (above its tie)") << 0.00005 << u"0.0001"_s;
}

void TestFigStageList::values()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(figStageLine(1, 3, 5, {value, value}),
             u"理论塔板1,(x₁,y₁)=("_s + text + u","_s + text + u")\n"_s);
}

QTEST_APPLESS_MAIN(TestFigStageList)
#include "tst_figstagelist.moc"
