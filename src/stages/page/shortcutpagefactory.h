// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut stage calculator's page as the shell makes it (see UI/page.h).
#pragma once

#include "UI/page.h"

namespace kolmira::stages {

ui::PageResult makeShortcutPage(const ui::PageHost &host);

} // namespace kolmira::stages
