// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcutpagefactory.h"

#include "shortcutpage.h"

#include "common/error.h"

namespace kolmira::stages {

// Builds the shortcut page and turns whatever its constructor throws into a null page with the
// error text.
ui::PageResult makeShortcutPage(const ui::PageHost &)
{
    try {
        return {std::make_unique<IntegratedMainWindow>(), QString()};
    } catch (...) {
        return {nullptr, current_error_text()};
    }
}

} // namespace kolmira::stages
