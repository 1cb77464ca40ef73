// SPDX-License-Identifier: GPL-3.0-or-later
#include "theopagefactory.h"

#include "caltnmainwindow.h"

#include "common/error.h"

namespace kolmira::stages {

// Builds the plate-by-plate page and turns whatever its constructor throws into a null page with
// the error text.
ui::PageResult makePlateByPlatePage(const ui::PageHost &)
{
    try {
        return {std::make_unique<caltnMainWindow>(), QString()};
    } catch (...) {
        return {nullptr, current_error_text()};
    }
}

} // namespace kolmira::stages
