// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical page's data check: each rule's finding, their numbering
// order, the curve tests that run only on otherwise right data, and the
// curve the check hands to the calculation.
#include "stages/check/figcalsolution.h"
#include "stages/check/figcheck.h"

#include "common/numbertext.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(kolmira::stages::EquilData)

namespace {

// xd|xw|kd|bd|ks|bs
FigInputTexts fields(const QString &text)
{
    // value() gives an empty string for a part that is not there, so a short text leaves the last
    // fields blank instead of running past the list. The parts fill the structure by position, so
    // their order must stay that of its members.
    const QStringList f = text.split(u'|');
    return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5)};
}

// Two rows of 14 cells, the given texts from the left ("~" an empty cell).
FigTableRows table(const QString &x, const QString &y)
{
    FigTableRows rows;
    for (const QString &r : {x, y}) {
        QStringList cells = r.isEmpty() ? QStringList() : r.split(u'|');
        for (QString &c : cells)
            if (c == u"~")
                c.clear();
        // Both rows come out 14 cells wide however few are given: "0.2|0.4" becomes two numbers
        // and 12 empty cells. A text of more than 14 parts would stay longer, since nothing cuts
        // it.
        while (cells.size() < 14)
            cells.append(QString());
        rows.append(cells);
    }
    return rows;
}

// The worked example's lines and curve.
const QString rightLines = u"0.9|0.1|0.6|0.36|1.5|-0.05"_s;
// The lines cross at x = 0.41 / 0.9 = 0.4556, y = 0.633. Between 0.4 and 0.6 the curve rises from
// 0.62 to 0.78 and stands at 0.664 there, so the crossing lies below it.
const QString curveX = u"0.2|0.4|0.6|0.8"_s;
const QString curveY = u"0.4|0.62|0.78|0.9"_s;

// The texts are compared whole with what the check returns; a change of wording there has to be
// made here too.
const QString pinch = u"操作线与相平衡线相交（R≤Rmin）"_s;
const QString curveOrLines = u"操作线数据或VLE数据有误，请核验"_s;
const QString notNumberCell = u"VLE数据中含有非数字(或空)，注：每一列数据之间不可以有空白列"_s;
const QString outOfRange = u"VLE中存在小于0或大于1的数据，注：0~1，不是百分比"_s;

} // namespace

// findings() compares the whole list of findings for each row, so a row also shows that no further
// finding turns up. The other tests look at the completed curve, at the text built from findings,
// and at how checkFigData() and FigCalSolution agree on generated input. No state passes from one
// test to the next.
class TestFigCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void curveHandedOn();
    void boardTexts();
    void randomInputs();
};

