// SPDX-License-Identifier: GPL-3.0-or-later
#include "figstagelist.h"

#include "subscript.h"

#include "common/numbertext.h"

namespace kolmira::stages {

QString figResultText(int distill_stages, int strip_stages)
{
    // Widened before adding, so that D + S and D + 1 cannot overflow an int. With D = 5 and S = 4
    // the text reports 9 stages, 5 and 4 by section, and the feed on stage 6.
    const long long D = distill_stages;
    const long long S = strip_stages;
    return QStringLiteral("\n......✅图解完成！......\n")
           + QStringLiteral("理论板数(不包括再沸器)：") + QString::number(D + S)
           + QStringLiteral("块,其中精馏段：") + QString::number(D)
           + QStringLiteral("块,提馏段(包括进料板、不包括再沸器)：") + QString::number(S)
           + QStringLiteral("块;进料板在第") + QString::number(D + 1) + QStringLiteral("块");
}

QString figListHeader()
{
    return QStringLiteral("\n塔板分布如下：\n");
}

QString figStageLine(int c, qsizetype count, int distill_stages, const FigPoint &step)
{
    const QString s = subscriptDigits(c);
    const QString pair = QStringLiteral(",(x") + s + QStringLiteral(",y") + s
                         + QStringLiteral(")=(") + roundedText(step.x, 4) + QLatin1Char(',')
                         + roundedText(step.y, 4) + QStringLiteral(")\n");
    if (c == count)
        return QStringLiteral("再沸器出口") + pair;
    if (qsizetype(c) == qsizetype(distill_stages) + 1)
        return QStringLiteral("理论塔板") + QString::number(c) + QStringLiteral("(进料板)") + pair;
    return QStringLiteral("理论塔板") + QString::number(c) + pair;
}

QString figStageList(const EquilData &theoretical_steps, int distill_stages)
{
    QString list;
    const qsizetype count = theoretical_steps.size();
    // The stage number is the index plus one; the full count goes along because a line can only
    // tell from it that it is the last.
    for (qsizetype i = 0; i < count; ++i)
        list += figStageLine(int(i + 1), count, distill_stages, theoretical_steps.at(i));
    return list;
}

} // namespace kolmira::stages
