// SPDX-License-Identifier: GPL-3.0-or-later
#include "boardtext.h"

#include <QRegularExpression>

namespace kolmira::test {

namespace {

// Finds asctime-style times in board text through one pattern without anchors, which
// endsWithStamped ties to the end of a string and withTimesMarked replaces wherever it occurs.
const QString asctime = QStringLiteral(
    "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3]\\d "
    "\\d\\d:\\d\\d:\\d\\d \\d{4}");

} // namespace

bool endsWithStamped(const QString &boardText, const QString &line)
{
    static const QRegularExpression stamp(asctime + u'$');
    if (!boardText.endsWith(line))
        return false;
    const QString before = boardText.left(boardText.size() - line.size());
    // Without a newline lastIndexOf gives -1, so the line starts at 0. Text ahead of the time on
    // that line is allowed.
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    return stamp.match(before.mid(lineStart)).hasMatch();
}

QString failureReasonAtEnd(const QString &boardText)
{
    const QString prefix = QStringLiteral("\n......❌绘制失败：");
    const QString suffix = QStringLiteral("......");
    const qsizetype at = boardText.lastIndexOf(prefix);
    // The prefix starts with a newline, so the time checked is the one ending the line before it.
    if (at < 0 || !boardText.endsWith(suffix) || !endsWithStamped(boardText, boardText.mid(at)))
        return QString();
    const qsizetype start = at + prefix.size();
    const qsizetype length = boardText.size() - suffix.size() - start;
    return length < 0 ? QString() : boardText.mid(start, length);
}

QString withTimesMarked(const QString &boardText)
{
    static const QRegularExpression stamp(asctime);
    QString text = boardText;
    return text.replace(stamp, QStringLiteral("<time>"));
}

} // namespace kolmira::test