void TestFigCheck::findings_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QStringList>("expected");
    // This column is apart from the findings because a result may hold both. A fault in a field or
    // a cell leaves the result without a curve, while a fault found by the curve tests leaves the
    // curve in it.
    QTest::addColumn<bool>("curveReached");

    QTest::newRow("right data") << rightLines << curveX << curveY << QStringList{} << true;
    // The six fields are reported in their order, then the blank table once, not cell by cell.
    QTest::newRow("everything empty")
        << u"|||||"_s << QString() << QString()
        << QStringList{u"塔顶组成xd中含有非数字(或空)"_s, u"塔底组成xw中含有非数字(或空)"_s,
                       u"精馏线斜率中含有非数字(或空)"_s, u"精馏线截距中含有非数字(或空)"_s,
                       u"提馏线斜率中含有非数字(或空)"_s, u"提馏线截距中含有非数字(或空)"_s,
                       u"VLE数据为空白，请填入"_s}
        << false;
    // "1e0" reads as 1. For xw that value is still inside 0..1, so it fails only because it is not
    // below xd.
    QTest::newRow("xd 1, xw 1") << u"1.0|1e0|0.6|0.36|1.5|-0.05"_s << curveX << curveY
                                << QStringList{u"塔顶组成xd不能等于1"_s, u"轻组分xw不能大于等于xd"_s}
                                << false;
    QTest::newRow("xw 0") << u"0.9|0|0.6|0.36|1.5|-0.05"_s << curveX << curveY
                          << QStringList{u"塔底组成xw不能等于0"_s} << false;
    // Negative zero compares equal to 0, so it gets the finding for 0 and not the one for values
    // below 0.
    QTest::newRow("xw -0") << u"0.9|-0|0.6|0.36|1.5|-0.05"_s << curveX << curveY
                           << QStringList{u"塔底组成xw不能等于0"_s} << false;
    // Both values are out of range but still in order, -0.1 below 1.2, so no third finding
    // follows. The next row breaks the order as well.
    QTest::newRow("compositions outside 0..1")
        << u"1.2|-0.1|0.6|0.36|1.5|-0.05"_s << curveX << curveY
        << QStringList{u"塔顶组成xd不能小于0或大于1"_s, u"塔底组成xw不能小于0或大于1"_s} << false;
    QTest::newRow("xd below 0, xw above 1, order broken")
        << u"-0.5|1.5|0.6|0.36|1.5|-0.05"_s << curveX << curveY
        << QStringList{u"塔顶组成xd不能小于0或大于1"_s, u"塔底组成xw不能小于0或大于1"_s,
                       u"轻组分xw不能大于等于xd"_s}
        << false;
    QTest::newRow("xw equal to xd") << u"0.5|0.50|0.6|0.36|1.5|-0.05"_s << curveX << curveY
                                    << QStringList{u"轻组分xw不能大于等于xd"_s} << false;
    // Slopes are compared as numbers, so a different spelling does not hide that they are equal.
    // Repeats in the table are judged by text instead, as the "0.2 and 0.20" row shows.
    QTest::newRow("slopes 0.5 and 0.50") << u"0.9|0.1|0.5|0.36|0.50|-0.05"_s << curveX << curveY
                                         << QStringList{u"操作线斜率不能相等"_s} << false;
    // "1e999" is too large for a double and is refused like a word, so no infinity gets into the
    // line equations.
    QTest::newRow("non-finite fields are no numbers")
        << u"nan|0.1|inf|0.36|1.5|1e999"_s << curveX << curveY
        << QStringList{u"塔顶组成xd中含有非数字(或空)"_s, u"精馏线斜率中含有非数字(或空)"_s,
                       u"提馏线截距中含有非数字(或空)"_s}
        << false;
    // The finding comes once for each of the two table rows. Three columns are enough: the row
    // with a point at xe passes with three.
    QTest::newRow("two columns only")
        << rightLines << u"0.2|0.4"_s << u"0.4|0.62"_s
        << QStringList{u"VLE数据：数据点过少"_s, u"VLE数据：数据点过少"_s} << false;
    QTest::newRow("empty column between points")
        << rightLines << u"0.2|~|0.6|0.8"_s << u"0.4|~|0.78|0.9"_s
        << QStringList{notNumberCell, notNumberCell} << false;
    // Each cell is judged by its own fault: 50 in x, then -0.1 and nan in y, which makes three
    // findings.
    QTest::newRow("percentage, negative, nan")
        << rightLines << u"50|0.4|0.6|0.8"_s << u"0.4|-0.1|0.78|nan"_s
        << QStringList{outOfRange, outOfRange, notNumberCell} << false;
    QStringList words;
    QStringList values;
    QStringList wordFindings;
    // The y values run from 0.05 to 0.7, all valid and distinct, so the 14 findings come from the
    // x words alone, one for each cell.
    for (int i = 0; i < 14; ++i) {
        words << u"w%1"_s.arg(i);
        values << QString::number((i + 1) / 20.0);
        wordFindings << notNumberCell;
    }
    QTest::newRow("14 words") << rightLines << words.join(u'|') << values.join(u'|') << wordFindings
                              << false;
    QTest::newRow("0.2 twice in y")
        << rightLines << u"0.1|0.3|0.5"_s << u"0.2|0.2|0.6"_s
        << QStringList{u"VLE数据：x或y数据行中含有重复值，请检查数据"_s} << false;
    // Two texts of one value are no repeat (the row then neither rises nor
    // falls, so no end points are added).
    QTest::newRow("0.2 and 0.20 in x") << rightLines << u"0.2|0.20|0.4|0.6|0.8"_s
                                       << u"0.3|0.4|0.62|0.78|0.9"_s << QStringList{} << true;
    // 0.5x + 0.45 = 0.4x + 0.6 gives x = 1.5, which no part of the curve covers.
    QTest::newRow("crossing beyond 1")
        << u"0.9|0.1|0.5|0.45|0.4|0.6"_s << curveX << curveY << QStringList{curveOrLines} << true;
    // The lines are the right ones, yet a curve that falls all the way is answered with the
    // finding about lines or data. The finding about order belongs to a curve that turns back, as
    // in the last row.
    QTest::newRow("entered from high to low")
        << rightLines << u"0.8|0.6|0.4|0.2"_s << u"0.9|0.78|0.62|0.4"_s << QStringList{curveOrLines}
        << true;
    // The lines meet at about (0.4, 0.67), while the straight piece from (0.2, 0.5) to (0.6, 0.8)
    // has 0.65 there. Each of these two points has one line below it, so a test of the points
    // alone would miss the crossing.
    QTest::newRow("crossing above the curve between points")
        << u"0.9|0.05|0.46|0.486|1.7714|-0.0386"_s << u"0|0.2|0.6|1"_s << u"0|0.5|0.8|1"_s
        << QStringList{pinch} << true;
    // 0.6 + 0.4 = 1 puts the line on the curve's end point, and touching counts as meeting. The
    // crossing itself, (0.556, 0.733), is still below the curve's 0.744.
    QTest::newRow("rectifying line reaches (1, 1)")
        << u"0.9|0.1|0.6|0.4|1.5|-0.1"_s << curveX << curveY << QStringList{pinch} << true;
    // With intercept 0 the line goes through (0, 0), the curve's other end point, although the
    // lines cross at (0.6, 0.72), below 0.78.
    QTest::newRow("stripping intercept 0")
        << u"0.9|0.1|0.6|0.36|1.2|0"_s << curveX << curveY << QStringList{pinch} << true;
    // At x = xe = 0.456 the stripping line (0.63736) is above the point's
    // 0.636, the rectifying line (0.6336) below: the point passes.
    QTest::newRow("a point at xe meets the rectifying line")
        << u"0.9|0.1|0.6|0.36|10|-3.92264"_s << u"0.2|0.456|0.8"_s << u"0.4|0.636|0.9"_s
        << QStringList{} << true;
    // The lines cross at (0.95, 0.925), below the curve's 0.975 but to the right of xd = 0.9, so
    // only the position of the crossing is wrong.
    QTest::newRow("crossing above xd")
        << u"0.9|0.05|0.5|0.45|0.9833333333333333|-0.009166666666666667"_s << curveX << curveY
        << QStringList{u"操作线交点应在xw与xd之间"_s} << true;
    // x goes back from 0.6 to 0.5. The crossing near 0.456 lies in the rising piece before that
    // and raises no finding of its own.
    QTest::newRow("curve turning back")
        << rightLines << u"0.1|0.3|0.6|0.5|0.9"_s << u"0.25|0.55|0.8|0.7|0.96"_s
        << QStringList{u"VLE数据须按由小到大的顺序排列"_s} << true;
}

