// SPDX-License-Identifier: GPL-3.0-or-later
#include "page.h"

namespace kolmira::ui {

// Gives the defaults a page keeps unless it overrides them: no styled tab widget and an empty help
// title.
Page::~Page() = default;

QTabWidget *Page::formTabs() const
{
    return nullptr;
}

QString Page::helpTitle() const
{
    return QString();
}

} // namespace kolmira::ui
