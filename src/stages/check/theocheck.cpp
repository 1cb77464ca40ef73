// SPDX-License-Identifier: GPL-3.0-or-later
#include "theocheck.h"

#include "common/messageboard.h"
#include "common/numbertext.h"

#include <array>
#include <cmath>

namespace kolmira::stages {

namespace {

struct Field
{
    QString TheoInputTexts::*text;
    double TheoInputs::*value;
};

// Field order of the numeric rules.
constexpr std::array<Field, 8> fields{{
    {&TheoInputTexts::xf, &TheoInputs::xf},
    {&TheoInputTexts::xd, &TheoInputs::xd},
    {&TheoInputTexts::xw, &TheoInputs::xw},
    {&TheoInputTexts::alpha, &TheoInputs::alpha},
    {&TheoInputTexts::distill_k, &TheoInputs::distill_k},
    {&TheoInputTexts::distill_b, &TheoInputs::distill_b},
    {&TheoInputTexts::strip_k, &TheoInputs::strip_k},
    {&TheoInputTexts::strip_b, &TheoInputs::strip_b},
}};

const std::array<QString, 8> notNumberMessages{
    QStringLiteral("进料组成中含有非数字(或空)"),
    QStringLiteral("塔顶组成中含有非数字(或空)"),
    QStringLiteral("塔底组成中含有非数字(或空)"),
    QStringLiteral("平均相对挥发度中含有非数字(或空)"),
    QStringLiteral("精馏线斜率中含有非数字(或空)"),
    QStringLiteral("精馏线截距中含有非数字(或空)"),
    QStringLiteral("提馏线斜率中含有非数字(或空)"),
    QStringLiteral("提馏线截距中含有非数字(或空)"),
};

bool strictlyInsideUnit(double value)
{
    return value > 0.0 && value < 1.0;
}

} // namespace

QStringList checkInputs(const TheoInputTexts &texts)
{
    QStringList findings;
    std::array<std::optional<double>, 8> v;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        v[i] = toNumber(texts.*fields[i].text);
        if (!v[i])
            findings << notNumberMessages[i];
    }
    const auto &[xf, xd, xw, alpha, dk, db, sk, sb] = v;

    if (xf && xd && xw) {
        if (*xf <= *xw)
            findings << QStringLiteral("轻组分xf不能小于等于xw");
        if (*xf >= *xd)
            findings << QStringLiteral("轻组分xf不能大于等于xd");
        if (*xw >= *xd)
            findings << QStringLiteral("轻组分xw不能大于等于xd");
    }

    // The intersection as the stepping computes it: xe to 4 places, ye from
    // the rectifying line at that xe, to 4 places.
    std::optional<double> xe, ye;
    if (dk && db && sk && sb && *dk != *sk) {
        const double x = roundHalfEven((*db - *sb) / (*sk - *dk), 4);
        const double y = roundHalfEven(*dk * x + *db, 4);
        if (std::isfinite(x) && std::isfinite(y)) {
            xe = x;
            ye = y;
        }
    }

    // At or above the curve the stepping cannot pass the intersection: the
    // reflux is at or below its minimum. The curve is taken unrounded, so a
    // line just above it is refused and one just below it is not.
    if (alpha && xe) {
        const double curve = *alpha * *xe / (1.0 + (*alpha - 1.0) * *xe);
        if (std::isfinite(curve) && *ye >= curve)
            findings << QStringLiteral("操作线与相平衡线相交（R≤Rmin）");
    }

    if (xf && !strictlyInsideUnit(*xf))
        findings << QStringLiteral("进料组成要大于0小于1");
    if (xd && !strictlyInsideUnit(*xd))
        findings << QStringLiteral("塔顶组成要大于0小于1");
    if (xw && !strictlyInsideUnit(*xw))
        findings << QStringLiteral("塔底组成要大于0小于1");
    if (alpha && !(*alpha > 1.0))
        findings << QStringLiteral("相对挥发度要大于1");
    if (dk && db && sk && sb && !xe)
        findings << QStringLiteral("精馏线与提馏线平行，没有交点");
    if (xe && xw && xd && (*xe < *xw || *xe > *xd))
        findings << QStringLiteral("操作线交点xe不在xw与xd之间");
    return findings;
}

std::optional<TheoInputs> readInputs(const TheoInputTexts &texts)
{
    TheoInputs inputs;
    for (const Field &field : fields) {
        const auto value = toNumber(texts.*field.text);
        if (!value)
            return std::nullopt;
        inputs.*field.value = *value;
    }
    return inputs;
}

QString checkReportText(const QStringList &findings, const QString &stamp)
{
    QString text = stamp + QStringLiteral("\nℹ️数据检查完成，存在以下问题：\n");
    for (qsizetype i = 0; i < findings.size(); ++i)
        text += board::finding(static_cast<int>(i + 1), findings[i]) + QLatin1Char('\n');
    return text;
}

} // namespace kolmira::stages
