// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a page's action controls are all usable or all switched off, as the
// busy state leaves them.
#pragma once

#include <QList>
#include <QWidget>

namespace kolmira::test {

inline bool allEnabled(const QList<QWidget *> &widgets)
{
    for (const QWidget *w : widgets)
        if (!w->isEnabled())
            return false;
    return true;
}

inline bool noneEnabled(const QList<QWidget *> &widgets)
{
    for (const QWidget *w : widgets)
        if (w->isEnabled())
            return false;
    return true;
}

} // namespace kolmira::test
