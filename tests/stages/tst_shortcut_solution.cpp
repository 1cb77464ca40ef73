// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut calculation: worked examples to the last field, the feed-line
// intersection, the rounding of the stage count and of the feed stage, the
// refusals, the calculation text, and the Gilliland fit.
#include "stages/check/jllgilliland.h"
#include "stages/check/jllsolution.h"

#include <QTest>

#include <cmath>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

namespace {

// Defaults form the base case: a saturated liquid feed (q = 1) whose Y is read from the fit. Data
// rows copy them and change only the fields under test, so changing a default shifts the expected
// numbers of nearly all the tables.
struct Inputs
{
    // Y = -1 means no typed value. A typed Y takes effect only when manual is true and Y is not
    // -1.
    double xf = 0.5, xd = 0.95, xw = 0.05, q = 1, rvsrmin = 2, alpha = 2.5, Y = -1;
    bool manual = false;
};

// Stores the inputs and then calculates, in that order, since cal_jll takes no arguments and works
// on what sec_init left in the object. The caller passes the object so that it can read the
// results afterwards, or run it again to see what a second calculation keeps.
JllOutcome run(JllSololution &s, const Inputs &in)
{
    s.sec_init(in.xf, in.xd, in.xw, in.q, in.rvsrmin, in.alpha, in.Y, in.manual);
    return s.cal_jll();
}

} // namespace

// Lets Inputs travel through QVariant, which addColumn and QFETCH rely on. The macro has to stand
// at global scope, after the struct is complete.
Q_DECLARE_METATYPE(Inputs)

class TestShortcutSolution : public QObject
{
    Q_OBJECT
private slots:
    void workedExamples_data()
    {
        QTest::addColumn<Inputs>("in");
        // The values are matched by position, so this order must stay the same as that of the list
        // built in workedExamples().
        QTest::addColumn<QList<double>>("expected"); // Nmin xq yq rmin R X Y NTs N1 N2 NFs
        // The column type must match the streamed type exactly, hence the LL suffix on the
        // literals in the rows.
        QTest::addColumn<long long>("NT");
        QTest::addColumn<long long>("NF");
        Inputs fit;
        // Each step works from the rounded value before it: R = 2 × 1.103 = 2.206, X = 1.103/3.206
        // = 0.344, NT = (5.427 + 0.352)/(1 - 0.352) = 8.918, rounded up to 9. Then NF = (9 + 1) ×
        // 3.213/6.427 = 4.999, which gives stage 5.
        QTest::newRow("Y from the fit")
            << fit << QList<double>{5.427, 0.5,   0.714, 1.103, 2.206, 0.344,
                                    0.352, 8.918, 3.213, 2.214, 4.999}
            << 9LL << 5LL;
        Inputs typed = fit;
        typed.Y = 0.4;
        typed.manual = true;
        // Only what follows from Y moves: (5.427 + 0.4)/0.6 = 9.712 gives 10 stages, and 11 ×
        // 3.213/6.427 = 5.499 still rounds to feed stage 5.
        QTest::newRow("Y typed as 0.4")
            << typed << QList<double>{5.427, 0.5,   0.714, 1.103, 2.206, 0.344,
                                      0.4,   9.712, 3.213, 2.214, 5.499}
            << 10LL << 5LL;
        Inputs lowReflux = fit;
        lowReflux.rvsrmin = 1.5;
        // 1.5 × 1.103 lies just above 1.6545 as a double: R is 1.655.
        QTest::newRow("R/Rmin 1.5")
            << lowReflux << QList<double>{5.427, 0.5,    0.714, 1.103, 1.655, 0.208,
                                          0.451, 10.707, 3.213, 2.214, 5.999}
            << 11LL << 6LL;
        Inputs ignored = fit;
        ignored.Y = 0.4; // not ticked: the typed value is not used
        QTest::newRow("Y passed but not ticked")
            << ignored << QList<double>{5.427, 0.5,   0.714, 1.103, 2.206, 0.344,
                                        0.352, 8.918, 3.213, 2.214, 4.999}
            << 9LL << 5LL;
        Inputs minusOne = fit;
        minusOne.manual = true; // ticked, but -1: read from the fit
        QTest::newRow("ticked with -1")
            << minusOne << QList<double>{5.427, 0.5,   0.714, 1.103, 2.206, 0.344,
                                         0.352, 8.918, 3.213, 2.214, 4.999}
            << 9LL << 5LL;
        Inputs unrounded = typed;
        // Rounding Y to three places would change the result; (5.427 + 0.4567)/0.5433 = 10.83
        // needs all four.
        unrounded.Y = 0.4567; // a typed Y is used as typed
        QTest::newRow("typed Y keeps its four places")
            << unrounded << QList<double>{5.427,  0.5,   0.714, 1.103, 2.206, 0.344,
                                          0.4567, 10.83, 3.213, 2.214, 5.999}
            << 11LL << 6LL;
    }

