// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllcheck.h"

#include "jllsolution.h"

#include "common/messageboard.h"
#include "common/numbertext.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kolmira::stages {

namespace {

// A Gilliland reading on the chart: 0.01 up to, not including, 1 (at Y = 1
// the stage count divides by zero).
bool yOnChart(double value)
{
    // A NaN fails both comparisons, so it counts as off the chart.
    return value >= 0.01 && value < 1;
}

// Unlike the Y range, this one takes in 1 itself.
bool xOnChart(double value)
{
    return value >= 0.01 && value <= 1;
}

} // namespace

double typedJllY(const JllFormTexts &form)
{
    // -1 works as the "nothing typed" mark: cal_NT reads the ordinate from the fit when it finds
    // jll_Y at -1.
    return toNumber(form.jlly).value_or(-1);
}

void initJll(JllSololution &solution, const JllInputs &inputs)
{
    // Seven doubles in a row: a swapped pair would still compile. jllY counts only with manual
    // set; otherwise sec_init stores -1.
    solution.sec_init(inputs.xf, inputs.xd, inputs.xw, inputs.q, inputs.rvsrmin, inputs.alpha,
                      inputs.jllY, inputs.manual);
}

JllCheckOutcome checkJllInputs(const JllFormTexts &form, JllCheckMode mode)
{
    const bool reporting = mode == JllCheckMode::Reporting;
    const std::optional<double> xf = toNumber(form.xf), xd = toNumber(form.xd),
                                xw = toNumber(form.xw), q = toNumber(form.q),
                                rvsrmin = toNumber(form.rvsrmin), alpha = toNumber(form.alpha),
                                X = toNumber(form.jllx), Y = toNumber(form.jlly);
    JllCheckOutcome outcome;
    if (xf && xd && xw && q && rvsrmin && alpha) {
        // Filled by position, so the order must match the members of JllInputs. It is set in both
        // modes and before the range rules run, so a filled inputs does not mean that the data
        // passed.
        const JllInputs read{*xf, *xd, *xw, *q, *rvsrmin, *alpha, Y.value_or(-1), form.manual};
        outcome.inputs = read;
    }

    // The rules in their order; those on the computed X and Y are marked,
    // since a refused calculation leaves them out.
    struct Finding
    {
        // True for a finding on a calculated X or Y, which does not keep the trial calculation
        // from running.
        bool onComputed;
        QString message;
    };
    QList<Finding> fired;
    const auto fire = [&fired](const QString &message) { fired.append({false, message}); };
    const auto fireComputed = [&fired](const QString &message) { fired.append({true, message}); };

    const std::pair<const std::optional<double> *, QString> fields[]
        = {{&xf, QStringLiteral("进料组成")},  {&xd, QStringLiteral("塔顶组成")},
           {&xw, QStringLiteral("塔底组成")},  {&alpha, QStringLiteral("平均相对挥发度")},
           {&q, QStringLiteral("进料热状态")}, {&rvsrmin, QStringLiteral("R/Rmin")}};
    for (const auto &[value, label] : fields) {
        if (!*value)
            fire(label + QStringLiteral("中含有非数字(或空)"));
    }
    // Counts as an input finding and so stops the trial; otherwise an unreadable typed Y would go
    // in as -1 and the fit would be used in its place.
    if (reporting && form.manual && !Y)
        fire(QStringLiteral("自定义吉利兰Y值中含有非数字(或空)"));
    if (reporting && !X)
        fireComputed(QStringLiteral("吉利兰X值中含有非数字(或空)"));
    // Each pair is judged by itself, so one bad value can give several findings: xf 0.3, xw 0.4,
    // xd 0.2 fires all three.
    if (xf && xd && xw) {
        if (*xf <= *xw)
            fire(QStringLiteral("轻组分xf不能小于等于xw"));
        if (*xf >= *xd)
            fire(QStringLiteral("轻组分xf不能大于等于xd"));
        if (*xw >= *xd)
            fire(QStringLiteral("轻组分xw不能大于等于xd"));
    }
    if (xf && !(*xf > 0 && *xf < 1))
        fire(QStringLiteral("进料组成要大于0小于1"));
    if (xd && !(*xd > 0 && *xd < 1))
        fire(QStringLiteral("塔顶组成要大于0小于1"));
    if (xw && !(*xw > 0 && *xw < 1))
        fire(QStringLiteral("塔底组成要大于0小于1"));
    if (rvsrmin && *rvsrmin <= 1)
        fire(QStringLiteral("R/Rmin要大于1"));
    if (alpha && *alpha <= 1)
        fire(QStringLiteral("相对挥发度要大于1"));
    // The same range test has two outcomes: a typed Y off the chart blocks the trial, a calculated
    // one is only reported.
    if (reporting && form.manual && Y && !yOnChart(*Y))
        fire(QStringLiteral("自定义吉利兰Y值超出范围，请检查参数设置"));
    if (reporting && !form.manual && Y && !yOnChart(*Y))
        fireComputed(QStringLiteral("计算出的吉利兰Y值超出范围，请检查参数设置"));
    if (reporting && X && !xOnChart(*X))
        fireComputed(QStringLiteral("计算出的吉利兰X值超出范围，请检查参数设置"));
    if (q && *q >= 100)
        fire(QStringLiteral("进料热状态q过大"));
    if (q && *q <= -100)
        fire(QStringLiteral("进料热状态q过小"));

    // When this holds, the loop over fields fired nothing, so all six numbers were read and
    // outcome.inputs has a value to dereference below.
    const bool inputsRight = std::none_of(fired.cbegin(), fired.cend(),
                                          [](const Finding &f) { return !f.onComputed; });
    if (reporting && inputsRight) {
        JllSololution trial;
        initJll(trial, *outcome.inputs);
        const JllOutcome calculated = trial.cal_jll();
        if (!calculated.ok) {
            // The reason stands alone: the findings on the X and Y fields are dropped, and
            // calculated stays empty.
            outcome.findings << calculated.reason;
            return outcome;
        }
        // Findings on the X and Y fields may still follow, so calculated can be filled while
        // dataRight() is false.
        outcome.calculated = std::move(trial);
    }
    for (const Finding &finding : std::as_const(fired))
        outcome.findings << finding.message;
    return outcome;
}

QString jllCheckReport(const JllCheckOutcome &outcome, const QString &stamp)
{
    QString text = stamp + QStringLiteral("\nℹ️数据检查完成，结果如下：\n");
    if (outcome.dataRight())
        return text + QStringLiteral("       ✅基本数据合理\n");
    // The index starts at 0, the printed number at 1.
    for (int i = 0; i < outcome.findings.size(); ++i)
        text += board::finding(i + 1, outcome.findings[i]) + QLatin1Char('\n');
    return text;
}

QString jllCheckFailureLine(const QString &stamp)
{
    // Looks at no outcome; the caller decides when the line applies.
    return stamp + board::statusLine(board::failure, QStringLiteral("数据检查不通过，无法计算"));
}

} // namespace kolmira::stages
