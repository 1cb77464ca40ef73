// SPDX-License-Identifier: GPL-3.0-or-later
// Window size per tool page: the main window follows the page of its current tab.
#pragma once

#include "UI/page.h"

#include <QSize>

namespace kolmira::app {

using ui::PageKind;

struct PageSize
{
    QSize size;
    QSize minimum;
    bool fixed = false; // size, minimum and maximum all equal: not resizable
};

PageSize pageSize(PageKind kind);

} // namespace kolmira::app
