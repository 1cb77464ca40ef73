// SPDX-License-Identifier: GPL-3.0-or-later
// The font of the stage tools' charts: the bold Simplified Chinese face read
// from the font file beside the program, then common Latin families.
//
// The charts look for their font beside the executable, not in the working
// directory the application fonts come from, so a chart keeps its Chinese
// text when the program is started from elsewhere. The file is a collection
// of several CJK faces; the Simplified Chinese family is named explicitly,
// else the toolkit would take the collection's first (Japanese) face and draw
// Chinese characters in their Japanese forms.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kolmira::stages {

inline const QString chartFontFile = QStringLiteral("SourceHanSansSC-Bold.otf");

// The family lists: the preferred one is headed by the family of the chart
// font file, the fallback one lacks it.
inline const QStringList chartFallbackFamilies = {QStringLiteral("DejaVu Sans"),
                                                  QStringLiteral("Arial"),
                                                  QStringLiteral("sans-serif")};

// "<programDir>/fonts/SourceHanSansSC-Bold.otf", with the platform's separators.
QString chartFontPath(const QString &programDir);

// Registers the chart font file of the program's own directory (once per
// process, through the shared font registry) and makes its Simplified Chinese
// family the head of the chart families. Answers false, and leaves the fallback families, when the file is
// missing or gives no family; nothing is reported.
bool setup_chinese_font();
// The same for the program directory given.
bool setup_chinese_font(const QString &programDir);

// The chart families as the last setup_chinese_font left them (the fallback
// list before any call).
QStringList chartFontFamilies();

// A font of the chart families.
QFont chartFont(qreal pointSize, bool bold);

} // namespace kolmira::stages
