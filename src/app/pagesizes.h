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

// A page's sizes as the window takes them: widened to `needed` (what the tab
// bar with all five titles and the page's own widgets need), then cut to
// `room` (the screen's free area less the window frame; an empty room cuts
// nothing), so that the whole window is on the screen, also on a small one.
// A page that needs more height than the room scrolls: it is then widened by `scrollBar`, the
// width of its vertical scroll bar, so that it needs no horizontal one. A
// fixed page stays fixed, at its fitted size.
PageSize fittedPageSize(PageSize page, QSize needed, QSize room, int scrollBar = 0);

} // namespace kolmira::app
