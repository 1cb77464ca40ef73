// SPDX-License-Identifier: GPL-3.0-or-later
// What the two update windows share of their looks: the font families, the
// placement on the screen, and the care that outside text needs on its way
// into a label or a style sheet.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace kolmira::update {

struct FontFamilies
{
    QString regular;
    QString bold;
};

// The program's regular and bold families (the shared font registry), each
// "Source Han Sans SC" where the font file gives none. Never empty.
FontFamilies windowFontFamilies();

// Top-left corner that centres a window of the given size on the screen:
// half the free width and height, rounded toward minus infinity, counted
// from the screen's own top-left corner.
QPoint centre_pos(const QRect &screen, const QSize &window);

// Moves the window to the middle of the primary screen; without one, logs
// and leaves it where it is. Without an application object does nothing.
void centreOnPrimaryScreen(QWidget *window);

// A font family as a style-sheet string: in double quotes, with '"' and '\'
// escaped, so that no family name can end the declaration early.
QString cssString(const QString &family);

// The text, cut after maxChars characters and then ending in "…" (a
// surrogate pair is never split).
QString capText(const QString &text, qsizetype maxChars);

} // namespace kolmira::update
