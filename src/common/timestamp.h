// SPDX-License-Identifier: GPL-3.0-or-later
// The time stamp that leads check results and outcome lines on the message
// boards: the C library's asctime layout, e.g. "Mon Dec  1 09:05:07 2026".
#pragma once

#include <QDateTime>
#include <QString>

namespace kolmira {

// English day and month names whatever the locale, as asctime prints them.
QString asctimeText(const QDateTime &when);
QString asctimeNow();

} // namespace kolmira
