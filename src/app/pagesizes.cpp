// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagesizes.h"

#include <algorithm>

namespace kolmira::app {

// Grows the sizes to the need first and cuts them to the room last, so the screen wins when both
// cannot be met.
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
    // With minimum equal to size, the fitted values leave a fixed page no smaller height or width.
    if (fitted.fixed)
        fitted.minimum = fitted.size;
    return fitted;
}

} // namespace kolmira::app
