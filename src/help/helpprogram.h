// SPDX-License-Identifier: GPL-3.0-or-later
// What the program gives its help viewer: the help log, the font registry
// and the system's handler for web addresses.
#pragma once

#include "helpservices.h"

namespace kolmira::help {

// Gives the help log "help_system" its own file, "Log/help_system.log".
// Done on the first help request, not at start; later calls change nothing.
// Without a file the records reach the console only.
void setupHelpLog();

// The program's services: the help log, the regular family of the shared
// font registry, and the process's opener for web links.
HelpServices programHelpServices();

} // namespace kolmira::help
