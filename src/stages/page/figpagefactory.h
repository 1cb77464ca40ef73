// SPDX-License-Identifier: GPL-3.0-or-later
// The graphical (McCabe-Thiele) page as the shell makes it (see UI/page.h).
#pragma once

#include "UI/page.h"

namespace kolmira::stages {

// The page with its table prepared and its buttons, keys and menu wired;
// the drawing's colour manager exists before it.
ui::PageResult makeGraphicalPage(const ui::PageHost &host);

} // namespace kolmira::stages
