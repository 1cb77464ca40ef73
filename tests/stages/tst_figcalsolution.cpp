// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical stage solution: the curve lookups and the crossing of the
// operating lines to the last bit, and the stepping with its counts, its
// boundaries and the ways it gives up instead of running on.
#include "stages/check/figcalsolution.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(kolmira::stages::EquilData)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(kolmira::stages::FigPars)

namespace {

const EquilData fourPoints{{0, 0}, {0.1, 0.3}, {0.5, 0.7}, {1, 1}};
// The curve of the worked example.
const EquilData example{{0, 0}, {0.2, 0.4}, {0.4, 0.62}, {0.6, 0.78}, {0.8, 0.9}, {1, 1}};

FigPars pars(double xd, double xw, const EquilData &curve, double kd, double bd, double ks,
             double bs)
{
    return FigPars{xd, xw, curve, kd, bd, ks, bs};
}

QString text(const std::optional<double> &v)
{
    return v ? QString::number(*v, 'g', 17) : u"none"_s;
}

} // namespace

class TestFigCalSolution : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void crossing_data();
    void crossing();
    void eighteenPlaces();

    void workedExample();
    void sectionBoundaries_data();
    void sectionBoundaries();
    void liquidOnXw();
    void failures_data();
    void failures();
    void everyStageIsTheScansLookup_data();
    void everyStageIsTheScansLookup();
};

void TestFigCalSolution::lookups_data()
{
    QTest::addColumn<EquilData>("table");
    QTest::addColumn<bool>("xFromY"); // else y from x
    QTest::addColumn<double>("argument");
    QTest::addColumn<std::optional<double>>("expected");

    const std::optional<double> none;
    // The order of operations decides the last bit.
    QTest::newRow("y 0.03") << fourPoints << true << 0.03 << std::optional(0.01);
    QTest::newRow("y 0.5") << fourPoints << true << 0.5 << std::optional(0.30000000000000004);
    QTest::newRow("x 0.3") << fourPoints << false << 0.3 << std::optional(0.49999999999999994);
    QTest::newRow("y 0.2") << fourPoints << true << 0.2 << std::optional(0.06666666666666668);
    // An interior point is answered by the segment that ends there.
    QTest::newRow("y at a point") << fourPoints << true << 0.3 << std::optional(0.1);
    QTest::newRow("x at a point") << fourPoints << false << 0.1 << std::optional(0.3);
    QTest::newRow("y 0") << fourPoints << true << 0.0 << std::optional(0.0);
    QTest::newRow("x 1") << fourPoints << false << 1.0 << std::optional(1.0);
    QTest::newRow("y below") << fourPoints << true << -0.01 << none;
    QTest::newRow("x above") << fourPoints << false << 1.01 << none;
    QTest::newRow("y NaN") << fourPoints << true << std::numeric_limits<double>::quiet_NaN()
                           << none;
    QTest::newRow("one pair") << EquilData{{0.5, 0.5}} << true << 0.5 << none;
    QTest::newRow("empty") << EquilData{} << false << 0.5 << none;
    const EquilData falling{{1, 1}, {0.5, 0.7}, {0.1, 0.3}, {0, 0}};
    QTest::newRow("falling, y 0") << falling << true << 0.0 << none;
    QTest::newRow("falling, x 1") << falling << false << 1.0 << none;
    const EquilData repeated{{0, 0}, {0.5, 0.7}, {0.5, 0.7}, {1, 1}};
    QTest::newRow("repeated point, y") << repeated << true << 0.7 << std::optional(0.5);
    QTest::newRow("repeated point, x") << repeated << false << 0.5 << std::optional(0.7);
    // A segment of no extent in the searched coordinate is passed over.
    const EquilData flat{{0, 0}, {0.01, 0}, {0.5, 0.7}, {1, 1}};
    QTest::newRow("flat first segment, y 0") << flat << true << 0.0 << std::optional(0.01);
    QTest::newRow("flat first segment, y 0.0001")
        << flat << true << 0.0001 << std::optional(0.01007);
    const EquilData vertical{{0, 0}, {0, 0.05}, {0.5, 0.7}, {1, 1}};
    QTest::newRow("vertical first segment, y 0.03")
        << vertical << true << 0.03 << std::optional(0.0);
    QTest::newRow("vertical first segment, x 0") << vertical << false << 0.0 << std::optional(0.05);
    const EquilData onlyFlat{{0, 0.5}, {1, 0.5}};
    QTest::newRow("nothing but a flat segment") << onlyFlat << true << 0.5 << none;
    // The first enclosing segment answers, in table order.
    const EquilData turning{{0, 0}, {0.2, 0.5}, {0.3, 0.4}, {0.6, 0.8}, {1, 1}};
    QTest::newRow("y falls between, 0.45")
        << turning << true << 0.45 << std::optional(0.18000000000000002);
    QTest::newRow("y falls between, 0.6")
        << turning << true << 0.6 << std::optional(0.44999999999999996);
}