void TestFigCheck::findings()
{
    QFETCH(QString, input);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QStringList, expected);
    QFETCH(bool, curveReached);
    const FigCheckResult result = checkFigData(fields(input), table(x, y));
    QCOMPARE(result.findings, expected);
    // passed() has to agree with the list, while the curve is tested by itself, since it may be
    // there beside findings.
    QCOMPARE(result.passed(), expected.isEmpty());
    QCOMPARE(result.equalibru_data.has_value(), curveReached);
}

// The curve is the table completed with its end points, in column order.
void TestFigCheck::curveHandedOn()
{
    // An empty column before the first point is allowed, unlike one between points, and adds
    // nothing to the curve.
    const FigCheckResult result = checkFigData(fields(rightLines), table(u"~|0.2|0.4|0.6|0.8"_s,
                                                                         u"~|0.4|0.62|0.78|0.9"_s));
    QVERIFY(result.passed());
    QVERIFY(result.equalibru_data);
    QCOMPARE(*result.equalibru_data,
             (EquilData{{0, 0}, {0.2, 0.4}, {0.4, 0.62}, {0.6, 0.78}, {0.8, 0.9}, {1, 1}}));
}

void TestFigCheck::boardTexts()
{
    // Numbering starts at 1, and the block begins and ends with a line break.
    QCOMPARE(figFindingsText({u"塔底组成xw中含有非数字(或空)"_s, u"VLE数据为空白，请填入"_s}),
             u"\nℹ️数据检查完成，存在以下问题：\n    ❌1.塔底组成xw中含有非数字(或空)\n"
             "    ❌2.VLE数据为空白，请填入\n"_s);
    QCOMPARE(figCheckFailedLine(), u"\n......❌数据检查不通过，无法计算......"_s);
}

