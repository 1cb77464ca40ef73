// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagetabs.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace kolmira::app {

PageTabs::PageTabs(QWidget *parent)
    : QTabWidget(parent)
{
    // A title is never cut to its first characters and an ellipsis; the
    // window is kept wide enough for all of them.
    setElideMode(Qt::ElideNone);
}

QSize PageTabs::sizeNeededFor(const QWidget *page) const
{
    QSize content(0, 0);
    if (page)
        content = page->minimumSizeHint().expandedTo(page->minimumSize());
    const QSize bar = tabBar()->sizeHint();
    QSize corners(0, 0);
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        if (const QWidget *widget = cornerWidget(corner)) {
            const QSize hint = widget->sizeHint().expandedTo(widget->minimumSizeHint());
            corners.setWidth(corners.width() + hint.width());
            corners.setHeight(std::max(corners.height(), hint.height()));
        }
    }
    const QSize inside(std::max(content.width(), bar.width() + corners.width()),
                       content.height() + std::max(bar.height(), corners.height()));
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_TabWidget, &option, inside, this);
}

} // namespace kolmira::app
