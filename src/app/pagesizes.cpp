// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagesizes.h"

#include <algorithm>

namespace kolmira::app {

PageSize pageSize(PageKind kind)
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

PageSize fittedPageSize(PageSize page, QSize needed, QSize room, int scrollBar)
{
    const bool roomy = room.isValid() && !room.isEmpty();
    if (roomy && needed.height() > room.height())
        needed.rwidth() += std::max(scrollBar, 0);
    PageSize fitted = page;
    fitted.minimum = page.minimum.expandedTo(needed);
    fitted.size = page.size.expandedTo(fitted.minimum);
    if (roomy) {
        fitted.minimum = fitted.minimum.boundedTo(room);
        fitted.size = fitted.size.boundedTo(room);
    }
    if (fitted.fixed)
        fitted.minimum = fitted.size;
    return fitted;
}

} // namespace kolmira::app
