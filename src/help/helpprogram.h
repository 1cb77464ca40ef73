// SPDX-License-Identifier: GPL-3.0-or-later
// What the program gives its help viewer: the help log, the font registry
// and the system's handler for web addresses.
#pragma once

#include "helpservices.h"

#include <QString>

#include <functional>
#include <optional>

namespace kolmira::help {

// Gives the help log "help_system" its own file, "Log/help_system.log".
// Done on the first help request, not at start; later calls change nothing.
// Without a file the records reach the console only.
void setup_help_log();

// The program's services. `regular_font_family` is the shared font
// registry's regular family.
HelpServices program_help_services(std::function<std::optional<QString>()> regular_font_family);

} // namespace kolmira::help
