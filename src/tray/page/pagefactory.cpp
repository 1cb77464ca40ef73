// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagefactory.h"

#include "drawrequest.h"
#include "tbmainwindow.h"

#include "common/error.h"

namespace kolmira::tray {

// An exception thrown while the page is built does not reach the shell but becomes the reason
// text, with no page.
ui::PageResult makeTrayPage(const ui::PageHost &host)
{
    try {
        auto page = std::make_unique<tbMainWindow>();
        if (!page->isReady()) // tb_init_main_ui has logged why
            return {nullptr, QStringLiteral("塔板布置图页面无法设置初始状态")};
        // Reached only with a ready form, whose widgets the jobs report on.
        installTrayJobs(*page);
        page->hooks().showHelp = host.showHelp;
        return {std::move(page), QString()};
    } catch (...) {
        return {nullptr, current_error_text()};
    }
}

} // namespace kolmira::tray
