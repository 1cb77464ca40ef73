// SPDX-License-Identifier: GPL-3.0-or-later
// The tray-layout page as the shell makes it (see UI/page.h).
#pragma once

#include "UI/page.h"

namespace kolmira::tray {

// The page with its form in the starting state and its signals wired; no
// page and the reason when the form does not offer a starting choice.
ui::PageResult makeTrayPage(const ui::PageHost &host);

} // namespace kolmira::tray
