// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolpages.h"

#include "condition/page/pagefactory.h"
#include "stages/page/figpagefactory.h"
#include "stages/page/shortcutpagefactory.h"
#include "stages/page/theopagefactory.h"
#include "tray/page/pagefactory.h"

namespace kolmira::app {

// Lists the five page modules' factory functions without calling them, so no page exists until the
// caller runs a factory; a new tool page is added here.
std::vector<ui::PageFactory> toolPages()
{
    return {
        condition::makeConditionPage, tray::makeTrayPage,       stages::makePlateByPlatePage,
        stages::makeGraphicalPage,    stages::makeShortcutPage,
    };
}

} // namespace kolmira::app
