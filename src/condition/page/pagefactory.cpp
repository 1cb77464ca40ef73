// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagefactory.h"

#include "conditionpage.h"

#include "condition/job/conditionjobs.h"

#include "common/error.h"

namespace kolmira::condition {

ui::PageResult makeConditionPage(const ui::PageHost &host)
{
    try {
        auto page = std::make_unique<ConditionPage>();
        if (!page->isReady()) // init_main_ui has logged why
            return {nullptr, QStringLiteral("工艺条件图页面无法设置初始状态")};
        installConditionJobs(*page);
        page->hooks().showHelp = host.showHelp;
        return {std::move(page), QString()};
    } catch (...) {
        return {nullptr, current_error_text()};
    }
}

} // namespace kolmira::condition
