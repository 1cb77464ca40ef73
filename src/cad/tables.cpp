// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables.h"

#include "caderror.h"

#include <cmath>

namespace kolmira::cad {

namespace {

void checkPositive(double value, const char *what)
{
    if (!std::isfinite(value) || !(value > 0.0))
        throw CadError(QStringLiteral("%1 必须是正数: %2").arg(QString::fromUtf8(what)).arg(value));
}

void checkNonNegative(double value, const char *what)
{
    if (!std::isfinite(value) || value < 0.0)
        throw CadError(QStringLiteral("%1 不能为负数: %2").arg(QString::fromUtf8(what)).arg(value));
}

} // namespace

namespace lineweight {

bool isValid(int value)
{
    static constexpr int valid[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                    53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (value == ByLayer || value == ByBlock || value == Default)
        return true;
    for (int v : valid)
        if (v == value)
            return true;
    return false;
}

double millimetres(int value)
{
    if (value < 0)
        return 0.25;
    return value / 100.0;
}

} // namespace lineweight

namespace detail {

void throwMissing(const char *kindUtf8, const QString &name)
{
    throw CadError(QStringLiteral("%1不存在: %2").arg(QString::fromUtf8(kindUtf8), name));
}

void checkTableName(const char *kindUtf8, const QString &name)
{
    static const QString forbidden = QStringLiteral("<>/\\\":;?*|=`");
    bool bad = name.trimmed().isEmpty() || name.size() > 255;
    for (QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            bad = true;
    if (bad)
        throw CadError(QStringLiteral("%1名称无效: \"%2\"").arg(QString::fromUtf8(kindUtf8), name));
}

QString foldedName(const QString &name)
{
    // Code point by code point, as QString::compare(Qt::CaseInsensitive)
    // folds; a lone surrogate stays itself.
    const qsizetype n = name.size();
    const QChar *d = name.constData();
    qsizetype plain = 0; // the leading run that folds to itself without the tables
    while (plain < n && d[plain].unicode() < 0x80
           && !(d[plain] >= QLatin1Char('A') && d[plain] <= QLatin1Char('Z')))
        ++plain;
    if (plain == n)
        return name;
    QString out;
    out.reserve(n);
    out.append(d, plain);
    for (qsizetype i = plain; i < n; ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x80) {
            out.append(c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < n && name.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, name.at(i + 1)));
            out.append(QChar::highSurrogate(folded));
            out.append(QChar::lowSurrogate(folded));
            ++i;
        } else {
            out.append(c.toCaseFolded());
        }
    }
    return out;
}

} // namespace detail

void Linetype::setPattern(const QList<double> &pattern)
{
    for (double v : pattern)
        if (!std::isfinite(v))
            throw CadError(QStringLiteral("线型 %1 的图案含有非数值").arg(m_name));
    m_pattern = pattern;
}

double Linetype::patternLength() const
{
    double sum = 0.0;
    for (double v : m_pattern)
        sum += std::abs(v);
    return sum;
}

void Layer::setColor(int aciColor)
{
    if (aciColor < 1 || aciColor > 255)
        throw CadError(QStringLiteral("图层 %1 的颜色无效: %2").arg(m_name).arg(aciColor));
    m_color = aciColor;
}

void Layer::setLinetype(Linetype *linetype)
{
    if (!linetype)
        throw CadError(QStringLiteral("图层 %1 的线型为空").arg(m_name));
    m_linetype = linetype;
}

void Layer::setLineweight(int value)
{
    if (!lineweight::isValid(value) || value == lineweight::ByLayer || value == lineweight::ByBlock)
        throw CadError(QStringLiteral("图层 %1 的线宽无效: %2").arg(m_name).arg(value));
    m_lineweight = value;
}

void TextStyle::setFixedHeight(double height)
{
    checkNonNegative(height, "文字高度");
    m_fixedHeight = height;
}

void TextStyle::setWidthFactor(double factor)
{
    checkPositive(factor, "宽度因子");
    m_widthFactor = factor;
}

void TextStyle::setObliqueAngle(double radians)
{
    if (!std::isfinite(radians) || std::abs(radians) > 1.5)
        throw CadError(QStringLiteral("倾斜角无效: %1").arg(radians));
    m_oblique = radians;
}

void DimStyle::setTextHeight(double value)
{
    checkPositive(value, "标注文字高度");
    m_textHeight = value;
}
void DimStyle::setArrowSize(double value)
{
    checkNonNegative(value, "箭头大小");
    m_arrowSize = value;
}
void DimStyle::setExtensionOffset(double value)
{
    checkNonNegative(value, "尺寸界线偏移");
    m_extOffset = value;
}
void DimStyle::setExtensionBeyond(double value)
{
    checkNonNegative(value, "尺寸界线超出");
    m_extBeyond = value;
}
void DimStyle::setTextGap(double value)
{
    checkNonNegative(value, "文字间距");
    m_textGap = value;
}
void DimStyle::setLinearFactor(double value)
{
    checkPositive(value, "测量比例因子");
    m_linearFactor = value;
}
void DimStyle::setOverallScale(double value)
{
    checkPositive(value, "全局比例");
    m_scale = value;
}

void DimStyle::setDecimals(int value)
{
    if (value < 0 || value > 8)
        throw CadError(QStringLiteral("小数位数无效: %1").arg(value));
    m_decimals = value;
}

void DimStyle::setDecimalSeparator(QChar c)
{
    if (c != QLatin1Char('.') && c != QLatin1Char(','))
        throw CadError(QStringLiteral("小数分隔符无效: %1").arg(c));
    m_separator = c;
}

void DimStyle::setTextStyle(TextStyle *style)
{
    if (!style)
        throw CadError(QStringLiteral("标注样式 %1 的文字样式为空").arg(m_name));
    m_textStyle = style;
}

QString DimStyle::formatMeasurement(double measuredLength) const
{
    double value = measuredLength * m_linearFactor;
    if (!std::isfinite(value))
        return QStringLiteral("?");
    // Round half away from zero at the shown precision, and never show "-0".
    const double scale = std::pow(10.0, m_decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0;
    QString text = QString::number(rounded, 'f', m_decimals);
    if (m_suppressZeros && m_decimals > 0 && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (m_separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), m_separator);
    return text;
}

void MLeaderStyle::setTextHeight(double value)
{
    checkPositive(value, "引线文字高度");
    m_textHeight = value;
}
void MLeaderStyle::setArrowSize(double value)
{
    checkNonNegative(value, "引线箭头大小");
    m_arrowSize = value;
}
void MLeaderStyle::setLandingGap(double value)
{
    checkNonNegative(value, "引线基线间隙");
    m_landingGap = value;
}
void MLeaderStyle::setDoglegLength(double value)
{
    checkNonNegative(value, "引线基线长度");
    m_doglegLength = value;
}

void MLeaderStyle::setTextStyle(TextStyle *style)
{
    if (!style)
        throw CadError(QStringLiteral("多重引线样式 %1 的文字样式为空").arg(m_name));
    m_textStyle = style;
}

} // namespace kolmira::cad
