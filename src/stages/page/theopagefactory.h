// SPDX-License-Identifier: GPL-3.0-or-later
// The plate-by-plate page as the shell makes it (see UI/page.h).
#pragma once

#include "UI/page.h"

namespace kolmira::stages {

// The page with its form built and its buttons wired; no page and the reason
// when the form cannot be built.
ui::PageResult makePlateByPlatePage(const ui::PageHost &host);

} // namespace kolmira::stages