void TestFigCalSolution::lookups()
{
    QFETCH(EquilData, table);
    QFETCH(bool, xFromY);
    QFETCH(double, argument);
    QFETCH(std::optional<double>, expected);
    const std::optional<double> got
        = xFromY ? FigCalSolution::fig_cal_x_from_phase_equilibrium_curve(table, argument)
                 : FigCalSolution::fig_cal_y_from_phase_equilibrium_curve(table, argument);
    QCOMPARE(text(got), text(expected));
}

void TestFigCalSolution::crossing_data()
{
    QTest::addColumn<double>("kd");
    QTest::addColumn<double>("bd");
    QTest::addColumn<double>("ks");
    QTest::addColumn<double>("bs");
    QTest::addColumn<std::optional<double>>("xe");
    QTest::addColumn<std::optional<double>>("ye");

    QTest::newRow("(0.5, 0.7)") << 0.5 << 0.45 << 1.5 << -0.05 << std::optional(0.5)
                                << std::optional(0.7);
    QTest::newRow("(0.343…, 0.495)") << 0.75 << 0.2375 << 1.5 << -0.02
                                     << std::optional(0.3433333333333333) << std::optional(0.495);
    QTest::newRow("parallel") << 0.5 << 0.45 << 0.5 << -0.05 << std::optional<double>()
                              << std::optional<double>();
    QTest::newRow("beyond the doubles") << 0.5 << 1e308 << 0.5000000000000001 << -1e308
                                        << std::optional<double>() << std::optional<double>();
}

void TestFigCalSolution::crossing()
{
    QFETCH(double, kd);
    QFETCH(double, bd);
    QFETCH(double, ks);
    QFETCH(double, bs);
    QFETCH(std::optional<double>, xe);
    QFETCH(std::optional<double>, ye);
    FigCalSolution solution(pars(0.9, 0.1, example, kd, bd, ks, bs));
    const std::optional<FigCrossing> crossing = solution.fig_cal_intersection();
    QCOMPARE(text(crossing ? std::optional(crossing->xe) : std::nullopt), text(xe));
    QCOMPARE(text(crossing ? std::optional(crossing->ye) : std::nullopt), text(ye));
    if (crossing) {
        QCOMPARE(solution.xe, *xe);
        QCOMPARE(solution.ye, *ye);
    } else {
        QVERIFY(std::isnan(solution.xe));
        QVERIFY(!solution.fig_cal());
    }
}

// Rounding to 18 places: the digits beyond the 18th go, nothing else moves.
void TestFigCalSolution::eighteenPlaces()
{
    const FigCalSolution line(pars(0.9, 0.1, example, 0, 0.000012345678901234567, 1, 0));
    QCOMPARE(line.fig_cal_y_from_distill_eq(0.3), 0.000012345678901235);
    const FigCalSolution unchanged(pars(0.9, 0.1, example, 0.6, 0.36, 1, 0.0078125));
    QCOMPARE(unchanged.fig_cal_y_from_strip_eq(1.0 / 3), 1.0 / 3 + 0.0078125);
}

