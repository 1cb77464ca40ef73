// SPDX-License-Identifier: GPL-3.0-or-later
// The plate-by-plate stepping: counts, steps and the calculation text of the
// worked example, the boundaries between the sentence kinds, long runs, the
// rounding of every composition, and the runs that cannot end normally.
#include "stages/check/calsolution.h"
#include "stages/check/subscript.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

namespace {

struct Inputs
{
    double xf, xd, xw, alpha, dk, db, sk, sb;
    CalSolution solution() const { return CalSolution(xf, xd, xw, alpha, dk, db, sk, sb); }
};

// The worked example: the feed plate is plate 2, three plates in all.
constexpr Inputs worked{0.5, 0.9, 0.1, 6, 0.5, 0.45, 1.4, -0.04};

// The kind of each sentence, read from the text as a reader would.
QStringList sentenceKinds(const QString &text)
{
    QStringList kinds;
    const QStringList sentences = text.split(u"\n第"_s, Qt::SkipEmptyParts);
    for (const QString &s : sentences) {
        if (s.startsWith(u"1块板"_s))
            kinds << u"first"_s;
        else if (s.contains(u"该板为进料板"_s))
            kinds << u"feed"_s;
        else if (s.contains(u"故理论板数"_s))
            kinds << u"closing"_s;
        else if (s.contains(u"代入提馏线"_s))
            kinds << u"stripping"_s;
        else
            kinds << u"rectifying"_s;
    }
    return kinds;
}

} // namespace

Q_DECLARE_METATYPE(Inputs)

class TestCalSolution : public QObject
{
    Q_OBJECT

private slots:
    void workedExample()
    {
        CalSolution s = worked.solution();
        QCOMPARE(s.xe(), 0.5444);
        QCOMPARE(s.ye(), 0.7222);
        QVERIFY(s.cal_text().isEmpty());

        QCOMPARE(s.cal(), std::optional<int>(3));
        const std::vector<TheoStep> expected{{0.6, 0.9},
                                             {0.3333, 0.75},
                                             {0.1103, 0.4266},
                                             {0.0211, 0.1144}};
        QVERIFY(s.theoretical_steps() == expected);
        QCOMPARE(s.distill_stages(), 1);
        QCOMPARE(s.strip_stages(), 2);
        QCOMPARE(s.feedPlate(), 2);
        QVERIFY(s.failure().isEmpty());

        const QString text = u"\n"
                             "第1块板，y₁=xd=0.9;代入相平衡方程求x₁:0.9=6.0x₁/(1+(6.0-1)x₁)⇒x₁=0.6。\n"
                             "\n"
                             "第2块板，代入精馏线，y₂=0.5x₁+0.45=0.5×0.6+0.45=0.75;"
                             "代入相平衡方程求x₂:0.75=6.0x₂/(1+(6.0-1)x₂)⇒x₂=0.3333<0.5444"
                             "(操作线交点x坐标)，该板为进料板。\n"
                             "\n"
                             "第3块板，代入提馏线，y₃=1.4x₂-0.04=1.4×0.3333-0.04=0.4266;"
                             "代入相平衡方程求x₃:0.4266=6.0x₃/(1+(6.0-1)x₃)⇒x₃=0.1103。\n"
                             "\n"
                             "第4块为再沸器，代入提馏线，y₄=1.4x₃-0.04=1.4×0.1103-0.04=0.1144;"
                             "代入相平衡方程求x₄:0.1144=6.0x₄/(1+(6.0-1)x₄)⇒x₄=0.0211<=0.1。\n"
                             "\n"
                             "故理论板数为3块（不包括再沸器）。\n"_s;
        QCOMPARE(s.cal_text(), text);

        // A second run starts afresh instead of doubling the text.
        QCOMPARE(s.cal(), std::optional<int>(3));
        QCOMPARE(s.cal_text(), text);
        QCOMPARE(s.theoretical_steps().size(), std::size_t(4));
    }

    void sectionBoundaries_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("distill");
        QTest::addColumn<int>("strip");
        QTest::addColumn<QStringList>("kinds");

