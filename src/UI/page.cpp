// SPDX-License-Identifier: GPL-3.0-or-later
#include "page.h"

namespace kolmira::ui {

QString pageTitle(PageKind kind)
{
    switch (kind) {
    case PageKind::Condition:
        return QStringLiteral("板式塔工艺条件图");
    case PageKind::Tray:
        return QStringLiteral("板式塔塔板布置图");
    case PageKind::PlateByPlate:
        return QStringLiteral("逐板计算理论板");
    case PageKind::Graphical:
        return QStringLiteral("图解求理论板");
    case PageKind::Shortcut:
        return QStringLiteral("简捷计算理论板");
    }
    return QString();
}

Page::~Page() = default;

QString Page::title() const
{
    return pageTitle(kind());
}

QTabWidget *Page::formTabs() const
{
    return nullptr;
}

QString Page::helpTitle() const
{
    return QString();
}

} // namespace kolmira::ui
