// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagesizes.h"

namespace kolmira::app {

PageSize page_size(PageKind kind)
{
    switch (kind) {
    case PageKind::Condition:
        return {QSize(850, 850), QSize(850, 800)};
    case PageKind::Tray:
        return {QSize(790, 780), QSize(790, 760)};
    case PageKind::PlateByPlate:
        return {QSize(631, 400), QSize(631, 400)};
    case PageKind::Graphical:
        return {QSize(631, 542), QSize(610, 520)};
    case PageKind::Shortcut:
        return {QSize(1050, 500), QSize(1050, 500), true};
    }
    return {QSize(850, 850), QSize(850, 800)};
}

QString page_title(PageKind kind)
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
        return QStringLiteral("简洁计算理论板");
    }
    return QString();
}

} // namespace kolmira::app
