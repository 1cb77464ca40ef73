// SPDX-License-Identifier: GPL-3.0-or-later
#include "timestamp.h"

#include <array>

namespace kolmira {

QString asctimeText(const QDateTime &when)
{
    static constexpr std::array<const char *, 7> days{"Mon", "Tue", "Wed", "Thu",
                                                      "Fri", "Sat", "Sun"};
    static constexpr std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // Must come before the indexing: an invalid date has dayOfWeek() 0, and 0 - 1 cast to size_t
    // is a huge index at which at() throws. The caller gets a null string instead.
    if (!d.isValid() || !t.isValid())
        return QString();
    // Qt counts days from Monday = 1 to Sunday = 7, so Sunday gives index 6, "Sun"; December,
    // month 12, gives 11.
    const auto day = static_cast<std::size_t>(d.dayOfWeek() - 1);
    const auto month = static_cast<std::size_t>(d.month() - 1);
    // asctime pads the day of the month to width 2 with a blank.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(QString::fromLatin1(days.at(day)), QString::fromLatin1(months.at(month)))
        .arg(d.day(), 2, 10, QLatin1Char(' '))
        .arg(t.toString(QStringLiteral("HH:mm:ss")))
        .arg(d.year());
}

QString asctimeNow()
{
    // Local time, not UTC.
    return asctimeText(QDateTime::currentDateTime());
}

} // namespace kolmira
