// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the pages write on their message boards. The boards themselves are
// plain-text edits: setPlainText replaces, appendPlainText adds a paragraph.
#pragma once

#include <QString>

namespace kolmira::board {

// Marks of the status lines.
inline const QString done = QStringLiteral("✅");
inline const QString note = QStringLiteral("ℹ️");
inline const QString failure = QStringLiteral("❌");
inline const QString waiting = QStringLiteral("⏳");
inline const QString prompt = QStringLiteral("⚠️");

// "\n......" + mark + text + "......"
QString statusLine(const QString &mark, const QString &text);

// The current local time in asctime layout followed by the text: outcome lines
// and check results carry the time this way.
QString stamped(const QString &text);

// The drawing jobs' lines, as every drawing page writes them.
QString drawingStartLine();                        // "\n......⏳正在绘制......\n"
QString drawingFailureLine(const QString &reason); // "\n......❌绘制失败：" + reason + "......"

// One finding of a data check: "    ❌" + number + "." + message.
QString finding(int number, const QString &message);

} // namespace kolmira::board
