// SPDX-License-Identifier: GPL-3.0-or-later
// Window size per tool page: the main window follows the page of its current tab.
#pragma once

#include <QSize>
#include <QString>

namespace kolmira::app {

enum class PageKind { Condition, Tray, PlateByPlate, Graphical, Shortcut };

struct PageSize
{
    QSize size;
    QSize minimum;
    bool fixed = false; // size, minimum and maximum all equal: not resizable
};

PageSize page_size(PageKind kind);
QString page_title(PageKind kind);

} // namespace kolmira::app