    void workedExamples()
    {
        QFETCH(Inputs, in);
        QFETCH(QList<double>, expected);
        QFETCH(long long, NT);
        QFETCH(long long, NF);
        JllSololution s;
        QVERIFY(run(s, in).ok);
        const QList<double> got{s.Nmin,  s.xq,        s.yq,     s.rmin,   s.R,        s.jll_X,
                                s.jll_Y, s.NT_source, s.Nmin_1, s.Nmin_2, s.NF_source};
        QCOMPARE(got, expected);
        QCOMPARE(s.NT_round, NT);
        QCOMPARE(s.NF_round, NF);
        QVERIFY(s.cal_text.isEmpty()); // only create_cal_text writes it
    }

    // The worked example's calculation text, line for line.
    void calculationText()
    {
        JllSololution s;
        Inputs in;
        in.rvsrmin = 1.5;
        QVERIFY(run(s, in).ok);
        s.create_cal_text();
        // Eleven lines: four heads at indices 0, 2, 6 and 8, with their paragraphs between them.
        // textVariants() relies on the same layout.
        const QStringList expected{
            QStringLiteral("1.计算Nmin"),
            QStringLiteral(
                "  由芬斯克方程Nmin = ln((xd/(1-xd))·((1-xw)/xw))/ln(α) - 1 = "
                "ln((0.95/(1-0.95))·((1-0.05)/0.05))/ln(2.5) - 1 = 5.427 (不包含再沸器)。"),
            QStringLiteral("2.计算最小回流比Rmin"),
            QStringLiteral("  进料热状态参数q=1.0,则q线方程为x = xf = 0.5"),
            QStringLiteral("  平衡线方程y = αx/(1+(α-1)x) = 2.5x/(1+(2.5-1)x) = 2.5x/(1+1.5x)，"
                           "联立两个方程解得xq=0.5"),
            QStringLiteral(
                "  代入平衡线得yq = 2.5×0.5/(1+(2.5-1)×0.5) = 0.714 则Rmin = (xd - yq)/(yq - "
                "xq) = (0.95 - 0.714)/(0.714 - 0.5) = 1.103。"),
            QStringLiteral("3.计算理论板数NT"),
            QStringLiteral(
                "  R/Rmin = 1.5，则 R = 1.5×1.103 = 1.655，则吉利兰图横坐标X = (R - Rmin)/(R "
                "+ 1) = (1.655 - 1.103)/(1.655 + 1) = 0.208，查吉利兰图得纵坐标Y = (NT - "
                "Nmin)/(NT + 1) = 0.451，解得NT = 10.707，圆整为NT = 11。"),
            QStringLiteral("4.确定进料板位置NF"),
            QStringLiteral("  精馏段最小理论板数Nmin,1 = ln((xd/(1-xd))·((1-xf)/xf))/ln(α) = "
                           "ln((0.95/(1-0.95))·((1-0.5)/0.5))/ln(2.5) = 3.213 (精馏段没有再沸器，"
                           "不减1)，则提馏段最小理论板数Nmin,2 = Nmin - Nmin,1 = 5.427 - 3.213 = "
                           "2.214 (不包含再沸器)。"),
            QStringLiteral("  进料板位置按全塔（含再沸器）的最小理论板数比例分配：NF = (NT + "
                           "1)·Nmin,1/(Nmin + 1) = (11 + 1)×3.213/(5.427 + 1) = 5.999 ≈ 6，即自塔顶"
                           "数起精馏段理论板数为5块，进料板为第6块。"),
        };
        // Comparing line by line makes a failure point at the line that differs rather than at the
        // whole text.
        QCOMPARE(s.cal_text.split(QLatin1Char('\n')), expected);

        // A second calculation leaves only its own text.
        in.rvsrmin = 2;
        // The same object is used again on purpose, so text left over from the first calculation
        // would show up here.
        QVERIFY(run(s, in).ok);
        s.create_cal_text();
        QVERIFY(s.cal_text.endsWith(QStringLiteral(
            "= (9 + 1)×3.213/(5.427 + 1) = 4.999 ≈ 5，即自塔顶数起精馏段理论板数为4块，"
            "进料板为第5块。")));
        // The ending alone would also match if the new text had been appended to the old; a single
        // first head shows that it was replaced.
        QCOMPARE(s.cal_text.count(QStringLiteral("1.计算Nmin")), 1);
    }

