// SPDX-License-Identifier: GPL-3.0-or-later
#include "manholelist.h"

#include "common/numbertext.h"

#include <algorithm>

namespace kolmira::condition {

namespace {

const QChar wideComma(0xff0c); // "，"

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == wideComma;
}

} // namespace

QString manholeDigitText(const QString &list)
{
    QString digits = list;
    digits.remove(QLatin1Char(','));
    digits.remove(wideComma);
    return digits;
}

bool manholeListIsNumeric(const QString &list)
{
    return is_number(manholeDigitText(list));
}

QStringList manholeTrimmedItems(const QString &list)
{
    qsizetype first = 0;
    qsizetype last = list.size();
    while (first < last && isSeparator(list.at(first)))
        ++first;
    while (last > first && isSeparator(list.at(last - 1)))
        --last;
    QString inner = list.mid(first, last - first);
    inner.replace(wideComma, QLatin1Char(','));
    return inner.split(QLatin1Char(','));
}

QStringList manholeRawItems(const QString &list)
{
    QString text = list;
    text.replace(wideComma, QLatin1Char(','));
    return text.split(QLatin1Char(','));
}

std::vector<std::optional<long long>> manholeItemTrays(const QString &list)
{
    std::vector<std::optional<long long>> trays;
    for (const QString &item : manholeTrimmedItems(list))
        trays.push_back(toWholeNumber(item));
    return trays;
}

std::optional<std::vector<long long>> manholeTrays(const QString &list)
{
    std::vector<long long> trays;
    for (const std::optional<long long> &tray : manholeItemTrays(list)) {
        if (!tray)
            return std::nullopt;
        trays.push_back(*tray);
    }
    return trays;
}

std::vector<int> autoManholeTrays(int NP, int NF)
{
    std::vector<int> trays;
    for (int k = NF; k >= 1; k -= 7)
        trays.push_back(k);
    for (int k = NF + 7; k <= NP; k += 7)
        trays.push_back(k);
    std::sort(trays.begin(), trays.end());
    // Tray 1 sits right under the top space; its manhole moves one tray down.
    // All items differ from NF by multiples of 7, so 2 cannot be taken already.
    if (!trays.empty() && trays.front() == 1)
        trays.front() = 2;
    return trays;
}

QString manholeListText(const std::vector<int> &trays)
{
    QStringList items;
    for (const int tray : trays)
        items << QString::number(tray);
    return items.join(QLatin1Char(','));
}

} // namespace kolmira::condition