void TestFigCalSolution::workedExample()
{
    FigCalSolution solution(pars(0.9, 0.1, example, 0.6, 0.36, 1.5, -0.05));
    QCOMPARE(QString::number(solution.xe, 'f', 6), u"0.455556"_s);
    QCOMPARE(QString::number(solution.ye, 'f', 6), u"0.633333"_s);
    QCOMPARE(solution.fig_cal(), std::optional(10));
    QCOMPARE(solution.distill_stages, 5);
    QCOMPARE(solution.strip_stages, 5);
    QCOMPARE(solution.theoretical_steps.size(), 11);
    const QStringList firstSix{u"(0.80000, 0.90000)"_s, u"(0.70000, 0.84000)"_s,
                               u"(0.60000, 0.78000)"_s, u"(0.52500, 0.72000)"_s,
                               u"(0.46875, 0.67500)"_s, u"(0.42656, 0.64125)"_s};
    QStringList got;
    for (int i = 0; i < 6; ++i)
        got << u"(%1, %2)"_s.arg(solution.theoretical_steps[i].x, 0, 'f', 5)
                   .arg(solution.theoretical_steps[i].y, 0, 'f', 5);
    QCOMPARE(got, firstSix);
    // The feed stage is the first below xe, the reboiler the first below xw.
    QVERIFY(solution.theoretical_steps[4].x >= solution.xe);
    QVERIFY(solution.theoretical_steps[5].x < solution.xe);
    QVERIFY(solution.theoretical_steps[9].x >= 0.1);
    QCOMPARE(QString::number(solution.theoretical_steps[10].x, 'f', 5), u"0.06832"_s);
    QCOMPARE(QString::number(solution.theoretical_steps[10].y, 'f', 5), u"0.13664"_s);
    // Every x falls: each stage lies below the one before.
    for (qsizetype i = 1; i < solution.theoretical_steps.size(); ++i)
        QVERIFY(solution.theoretical_steps[i].x < solution.theoretical_steps[i - 1].x);
    // A second stepping starts again from xd.
    QCOMPARE(solution.fig_cal(), std::optional(10));
    QCOMPARE(solution.theoretical_steps.size(), 11);
}

void TestFigCalSolution::sectionBoundaries_data()
{
    QTest::addColumn<FigPars>("input");
    QTest::addColumn<int>("distill");
    QTest::addColumn<int>("strip");

    // The lines cross at (0.5, 0.7); the fourth stage lands on x = 0.5 exactly.
    const EquilData kinked{{0, 0}, {0.5, 0.75}, {1, 1}};
    QTest::newRow("a stage on xe steps once more on the rectifying line")
        << pars(0.9, 0.1, kinked, 0.5, 0.45, 1.5, -0.05) << 4 << 11;
    // The lines cross at 0.85, above the first stage's 0.8.
    // The stripping line runs from (0.1, 0.1) to (0.85, 0.87) on the rectifying line.
    QTest::newRow("first stage below xe")
        << pars(0.9, 0.1, example, 0.6, 0.36, 0.77 / 0.75, 0.1 - 0.77 / 0.75 * 0.1) << 0 << 5;
    // The feed stage (x 0.4667) already lies below xw 0.48.
    QTest::newRow("feed stage below xw")
        << pars(0.9, 0.48, kinked, 0.5, 0.45, 1.5, -0.05) << 4 << 0;
}

void TestFigCalSolution::sectionBoundaries()
{
    QFETCH(FigPars, input);
    QFETCH(int, distill);
    QFETCH(int, strip);
    FigCalSolution solution(input);
    QVERIFY2(solution.fig_cal(), qPrintable(solution.failure()));
    QCOMPARE(solution.distill_stages, distill);
    QCOMPARE(solution.strip_stages, strip);
    QCOMPARE(solution.theoretical_steps.size(), distill + strip + 1);
    const EquilData &steps = solution.theoretical_steps;
    if (distill > 0)
        QVERIFY(steps[distill - 1].x >= solution.xe);
    QVERIFY(steps[distill].x < solution.xe);
    QVERIFY(steps.last().x < solution.xw);
}

// A stage whose liquid equals xw exactly is followed by one more stage.
void TestFigCalSolution::liquidOnXw()
{
    FigCalSolution first(pars(0.9, 0.1, example, 0.6, 0.36, 1.5, -0.05));
    QVERIFY(first.fig_cal());
    const double onStage = first.theoretical_steps[8].x;
    FigCalSolution on(pars(0.9, onStage, example, 0.6, 0.36, 1.5, -0.05));
    FigCalSolution above(pars(0.9, std::nextafter(onStage, 1.0), example, 0.6, 0.36, 1.5, -0.05));
    QVERIFY(on.fig_cal());
    QVERIFY(above.fig_cal());
    QCOMPARE(above.theoretical_steps.size(), 9);
    QCOMPARE(on.theoretical_steps.size(), 10);
    QCOMPARE(on.strip_stages, above.strip_stages + 1);
}

