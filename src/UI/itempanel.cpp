// SPDX-License-Identifier: GPL-3.0-or-later
#include "itempanel.h"

#include <QApplication>
#include <QStyle>

namespace kolmira::ui {

// Draws an entry's bare panel through the style, using a copy of the option stripped of text, icon
// and check box so that the caller's option stays intact.
void paintItemPanel(QPainter *painter, const QStyleOptionViewItem &option)
{
    QStyleOptionViewItem panel(option);
    panel.showDecorationSelected = true;
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration
                        | QStyleOptionViewItem::HasCheckIndicator);
    const QWidget *widget = option.widget;
    // Without a widget the application's style draws it.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);
}

} // namespace kolmira::ui
