// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size on a page's tab, fitted to what the tab bar and the page
// need and to the screen.
#pragma once

#include "UI/page.h"

#include <QSize>

namespace kolmira::app {

using ui::PageKind;
using ui::PageSize;

// A page's sizes (ui::Page::windowSize) as the window takes them: widened to `needed` (what the tab
// bar with every title and the page's own widgets need), then cut to
// `room` (the screen's free area less the window frame; an empty room cuts
// nothing), so that the whole window is on the screen, also on a small one.
// A page that needs more height than the room scrolls: it is then widened by `scrollBar`, the
// width of its vertical scroll bar, so that it needs no horizontal one. A
// fixed page stays fixed, at its fitted size.
PageSize fittedPageSize(PageSize page, QSize needed, QSize room, int scrollBar = 0);

} // namespace kolmira::app
