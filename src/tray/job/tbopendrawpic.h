// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a saved tray layout for viewing: the drawing pages' shared
// opening job and viewer window serve the tray page unchanged. The job checks that
// the path names a regular file and reads it off the GUI thread; the page
// shows the drawing it read in the engine's viewer from the GUI thread.
#pragma once

#include "UI/opendrawpic.h"
#include "UI/viewrequest.h"

namespace kolmira::tray {

// Signals open_drawpic_start, then one of open_drawpic_nofile (no regular
// file at the path, the empty path included), open_drawpic_sucessed
// (takeDocument() then hands over the drawing) or open_drawpic_failed
// (failureReason() says why).
using tbOPENDRAWPIC = ui::OPENDRAWPIC;

// Shows a drawing read from a path; answers the window (or nullptr).
using ui::DrawingViewer;
// The engine's viewer window, a top-level window deleted when closed.
using ui::standardDrawingViewer;

} // namespace kolmira::tray
