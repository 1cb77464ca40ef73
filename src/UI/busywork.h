// SPDX-License-Identifier: GPL-3.0-or-later
// Work that may take a while, done without freezing the windows.
//
// The work runs on a thread of its own. Meanwhile the GUI thread keeps
// painting every window under a busy cursor and holds the user's input back
// until the work is done, so that nothing the user clicks meanwhile acts on
// half a result. The call returns when the work has returned, as if it had
// run in place; an exception of the work comes out of the call.
#pragma once

#include <functional>

namespace kolmira::ui {

// work must not touch a widget.
void runBusy(const std::function<void()> &work);

} // namespace kolmira::ui
