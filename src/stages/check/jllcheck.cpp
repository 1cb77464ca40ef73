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
bool y_on_chart(double value)
{
    return value >= 0.01 && value < 1;
}

bool x_on_chart(double value)
{
    return value >= 0.01 && value <= 1;
}

} // namespace

double typed_jll_y(const JllFormTexts &form)
{
    return to_number(form.jlly).value_or(-1);
}

JllCheckOutcome check_jll_inputs(const JllFormTexts &form, JllCheckMode mode)
{
    const bool reporting = mode == JllCheckMode::Reporting;
    const std::optional<double> xf = to_number(form.xf), xd = to_number(form.xd),
                                xw = to_number(form.xw), q = to_number(form.q),
                                rvsrmin = to_number(form.rvsrmin), alpha = to_number(form.alpha),
                                X = to_number(form.jllx), Y = to_number(form.jlly);

    // The rules in their order; those on the computed X and Y are marked,
    // since a refused calculation leaves them out.
    struct Finding
    {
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
    if (reporting && form.manual && !Y)
        fire(QStringLiteral("自定义吉利兰Y值中含有非数字(或空)"));
    if (reporting && !X)
        fireComputed(QStringLiteral("吉利兰X值中含有非数字(或空)"));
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
    if (reporting && form.manual && Y && !y_on_chart(*Y))
        fire(QStringLiteral("自定义吉利兰Y值超出范围，请检查参数设置"));
    if (reporting && !form.manual && Y && !y_on_chart(*Y))
        fireComputed(QStringLiteral("计算出的吉利兰Y值超出范围，请检查参数设置"));
    if (reporting && X && !x_on_chart(*X))
        fireComputed(QStringLiteral("计算出的吉利兰X值超出范围，请检查参数设置"));
    if (q && *q >= 100)
        fire(QStringLiteral("进料热状态q过大"));
    if (q && *q <= -100)
        fire(QStringLiteral("进料热状态q过小"));

    JllCheckOutcome outcome;
    const bool inputsRight = std::none_of(fired.cbegin(), fired.cend(),
                                          [](const Finding &f) { return !f.onComputed; });
    if (reporting && inputsRight) {
        JllSololution trial;
        trial.sec_init(*xf, *xd, *xw, *q, *rvsrmin, *alpha, typed_jll_y(form), form.manual);
        const JllOutcome calculated = trial.cal_jll();
        if (!calculated.ok) {
            outcome.findings << calculated.reason;
            return outcome;
        }
    }
    for (const Finding &finding : std::as_const(fired))
        outcome.findings << finding.message;
    return outcome;
}

QString jll_check_report(const JllCheckOutcome &outcome, const QString &stamp)
{
    QString text = stamp + QStringLiteral("\nℹ️数据检查完成，结果如下：\n");
    if (outcome.dataRight())
        return text + QStringLiteral("       ✅基本数据合理\n");
    for (int i = 0; i < outcome.findings.size(); ++i)
        text += board::finding(i + 1, outcome.findings[i]) + QLatin1Char('\n');
    return text;
}

QString jll_check_failure_line(const QString &stamp)
{
    return stamp + board::status_line(board::failure, QStringLiteral("数据检查不通过，无法计算"));
}

} // namespace kolmira::stages