    // Pieces of the text that depend on the inputs' form.
    void textVariants_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("piece");
        // One variable is changed from row to row, and streaming it stores a copy. Changes
        // therefore carry over to the following rows until it is reset to Inputs().
        Inputs in;
        QTest::newRow("q = 1") << in
                               << QStringLiteral(
                                      "\n  进料热状态参数q=1.0,则q线方程为x = xf = 0.5\n");
        in.q = 0;
        QTest::newRow("q = 0") << in
                               << QStringLiteral(
                                      "\n  进料热状态参数q=0.0,则q线方程为y = xf = 0.5\n");
        // Negative zero compares equal to 0, so it takes the horizontal-line wording, yet its sign
        // still appears in the printed q.
        in.q = -0.0;
        QTest::newRow("q = -0") << in
                                << QStringLiteral("进料热状态参数q=-0.0,则q线方程为y = xf = 0.5\n");
        // Slope 1.5/0.5 = 3 and constant 0.5/0.5 = 1, which is subtracted. Whole numbers are
        // written with a trailing .0.
        in.q = 1.5;
        QTest::newRow("q above 1")
            << in
            << QStringLiteral("q=1.5,则q线方程为y = q/(q-1)·x - xf/(q-1) = 1.5/(1.5-1)·x - "
                              "0.5/(1.5-1) = 3.0x - 1.0\n");
        // Here xf/(q-1) = 0.5/(-0.5) = -1, so subtracting it has to be printed as + 1.0 and not as
        // a double sign.
        in.q = 0.5;
        QTest::newRow("q between 0 and 1")
            << in << QStringLiteral("= 0.5/(0.5-1)·x - 0.5/(0.5-1) = -1.0x + 1.0\n");
        // Both quotients have a negative divisor: the slope is -1/-2 = 0.5, and the constant -0.25
        // is subtracted, giving + 0.25.
        in.q = -1;
        QTest::newRow("q below 0")
            << in << QStringLiteral("= -1.0/(-1.0-1)·x - 0.5/(-1.0-1) = 0.5x + 0.25\n");
        // 0.0004/(0.0004-1) is about -0.0004; the text must show 0.0x, without a minus sign.
        in.q = 0.0004; // the slope rounds to -0
        QTest::newRow("slope rounding to zero") << in << QStringLiteral("= 0.0x + 0.5\n");
        in = Inputs();
        in.alpha = 2.47;
        // α - 1 is the difference of the numbers as written, without the
        // binary difference's noise (1.4700000000000002, 1.2000000000000002).
        QTest::newRow("alpha - 1 as written")
            << in << QStringLiteral("= 2.47x/(1+(2.47-1)x) = 2.47x/(1+1.47x)，");
        in.alpha = 2.2;
        QTest::newRow("alpha 2.2") << in << QStringLiteral("= 2.2x/(1+(2.2-1)x) = 2.2x/(1+1.2x)，");
        in.alpha = 3;
        QTest::newRow("whole alpha")
            << in << QStringLiteral("= 3.0x/(1+(3.0-1)x) = 3.0x/(1+2.0x)，");
        in = Inputs();
        in.manual = true;
        in.Y = 0.45678;
        QTest::newRow("typed Y as typed")
            << in << QStringLiteral("(NT - Nmin)/(NT + 1) = 0.45678，解得");
        // (5.427 + 0.4157273)/(1 - 0.4157273) is a hair above 10. Taking the ceiling of the raw
        // quotient would give 11; at three places it is 10.0 and stays at 10.
        in.Y = 0.4157273; // the quotient comes out as 10.0000005
        QTest::newRow("whole stage count")
            << in << QStringLiteral("，解得NT = 10.0，圆整为NT = 10。\n");
        in = Inputs();
        in.xw = 0.00005;
        QTest::newRow("small composition in exponent form")
            << in << QStringLiteral("ln((0.95/(1-0.95))·((1-5e-05)/5e-05))/ln(2.5)");
    }

    void textVariants()
    {
        QFETCH(Inputs, in);
        QFETCH(QString, piece);
        JllSololution s;
        QVERIFY(run(s, in).ok);
        s.create_cal_text();
        QVERIFY2(s.cal_text.contains(piece), qPrintable(s.cal_text));
        // The line count is the same for every form of the feed line and of Y, which is what makes
        // the fixed indices below valid.
        QCOMPARE(s.cal_text.split(QLatin1Char('\n')).size(), 11);
        // The text closes on the feed plate, numbered as the results line numbers it.
        QVERIFY(s.cal_text.endsWith(QStringLiteral("进料板为第%1块。").arg(s.NF_round)));
        // Every section ends as a sentence: the line before each head, and the last.
        const QStringList lines = s.cal_text.split(QLatin1Char('\n'));
        for (const int last : {1, 5, 7, 10})
            QVERIFY2(lines.at(last).endsWith(u'。'), qPrintable(lines.at(last)));
    }

    // Where the feed line meets the equilibrium curve, for xd 0.95, xw 0.05.
    void feedLine_data()
    {
        // A row gives either the three expected numbers or a refusal, and feedLine() chooses its
        // checks by whether the refusal is empty.
        QTest::addColumn<double>("xf");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("xd");
        QTest::addColumn<QList<double>>("expected"); // xq yq rmin, or empty
        QTest::addColumn<QString>("refusal");
        const QString none;
        QTest::newRow("saturated liquid")
            << 0.5 << 1.0 << 2.5 << 0.95 << QList<double>{0.5, 0.714, 1.103} << none;
        // With q = 0 the line fixes y instead of x, so yq = 0.5 and the curve is solved backwards:
        // xq = 0.5/(2.5 - 1.5 × 0.5) = 0.286.
        QTest::newRow("saturated vapour")
            << 0.5 << 0.0 << 2.5 << 0.95 << QList<double>{0.286, 0.5, 2.103} << none;
        QTest::newRow("q = -0") << 0.5 << -0.0 << 2.5 << 0.95 << QList<double>{0.286, 0.5, 2.103}
                                << none;
        // The line y = 1 - x meets the curve at 0.3874, rounded to 0.387. yq is then taken from
        // the rounded xq: 2.5 × 0.387/(1 + 1.5 × 0.387) = 0.612, whereas the unrounded root would
        // give 0.613. Rmin follows from the rounded pair.
        QTest::newRow("q = 0.5") << 0.5 << 0.5 << 2.5 << 0.95 << QList<double>{0.387, 0.612, 1.502}
                                 << none;
        // The quadratic 4.5x² - x - 1 = 0 has the roots 0.595 and -0.373; only the one between 0
        // and 1 is a composition.
        QTest::newRow("q = 1.5") << 0.5 << 1.5 << 2.5 << 0.95 << QList<double>{0.595, 0.786, 0.859}
                                 << none;
        // The roots are 0.167 and 2, so here the smaller one must be chosen. Together with q =
        // 1.5, where the larger one is right, this rules out a fixed choice of root.
        QTest::newRow("q = -1") << 0.5 << -1.0 << 2.5 << 0.95 << QList<double>{0.167, 0.334, 3.689}
                                << none;
        // The slope is about a million here, and the result must still join up with the vertical
        // line of q = 1.
        QTest::newRow("q just above 1")
            << 0.5 << 1.000001 << 2.5 << 0.95 << QList<double>{0.5, 0.714, 1.103} << none;
        QTest::newRow("q just below 1")
            << 0.5 << 0.9999999 << 2.5 << 0.95 << QList<double>{0.5, 0.714, 1.103} << none;
        // A value taken straight from xf keeps its four places, while the other coordinate, read
        // from the curve, is rounded to three. Rmin uses them as they stand: (0.95 - 0.678)/(0.678
        // - 0.4567) = 1.229.
        QTest::newRow("xq is xf itself")
            << 0.4567 << 1.0 << 2.5 << 0.95 << QList<double>{0.4567, 0.678, 1.229} << none;
        QTest::newRow("yq is xf itself")
            << 0.4567 << 0.0 << 2.5 << 0.95 << QList<double>{0.252, 0.4567, 2.41} << none;
        // (alpha - 1)·q rounds to A = 0: the line is almost horizontal and the
        // quadratic degenerates; the answer is the saturated vapour's.
        QTest::newRow("A rounds to zero")
            << 0.5 << 0.0003 << 2.5 << 0.95 << QList<double>{0.286, 0.5, 2.103} << none;
        // 1.5 × 0.0004 = 0.0006 rounds up to 0.001, the smallest nonzero A, so the quadratic is
        // solved with a tiny leading coefficient and must agree with the degenerate case above.
        QTest::newRow("A = 0.001")
            << 0.5 << 0.0004 << 2.5 << 0.95 << QList<double>{0.286, 0.5, 2.103} << none;
        // The line y = 3x touches the curve at the origin, so both roots are 0, and 0 does not
        // count as an intersection.
        QTest::newRow("equal roots at zero")
            << 0.0 << 1.5 << 3.0 << 0.95 << QList<double>{} << jllRefusal::noIntersection;
        // 4x² - 3.4x - 1.2 = 0 has the roots 1.118 and -0.268, one on each side of the permitted
        // range.
        QTest::newRow("x1 out of range, x2 too")
            << 1.2 << 2.0 << 3.0 << 0.95 << QList<double>{} << jllRefusal::noIntersection;
        // The root is about 0.00018, which is 0 at three places. The range is checked on the
        // rounded value and excludes its ends.
        QTest::newRow("x1 on the lower bound")
            << 0.001 << 0.5 << 10.0 << 0.95 << QList<double>{} << jllRefusal::noIntersection;
        // The root is about 0.99997, which rounds to 1 and so falls on the excluded upper end.
        QTest::newRow("x1 on the upper bound")
            << 0.9999 << 5.0 << 2.5 << 0.95 << QList<double>{} << jllRefusal::noIntersection;
        // yq rounds to 0.5, the same as xq, and Rmin would divide by yq - xq = 0.
        QTest::newRow("alpha so close to 1 that yq = xq")
            << 0.5 << 1.0 << 1.0001 << 0.95 << QList<double>{} << jllRefusal::noIntersection;
        // yq = 6/6.4 = 0.938 lies above xd = 0.9, so Rmin would come out negative.
        QTest::newRow("yq above xd")
            << 0.6 << 1.0 << 10.0 << 0.9 << QList<double>{} << jllRefusal::noMinimumReflux;
        // The line is nearly the diagonal and meets the curve near x = 0.992, where yq is above xd
        // = 0.95.
        QTest::newRow("q = 99.99")
            << 0.5 << 99.99 << 2.5 << 0.95 << QList<double>{} << jllRefusal::noMinimumReflux;
    }

    void feedLine()
    {
        QFETCH(double, xf);
        QFETCH(double, q);
        QFETCH(double, alpha);
        QFETCH(double, xd);
        QFETCH(QList<double>, expected);
        QFETCH(QString, refusal);
        JllSololution s;
        Inputs in;
        in.xf = xf;
        in.q = q;
        in.alpha = alpha;
        in.xd = xd;
        const JllOutcome outcome = run(s, in);
        if (!refusal.isEmpty()) {
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.reason, refusal);
            // A refused row has no coordinates to compare, so the check ends with the reason.
            return;
        }
        QVERIFY2(outcome.ok, qPrintable(outcome.reason));
        QCOMPARE((QList<double>{s.xq, s.yq, s.rmin}), expected);
    }

    // The stage count is the ceiling of its three-place value; the feed stage
    // is the whole number nearest the unrounded quotient, ties to even.
    void rounding_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<double>("NTs");
        QTest::addColumn<long long>("NT");
        QTest::addColumn<double>("NFs");
        QTest::addColumn<long long>("NF");
        Inputs in;
        in.manual = true;
        // 8.0003 is 8.000 at three places, so the ceiling stays at 8; NF follows as 9 ×
        // 3.213/6.427 = 4.499.
        in.Y = 0.285913; // quotient 8.0003
        QTest::newRow("quotient 8.0003") << in << 8.0 << 8LL << 4.499 << 4LL;
        // 8.00058 becomes 8.001 and the ceiling rises to 9. These two rows enclose the point where
        // the stage count changes.
        in.Y = 0.285935; // quotient 8.00058
        QTest::newRow("quotient 8.0006") << in << 8.001 << 9LL << 4.999 << 5LL;
        in.Y = 0.3573; // quotient exactly 9
        QTest::newRow("whole quotient") << in << 9.0 << 9LL << 4.999 << 5LL;
        in = Inputs();
        // With xf = 0.5 and xd, xw symmetrical about it, Nmin,1 is exactly half of Nmin + 1, so
        // the quotient is (NT + 1)/2. It reaches a half whenever NT + 1 is odd: 125/2 = 62.5 goes
        // to the even 62.
        in.alpha = 1.066; // feed quotient exactly 62.5
        QTest::newRow("tie to even, down") << in << 0.0 << 0LL << 62.5 << 62LL;
        // 163/2 = 81.5 goes up to 82, the even neighbour, so always rounding halves down would
        // fail here.
        in.alpha = 1.05; // exactly 81.5
        QTest::newRow("tie to even, up") << in << 0.0 << 0LL << 81.5 << 82LL;
        // NF_source shows 82.5 at three places although the quotient is just below it; rounding
        // the shown value half up would give 83.
        in.xf = 0.336;
        in.alpha = 1.061; // 82.49999
        QTest::newRow("just below a half") << in << 0.0 << 0LL << 82.5 << 82LL;
        in.xf = 0.305;
        in.alpha = 1.057; // 91.50002
        QTest::newRow("just above a half") << in << 0.0 << 0LL << 91.5 << 92LL;
    }

    void rounding()
    {
        QFETCH(Inputs, in);
        QFETCH(double, NTs);
        QFETCH(long long, NT);
        QFETCH(double, NFs);
        QFETCH(long long, NF);
        JllSololution s;
        QVERIFY(run(s, in).ok);
        if (NT > 0) { // rows of the feed stage leave the stage count out
            QCOMPARE(s.NT_source, NTs);
            QCOMPARE(s.NT_round, NT);
        }
        QCOMPARE(s.NF_source, NFs);
        QCOMPARE(s.NF_round, NF);
    }

    // Inputs without a real column are refused, and a refusal leaves the last
    // good results as they were.
    void refusals_data()
    {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("reason");
        Inputs in;
        in.xd = 0.6;
        in.xw = 0.4;
        in.alpha = 2.25; // ln S / ln alpha - 1 is a tiny value of either sign
        QTest::newRow("Nmin rounds to zero") << in << jllRefusal::noMinimumStage;
        // ln 2.25/ln 3 - 1 is about -0.26: even the reboiler alone separates more than is asked.
        in.alpha = 3;
        QTest::newRow("negative Nmin") << in << jllRefusal::noMinimumStage;
        in = Inputs();
        // ln(alpha) is 0, and the Nmin formula divides by it.
        in.alpha = 1;
        QTest::newRow("alpha = 1") << in << jllRefusal::outOfRange;
        // Here ln(alpha) is negative but finite, so Nmin can be calculated, at about -9.5, and is
        // refused for its sign.
        in.alpha = 0.5;
        QTest::newRow("alpha below 1") << in << jllRefusal::noMinimumStage;
        in = Inputs();
        in.xd = 1;
        QTest::newRow("xd = 1") << in << jllRefusal::outOfRange;
        in = Inputs();
        in.xw = 0;
        QTest::newRow("xw = 0") << in << jllRefusal::outOfRange;
        in = Inputs();
        // Both compositions lie strictly between 0 and 1, but the product of their ratios, about
        // 9e15 × 1e300, exceeds the largest double.
        in.xd = 0.9999999999999999;
        in.xw = 1e-300;
        QTest::newRow("overflowing separation") << in << jllRefusal::outOfRange;
        in = Inputs();
        // q plays no part in Nmin, so the calculation gets as far as the feed line before the NaN
        // is refused.
        in.q = std::nan("");
        QTest::newRow("q not a number") << in << jllRefusal::noIntersection;
        in = Inputs();
        in.manual = true;
        // Solving for NT divides by 1 - Y. The permitted range for Y excludes both 0 and 1.
        in.Y = 1;
        QTest::newRow("Y = 1") << in << jllRefusal::gillilandOutOfRange;
        in.Y = 0;
        QTest::newRow("Y = 0") << in << jllRefusal::gillilandOutOfRange;
        in.Y = 1.2;
        QTest::newRow("Y above 1") << in << jllRefusal::gillilandOutOfRange;
        in = Inputs();
        // R is about 0.55 against an Rmin of 1.103, so X is negative and off the chart.
        in.rvsrmin = 0.5;
        QTest::newRow("R below Rmin") << in << jllRefusal::gillilandOutOfRange;
        // X divides by R + 1, which is 0 here.
        in.rvsrmin = -1 / 1.103; // R = -1
        QTest::newRow("R = -1") << in << jllRefusal::outOfRange;
        // Beyond 1000 stages, as the other stage tools: the reason names Y.
        in = Inputs();
        in.manual = true;
        in.Y = 0.999999999999999;
        QTest::newRow("typed Y next to 1")
            << in
            << u"理论板数NT超过1000块：自定义吉利兰Y值0.999999999999999过于接近1，请减小Y值"_s;
        in.Y = 0.99878; // 3766 stages
        QTest::newRow("typed Y giving 3766 stages")
            << in << u"理论板数NT超过1000块：自定义吉利兰Y值0.99878过于接近1，请减小Y值"_s;
        // (5.427 + 0.9936)/0.0064 = 1003.219, rounded up to 1004, is just over the limit, so this
        // row holds the limit closely.
        in.Y = 0.9936; // 1003.219 stages; 0.9935 gives 987.8
        QTest::newRow("typed Y giving 1004 stages")
            << in << u"理论板数NT超过1000块：自定义吉利兰Y值0.9936过于接近1，请减小Y值"_s;
        in = Inputs();
        // Rmin is 0.448/0.002 = 224 and X rounds to 0.01, giving Y = 0.709. NT would be (590.827 +
        // 0.709)/0.291, about 2033. Since nobody typed Y, the reason names the separation and the
        // reflux ratio instead.
        in.alpha = 1.01; // Nmin 590.827, at R/Rmin 1.01
        in.rvsrmin = 1.01;
        QTest::newRow("fitted Y, a separation too sharp")
            << in
            << u"理论板数NT超过1000块：吉利兰Y值0.709、最小理论板数Nmin 590.827，分离要求过高或R/Rmin过小"_s;
        in = Inputs();
        in.xf = 0.94;
        // With q = 1 the same feed would have yq = 0.975, above xd, and be refused for its reflux
        // first. As vapour it gets as far as the feed stage, where Nmin,1 is only about 0.21.
        in.q = 0; // a vapour feed keeps yq below xd
        QTest::newRow("feed next to the top") << in << jllRefusal::feedAboveTop;
        in.q = 1;
        // The feed is leaner than the bottoms (0.01 against 0.05), so Nmin,1 is about 8.23, more
        // than the whole column's 5.427, and nothing is left for the lower section.
        in.xf = 0.01;
        QTest::newRow("feed below the bottom") << in << jllRefusal::feedBelowBottom;
        // xq equals xf = 0, so the feed line refuses this before the feed stage is considered.
        in.xf = 0;
        QTest::newRow("xf = 0") << in << jllRefusal::noIntersection;
    }

    void refusals()
    {
        QFETCH(Inputs, in);
        QFETCH(QString, reason);
        JllSololution s;
        // A good calculation and its text come first, so that the refused run has earlier results
        // it could disturb.
        QVERIFY(run(s, Inputs()).ok);
        s.create_cal_text();
        // A full copy, not a reference: s is about to be used again.
        const JllSololution before = s;
        const JllOutcome outcome = run(s, in);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.reason, reason);
        const QList<double> kept{before.Nmin,   before.xq,       before.yq,        before.rmin,
                                 before.R,      before.jll_X,    before.NT_source, before.Nmin_1,
                                 before.Nmin_2, before.NF_source};
        QCOMPARE((QList<double>{s.Nmin, s.xq, s.yq, s.rmin, s.R, s.jll_X, s.NT_source, s.Nmin_1,
                                s.Nmin_2, s.NF_source}),
                 kept);
        QCOMPARE(s.NT_round, before.NT_round);
        QCOMPARE(s.NF_round, before.NF_round);
        QCOMPARE(s.cal_text, before.cal_text);
        QCOMPARE(s.xf, in.xf); // the inputs are the new ones
    }

    void gillilandFit_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("X = 0, exactly") << 0.0 << 0.7339 << 0.0;
        QTest::newRow("X = 1, summed in order") << 1.0 << 0.02530000000000121 << 0.0;
        QTest::newRow("X = 0.01") << 0.01 << 0.708790 << 5e-7;
        QTest::newRow("X = 0.5") << 0.5 << 0.251756 << 5e-7;
        // The fit is a plain formula that does not guard its range; at X = 2 it returns a Y far
        // above 1. Keeping Y between 0 and 1 is left to cal_jll.
        QTest::newRow("X = 2, not clamped") << 2.0 << 98.3847 << 5e-5;
        // A negative X, as R below Rmin produces, gives a Y above 1, which cal_jll refuses.
        QTest::newRow("X = -0.1") << -0.1 << 1.1422 << 5e-5;
    }

    // A tolerance of 0 selects QCOMPARE, which compares doubles by relative difference; the other
    // rows use an absolute bound and print the value to 17 digits on failure.
    void gillilandFit()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, tolerance);
        if (tolerance == 0)
            QCOMPARE(gillilandY(x), y);
        else
            QVERIFY2(std::abs(gillilandY(x) - y) <= tolerance,
                     qPrintable(QString::number(gillilandY(x), 'g', 17)));
    }

    void gillilandArrayMatchesScalar()
    {
        QList<double> xs;
        // A thousand evenly spaced points with both ends included, from 0.01 to 1.
        for (int i = 0; i < 1000; ++i)
            xs.append(0.01 + 0.99 * i / 999);
        // Two points outside 0 to 1 and a NaN check that the list version neither clamps, drops
        // nor stops at unusual entries. The NaN must stay last, because the checks below rely on
        // its position.
        xs << -0.1 << 2.0 << std::nan("");
        const QList<double> ys = gillilandY(xs);
        QCOMPARE(ys.size(), xs.size());
        // Stops one short of the end; the NaN entry is tested separately with isnan.
        for (int i = 0; i < xs.size() - 1; ++i)
            QCOMPARE(ys[i], gillilandY(xs[i]));
        QVERIFY(std::isnan(ys.last()));
    }
};

// No application object is created, which suffices because the tests need neither an event loop
// nor a GUI. The moc include after it is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_APPLESS_MAIN(TestShortcutSolution)
#include "tst_shortcut_solution.moc"
