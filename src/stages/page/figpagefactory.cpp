// SPDX-License-Identifier: GPL-3.0-or-later
#include "figpagefactory.h"

#include "figmainwindow.h"

#include "stages/check/figcolormanager.h"

#include "common/error.h"

namespace kolmira::stages {

ui::PageResult makeGraphicalPage(const ui::PageHost &)
{
    try {
        // The one colour manager of the run, before any drawing job can ask it.
        figColorManager();
        return {std::make_unique<FigMainWindow>(), QString()};
    } catch (...) {
        return {nullptr, current_error_text()};
    }
}

} // namespace kolmira::stages
