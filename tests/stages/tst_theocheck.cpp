// SPDX-License-Identifier: GPL-3.0-or-later
// The plate-by-plate data check: which findings each input gives, in which
// order and with which numbers; and random inputs through the check and the
// stepping, which must end every time with a consistent answer.
#include "stages/check/calsolution.h"
#include "stages/check/theocheck.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

namespace {

// xf, xd, xw, alpha, rectifying slope and intercept, stripping slope and intercept.
TheoInputTexts texts(const QStringList &f)
{
    // QStringList::value gives an empty string past the end of the list, so a list shorter than
    // eight turns into empty fields instead of an out-of-range access.
    return {f.value(0), f.value(1), f.value(2), f.value(3),
            f.value(4), f.value(5), f.value(6), f.value(7)};
}

// The wording is compared character for character, so a change to a message must be made here too.
// Rows that expect several findings list them in the order of these declarations.
const QString notFeed = u"进料组成中含有非数字(或空)"_s;
const QString notTop = u"塔顶组成中含有非数字(或空)"_s;
const QString notBottom = u"塔底组成中含有非数字(或空)"_s;
const QString notAlpha = u"平均相对挥发度中含有非数字(或空)"_s;
const QString notDk = u"精馏线斜率中含有非数字(或空)"_s;
const QString notDb = u"精馏线截距中含有非数字(或空)"_s;
const QString notSk = u"提馏线斜率中含有非数字(或空)"_s;
const QString notSb = u"提馏线截距中含有非数字(或空)"_s;
const QString feedAtBottom = u"轻组分xf不能小于等于xw"_s;
const QString feedAtTop = u"轻组分xf不能大于等于xd"_s;
const QString bottomAtTop = u"轻组分xw不能大于等于xd"_s;
const QString pinch = u"操作线与相平衡线相交（R≤Rmin）"_s;
const QString feedRange = u"进料组成要大于0小于1"_s;
const QString topRange = u"塔顶组成要大于0小于1"_s;
const QString bottomRange = u"塔底组成要大于0小于1"_s;
const QString alphaRange = u"相对挥发度要大于1"_s;
const QString parallel = u"精馏线与提馏线平行，没有交点"_s;
const QString outside = u"操作线交点xe不在xw与xd之间"_s;

// A text that a user might type, or paste by mistake.
QString randomText(QRandomGenerator &rng)
{
    // These mix empty and blank text, non-finite words, values that overflow or fall below the
    // normal range of a double, a decimal comma, full-width digits and wide spaces. They hit the
    // parser's edges far more often than random numbers would.
    static const QStringList odd{u""_s,      u" "_s,      u"nan"_s,    u"inf"_s,   u"-inf"_s,
                                 u"1e999"_s, u"-1e999"_s, u"1e-320"_s, u"-0"_s,    u"0x10"_s,
                                 u"0,5"_s,   u"."_s,      u"０.５"_s,  u"1_000"_s, u"　0.3　"_s,
                                 u"1e308"_s, u"-1e308"_s, u"0"_s,      u"1"_s,     u"abc"_s};
    switch (rng.bounded(4)) {
    case 0:
        return odd[rng.bounded(odd.size())];
    case 1: // a composition-like value, at 1 to 6 places
        return QString::number(rng.generateDouble() * 1.2 - 0.1, 'f', 1 + rng.bounded(6));
    case 2: // any magnitude
        // The exponent runs from -8 to 8, since the upper bound of bounded is exclusive, so
        // magnitudes stay below 5e7, with either sign. Seventeen significant digits carry a double
        // through text unchanged.
        return QString::number((rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(-8, 9)),
                               'g', 17);
    default: // a slope or a volatility
        return QString::number(rng.generateDouble() * 8 - 2, 'f', rng.bounded(5));
    }
}

// Plausible designs: lines through (xd, xd) and (xw, xw) meeting at xf, with
// the reflux ratio around its minimum, so that runs come near the pinch.
QStringList randomDesign(QRandomGenerator &rng)
{
    // The ranges keep xw at or below 0.31 and xd at or above 0.6, so xw < xd holds without a
    // retry, and xf falls between 20% and 80% of the way from xw to xd.
    const double xw = 0.01 + rng.generateDouble() * 0.3;
    const double xd = 0.6 + rng.generateDouble() * 0.39;
    const double xf = xw + (xd - xw) * (0.2 + rng.generateDouble() * 0.6);
    const double alpha = 1.02 + rng.generateDouble() * 5;
    // yq is the vapour in equilibrium with xf. The line from (xd, xd) to (xf, yq) has the slope
    // R/(R+1) of minimum reflux, which solves to rmin below. With alpha 6, xf 0.5 and xd 0.9, yq
    // is 0.857 and rmin 0.12. Alpha stays above 1, so yq - xf is not zero.
    const double yq = alpha * xf / (1 + (alpha - 1) * xf);
    const double rmin = (xd - yq) / (yq - xf);
    // The factor runs from 0.9 to 3.9; values under 1 put the operating line across the
    // equilibrium curve on purpose.
    const double r = rmin * (0.9 + rng.generateDouble() * 3);
    const double dk = r / (r + 1), db = xd / (r + 1);
    const double ye = dk * xf + db;
    // The stripping line is fixed by two points: (xw, xw) on the diagonal and the rectifying
    // line's own point at xf.
    const double sk = (ye - xw) / (xf - xw), sb = xw - sk * xw;
    QStringList f;
    // Each value is rounded separately to between 2 and 7 significant digits, as typed data would
    // be, so the lines meet only near xf and pass only near the diagonal points.
    for (double v : {xf, xd, xw, alpha, dk, db, sk, sb})
        f << QString::number(v, 'g', 2 + rng.bounded(6));
    return f;
}

} // namespace

class TestTheoCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("expected");

        // These lines meet at x = (0.475 + 0.025) / (1.5 - 0.5) = 0.5, y = 0.725. The curve for
        // alpha 2.5 gives 1.25 / 1.75 = 0.7143 there, so the intersection lies above it. The feed
        // composition plays no part, which is why the row with an empty feed still expects the
        // pinch.
        const QStringList pinchLines{u"2.5"_s, u"0.5"_s, u"0.475"_s, u"1.5"_s, u"-0.025"_s};
        QTest::newRow("worked example") << QStringList{u"0.5"_s, u"0.9"_s,  u"0.1"_s, u"6"_s,
                                                       u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}
                                        << QStringList{};
        QTest::newRow("all empty")
            << QStringList(8, QString())
            << QStringList{notFeed, notTop, notBottom, notAlpha, notDk, notDb, notSk, notSb};
        QTest::newRow("feed empty, pinch still checked")
            << (QStringList{u""_s, u"0.95"_s, u"0.05"_s} + pinchLines)
            << QStringList{notFeed, pinch};
        QTest::newRow("numbering across groups")
            << QStringList{u"0.97"_s, u"0.95"_s, u"0.05"_s, u""_s,
                           u"0.5"_s,  u"0.45"_s, u"1.4"_s,  u"-0.04"_s}
            << QStringList{notAlpha, feedAtTop};
        // Equality breaks each of the three order rules, so all three are reported together. The
        // lines meet at x = 0.5, equal to both products, and that does not count as outside.
        QTest::newRow("all compositions equal")
            << QStringList{u"0.5"_s, u"0.5"_s,   u"0.5"_s, u"6"_s,
                           u"0.5"_s, u"0.475"_s, u"1.5"_s, u"-0.025"_s}
            << QStringList{feedAtBottom, feedAtTop, bottomAtTop};
        QTest::newRow("xf equal to xw") << QStringList{u"0.1"_s, u"0.9"_s,  u"0.1"_s, u"6"_s,
                                                       u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}
                                        << QStringList{feedAtBottom};
        QTest::newRow("pinch") << (QStringList{u"0.5"_s, u"0.95"_s, u"0.05"_s} + pinchLines)
                               << QStringList{pinch};
        // Just below the curve: the curve is not rounded before the comparison.
        QTest::newRow("just below the curve")
            << QStringList{u"0.5"_s, u"0.95"_s,   u"0.05"_s, u"2.5"_s,
                           u"0.5"_s, u"0.4642"_s, u"1.5"_s,  u"-0.0358"_s}
            << QStringList{};
        // The lines meet at (0.5, 0.75) and the curve for alpha 3 gives 1.5 / 2 = 0.75: touching
        // the curve already counts as a pinch.
        QTest::newRow("on the curve") << QStringList{u"0.5"_s, u"0.95"_s, u"0.05"_s, u"3"_s,
                                                     u"0.5"_s, u"0.5"_s,  u"1.5"_s,  u"0"_s}
                                      << QStringList{pinch};
        QTest::newRow("top above 1") << QStringList{u"0.5"_s,  u"1.5"_s,    u"0.05"_s, u"2.5"_s,
                                                    u"0.75"_s, u"0.2375"_s, u"1.3"_s,  u"-0.015"_s}
                                     << QStringList{topRange};
        QTest::newRow("compositions on 0 and 1")
            << QStringList{u"0.5"_s, u"1"_s,    u"0"_s,   u"6"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}
            << QStringList{topRange, bottomRange};
        QTest::newRow("feed outside, order broken")
            << QStringList{u"-0.2"_s, u"0.9"_s,  u"0.1"_s, u"6"_s,
                           u"0.5"_s,  u"0.45"_s, u"1.4"_s, u"-0.04"_s}
            << QStringList{feedAtBottom, feedRange};
        // The lines meet at (0.4, 0.3), below the curve's 0.32 / 0.92 = 0.348, so the volatility
        // is the only finding.
        QTest::newRow("volatility below 1")
            << QStringList{u"0.5"_s, u"0.95"_s, u"0.05"_s, u"0.8"_s,
                           u"0.5"_s, u"0.1"_s,  u"1.5"_s,  u"-0.3"_s}
            << QStringList{alphaRange};
        // With alpha 1 the curve is the diagonal. The lines meet at x = 0.5444, y = 0.7222, above
        // it, so the pinch is reported along with the volatility.
        QTest::newRow("volatility 1, lines on the diagonal's side")
            << QStringList{u"0.5"_s, u"0.9"_s,  u"0.1"_s, u"1"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}
            << QStringList{pinch, alphaRange};
        QTest::newRow("parallel lines") << QStringList{u"0.5"_s, u"0.9"_s,  u"0.1"_s, u"6"_s,
                                                       u"0.5"_s, u"0.45"_s, u"0.5"_s, u"-0.04"_s}
                                        << QStringList{parallel};
        // The slopes differ by about 1.1e-16 and the intercepts by 2e300, so the quotient, near
        // 1.8e316, overflows to infinity. It must be reported as parallel although the slopes are
        // not equal.
        QTest::newRow("intersection beyond any double") << QStringList{u"0.5"_s,
                                                                       u"0.9"_s,
                                                                       u"0.1"_s,
                                                                       u"6"_s,
                                                                       u"0.5"_s,
                                                                       u"1e300"_s,
                                                                       u"0.5000000000000001"_s,
                                                                       u"-1e300"_s}
                                                        << QStringList{parallel};
        QTest::newRow("intersection above xd")
            << QStringList{u"0.3"_s, u"0.5"_s,  u"0.1"_s, u"6"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}
            << QStringList{outside};
        // The exact intersection is 0.49 / 0.9 = 0.54444..., slightly above this xd. An exact
        // comparison would report it as outside; the row requires that such a four-place xd is
        // accepted.
        QTest::newRow("intersection on xd")
            << QStringList{u"0.3"_s, u"0.5444"_s, u"0.1"_s, u"6"_s,
                           u"0.5"_s, u"0.45"_s,   u"1.4"_s, u"-0.04"_s}
            << QStringList{};
        QTest::newRow("intersection below xw")
            << QStringList{u"0.7"_s, u"0.9"_s,  u"0.6"_s, u"6"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s}
            << QStringList{outside};
        QTest::newRow("non-finite words and overflow are not numbers")
            << QStringList{u"nan"_s, u"inf"_s,  u"1e999"_s, u"-infinity"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s,   u"-0.04"_s}
            << QStringList{notFeed, notTop, notBottom, notAlpha};
        // Spaces, an exponent, a leading plus, full-width digits, a trailing point and a digit
        // separator must all parse. Read as y = 5x and y = 10x - 4.5, the lines meet at x = 0.9, y
        // = 4.5, far above the curve, hence the single pinch.
        QTest::newRow("typed forms that are numbers")
            << QStringList{u" 0.5 "_s, u"9.5e-1"_s, u"+.05"_s, u"２.５"_s,
                           u"5."_s,    u"0"_s,      u"1_0"_s,  u"-4.5"_s}
            << QStringList{pinch};
    }

    void findings()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, expected);
        const TheoInputTexts t = texts(fields);
        QCOMPARE(checkInputs(t), expected);
        // No findings must mean that all eight fields can be read. The reverse does not hold: a
        // pinch is found in readable numbers.
        if (expected.isEmpty())
            QVERIFY(readInputs(t).has_value());
    }

    void readInputsNeedsEveryField()
    {
        QStringList fields{u"0.5"_s, u"0.9"_s,  u"0.1"_s, u"6"_s,
                           u"0.5"_s, u"0.45"_s, u"1.4"_s, u"-0.04"_s};
        const auto inputs = readInputs(texts(fields));
        QVERIFY(inputs);
        QCOMPARE(inputs->alpha, 6.0);
        QCOMPARE(inputs->strip_b, -0.04);
        // Spoiling one field at a time shows that no single field is ignored or replaced by a
        // default.
        for (int i = 0; i < fields.size(); ++i) {
            QStringList broken = fields;
            broken[i] = u"0,5"_s;
            QVERIFY2(!readInputs(texts(broken)), qPrintable(QString::number(i)));
        }
    }

    void reportText()
    {
        const QString text = checkReportText({notAlpha, feedAtTop}, u"Mon Jan  5 10:00:00 2026"_s);
        QCOMPARE(text,
                 u"Mon Jan  5 10:00:00 2026\nℹ️数据检查完成，存在以下问题：\n"
                 "    ❌1.平均相对挥发度中含有非数字(或空)\n"
                 "    ❌2.轻组分xf不能大于等于xd\n"_s);
    }

    // Whatever is typed, the check ends, and what it lets through steps off
    // to a consistent result or to a stated failure; the stepping also ends on
    // numbers the check refuses.
    void randomInputsAlwaysEnd()
    {
        // The fixed seed repeats the same inputs on every run, so a failing round can be
        // reproduced.
        QRandomGenerator rng(20260117);
        int passed = 0, results = 0;
        for (int round = 0; round < 4000; ++round) {
            QStringList fields;
            if (round % 2 == 0) {
                fields = randomDesign(rng);
            } else {
                for (int i = 0; i < 8; ++i)
                    fields << randomText(rng);
            }
            const TheoInputTexts t = texts(fields);
            const QStringList found = checkInputs(t);
            const auto inputs = readInputs(t);
            if (found.isEmpty())
                QVERIFY2(inputs, qPrintable(fields.join(u' ')));
            if (!inputs)
                continue;
            // Inputs that were readable but refused are stepped too, because cal must return for
            // them as well; their findings are looked at only afterwards.
            CalSolution s(inputs->xf, inputs->xd, inputs->xw, inputs->alpha, inputs->distill_k,
                          inputs->distill_b, inputs->strip_k, inputs->strip_b);
            const auto n = s.cal();
            const QString what = fields.join(u' ');
            if (!n) {
                // A run without a plate count must say why.
                QVERIFY2(!s.failure().isEmpty(), qPrintable(what));
                continue;
            }
            if (!found.isEmpty())
                continue; // refused inputs need only end
            ++passed;
            ++results;
            QVERIFY2(*n == s.distill_stages() + s.strip_stages(), qPrintable(what));
            QVERIFY2(s.distill_stages() >= 0 && s.strip_stages() >= 0, qPrintable(what));
            QVERIFY2(*n <= maxTheoreticalPlates, qPrintable(what));
            // There is one step more than the count of plates: three plates go with four steps.
            QVERIFY2(s.theoretical_steps().size() == std::size_t(*n + 1), qPrintable(what));
            // Starting from xd makes the first step lie strictly below the top composition, and
            // each later one below its predecessor. A NaN fails as well, since its comparisons are
            // false.
            double previous = s.xd();
            for (const TheoStep &step : s.theoretical_steps()) {
                QVERIFY2(step.x < previous && step.x >= 0 && step.y >= 0 && step.y <= 1,
                         qPrintable(what));
                previous = step.x;
            }
            QVERIFY2(!s.cal_text().isEmpty(), qPrintable(what));
        }
        // Without this floor the test would pass even if the check refused every input and the
        // assertions above never ran.
        QVERIFY(results > 100); // the designs must reach the stepping
        qInfo("%d of 4000 inputs passed the check and stepped off", passed);
    }
};

// This main creates no application object, so the tests here must not depend on one or on an event
// loop.
QTEST_APPLESS_MAIN(TestTheoCheck)
#include "tst_theocheck.moc"
