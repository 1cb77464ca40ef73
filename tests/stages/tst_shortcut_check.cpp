// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut page's data check over the form's texts, in both modes, its
// board texts, and random inputs through the check and the calculation.
#include "stages/check/jllcheck.h"
#include "stages/check/jllsolution.h"

#include "common/numbertext.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kolmira::stages;

namespace {

// The worked example with its X and Y fields filled in by a recompute.
JllFormTexts validForm()
{
    // The baseline that the rows below change one or two fields at a time. X and Y are what these
    // six inputs compute to, so the form as it stands yields no finding in the reporting mode.
    JllFormTexts f;
    f.xf = QStringLiteral("0.5");
    f.xd = QStringLiteral("0.95");
    f.xw = QStringLiteral("0.05");
    f.q = QStringLiteral("1");
    f.rvsrmin = QStringLiteral("2");
    f.alpha = QStringLiteral("2.5");
    f.jllx = QStringLiteral("0.344");
    f.jlly = QStringLiteral("0.352");
    return f;
}

// Shared ending of the findings for an unreadable text. An empty field and one like "abc" give the
// same finding, which is why the all-empty rows can use it too.
const QString notNumber = QStringLiteral("中含有非数字(或空)");

} // namespace

// Lets the form and the mode travel as columns of a QTest data table and come back through QFETCH.
// The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(JllFormTexts)
Q_DECLARE_METATYPE(JllCheckMode)

