// SPDX-License-Identifier: GPL-3.0-or-later
// The tray module's log set-up and font loading are the shell's own: the
// shell sets up the shared log and the application font once at start-up,
// before any page exists, and the tray page's records ("module_tb") go
// through that log. They are named here so that tray code reaches them as
// its own, without a second implementation.
#pragma once

#include "common/log.h"

#include "UI/fonts.h"

namespace kolmira::tray {

using log::setup_logging;
using ui::load_fonts;
using ui::set_font;

} // namespace kolmira::tray
