// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point the program resolves after loading the help module.
#include "helpwindow.h"

#include <exception>
#include <type_traits>

extern "C" Q_DECL_EXPORT kolmira::help::HelpViewer *kolmira_create_help_viewer(
    const kolmira::help::HelpServices &services, QString *error)
{
    try {
        return new kolmira::help::HelpWindow(services);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    } catch (...) {
        if (error)
            *error = QStringLiteral("未知错误");
    }
    return nullptr;
}

// The declaration the program calls through must match this definition.
static_assert(std::is_same_v<decltype(&kolmira_create_help_viewer), kolmira::help::CreateHelpViewer>);