class TestShortcutCheck : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds a form, a mode and the exact list of findings. The list is compared whole, so
    // the order of the findings is part of what a row fixes, not just their wording.
    void findings_data()
    {
        QTest::addColumn<JllFormTexts>("form");
        QTest::addColumn<JllCheckMode>("mode");
        QTest::addColumn<QStringList>("findings");
        const auto reporting = JllCheckMode::Reporting;
        const auto silent = JllCheckMode::Silent;
        // In the order the check reports them: feed, top, bottom, volatility, q, R/Rmin.
        // Reordering the rules in the check breaks these rows.
        const QStringList sixEmpty{QStringLiteral("进料组成") + notNumber,
                                   QStringLiteral("塔顶组成") + notNumber,
                                   QStringLiteral("塔底组成") + notNumber,
                                   QStringLiteral("平均相对挥发度") + notNumber,
                                   QStringLiteral("进料热状态") + notNumber,
                                   QStringLiteral("R/Rmin") + notNumber};
        const QString xNotNumber = QStringLiteral("吉利兰X值") + notNumber;
        const QString yNotNumber = QStringLiteral("自定义吉利兰Y值") + notNumber;

        // With Y computed, an empty Y is no finding and only X joins the six. With Y typed by
        // hand, it becomes one and comes before X.
        JllFormTexts empty;
        QTest::newRow("all empty") << empty << reporting << (sixEmpty + QStringList{xNotNumber});
        empty.manual = true;
        QTest::newRow("all empty, Y by hand")
            << empty << reporting << (sixEmpty + QStringList{yNotNumber, xNotNumber});
        // The form still has manual set from the row above, so this also shows that the silent
        // mode judges neither a typed Y nor X.
        QTest::newRow("all empty, silent") << empty << silent << sixEmpty;

        JllFormTexts f = validForm();
        QTest::newRow("worked example") << f << reporting << QStringList();
        // An empty X and a Y of 5 would both be findings in the reporting mode. The silent check
        // must let them through, because it precedes the recompute that fills these fields.
        f.jllx.clear();
        f.jlly = QStringLiteral("5");
        QTest::newRow("silent mode leaves X and Y alone") << f << silent << QStringList();

        f = validForm();
        // The order rule compares feed and bottom, 0.5 <= 0.6, and is reported ahead of the range
        // rule that catches the top's 1.2.
        f.xd = QStringLiteral("1.2");
        f.xw = QStringLiteral("0.6");
        QTest::newRow("bottom above feed, top above 1")
            << f << reporting
            << QStringList{QStringLiteral("轻组分xf不能小于等于xw"),
                           QStringLiteral("塔顶组成要大于0小于1")};
        f = validForm();
        // Equality already breaks the order rule. All three values lie inside 0 to 1, so no range
        // finding joins it.
        f.xf = QStringLiteral("0.3");
        f.xw = QStringLiteral("0.3");
        f.xd = QStringLiteral("0.9");
        QTest::newRow("feed equals bottom")
            << f << reporting << QStringList{QStringLiteral("轻组分xf不能小于等于xw")};
        f = validForm();
        // One value can break two rules: 0 <= 0.05 fails the order rule, and 0 itself lies outside
        // the open range.
        f.xf = QStringLiteral("0");
        QTest::newRow("feed 0") << f << reporting
                                << QStringList{QStringLiteral("轻组分xf不能小于等于xw"),
                                               QStringLiteral("进料组成要大于0小于1")};
        f = validForm();
        f.xd = QStringLiteral("1");
        QTest::newRow("top 1") << f << reporting
                               << QStringList{QStringLiteral("塔顶组成要大于0小于1")};
        f = validForm();
        // Without a number for the feed there is nothing to compare with the bottom, so the order
        // rule is skipped. The top's own range rule still runs and catches 1.5.
        f.xf = QStringLiteral("abc");
        f.xd = QStringLiteral("1.5");
        QTest::newRow("one composition no number: no order rules")
            << f << reporting
            << QStringList{QStringLiteral("进料组成") + notNumber,
                           QStringLiteral("塔顶组成要大于0小于1")};
        f = validForm();
        // Both limits are exclusive. R/Rmin comes before the volatility here, the reverse of their
        // order among the not-a-number findings.
        f.rvsrmin = QStringLiteral("1");
        f.alpha = QStringLiteral("1");
        QTest::newRow("R/Rmin and alpha at 1")
            << f << reporting
            << QStringList{QStringLiteral("R/Rmin要大于1"), QStringLiteral("相对挥发度要大于1")};
        f = validForm();
        // Both ends are excluded: 100 and -100 are findings, while -99.99 passes the rule and the
        // calculation as well.
        f.q = QStringLiteral("100");
        QTest::newRow("q 100") << f << reporting << QStringList{QStringLiteral("进料热状态q过大")};
        f.q = QStringLiteral("-100");
        QTest::newRow("q -100") << f << reporting << QStringList{QStringLiteral("进料热状态q过小")};
        f.q = QStringLiteral("-99.99");
        QTest::newRow("q -99.99") << f << reporting << QStringList();
        f = validForm();
        f.xf = QStringLiteral(" 0.5 ");
        f.xd = QStringLiteral("9.5e-1");
        f.q = QStringLiteral("１");
        QTest::newRow("blanks, exponent, full-width digit") << f << reporting << QStringList();

        // Words for infinity and not-a-number, and overflowing exponents, are
        // not numbers.
        f = validForm();
        f.rvsrmin = QStringLiteral("inf");
        f.q = QStringLiteral("nan");
        f.xw = QStringLiteral("1e999");
        QTest::newRow("inf, nan, 1e999") << f << reporting
                                         << QStringList{QStringLiteral("塔底组成") + notNumber,
                                                        QStringLiteral("进料热状态") + notNumber,
                                                        QStringLiteral("R/Rmin") + notNumber};

        // The chart fields, judged in the reporting mode only.
        f = validForm();
        // The limits of the chart that still count as on it: X may be exactly 1 and Y exactly
        // 0.01.
        f.jlly = QStringLiteral("0.01");
        f.jllx = QStringLiteral("1");
        QTest::newRow("X 1 and Y 0.01 on the chart") << f << reporting << QStringList();
        // Y = 1 is already off the chart, unlike X = 1 above. The Y finding precedes the X
        // finding.
        f.jllx = QStringLiteral("0.005");
        f.jlly = QStringLiteral("1");
        QTest::newRow("computed X and Y off the chart")
            << f << reporting
            << QStringList{QStringLiteral("计算出的吉利兰Y值超出范围，请检查参数设置"),
                           QStringLiteral("计算出的吉利兰X值超出范围，请检查参数设置")};
        // The same Y of 1, now typed by hand, is reported under the wording for a typed Y. X goes
        // back to 0.344 so that Y is the sole finding.
        f.manual = true;
        f.jllx = QStringLiteral("0.344");
        QTest::newRow("typed Y = 1")
            << f << reporting
            << QStringList{QStringLiteral("自定义吉利兰Y值超出范围，请检查参数设置")};
        f.jlly = QStringLiteral("0.0099");
        QTest::newRow("typed Y below 0.01")
            << f << reporting
            << QStringList{QStringLiteral("自定义吉利兰Y值超出范围，请检查参数设置")};
        f.jlly = QStringLiteral("0.5");
        QTest::newRow("typed Y 0.5") << f << reporting << QStringList();
        f = validForm();
        f.jlly = QStringLiteral("abc"); // the computed Y has no rule for text
        QTest::newRow("computed Y not a number") << f << reporting << QStringList();

        // Inputs that pass every rule but leave no real column: the refusal is
        // the finding, and the stale chart fields are not judged.
        f = validForm();
        // The separation is (0.6/0.4) * (0.6/0.4) = 2.25, exactly the volatility. One equilibrium
        // stage does it, and the reboiler is that stage, which leaves Nmin = 0 for the column.
        f.xd = QStringLiteral("0.6");
        f.xw = QStringLiteral("0.4");
        f.alpha = QStringLiteral("2.25");
        f.jllx.clear();
        QTest::newRow("refused: Nmin") << f << reporting << QStringList{jllRefusal::noMinimumStage};
        // The silent mode runs no calculation, so it cannot see a refusal. A caller using it must
        // still look at the outcome of its own calculation.
        QTest::newRow("refused inputs pass the silent check") << f << silent << QStringList();
        f = validForm();
        // Above the limit of 1, but the equilibrium curve almost lies on the diagonal: at x = 0.5
        // it gives y = 0.500025.
        f.alpha = QStringLiteral("1.0001");
        f.jllx = QStringLiteral("7");
        QTest::newRow("refused: intersection")
            << f << reporting << QStringList{jllRefusal::noIntersection};
        f = validForm();
        // Just inside the q rule's limit of 100, so the refusal has to come from the calculation.
        f.q = QStringLiteral("99.99");
        QTest::newRow("refused: minimum reflux")
            << f << reporting << QStringList{jllRefusal::noMinimumReflux};
        f = validForm();
        f.manual = true;
        // Below 1, so the range rule passes, but the stage count grows without bound as Y nears 1.
        // The reason quotes the typed value with all its digits, hence a text here and not a fixed
        // jllRefusal constant.
        f.jlly = QStringLiteral("0.999999999999999");
        QTest::newRow("refused: stage count")
            << f << reporting
            << QStringList{QStringLiteral(
                   "理论板数NT超过1000块：自定义吉利兰Y值0.999999999999999过于接近1，请减小Y值")};
        f = validForm();
        // The feed is still below the top's 0.95, so no composition rule objects.
        f.xf = QStringLiteral("0.94");
        f.q = QStringLiteral("0");
        QTest::newRow("refused: feed stage")
            << f << reporting << QStringList{jllRefusal::feedAboveTop};
        f = validForm();
        // As doubles these are still below 1 and above 0, so the open ranges accept them and the
        // calculation has to refuse.
        f.xd = QStringLiteral("0.9999999999999999");
        f.xw = QStringLiteral("1e-300");
        QTest::newRow("refused: out of range")
            << f << reporting << QStringList{jllRefusal::outOfRange};
    }

    void findings()
    {
        QFETCH(JllFormTexts, form);
        QFETCH(JllCheckMode, mode);
        QFETCH(QStringList, findings);
        const JllCheckOutcome outcome = checkJllInputs(form, mode);
        QCOMPARE(outcome.findings, findings);
        // dataRight() must agree with the list in both modes: true exactly when there are no
        // findings.
        QCOMPARE(outcome.dataRight(), findings.isEmpty());
    }

    // The check hands on what it read and, in the reporting mode, the
    // calculation it ran, so that "计算" neither reads the form nor
    // calculates a second time: the numbers as the forms read them (here
    // full-width digits, a blank, an underscore), and the results of
    // calculating those numbers once.
    void handsOnWhatItRead_data()
    {
        QTest::addColumn<JllCheckMode>("mode");
        QTest::addColumn<bool>("manual");
        QTest::newRow("reporting") << JllCheckMode::Reporting << false;
        QTest::newRow("reporting, typed Y") << JllCheckMode::Reporting << true;
        QTest::newRow("silent") << JllCheckMode::Silent << false;
    }

    void handsOnWhatItRead()
    {
        QFETCH(JllCheckMode, mode);
        QFETCH(bool, manual);
        JllFormTexts f = validForm();
        f.xd = QStringLiteral("０.９５");
        f.rvsrmin = QStringLiteral(" 2 ");
        f.alpha = QStringLiteral("2.5_0");
        // Differs on purpose from the fitted 0.352, so the results below show which of the two Y
        // values the calculation used.
        f.jlly = QStringLiteral("0.4");
        f.manual = manual;
        const JllCheckOutcome outcome = checkJllInputs(f, mode);
        // QVERIFY leaves the test function when it fails, so the dereference of the inputs below
        // is reached only when they are present.
        QVERIFY(outcome.dataRight());
        QVERIFY(outcome.inputs);
        const JllInputs &in = *outcome.inputs;
        QCOMPARE((QList<double>{in.xf, in.xd, in.xw, in.q, in.rvsrmin, in.alpha, in.jllY}),
                 (QList<double>{0.5, 0.95, 0.05, 1, 2, 2.50, 0.4}));
        QCOMPARE(in.manual, manual);
        if (mode == JllCheckMode::Silent) {
            QVERIFY(!outcome.calculated); // the recompute calculates once itself
            return;
        }
        QVERIFY(outcome.calculated);
        // The reference is calculated from plain numbers, bypassing the form's texts. sec_init
        // must come before cal_jll, which works on what it stored.
        JllSololution direct;
        direct.sec_init(0.5, 0.95, 0.05, 1, 2, 2.5, 0.4, manual);
        QVERIFY(direct.cal_jll().ok);
        const JllSololution &got = *outcome.calculated;
        QCOMPARE(got.NT_round, direct.NT_round);
        QCOMPARE(got.NF_round, direct.NF_round);
        // With manual off, the 0.4 in the form is handed on in the inputs but the result carries
        // the fitted 0.352.
        QCOMPARE(got.jll_Y, manual ? 0.4 : 0.352);
        // Calculating writes no report text; that takes a separate create_cal_text call.
        QVERIFY(got.cal_text.isEmpty());

        // A form the check refuses hands on no calculation.
        f.rvsrmin = QStringLiteral("0.5");
        QVERIFY(!checkJllInputs(f, mode).calculated);
    }

    void boardTexts()
    {
        // A fixed stamp keeps the expected texts independent of the clock. The one-digit day is
        // padded with a blank, which keeps the stamp at 24 characters.
        const QString stamp = QStringLiteral("Mon Dec  1 09:05:07 2026");
        // A default outcome has no findings and therefore reads as a pass.
        QCOMPARE(
            jllCheckReport(JllCheckOutcome(), stamp),
            stamp
                + QStringLiteral(
                    "\nℹ️数据检查完成，结果如下：\n       ✅基本数据合理\n"));
        // Findings are numbered from 1 and each ends its line, so the report closes with a line
        // break; the failure line below has none.
        JllCheckOutcome failed;
        failed.findings = QStringList{QStringLiteral("R/Rmin要大于1"),
                                      QStringLiteral("进料热状态q过大")};
        QCOMPARE(jllCheckReport(failed, stamp),
                 stamp
                     + QStringLiteral(
                         "\nℹ️数据检查完成，结果如下：\n    ❌1.R/Rmin要大于1\n    "
                         "❌2.进料热状态q过大\n"));
        QCOMPARE(jllCheckFailureLine(stamp),
                 stamp + QStringLiteral("\n......❌数据检查不通过，无法计算......"));
    }

    // Inputs that once broke the check or the calculation are rows here.
    void randomInputs_data()
    {
        QTest::addColumn<quint32>("seed");
        // The u suffix matters: QTest checks a value's type against its column, and a plain int is
        // not a quint32.
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 20260101") << 20260101u;
    }

    void randomInputs()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // Fragments that join into numbers, near-numbers and nonsense: "1", "e", "9" make 1e9,
        // while "e", "-" make no number.
        const QStringList pieces{QStringLiteral("0"),      QStringLiteral("1"),
                                 QStringLiteral("9"),      QStringLiteral("."),
                                 QStringLiteral("e"),      QStringLiteral("-"),
                                 QStringLiteral("+"),      QStringLiteral(" "),
                                 QStringLiteral("_"),      QStringLiteral("nan"),
                                 QStringLiteral("inf"),    QStringLiteral("1e999"),
                                 QStringLiteral("１"),     QStringLiteral("x"),
                                 QStringLiteral("\u3000"), QStringLiteral("0.5"),
                                 QStringLiteral("1e-300")};
        // Joins zero to four pieces; zero gives an empty field.
        const auto text = [&]() {
            QString t;
            for (int n = random.bounded(5); n > 0; --n)
                t += pieces[random.bounded(static_cast<int>(pieces.size()))];
            return t;
        };
        // Of eight draws, one is random text, one the lower limit itself, one the next double
        // above it, and five lie between the limits. For number(1, 5) that means "1", which the
        // R/Rmin rule rejects, and the smallest value above 1, which it accepts.
        const auto number = [&](double lo, double hi) {
            switch (random.bounded(8)) {
            case 0:
                return text();
            case 1:
                return kolmira::shortestText(lo);
            case 2:
                return kolmira::shortestText(std::nextafter(lo, hi));
            default:
                return kolmira::shortestText(lo + (hi - lo) * random.generateDouble());
            }
        };
        int passed = 0;
        for (int i = 0; i < 20000; ++i) {
            JllFormTexts f;
            // Mostly columns that exist, with every edge of the rules in reach.
            const double xw = random.generateDouble() * 0.5;
            const double xd = 0.5 + random.generateDouble() * 0.5;
            // One time in eight the text is drawn anew. The feed below still uses the xw and xd
            // drawn first, so it can then fall outside the two texts and break the order rule.
            f.xw = random.bounded(8) ? kolmira::shortestText(xw) : number(0, 0.5);
            f.xd = random.bounded(8) ? kolmira::shortestText(xd) : number(0.5, 1);
            f.xf = number(xw, xd);
            // Half the draws stay near ordinary feed conditions; the other half span the whole
            // permitted range, with the excluded -100 in reach.
            f.q = random.bounded(2) ? number(-2, 3) : number(-100, 100);
            f.rvsrmin = number(1, 5);
            f.alpha = number(1, 4);
            f.jllx = number(0, 1);
            f.jlly = number(0, 1);
            f.manual = random.bounded(2) == 1;
            // The result is dropped: the call just has to survive each input.
            checkJllInputs(f, JllCheckMode::Silent);
            const JllCheckOutcome outcome = checkJllInputs(f, JllCheckMode::Reporting);

            // Text that is no number becomes 0.5, so the calculation also runs on forms the check
            // rejects and must refuse or finish by itself. Where the check passes, all six texts
            // are numbers and the fallback plays no part.
            const auto value = [](const QString &t) { return kolmira::toNumber(t).value_or(0.5); };
            JllSololution s;
            s.sec_init(value(f.xf), value(f.xd), value(f.xw), value(f.q), value(f.rvsrmin),
                       value(f.alpha), typedJllY(f), f.manual);
            const JllOutcome calculated = s.cal_jll();
            // Printed when a check below fails, so that the failing form can be rebuilt from the
            // log.
            const QString inputs = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                       .arg(f.xf, f.xd, f.xw, f.q, f.rvsrmin, f.alpha, f.jllx,
                                            f.jlly,
                                            f.manual ? QStringLiteral("manual") : QString());
            // What the check lets through, the calculation accepts.
            if (outcome.dataRight())
                QVERIFY2(calculated.ok, qPrintable(inputs + QLatin1Char(' ') + calculated.reason));
            // The converse is not demanded: a form may calculate and still have findings, for
            // example an empty X, which sec_init does not take.
            if (calculated.ok) {
                ++passed;
                // A finished calculation gives at least one stage and a feed stage within the
                // column, from 1 to NT_round.
                QVERIFY2(s.NT_round >= 1, qPrintable(inputs));
                QVERIFY2(s.NF_round >= 1 && s.NF_round <= s.NT_round, qPrintable(inputs));
                s.create_cal_text();
                // Ten line breaks make eleven lines, whatever the inputs; a line added to the
                // report text changes this count.
                QCOMPARE(s.cal_text.count(QLatin1Char('\n')), 10);
            }
        }
        // Without this floor, 5% of the 20000 forms, the loop could pass while nearly all inputs
        // were refused and the checks above never ran.
        QVERIFY(passed > 1000); // the loop reaches the calculation's end often
    }
};

// No application object is created, so the code tested here has to work without an event loop or
// widgets.
QTEST_APPLESS_MAIN(TestShortcutCheck)
#include "tst_shortcut_check.moc"
