// SPDX-License-Identifier: GPL-3.0-or-later
#include "messageboard.h"

#include "timestamp.h"

namespace kolmira::board {

QString statusLine(const QString &mark, const QString &text)
{
    return QStringLiteral("\n......") + mark + text + QStringLiteral("......");
}

QString stamped(const QString &text)
{
    // Nothing is put between the two, so any gap must come from either string.
    return asctimeNow() + text;
}

QString drawingStartLine()
{
    // statusLine ends with the dots, so the closing newline is added outside it.
    return statusLine(waiting, QStringLiteral("正在绘制")) + QLatin1Char('\n');
}

QString drawingFailureLine(const QString &reason)
{
    return statusLine(failure, QStringLiteral("绘制失败：") + reason);
}

QString finding(int number, const QString &message)
{
    // The number is printed as given; counting is left to the caller.
    return QStringLiteral("    ❌") + QString::number(number) + QLatin1Char('.') + message;
}

} // namespace kolmira::board
