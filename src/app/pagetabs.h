// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tab widget, which can tell the room one of its pages
// needs: the page's own minimum, the whole tab bar with every title and the
// corner's help button, and the frame around them.
#pragma once

#include <QTabWidget>

namespace kolmira::app {

class PageTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageTabs(QWidget *parent = nullptr);

    // The smallest size of this widget that shows page whole under the whole
    // tab bar, measured as the tab widget measures its own minimum, but for
    // this page alone rather than for the largest page of the stack.
    QSize sizeNeededFor(const QWidget *page) const;
};

} // namespace kolmira::app