// Whatever is typed, the check answers with findings or a pass, and what it
// passes the stepping either steps off consistently or refuses with a
// reason: nothing throws, nothing runs on. Random texts and random designs
// near their minimum reflux, from a fixed seed.
void TestFigCheck::randomInputs()
{
    QRandomGenerator random(20261226);
    const QStringList words{u""_s,      u" "_s,  u"nan"_s, u"inf"_s, u"-0"_s,     u"1e999"_s,
                            u"0.5.5"_s, u"５"_s, u"1_0"_s, u"x"_s,   u"\u3000"_s, u"1,5"_s,
                            u"-1"_s,    u"2"_s,  u"0"_s,   u"1"_s,   u"1e-300"_s};
    // One text in three comes from the words; the rest are numbers from -0.5 up to 1.5, so values
    // on both sides of 0..1 turn up.
    auto anyText = [&] {
        return random.bounded(3) == 0 ? words[random.bounded(words.size())]
                                      : QString::number(random.generateDouble() * 2 - 0.5);
    };
    int passed = 0;
    int stepped = 0;
    for (int run = 0; run < 4000; ++run) {
        FigInputTexts f;
        FigTableRows rows{{}, {}};
        if (run % 2 == 0) {
            f = {anyText(), anyText(), anyText(), anyText(), anyText(), anyText()};
            const int n = random.bounded(16);
            for (int i = 0; i < n; ++i) {
                rows[0] << anyText();
                rows[1] << anyText();
            }
        } else {
            // A curve of relative volatility alpha, lines through (xd, xd)
            // and (xw, xw) meeting on the feed line x = xf, a little above
            // or below their minimum reflux.
            const double alpha = 1.05 + random.generateDouble() * 4;
            const double xd = 0.7 + random.generateDouble() * 0.29;
            const double xw = 0.01 + random.generateDouble() * 0.2;
            const double xf = xw + (xd - xw) * (0.2 + random.generateDouble() * 0.6);
            // yq is the curve's height at xf, and (xd - yq) / (yq - xf) is the reflux at which the
            // rectifying line just reaches it. With alpha 2.5, xd 0.9 and xf 0.5, yq is 0.714 and
            // that reflux 0.867. The factor of 0.98 to 1.28 puts some designs below it.
            const double yq = alpha * xf / (1 + (alpha - 1) * xf);
            const double R = (xd - yq) / (yq - xf) * (0.98 + random.generateDouble() * 0.3);
            const double kd = R / (R + 1);
            const double bd = xd / (R + 1);
            const double ks = (kd * xf + bd - xw) / (xf - xw);
            // 17 significant digits bring back the same double, so the crossing stays where it was
            // computed. xd and xw keep six digits, so the lines pass through their diagonal points
            // only to within that rounding.
            f = {QString::number(xd),          QString::number(xw),
                 QString::number(kd, 'g', 17), QString::number(bd, 'g', 17),
                 QString::number(ks, 'g', 17), QString::number(xw - ks * xw, 'g', 17)};
            // The loop writes n - 1 points, 2 to 41. Two are too few for the check, so some of
            // these designs are refused for that alone.
            const int n = 3 + random.bounded(40);
            for (int i = 1; i < n; ++i) {
                const double x = double(i) / n;
                rows[0] << QString::number(x, 'g', 6);
                rows[1] << QString::number(alpha * x / (1 + (alpha - 1) * x), 'g', 6);
            }
        }
        const FigCheckResult result = checkFigData(f, rows);
        if (!result.passed())
            continue;
        ++passed;
        // The values are taken from their optionals without a test: a pass means that every field
        // was read as a number and that the curve is there.
        FigCalSolution s(FigPars{*kolmira::toNumber(f.xd), *kolmira::toNumber(f.xw),
                                 *result.equalibru_data, *kolmira::toNumber(f.distill_k),
                                 *kolmira::toNumber(f.distill_b), *kolmira::toNumber(f.stripping_k),
                                 *kolmira::toNumber(f.stripping_b)});
        const std::optional<int> plates = s.fig_cal();
        QVERIFY(s.theoretical_steps.size() <= FigCalSolution::maxPlates + 1);
        if (!plates) {
            QVERIFY(!s.failure().isEmpty());
            continue;
        }
        ++stepped;
        QVERIFY(s.distill_stages >= 0 && s.strip_stages >= 0);
        QCOMPARE(*plates, s.distill_stages + s.strip_stages);
        // The last step is the one that ends below xw and is not counted as a plate, so there is
        // one step more than plates.
        QCOMPARE(s.theoretical_steps.size(), *plates + 1);
        // Starting from xd, every step must move strictly to the left; a step that stood still
        // would never reach xw.
        double last = s.xd;
        for (const FigPoint &p : s.theoretical_steps) {
            QVERIFY(p.x < last && p.x >= 0 && p.x <= 1);
            last = p.x;
        }
        QVERIFY(last < s.xw);
    }
    // Refused inputs leave the loop early, so without these two lower bounds the test could
    // succeed with hardly anything checked.
    QVERIFY(passed > 100);
    QVERIFY(stepped > 100);
    qInfo("%d of 4000 inputs passed the check, %d of them stepped off", passed, stepped);
}

QTEST_APPLESS_MAIN(TestFigCheck)
#include "tst_figcheck.moc"
