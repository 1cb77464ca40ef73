// SPDX-License-Identifier: GPL-3.0-or-later
// The tool pages of the program, as the main window builds them.
#pragma once

#include "UI/page.h"

#include <vector>

namespace kolmira::app {

// One factory per page module; the main window orders the tabs by page kind,
// so the order here does not matter.
std::vector<ui::PageFactory> toolPages();

} // namespace kolmira::app
