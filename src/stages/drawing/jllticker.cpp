// SPDX-License-Identifier: GPL-3.0-or-later
#include "jllticker.h"

#include "common/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kolmira::stages {

namespace {

// Chooses the tick positions and number texts for a logarithmic chart axis. generate takes the
// fixed major ticks in view, fills in the multiples 1 to 9 of each decade as minor ticks, and
// labels the result through format_tick. Comparisons allow a small relative error, since tick
// values and range limits are binary fractions.
QString fixedText(double value, int places)
{
    return QString::number(roundHalfEven(value, places), 'f', places);
}

// Major and minor ticks are compared after rounding away the binary noise of
// k·10^n, so that 0.1 from 1 × 10^-1 meets the fixed 0.1.
bool sameTick(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

// k·10^power as the double nearest to the decimal (0.03, not 3 × 0.01).
double decadeMultiple(int k, int power)
{
    // Parsing "3e-2" rounds once, straight to the nearest double, where multiplying would round
    // twice.
    const std::string text = std::to_string(k) + 'e' + std::to_string(power);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool inRange(const QCPRange &range, double value)
{
    // The slack keeps a tick lying on the edge of the range from vanishing through rounding.
    const double slack = 1e-9 * std::max(std::abs(range.lower), std::abs(range.upper));
    return value >= range.lower - slack && value <= range.upper + slack;
}

} // namespace

QString format_tick(double value)
{
    // 0.05 becomes "0.050" and then "0.05"; 2 becomes "2.0" and then "2". Zeros are cut only after
    // a decimal point, so 10 keeps its own.
    QString text = fixedText(value, value < 0.1 ? 3 : 1);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString format_coord(double x, double y)
{
    // Written as a negation so that NaN gives an empty text too.
    if (!(x > 0 && y > 0))
        return QString();
    return QStringLiteral("x=") + fixed3Text(x) + QStringLiteral(", y=") + fixed3Text(y);
}

QString fixed3Text(double value)
{
    return fixedText(value, 3);
}

void JllLogTicker::generate(const QCPRange &range, const QLocale &, QChar, int,
                            QVector<double> &ticks, QVector<double> *subTicks,
                            QVector<QString> *tickLabels)
{
    ticks.clear();
    for (const double tick : jllMajorTicks) {
        if (inRange(range, tick))
            ticks.append(tick);
    }
    QVector<double> minors;
    // log10 needs a positive lower limit, and the integer casts need finite results.
    if (range.lower > 0 && range.upper > range.lower && std::isfinite(range.upper)) {
        // A range from 0.02 to 3 gives powers -2 to 1; inRange then drops the multiples outside
        // it.
        const int first = static_cast<int>(std::floor(std::log10(range.lower)));
        const int last = static_cast<int>(std::ceil(std::log10(range.upper)));
        for (int power = first; power <= last && minors.size() < jllMaxMinorTicks; ++power) {
            for (int k = 1; k <= 9 && minors.size() < jllMaxMinorTicks; ++k) {
                const double tick = decadeMultiple(k, power);
                if (!inRange(range, tick))
                    continue;
                // A multiple that coincides with a major tick is left out, or it would appear
                // twice once the lists are merged.
                const bool major = std::any_of(ticks.cbegin(), ticks.cend(),
                                               [tick](double m) { return sameTick(m, tick); });
                if (!major)
                    minors.append(tick);
            }
        }
    }
    // Less than a decade in view: the minor ticks carry labels as well, so
    // that the axis keeps numbers to read.
    const bool labelMinors = range.lower > 0 && range.upper / range.lower < 10;
    if (labelMinors) {
        ticks += minors;
        // The minors were appended after the majors, so the merged list has to be put back in
        // rising order.
        std::sort(ticks.begin(), ticks.end());
    }
    // Minors promoted to labelled ticks are not handed out again as subticks.
    if (subTicks)
        *subTicks = labelMinors ? QVector<double>() : minors;
    if (tickLabels) {
        tickLabels->clear();
        // One label per tick in the same order, as the two lists are matched by index.
        for (const double tick : std::as_const(ticks))
            tickLabels->append(format_tick(tick));
    }
}

} // namespace kolmira::stages
