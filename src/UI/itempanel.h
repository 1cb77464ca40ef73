// SPDX-License-Identifier: GPL-3.0-or-later
// The panel of a list entry that a delegate paints by hand: the background,
// the selection or hover highlight and the focus frame, as the style draws
// them for an entry without text, icon or check box. The picture delegate
// paints it first and its own picture and name over it.
#pragma once

#include <QStyleOptionViewItem>

class QPainter;

namespace kolmira::ui {

// A selected entry is highlighted whole, under its picture too, whatever the
// view asks for: with no text of its own the entry would otherwise show no
// selection at all under styles that highlight the text only (Fusion).
void paintItemPanel(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace kolmira::ui