        const QString first = u"first"_s, rect = u"rectifying"_s, feed = u"feed"_s,
                      strip = u"stripping"_s, closing = u"closing"_s;
        QTest::newRow("worked example")
            << worked << 1 << 2 << QStringList{first, feed, strip, closing};
        // Plate 2 lands exactly on xe = 0.3333 and stays on the rectifying line.
        QTest::newRow("x on xe stays rectifying")
            << Inputs{0.5, 0.9, 0.05, 6, 0.5, 0.45, 1.99, -0.0466} << 2 << 2
            << QStringList{first, rect, feed, strip, closing};
        // Plate 3 lands exactly on xw = 0.1103 and is not yet the last step.
        QTest::newRow("x on xw stays stripping")
            << Inputs{0.5, 0.9, 0.1103, 6, 0.5, 0.45, 1.4, -0.04} << 1 << 2
            << QStringList{first, feed, strip, closing};
        // xd on xe: one rectifying step, and plate 1 is the feed plate, named nowhere.
        QTest::newRow("xd on xe") << Inputs{0.5, 0.5444, 0.1, 6, 0.5, 0.45, 1.4, -0.04} << 0 << 1
                                  << QStringList{first, closing};
        // Plate 1 already lies below xe: it is the feed plate, and no sentence names it.
        QTest::newRow("plate 1 below xe") << Inputs{0.5, 0.6, 0.1, 6, 0.5, 0.45, 1.4, -0.04} << 0
                                          << 2 << QStringList{first, strip, closing};
        // The feed plate already lies below xw: no stripping step, no closing sentence.
        QTest::newRow("feed plate below xw") << Inputs{0.5, 0.9, 0.34, 6, 0.5, 0.45, 1.4, -0.04}
                                             << 1 << 0 << QStringList{first, feed};
    }

    void sectionBoundaries()
    {
        QFETCH(Inputs, inputs);
        QFETCH(int, distill);
        QFETCH(int, strip);
        QFETCH(QStringList, kinds);

        CalSolution s = inputs.solution();
        QCOMPARE(s.cal(), std::optional<int>(distill + strip));
        QCOMPARE(s.distill_stages(), distill);
        QCOMPARE(s.strip_stages(), strip);
        QCOMPARE(sentenceKinds(s.cal_text()), kinds);
        QCOMPARE(s.theoretical_steps().size(), std::size_t(kinds.size()));
        // Whatever the kinds, x falls from plate to plate.
        double previous = s.xd();
        for (const TheoStep &step : s.theoretical_steps()) {
            QVERIFY(step.x < previous);
            previous = step.x;
        }
    }

    void boundaryPlatesSitOnTheirLimits()
    {
        CalSolution onXe(0.5, 0.9, 0.05, 6, 0.5, 0.45, 1.99, -0.0466);
        QVERIFY(onXe.cal());
        QCOMPARE(onXe.xe(), 0.3333);
        QCOMPARE(onXe.theoretical_steps()[1].x, 0.3333);

        CalSolution onXw(0.5, 0.9, 0.1103, 6, 0.5, 0.45, 1.4, -0.04);
        QVERIFY(onXw.cal());
        QCOMPARE(onXw.theoretical_steps()[2].x, 0.1103);
        QVERIFY(onXw.cal_text().contains(u"⇒x₃=0.1103。\n"_s));
        QVERIFY(onXw.cal_text().contains(u"⇒x₄=0.0211<=0.1103。\n"_s));
    }

    void textDetails()
    {
        // A stripping intercept of zero is written with its plus sign.
        CalSolution zero(0.5, 0.9, 0.1, 6, 0.5, 0.45, 1.4, 0.0);
        QVERIFY(zero.cal());
        QVERIFY(zero.cal_text().contains(u"y₃=1.4x₂+0.0=1.4×0.3333+0.0="_s));

        // Inputs show as converted: 2.5e-2 as 0.025.
        CalSolution shown(0.5, 0.9, 2.5e-2, 6, 0.5, 0.45, 1.4, -0.04);
        QVERIFY(shown.cal());
        QVERIFY(shown.cal_text().contains(u"<=0.025。\n"_s));
    }

    // The equations of the text: one rule for signs (an intercept's sign is
    // the operator, never "+-"), and every equilibrium equation shows the x
    // that it solves to, plate 1 included, with no binary noise in any number.
    void equationTexts_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("piece");
        QTest::newRow("negative rectifying intercept")
            << Inputs{0.5, 0.9, 0.1, 6, 1.1, -0.09, 0.5, 0.21}
            << u"，代入精馏线，y₂=1.1x₁-0.09=1.1×0.6-0.09=0.57;"_s;
        QTest::newRow("negative stripping intercept")
            << worked << u"，代入提馏线，y₃=1.4x₂-0.04=1.4×0.3333-0.04=0.4266;"_s;
        QTest::newRow("stripping intercept of negative zero")
            << Inputs{0.5, 0.9, 0.1, 6, 0.5, 0.45, 1.4, -0.0} << u"y₃=1.4x₂+0.0=1.4×0.3333+0.0="_s;
        // The line with its rounded coefficients gives 0.9501 at xd 0.95:
        // plate 1 solves that y, and says so.
        QTest::newRow("plate 1 off (xd, xd)")
            << Inputs{0.5, 0.95, 0.05, 2.5, 0.7143, 0.2715, 1.4, -0.02}
            << u"\n第1块板，代入精馏线，y₁=0.7143xd+0.2715=0.7143×0.95+0.2715=0.9501;"
               "代入相平衡方程求x₁:0.9501=2.5x₁/(1+(2.5-1)x₁)⇒x₁=0.8839。\n"_s;
        QTest::newRow("plate 1 on (xd, xd), alpha 2.2")
            << Inputs{0.5, 0.95, 0.05, 2.2, 0.7368, 0.25, 1.2631, -0.0132}
            << u"\n第1块板，y₁=xd=0.95;代入相平衡方程求x₁:0.95=2.2x₁/(1+(2.2-1)x₁)⇒x₁=0.8962。\n"_s;
        QTest::newRow("alpha 3.3") << Inputs{0.5, 0.95, 0.05, 3.3, 0.5773, 0.4015, 1.4227, -0.0211}
                                   << u"y₁=0.5773xd+0.4015=0.5773×0.95+0.4015=0.9499;"_s;
    }

    void equationTexts()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, piece);
        CalSolution s = inputs.solution();
        QVERIFY2(s.cal(), qPrintable(s.failure()));
        const QString &text = s.cal_text();
        QVERIFY2(text.contains(piece), qPrintable(text));
        QVERIFY(!text.contains(u"+-"_s));
        static const QRegularExpression noise(u"\\.\\d{9,}"_s);
        QVERIFY2(!noise.match(text).hasMatch(), qPrintable(noise.match(text).captured()));
        // "求xₙ:y=…⇒xₙ=x": x is the curve's x at that y, to four places.
        static const QRegularExpression equation(u"求x[₀-₉]+:([0-9.]+)=[^⇒]*⇒x[₀-₉]+=([0-9.]+)"_s);
        int equations = 0;
        for (auto m = equation.globalMatch(text); m.hasNext(); ++equations) {
            const QRegularExpressionMatch one = m.next();
            const double y = one.captured(1).toDouble();
            QCOMPARE(one.captured(2).toDouble(), s.cal_x_from_phase_equilibrium_curve(y));
        }
        QCOMPARE(equations, int(s.theoretical_steps().size()));
    }

    void runPastSixtyOnePlates()
    {
        // Relative volatility 1.5 close to minimum reflux: 67 plates.
        CalSolution s(0.5, 0.95, 0.05, 1.5, 0.7783, 0.2106, 1.2217, -0.0111);
        QCOMPARE(s.cal(), std::optional<int>(67));
        QCOMPARE(s.distill_stages(), 34);
        QCOMPARE(s.strip_stages(), 33);
        const QString &text = s.cal_text();
        QVERIFY(text.contains(u"\n第10块板，代入精馏线，y₁₀=0.7783x₉+0.2106="_s));
        QVERIFY(text.contains(u"\n第62块板，代入提馏线，y₆₂=1.2217x₆₁-0.0111="_s));
        QVERIFY(text.contains(u"\n第68块为再沸器，代入提馏线，y₆₈=1.2217x₆₇-0.0111="_s));
        QVERIFY(text.contains(u"⇒x₆₈="_s));
        QVERIFY(text.endsWith(u"\n\n故理论板数为67块（不包括再沸器）。\n"_s));
        QCOMPARE(sentenceKinds(text).count(u"feed"_s), 1);
        QCOMPARE(text.count(u"\n第"_s), 68);
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // Line values y = 0.5 x: exact ties go to the even digit.
        QTest::newRow("0.03125 down to even") << 0.0625 << 0.0312;
        QTest::newRow("0.09375 up to even") << 0.1875 << 0.0938;
        QTest::newRow("ordinary") << 0.33333 << 0.1667;
        QTest::newRow("negative to negative zero") << -0.00008 << -0.0;
    }

    void rounding()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        const CalSolution s(0.5, 0.9, 0.1, 2, 0.5, 0.0, 0.5, 0.0);
        const double y = s.cal_y_from_distill_eq(value);
        QCOMPARE(y, expected);
        QCOMPARE(std::signbit(y), std::signbit(expected));
        QCOMPARE(s.cal_y_from_strip_eq(value), expected);
    }

    void curveAndIntersection()
    {
        const CalSolution s = worked.solution();
        QCOMPARE(s.cal_x_from_phase_equilibrium_curve(0.75), 0.3333);
        QCOMPARE(s.cal_y_from_phase_equilibrium_curve(0.3333), 0.75);
        QCOMPARE(s.cal_intersection(), std::make_pair(0.5444, 0.7222));
        // Equal slopes leave no intersection; construction still succeeds.
        const CalSolution parallel(0.5, 0.9, 0.1, 2, 0.5, 0.4, 0.5, 0.0);
        QVERIFY(!std::isfinite(parallel.xe()));
    }

    void runsThatCannotEnd_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("line above the curve at xd")
            << Inputs{0.5, 0.9, 0.1, 2, 0.5, 0.5, 1.4, -0.04}
            << u"第1块板的液相组成不再减小（操作线与相平衡线过于接近），请检查操作线"_s;
        QTest::newRow("pinch at four places")
            << Inputs{0.5, 0.95, 0.05, 1.2, 0.899, 0.096, 1.101, -0.0051}
            << u"第83块板的液相组成不再减小（操作线与相平衡线过于接近），请检查操作线"_s;
        QTest::newRow("stripping line below zero") << Inputs{0.5, 0.9, 0.1, 6, 0.5, 0.45, 1.4, -0.3}
                                                   << u"第3块板的组成超出0～1范围，请检查操作线"_s;
        QTest::newRow("more than 1000 plates")
            << Inputs{0.5, 0.95, 0.05, 1.005, 0.9999, 0.000095, 1.0001, -0.000005}
            << u"理论板数超过1000块（操作线与相平衡线过于接近），请检查操作线"_s;
        QTest::newRow("no intersection")
            << Inputs{0.5, 0.9, 0.1, 2, 0.5, 0.4, 0.5, 0.0} << u"精馏线与提馏线平行，没有交点"_s;
        QTest::newRow("intersection above xd")
            << Inputs{0.5, 0.5, 0.1, 6, 0.5, 0.45, 1.4, -0.04} << u"操作线交点xe不在xw与xd之间"_s;
    }

    void runsThatCannotEnd()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QString, reason);
        CalSolution s = inputs.solution();
        QCOMPARE(s.cal(), std::nullopt);
        QCOMPARE(s.failure(), reason);
        QVERIFY(s.theoretical_steps().size() <= std::size_t(maxTheoreticalPlates + 1));
    }

    void subscriptDigits_data()
    {
        QTest::addColumn<qlonglong>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0LL << u"₀"_s;
        QTest::newRow("7") << 7LL << u"₇"_s;
        QTest::newRow("10") << 10LL << u"₁₀"_s;
        QTest::newRow("62") << 62LL << u"₆₂"_s;
        QTest::newRow("1001") << 1001LL << u"₁₀₀₁"_s;
        QTest::newRow("negative") << -25LL << u"₋₂₅"_s;
        QTest::newRow("lowest") << std::numeric_limits<qlonglong>::min()
                                << u"₋₉₂₂₃₃₇₂₀₃₆₈₅₄₇₇₅₈₀₈"_s;
    }

    void subscriptDigits()
    {
        QFETCH(qlonglong, number);
        QFETCH(QString, text);
        QCOMPARE(kolmira::stages::subscriptDigits(number), text);
    }
};

QTEST_APPLESS_MAIN(TestCalSolution)
#include "tst_calsolution.moc"
