// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetscale.h"

#include <cmath>
#include <limits>

namespace kolmira::condition {

namespace {

constexpr double lowestShare = 0.5;
constexpr double highestShare = 0.8;

struct Sheet
{
    const char16_t *name;
    double leng;
};

// Smallest sheet first: a column too tall for one sheet looks for the next.
constexpr Sheet sheets[] = {{u"A3", 410}, {u"A2", 580}, {u"A1", 821}};

bool fits(double H_TOTAL, int factor, double leng)
{
    const double share = H_TOTAL / factor / leng;
    return share >= lowestShare && share <= highestShare;
}

// "70000", "13525.5": lengths as an engineer writes them.
QString lengthText(double mm)
{
    return QString::number(mm, 'g', 12);
}

} // namespace

std::optional<double> sheetReferenceLength(const QString &sheet_size)
{
    for (const Sheet &sheet : sheets) {
        if (sheet_size == QString::fromUtf16(sheet.name))
            return sheet.leng;
    }
    return std::nullopt;
}

SheetMargins sheetMargins(const QString &sheet_size)
{
    return {.binding = 25, .other = sheet_size == QLatin1String("A3") ? 5.0 : 10.0};
}

QString dimensionStyleName(int SCfactor)
{
    return QStringLiteral("jl1-") + QString::number(SCfactor);
}

int delta_y_mlead(const QString &sheet_size)
{
    if (sheet_size == QLatin1String("A1"))
        return 10;
    if (sheet_size == QLatin1String("A3"))
        return 5;
    return 7;
}

ScaleChoice choose_scfactor(const QString &sheet_size, double H_TOTAL)
{
    ScaleChoice choice;
    const auto leng = sheetReferenceLength(sheet_size);
    if (!leng) {
        choice.problem = QStringLiteral("不支持的图纸幅面“") + sheet_size + QStringLiteral("”");
        return choice;
    }
    // A sum of heights beyond the range of numbers is too large, not "inf";
    // the texts name no value that the user did not type.
    if (std::isnan(H_TOTAL)) {
        choice.problem = QStringLiteral("塔总高不是有效的数值，无法确定绘图比例");
        return choice;
    }
    if (H_TOTAL == std::numeric_limits<double>::infinity()) {
        choice.problem = QStringLiteral("塔总高过大，超出可计算的数值范围，无法确定绘图比例");
        return choice;
    }
    if (H_TOTAL <= 0) {
        choice.problem = QStringLiteral("塔总高")
                         + (std::isfinite(H_TOTAL) ? lengthText(H_TOTAL) + QStringLiteral("mm")
                                                   : QString())
                         + QStringLiteral("不是正数，无法确定绘图比例");
        return choice;
    }
    const QList<int> &factors = conditionScaleFactors();
    for (int factor : factors) {
        if (fits(H_TOTAL, factor, *leng)) {
            choice.factor = factor;
            return choice;
        }
    }
    // The bands of neighbouring factors overlap, so only the two ends miss.
    if (H_TOTAL / factors.front() / *leng < lowestShare) {
        choice.factor = factors.front();
        return choice;
    }
    const int last = factors.back();
    QString larger;
    bool passed = false;
    for (const Sheet &sheet : sheets) {
        if (passed && H_TOTAL / last / sheet.leng <= highestShare) {
            larger = QString::fromUtf16(sheet.name);
            break;
        }
        if (sheet_size == QString::fromUtf16(sheet.name))
            passed = true;
    }
    choice.problem = QStringLiteral("塔总高") + lengthText(H_TOTAL)
                     + QStringLiteral("mm按最小比例1:") + QString::number(last)
                     + QStringLiteral("仍超出") + sheet_size + QStringLiteral("图纸");
    if (!larger.isEmpty())
        choice.problem += QStringLiteral("，请改用") + larger + QStringLiteral("图纸");
    else
        choice.problem += QStringLiteral("，可选的图纸都放不下");
    return choice;
}

} // namespace kolmira::condition
