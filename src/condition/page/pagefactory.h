// SPDX-License-Identifier: GPL-3.0-or-later
// The condition-diagram page as the shell makes it (see UI/page.h).
#pragma once

#include "UI/page.h"

namespace kolmira::condition {

// The page with its form in the starting state, its signals wired and its
// drawing jobs installed; no page and the reason when the form does not
// offer a starting choice.
ui::PageResult makeConditionPage(const ui::PageHost &host);

} // namespace kolmira::condition