void TestFigCalSolution::failures_data()
{
    QTest::addColumn<FigPars>("input");
    QTest::addColumn<QString>("failure");

    QTest::newRow("stripping line below the curve's range")
        << pars(0.9, 0.05, example, 0.6, 0.36, 2, -0.25)
        << u"第11块板的操作线y值超出相平衡数据范围"_s;
    // The rectifying line meets the curve at (0.6, 0.8): the staircase
    // creeps towards it until x no longer falls.
    QTest::newRow("pinch on the rectifying line")
        << pars(0.9, 0.1, {{0, 0}, {0.6, 0.8}, {1, 1}}, 1.0 / 3, 0.6, 3, 0.6 + 0.5 / 3 - 1.5)
        << u"操作线与相平衡线相交（R≤Rmin），阶梯无法推进"_s;
    // The curve runs 0.0001 above y = x: 4000 stages to xe.
    QTest::newRow("more than 1000 plates")
        << pars(0.9, 0.1, {{0, 0}, {0.01, 0.0101}, {0.99, 0.9901}, {1, 1}}, 1, 0, 3, -1.0)
        << u"理论板数超过1000块"_s;
    QTest::newRow("crossing above xd")
        << pars(0.9, 0.1, example, 0.5, 0.5, 1.5, -0.5) << u"操作线交点应在xw与xd之间"_s;
    QTest::newRow("crossing below xw")
        << pars(0.9, 0.6, example, 0.6, 0.36, 1.5, -0.05) << u"操作线交点应在xw与xd之间"_s;
    QTest::newRow("parallel lines")
        << pars(0.9, 0.1, example, 0.6, 0.36, 0.6, -0.05) << u"操作线交点应在xw与xd之间"_s;
}

void TestFigCalSolution::failures()
{
    QFETCH(FigPars, input);
    QFETCH(QString, failure);
    FigCalSolution solution(input);
    QCOMPARE(solution.fig_cal(), std::optional<int>());
    QCOMPARE(solution.failure(), failure);
    QVERIFY(solution.theoretical_steps.size() <= FigCalSolution::maxPlates + 1);
}

// The stepping finds the curve's x by bisection where the table allows it;
// every stage's x is still what the scan of the whole table gives for its y,
// to the last bit, on stage values that fall on table points, in flat
// stretches, on repeated points, on a dense table and on one whose y falls.
void TestFigCalSolution::everyStageIsTheScansLookup_data()
{
    QTest::addColumn<FigPars>("input");
    QTest::addColumn<int>("stages");

    // y of 0.9, 0.84 and 0.78 fall on the table's own points.
    QTest::newRow("stages on table points") << pars(0.9, 0.1, example, 0.6, 0.36, 1.5, -0.05) << 10;
    const EquilData flat{{0, 0},      {0.2, 0.4},  {0.3, 0.4}, {0.4, 0.62},
                         {0.4, 0.62}, {0.6, 0.78}, {0.8, 0.9}, {1, 1}};
    QTest::newRow("flat stretch and a repeated point")
        << pars(0.9, 0.1, flat, 0.6, 0.36, 1.5, -0.05) << 10;
    const EquilData bump{{0, 0},      {0.2, 0.45}, {0.3, 0.42}, {0.4, 0.62},
                         {0.6, 0.78}, {0.8, 0.9},  {1, 1}};
    QTest::newRow("y falling once") << pars(0.9, 0.1, bump, 0.6, 0.36, 1.5, -0.05) << 10;
    // Relative volatility 1.017 in 2000 points, R 8 % above its minimum.
    const double alpha = 1.017, xd = 0.95, xw = 0.05, xf = 0.5;
    const double yq = alpha * xf / (1 + (alpha - 1) * xf);
    const double R = 1.08 * (xd - yq) / (yq - xf);
    const double kd = R / (R + 1), bd = xd / (R + 1);
    const double ks = (kd * xf + bd - xw) / (xf - xw);
    EquilData dense;
    for (int i = 0; i < 2000; ++i) {
        const double x = i / 1999.0;
        dense.append({x, alpha * x / (1 + (alpha - 1) * x)});
    }
    QTest::newRow("dense table near the pinch")
        << pars(xd, xw, dense, kd, bd, ks, xw - ks * xw) << 800;
}

void TestFigCalSolution::everyStageIsTheScansLookup()
{
    QFETCH(FigPars, input);
    QFETCH(int, stages);
    FigCalSolution solution(input);
    QVERIFY2(solution.fig_cal(), qPrintable(solution.failure()));
    QVERIFY(solution.theoretical_steps.size() >= stages);
    for (const FigPoint &step : solution.theoretical_steps) {
        const std::optional<double> scanned
            = FigCalSolution::fig_cal_x_from_phase_equilibrium_curve(input.equil_data, step.y);
        QVERIFY(scanned);
        QVERIFY2(*scanned == step.x, qPrintable(text(scanned) + u" "_s + text(step.x)));
    }
}

QTEST_APPLESS_MAIN(TestFigCalSolution)
#include "tst_figcalsolution.moc"
